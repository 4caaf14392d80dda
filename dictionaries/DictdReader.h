// Reader of dictd databases: the .index (headword, offset, length in dictd's
// base64 digits, tab separated) and the .dict.dz data (dictzip, which is
// gzip with an extra header field, so zlib reads it as plain gzip).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yomitor::dictionaries {

struct DictdIndexEntry {
    std::string headword;  // as the index writes it (dictd folds it)
    uint64_t offset = 0;
    uint64_t length = 0;
};

struct DictdEntry {
    std::string indexHeadword;
    std::string text;  // the entry's bytes, first line the headword line
};

// Value of a dictd base64 number ("A".."Z", "a".."z", "0".."9", "+", "/",
// most significant digit first). Empty, overlong or foreign digits give
// nothing.
std::optional<uint64_t> DecodeDictdNumber(std::string_view digits);

// Every line of an index text. A line that is not headword TAB offset TAB
// length raises ComponentError naming the line number.
std::vector<DictdIndexEntry> ParseDictdIndex(std::string_view indexText);

// The whole decompressed data file; a plain (uncompressed) file is read as
// is. Raises ComponentError when the file cannot be opened or is corrupt.
std::string ReadGzipFile(const std::string& path);

// The entries of the database at basePath (".index" and ".dict.dz", or
// ".dict" when there is no .dz), in index order, without dictd's own
// "00-database-..." entries. Raises ComponentError when a file is missing or
// an index entry points outside the data.
std::vector<DictdEntry> ReadDictdDatabase(const std::string& basePath);

}  // namespace yomitor::dictionaries
