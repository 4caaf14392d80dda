// Fuzz target: the tagger's model reader on arbitrary bytes. The input is
// read as it is (so the checksum refuses most of it) and once more with
// its last four bytes made the right checksum, so the fuzzer reaches the
// checks behind it. A model that is read must tag without fault.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzChecks.h"
#include "files/ComponentError.h"
#include "sense/Tagger.h"
#include "sense/TaggerModel.h"

namespace {

using yomitor::fuzz::Check;
using namespace yomitor::sense;

void TryModel(std::string_view bytes) {
    TaggerModelData model;
    try {
        model = ParseTaggerModel(bytes);
    } catch (const yomitor::ComponentError&) {
        return;
    }
    // What is read writes back to the same bytes.
    Check(FormatTaggerModel(model) == bytes);
    const Tagger tagger(std::move(model));
    const std::vector<std::string_view> words = {"The", "saw", "\xE2\x80\x99s", "", "1,500", "."};
    const auto tags = tagger.Tag(words);
    Check(tags.size() == words.size());
    for (const TokenTag& tag : tags) {
        Check(static_cast<int>(tag.upos) < kUposCount);
        Check(!tag.xpos.empty());
        Check(tag.confidence > 0 && tag.confidence <= 1.0001f);
        Check(tag.xposConfidence <= tag.confidence + 1e-4f);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    TryModel(bytes);
    if (bytes.size() >= 4) {
        std::string mended = bytes.substr(0, bytes.size() - 4);
        const uint32_t sum = TaggerModelChecksum(mended);
        for (int i = 0; i < 4; ++i) mended += static_cast<char>((sum >> (8 * i)) & 0xFF);
        TryModel(mended);
    }
    return 0;
}
