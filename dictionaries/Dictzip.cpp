// Reader of dictzip files through their chunk table.
#include "dictionaries/Dictzip.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

#include "dictionaries/UserDictionary.h"
#include "files/ComponentError.h"

namespace yomitor::dictionaries {

namespace {

// Gives back the uncompressed bytes of a dictionary's data file and refuses one whose parts
// disagree. InflateDictzip chooses the way: bytes that are not gzip are returned as they are, gzip
// with a chunk table goes through InflateByChunks, and other gzip goes through InflateGzip. On the
// chunk path the header, the table, each chunk, the end of the stream and the trailer are checked
// in that order, and a single Inflater carries its state from the last chunk to the end check.
// Refusals go through RefuseFile, with the name passed down from the caller.
constexpr unsigned char kFlagHeaderCrc = 2;
constexpr unsigned char kFlagExtra = 4;
constexpr unsigned char kFlagName = 8;
constexpr unsigned char kFlagComment = 16;
constexpr unsigned char kReservedFlags = 0xE0;
// Two magic bytes, method, flags, a four-byte time, extra flags and system; the optional fields
// start after these.
constexpr size_t kFixedHeader = 10;
constexpr size_t kTrailer = 8;  // CRC-32 and the uncompressed length mod 2^32

// The caller makes sure that at + 1 is inside the bytes. The casts matter because a plain char of
// 0x80 or more may be negative and would fill the upper bits. The bytes 34 12 give 0x1234.
uint32_t Little16(std::string_view bytes, size_t at) {
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

uint32_t Little32(std::string_view bytes, size_t at) {
    return Little16(bytes, at) | Little16(bytes, at + 2) << 16;
}

bool IsGzip(std::string_view bytes) {
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1F &&
           static_cast<unsigned char>(bytes[1]) == 0x8B;
}

// Past the NUL that ends a name or comment field.
size_t SkipZeroTerminated(std::string_view bytes, size_t at, const std::string& name) {
    // The search also fails when the field would start at the very end of the bytes, so a missing
    // field is refused too.
    const size_t end = bytes.find('\0', at);
    if (end == std::string_view::npos) RefuseFile(name, "the dictzip header is cut short");
    return end + 1;
}

// Reads the "RA" subfield's data into the header.
void ParseChunkTable(std::string_view field, DictzipHeader& header, const std::string& name) {
    // The version, chunk length and chunk count take two bytes each, and all are read before the
    // size of the table is known.
    if (field.size() < 6) RefuseFile(name, "the dictzip chunk table is cut short");
    const uint32_t version = Little16(field, 0);
    const uint32_t chunkLength = Little16(field, 2);
    const uint32_t chunkCount = Little16(field, 4);
    if (version != 1)
        RefuseFile(name, "unknown dictzip chunk table version " + std::to_string(version));
    // The size must fit exactly: three chunks need 6 + 2 * 3 = 12 bytes. This also keeps the reads
    // in the loop below inside the field.
    if (field.size() != 6 + 2 * static_cast<size_t>(chunkCount))
        RefuseFile(name, "the dictzip chunk table's length does not fit its " +
                             std::to_string(chunkCount) + " chunks");
    if (chunkLength == 0 && chunkCount > 0)
        RefuseFile(name, "the dictzip chunk table gives chunks no length");
    // Set even for a table of no chunks, so that such a file still takes the chunk path.
    header.hasChunkTable = true;
    header.chunkLength = chunkLength;
    header.chunkSizes.reserve(chunkCount);
    for (uint32_t i = 0; i < chunkCount; ++i)
        header.chunkSizes.push_back(Little16(field, 6 + 2 * i));
}

void ParseExtraField(std::string_view extra, DictzipHeader& header, const std::string& name) {
    size_t at = 0;
    // A subfield is two letters of name, a two-byte length and then its data; four bytes must be
    // left to read the first two parts.
    while (at + 4 <= extra.size()) {
        const size_t length = Little16(extra, at + 2);
        if (at + 4 + length > extra.size()) RefuseFile(name, "the dictzip header is cut short");
        if (extra[at] == 'R' && extra[at + 1] == 'A') {
            // A second table would add its sizes to those of the first, so it is refused.
            if (header.hasChunkTable) RefuseFile(name, "the dictzip header holds two chunk tables");
            ParseChunkTable(extra.substr(at + 4, length), header, name);
        }
        // Moves past subfields of other names as well, which are ignored.
        at += 4 + length;
    }
    // One to three bytes left over are too few for another subfield.
    if (at != extra.size()) RefuseFile(name, "the dictzip header is cut short");
}

// Owns the zlib state, so that it is freed on every way out, including when RefuseFile throws.
// Copying is deleted because two owners would free the same state.
struct Inflater {
    z_stream stream{};
    explicit Inflater(int windowBits) {
        // When this throws, the destructor does not run, so inflateEnd is not called on a stream
        // that never started.
        if (inflateInit2(&stream, windowBits) != Z_OK) throw ComponentError("zlib cannot start");
    }
    ~Inflater() { inflateEnd(&stream); }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
};

// Inflates one chunk, which dictzip ends with a full flush: on its own it
// must give exactly `expected` bytes (one byte of room more shows a chunk
// that would give too many) and stop at a block boundary on a byte
// boundary, where the next chunk's first block begins. Then reading the
// file from its start, as gzip does, gives the same bytes.
void InflateChunk(Inflater& inflater, std::string_view chunk, size_t expected, std::string& out,
                  size_t index, const std::string& name) {
    // Forgets the earlier output, so a chunk that refers back past its own start fails instead of
    // borrowing from the chunk before it.
    inflateReset(&inflater.stream);
    const size_t start = out.size();
    // Resizing may move the string's storage, so the output pointer is taken only afterwards.
    out.resize(start + expected + 1);
    z_stream& s = inflater.stream;
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(chunk.data()));
    s.avail_in = static_cast<uInt>(chunk.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data() + start);
    s.avail_out = static_cast<uInt>(expected + 1);
    const int code = inflate(&s, Z_SYNC_FLUSH);
    // data_type 128: between blocks, no bits left over, not in the last block.
    const bool fine = (code == Z_OK || code == Z_BUF_ERROR) && s.avail_out == 1 &&
                      s.avail_in == 0 && s.data_type == 128;
    if (!fine)
        RefuseFile(name, "dictzip chunk " + std::to_string(index + 1) +
                             " does not inflate to the length its chunk table gives");
    // Drops the spare byte, so the next chunk is appended directly after this one.
    out.resize(start + expected);
}

// What follows the last chunk must end the deflate stream without giving
// any more data.
void CheckStreamEnd(Inflater& inflater, std::string_view rest, const std::string& name) {
    // The stream is not reset here: it goes on from where the last chunk stopped, so this must
    // directly follow the chunk loop. With no chunks it starts on a fresh stream.
    z_stream& s = inflater.stream;
    char spare = 0;
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(rest.data()));
    s.avail_in = static_cast<uInt>(rest.size());
    s.next_out = reinterpret_cast<Bytef*>(&spare);
    // One byte of room is enough to notice data beyond the table, because writing it would bring
    // avail_out to 0.
    s.avail_out = 1;
    const int code = inflate(&s, Z_FINISH);
    if (code != Z_STREAM_END || s.avail_out != 1 || s.avail_in != 0)
        RefuseFile(name, "the dictzip data does not end where its chunk table ends");
}

void CheckTrailer(std::string_view bytes, const std::string& data, const std::string& name) {
    const size_t at = bytes.size() - kTrailer;
    const uint32_t crc = Little32(bytes, at);
    const uint32_t length = Little32(bytes, at + 4);
    if (length != static_cast<uint32_t>(data.size()))
        RefuseFile(name, "the dictzip chunk table gives " + std::to_string(data.size()) +
                             " bytes, the gzip trailer " + std::to_string(length));
    // A null buffer makes crc32 return its starting value.
    uLong sum = crc32(0L, Z_NULL, 0);
    for (size_t done = 0; done < data.size();) {
        // crc32 takes its length as uInt, so longer data is summed in several parts.
        const size_t part = std::min<size_t>(data.size() - done, UINT_MAX);
        sum =
            crc32(sum, reinterpret_cast<const Bytef*>(data.data() + done), static_cast<uInt>(part));
        done += part;
    }
    if (static_cast<uint32_t>(sum) != crc) RefuseFile(name, "the dictzip data fails its checksum");
}

std::string InflateByChunks(std::string_view bytes, const DictzipHeader& header,
                            const std::string& name, uint64_t limit) {
    // Makes sure a whole trailer follows the header, which the subtractions below rely on.
    if (bytes.size() < header.dataOffset + kTrailer)
        RefuseFile(name, "the dictzip file is cut short");
    const size_t deflateEnd = bytes.size() - kTrailer;
    // Every chunk but the last is full; the last holds what the trailer's
    // length leaves. (16-bit chunk lengths and counts keep a dictzip file
    // under 4 GB, so the trailer's length mod 2^32 is the length.)
    const uint64_t total = Little32(bytes, deflateEnd + 4);
    const uint64_t count = header.chunkSizes.size();
    const uint64_t length = header.chunkLength;
    // Three chunks of 100 bytes hold 201 to 300 bytes: with 200 the last would be empty, with 301
    // a fourth would be needed. The case of no chunks stands apart because count - 1 would wrap.
    const bool fits =
        count == 0 ? total == 0 : (count - 1) * length < total && total <= count * length;
    if (!fits)
        RefuseFile(name, "the dictzip chunk table's " + std::to_string(count) + " chunks of " +
                             std::to_string(length) + " bytes cannot hold the " +
                             std::to_string(total) + " bytes the gzip trailer gives");
    // The trailer's length is tested before anything is inflated, so an oversized file is refused
    // without the work.
    CheckInflation(total, limit, name, "the inflated data would");
    std::string data;
    // Negative window bits mean raw deflate, since the gzip header and trailer are handled here
    // and not by zlib.
    Inflater inflater(-MAX_WBITS);
    size_t at = header.dataOffset;
    for (size_t i = 0; i < count; ++i) {
        const size_t size = header.chunkSizes[i];
        // at never passes deflateEnd, because each size is tested before it is added, so the
        // subtraction cannot wrap.
        if (size > deflateEnd - at)
            RefuseFile(name, "dictzip chunk " + std::to_string(i + 1) + " runs past the data");
        // For 250 bytes in three chunks of 100, the last must give 250 - 200 = 50.
        const size_t expected = i + 1 < count ? length : total - (count - 1) * length;
        InflateChunk(inflater, bytes.substr(at, size), expected, data, i, name);
        at += size;
    }
    CheckStreamEnd(inflater, bytes.substr(at, deflateEnd - at), name);
    CheckTrailer(bytes, data, name);
    return data;
}

// A gzip file without a chunk table, member after member as gzip allows.
std::string InflateGzip(std::string_view bytes, const std::string& name, uint64_t limit) {
    std::string data;
    // Adding 16 makes zlib read the gzip wrapper itself, including each member's checksum and
    // length.
    Inflater inflater(MAX_WBITS + 16);
    z_stream& s = inflater.stream;
    size_t fed = 0;
    char buffer[1 << 16];
    while (true) {
        // avail_in is a uInt, so longer input is handed over in parts, the next one only when the
        // last is used up. The first pass always enters here, as the stream starts zeroed.
        if (s.avail_in == 0 && fed < bytes.size()) {
            const size_t part = std::min<size_t>(bytes.size() - fed, UINT_MAX);
            s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + fed));
            s.avail_in = static_cast<uInt>(part);
            fed += part;
        }
        s.next_out = reinterpret_cast<Bytef*>(buffer);
        s.avail_out = sizeof buffer;
        const int code = inflate(&s, Z_NO_FLUSH);
        data.append(buffer, sizeof buffer - s.avail_out);
        // Tested after each buffer, so the data exceeds the limit by at most 64 KB before it is
        // refused.
        CheckInflation(data.size(), limit, name, "the inflated data would");
        if (code == Z_STREAM_END) {
            // The end of a member is the end of the file only when no input is left; otherwise
            // another member has to follow.
            if (s.avail_in == 0 && fed == bytes.size()) return data;
            // The reset keeps next_in and avail_in, so the next member is read from the byte where
            // this one stopped.
            inflateReset(&s);
            continue;
        }
        // Input that runs out in the middle of a member ends here too: inflate can make no
        // progress and returns Z_BUF_ERROR, which also ends the loop.
        if (code != Z_OK) RefuseFile(name, "the gzip data is corrupt or cut short");
    }
}

}  // namespace

DictzipHeader ParseDictzipHeader(std::string_view bytes, const std::string& name) {
    if (!IsGzip(bytes)) RefuseFile(name, "not a gzip file");
    // Comes before the method and flag bytes are read, since IsGzip vouches for two bytes only.
    if (bytes.size() < kFixedHeader) RefuseFile(name, "the dictzip header is cut short");
    if (bytes[2] != 8) RefuseFile(name, "unknown gzip compression method");
    const auto flags = static_cast<unsigned char>(bytes[3]);
    if (flags & kReservedFlags) RefuseFile(name, "unknown gzip header flags");
    DictzipHeader header;
    size_t at = kFixedHeader;
    // The optional fields have a fixed order (extra, name, comment, checksum), and each begins
    // where the one before it ends, so these steps cannot be reordered.
    if (flags & kFlagExtra) {
        if (at + 2 > bytes.size()) RefuseFile(name, "the dictzip header is cut short");
        const size_t length = Little16(bytes, at);
        at += 2;
        if (at + length > bytes.size()) RefuseFile(name, "the dictzip header is cut short");
        ParseExtraField(bytes.substr(at, length), header, name);
        at += length;
    }
    if (flags & kFlagName) at = SkipZeroTerminated(bytes, at, name);
    if (flags & kFlagComment) at = SkipZeroTerminated(bytes, at, name);
    if (flags & kFlagHeaderCrc) {
        if (at + 2 > bytes.size()) RefuseFile(name, "the dictzip header is cut short");
        // The sum covers everything before the checksum field itself, and the header stores its
        // lower 16 bits.
        const uLong crc =
            crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(at));
        if ((crc & 0xFFFF) != Little16(bytes, at))
            RefuseFile(name, "the gzip header fails its checksum");
        at += 2;
    }
    // The offset may equal the size of the bytes; InflateByChunks tests that data and a trailer
    // follow.
    header.dataOffset = at;
    return header;
}

std::string InflateDictzip(std::string_view bytes, const std::string& name, uint64_t limit) {
    if (!IsGzip(bytes)) return std::string(bytes);
    const DictzipHeader header = ParseDictzipHeader(bytes, name);
    // InflateGzip gets all the bytes, header included, because zlib reads the header again there.
    if (!header.hasChunkTable) return InflateGzip(bytes, name, limit);
    return InflateByChunks(bytes, header, name, limit);
}

std::string ReadDictzipFile(const std::string& path, uint64_t limit) {
    return InflateDictzip(ReadFileBytes(path), path, limit);
}

}  // namespace yomitor::dictionaries
