// A minimal StarDict dictionary writer for the comparison with sdcv: the
// .ifo description, the .idx index (headwords in StarDict's order: ASCII
// letters without regard to case, then byte by byte; each with its offset
// and size as 32-bit big-endian numbers) and the .dict data, plain text
// entries ("sametypesequence=m").
#pragma once

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace yomitor::bench {

struct StarDictEntry {
    std::string headword;  // UTF-8
    std::string text;      // UTF-8
};

// StarDict's headword order: g_ascii_strcasecmp, then strcmp.
inline bool StarDictBefore(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
        const int x = fold(static_cast<unsigned char>(a[i]));
        const int y = fold(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

inline void PutBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// Writes base + ".ifo", ".idx" and ".dict". False when a file cannot be written.
inline bool WriteStarDict(const std::string& base, const std::string& bookName,
                          std::vector<StarDictEntry> entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const StarDictEntry& a, const StarDictEntry& b) {
                         return StarDictBefore(a.headword, b.headword);
                     });
    std::string index, data;
    for (const StarDictEntry& e : entries) {
        index += e.headword;
        index += '\0';
        PutBigEndian(index, static_cast<uint32_t>(data.size()));
        PutBigEndian(index, static_cast<uint32_t>(e.text.size()));
        data += e.text;
    }
    std::ofstream dict(base + ".dict", std::ios::binary);
    dict << data;
    std::ofstream idx(base + ".idx", std::ios::binary);
    idx << index;
    std::ofstream ifo(base + ".ifo", std::ios::binary);
    ifo << "StarDict's dict ifo file\nversion=2.4.2\nwordcount=" << entries.size()
        << "\nidxfilesize=" << index.size() << "\nbookname=" << bookName
        << "\nsametypesequence=m\n";
    return static_cast<bool>(dict) && static_cast<bool>(idx) && static_cast<bool>(ifo);
}

}  // namespace yomitor::bench
