// Fuzz target: the dictzip reader. The input's bytes are read as a dictzip
// file: when the reader accepts them, plain gzip inflation by zlib gives
// the same data (the chunk table agreed with the stream). The bytes are
// also written as dictzip with a chunk length from the first byte, and
// must read back unchanged.
#include <zlib.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "dictionaries/Dictzip.h"
#include "files/ComponentError.h"
#include "fuzz/FuzzChecks.h"
#include "tests/dictionaries/UserDictionaryWriters.h"

namespace {

using yomitor::ComponentError;
using yomitor::fuzz::Check;
namespace dictionaries = yomitor::dictionaries;

// zlib's own reading of one gzip member; false when zlib refuses it.
bool ZlibGunzip(std::string_view bytes, std::string& out) {
    z_stream stream{};
    if (inflateInit2(&stream, MAX_WBITS + 16) != Z_OK) return false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    char buffer[4096];
    int code = Z_OK;
    while (code == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        code = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - stream.avail_out);
    }
    inflateEnd(&stream);
    return code == Z_STREAM_END;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const std::string read = dictionaries::InflateDictzip(bytes, "f.dz");
        const bool gzip = size >= 2 && data[0] == 0x1F && data[1] == 0x8B;
        if (gzip && dictionaries::ParseDictzipHeader(bytes, "f.dz").hasChunkTable) {
            std::string zlib;
            Check(ZlibGunzip(bytes, zlib));
            Check(zlib == read);
        }
        if (!gzip) Check(read == bytes);
    } catch (const ComponentError&) {
    }
    if (size == 0) return 0;
    const uint32_t chunkLength = 1 + data[0] % 200;
    const std::string original(bytes.substr(1));
    Check(dictionaries::InflateDictzip(dictionaries::testing::Dictzip(original, chunkLength),
                                       "w.dz") == original);
    return 0;
}
