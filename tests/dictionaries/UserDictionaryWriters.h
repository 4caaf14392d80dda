// Writers of users' dictionary files for the tests: dictzip with its chunk
// table, StarDict (.ifo, .idx, .dict or .dict.dz, .syn) and dictd with
// dictzip data, each from a small table the test gives.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "DictbuildFixtures.h"

namespace yomitor::dictionaries::testing {

inline void PutLittle16(std::string& out, uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8 & 0xFF);
}

inline void PutLittle32(std::string& out, uint32_t value) {
    PutLittle16(out, value & 0xFFFF);
    PutLittle16(out, value >> 16);
}

inline void PutBig(std::string& out, uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>(value >> (8 * i) & 0xFF);
}

// dictzip's bytes for the data: a gzip member whose extra field holds the
// "RA" chunk table, each chunk of chunkLength bytes deflated and ended by a
// full flush so that it inflates on its own, then a final empty block.
inline std::string Dictzip(const std::string& data, uint32_t chunkLength = 1000) {
    z_stream stream{};
    if (deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    std::string body;
    std::vector<uint32_t> sizes;
    std::vector<unsigned char> buffer(2 * chunkLength + 1024);
    auto run = [&](const char* in, size_t inSize, int flush) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in));
        stream.avail_in = static_cast<uInt>(inSize);
        size_t produced = 0;
        do {
            stream.next_out = buffer.data();
            stream.avail_out = static_cast<uInt>(buffer.size());
            deflate(&stream, flush);
            const size_t got = buffer.size() - stream.avail_out;
            body.append(reinterpret_cast<char*>(buffer.data()), got);
            produced += got;
        } while (stream.avail_out == 0);
        return produced;
    };
    for (size_t at = 0; at < data.size(); at += chunkLength) {
        const size_t size = std::min<size_t>(chunkLength, data.size() - at);
        sizes.push_back(static_cast<uint32_t>(run(data.data() + at, size, Z_FULL_FLUSH)));
    }
    run(nullptr, 0, Z_FINISH);
    deflateEnd(&stream);

    if (6 + 2 * sizes.size() + 4 > 0xFFFF)
        throw std::runtime_error("too many chunks for one extra field");
    std::string field;
    PutLittle16(field, 1);  // version
    PutLittle16(field, chunkLength);
    PutLittle16(field, static_cast<uint32_t>(sizes.size()));
    for (uint32_t size : sizes) PutLittle16(field, size);
    std::string extra = "RA";
    PutLittle16(extra, static_cast<uint32_t>(field.size()));
    extra += field;

    std::string out = "\x1f\x8b\x08\x04";  // gzip, deflate, FEXTRA
    out += std::string(4, '\0');           // time
    out += "\x02\x03";                     // best compression, Unix
    PutLittle16(out, static_cast<uint32_t>(extra.size()));
    out += extra;
    out += body;
    PutLittle32(out, static_cast<uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(data.data()),
                                                 static_cast<uInt>(data.size()))));
    PutLittle32(out, static_cast<uint32_t>(data.size()));
    return out;
}

// Where the chunk table's fields lie in Dictzip's output.
inline constexpr size_t kDictzipVersionAt = 16;
inline constexpr size_t kDictzipChunkLengthAt = 18;
inline constexpr size_t kDictzipChunkCountAt = 20;
inline constexpr size_t kDictzipFirstSizeAt = 22;

inline std::string Gzip(const std::string& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size())) + 32;
    std::string out(size, '\0');
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, MAX_WBITS + 16, 8, Z_DEFAULT_STRATEGY);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

struct StardictEntry {
    std::string word;
    std::string data;  // the entry's bytes as the .dict holds them
};

struct StardictOptions {
    std::string version = "3.0.0";
    int offsetBits = 32;
    std::string sameTypeSequence = "m";
    bool dictzip = true;
    bool gzipIdx = false;
    std::vector<std::pair<std::string, uint32_t>> synonyms;  // word, entry number
    std::string ifoExtra;  // further .ifo lines, each ending in "\n"
    long long wordCountChange = 0;
    long long idxFileSizeChange = 0;
};

// Writes base.ifo, base.idx (or .idx.gz), base.dict (or .dict.dz) and,
// with synonyms, base.syn, entries in the given order.
inline void WriteStardict(const std::string& base, const std::vector<StardictEntry>& entries,
                          const StardictOptions& options = {}) {
    std::string idx, dict;
    for (const auto& entry : entries) {
        idx += entry.word;
        idx += '\0';
        PutBig(idx, dict.size(), options.offsetBits / 8);
        PutBig(idx, entry.data.size(), 4);
        dict += entry.data;
    }
    std::string ifo =
        "StarDict's dict ifo file\nversion=" + options.version + "\nbookname=Test dictionary\n";
    ifo += "wordcount=" +
           std::to_string(static_cast<long long>(entries.size()) + options.wordCountChange) + "\n";
    ifo += "idxfilesize=" +
           std::to_string(static_cast<long long>(idx.size()) + options.idxFileSizeChange) + "\n";
    if (options.offsetBits == 64) ifo += "idxoffsetbits=64\n";
    if (!options.sameTypeSequence.empty())
        ifo += "sametypesequence=" + options.sameTypeSequence + "\n";
    if (!options.synonyms.empty()) {
        std::string syn;
        for (const auto& [word, entry] : options.synonyms) {
            syn += word;
            syn += '\0';
            PutBig(syn, entry, 4);
        }
        support::WriteBytes(base + ".syn", syn);
        ifo += "synwordcount=" + std::to_string(options.synonyms.size()) + "\n";
    }
    ifo += options.ifoExtra;
    support::WriteBytes(base + ".ifo", ifo);
    if (options.gzipIdx) {
        support::WriteBytes(base + ".idx.gz", Gzip(idx));
    } else {
        support::WriteBytes(base + ".idx", idx);
    }
    if (options.dictzip) {
        // Small chunks give small dictionaries several; large ones take
        // dictzip's own chunk length.
        support::WriteBytes(base + ".dict.dz",
                            Dictzip(dict, dict.size() <= 64 * 1000 ? 64 : 58315));
    } else {
        support::WriteBytes(base + ".dict", dict);
    }
}

// A StarDict of plain-text entries ('m'), one per (word, text).
inline void WritePlainStardict(const std::string& base,
                               const std::vector<std::pair<std::string, std::string>>& table,
                               StardictOptions options = {}) {
    std::vector<StardictEntry> entries;
    for (const auto& [word, text] : table) entries.push_back({word, text});
    options.sameTypeSequence = "m";
    WriteStardict(base, entries, options);
}

// Writes base.index and base.dict.dz (dictzip with a chunk table), the
// index headwords folded to lower case as dictd's tools write them.
inline void WriteDictdDictzip(const std::string& base,
                              const std::vector<std::pair<std::string, std::string>>& entries) {
    const DictdParts parts = MakeDictdParts(entries);
    support::WriteBytes(base + ".index", parts.index);
    support::WriteBytes(base + ".dict.dz", Dictzip(parts.data, 50));
}

}  // namespace yomitor::dictionaries::testing
