// Fixtures for the dictionary source builder's tests: small dictd databases
// and EDICT files written by the tests, and the text driver's reading rules.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/TempFolder.h"

namespace yomitor::dictionaries::testing {

// dictd's base64 number: most significant digit first, "A" is zero.
inline std::string EncodeDictdNumber(uint64_t value) {
    static const char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string digits;
    do {
        digits.insert(digits.begin(), kDigits[value % 64]);
        value /= 64;
    } while (value > 0);
    return digits;
}

inline void WriteGzip(const std::string& path, const std::string& bytes) {
    gzFile file = gzopen(path.c_str(), "wb9");
    if (file == nullptr) throw std::runtime_error("gzopen failed");
    if (!bytes.empty()) gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size()));
    gzclose(file);
}

// A dictd index and the data it points into, for the entries (index
// headword, entry text) in the given order.
struct DictdParts {
    std::string index;
    std::string data;
};

inline DictdParts MakeDictdParts(const std::vector<std::pair<std::string, std::string>>& entries) {
    DictdParts parts;
    for (const auto& [headword, text] : entries) {
        parts.index += headword + "\t" + EncodeDictdNumber(parts.data.size()) + "\t" +
                       EncodeDictdNumber(text.size()) + "\n";
        parts.data += text;
    }
    return parts;
}

// Writes base.index and base.dict.dz holding the entries in the given
// order, as dictfmt does.
inline void WriteDictd(const std::string& base,
                       const std::vector<std::pair<std::string, std::string>>& entries) {
    const DictdParts parts = MakeDictdParts(entries);
    support::WriteBytes(base + ".index", parts.index);
    WriteGzip(base + ".dict.dz", parts.data);
}

// The reading rules of the text driver: comma separated, a field in double
// quotes may hold commas, doubled quotes and line breaks; rows end in CR LF
// or LF.
inline std::vector<std::vector<std::string>> ReadCsv(const std::string& text) {
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    bool quoted = false, fieldStarted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"' && !fieldStarted) {
            quoted = fieldStarted = true;
        } else if (c == ',') {
            rows.back().push_back(field);
            field.clear();
            fieldStarted = false;
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        } else if (c == '\n') {
            rows.back().push_back(field);
            field.clear();
            fieldStarted = false;
            rows.emplace_back();
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (quoted) throw std::runtime_error("unterminated quote");
    if (rows.back().empty() && field.empty()) rows.pop_back();
    return rows;
}

}  // namespace yomitor::dictionaries::testing
