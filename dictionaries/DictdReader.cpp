// Reader of dictd databases (.index and .dict.dz).
#include "dictionaries/DictdReader.h"

#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "dictionaries/TextParts.h"
#include "files/ComponentError.h"

namespace yomitor::dictionaries {

namespace {

// Reads a dictd database into a list of headwords with their texts. ReadDictdDatabase picks the
// files, has ParseDictdIndex turn the index into offsets and lengths, inflates the whole data file
// into memory with ReadGzipFile, and copies each entry out of it. The offsets count bytes of the
// inflated data, so nothing can be cut out before that step is complete. Failures in the files or
// their contents are raised as ComponentError.
int DigitValue(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    // No digit has a negative value, so -1 marks a foreign character, which DecodeDictdNumber
    // turns into an empty result.
    return -1;
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ComponentError("cannot open " + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// dictd marks its own entries by this headword prefix; the index may write
// it with or without the hyphens.
bool IsDatabaseInfo(std::string_view headword) {
    return StartsWith(headword, "00-database-") || StartsWith(headword, "00database");
}

}  // namespace

std::optional<uint64_t> DecodeDictdNumber(std::string_view digits) {
    // 10 digits are 60 bits: more would not fit a file offset anyway.
    if (digits.empty() || digits.size() > 10) return std::nullopt;
    uint64_t value = 0;
    for (char c : digits) {
        int digit = DigitValue(c);
        if (digit < 0) return std::nullopt;
        // Each digit adds six bits. "Bk" is 1, then 1 * 64 + 36 = 100. Ten digits reach at most
        // 2^60 - 1, so the value cannot overflow.
        value = value * 64 + static_cast<uint64_t>(digit);
    }
    return value;
}

std::vector<DictdIndexEntry> ParseDictdIndex(std::string_view indexText) {
    std::vector<DictdIndexEntry> entries;
    size_t lineNumber = 0;
    for (std::string_view line : Split(indexText, '\n')) {
        // Counted before blank lines are skipped, so the number in the error matches the line in
        // the file.
        ++lineNumber;
        // Without this, an index with CR LF line ends would carry the CR into the length field,
        // where it is not a digit.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        auto fields = Split(line, '\t');
        std::optional<uint64_t> offset, length;
        // Fields after the third are ignored. With fewer than three, both numbers stay empty and
        // the line is refused below.
        if (fields.size() >= 3) {
            offset = DecodeDictdNumber(fields[1]);
            length = DecodeDictdNumber(fields[2]);
        }
        // "cat", "Bk" and "I" separated by tabs give offset 100 and length 8. A length of zero
        // ("A") is accepted, but an empty headword is not.
        if (!offset || !length || fields[0].empty())
            throw ComponentError("dictd index line " + std::to_string(lineNumber) +
                                 " is malformed");
        entries.push_back({std::string(fields[0]), *offset, *length});
    }
    return entries;
}

std::string ReadGzipFile(const std::string& path) {
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr) throw ComponentError("cannot open " + path);
    std::string data;
    char buffer[1 << 16];
    while (true) {
        int got = gzread(file, buffer, sizeof buffer);
        if (got < 0) {
            int code = 0;
            // The text is copied into a string before gzclose, because zlib's message belongs to
            // the open file.
            std::string message = gzerror(file, &code);
            gzclose(file);
            throw ComponentError("cannot read " + path + ": " + message);
        }
        // Zero means the end of the data; whether the stream was complete is learned only from
        // gzclose.
        if (got == 0) break;
        data.append(buffer, static_cast<size_t>(got));
    }
    // A truncated stream ends without error from gzread but is reported here.
    int code = gzclose(file);
    if (code != Z_OK) throw ComponentError("cannot read " + path + ": truncated or corrupt data");
    return data;
}

std::vector<DictdEntry> ReadDictdDatabase(const std::string& basePath) {
    namespace fs = std::filesystem;
    const std::string indexPath = basePath + ".index";
    std::string dataPath = basePath + ".dict.dz";
    // The plain file is chosen only when there is no .dict.dz; with neither, the error below names
    // the .dict.dz path.
    if (!fs::is_regular_file(dataPath) && fs::is_regular_file(basePath + ".dict"))
        dataPath = basePath + ".dict";
    if (!fs::is_regular_file(indexPath))
        throw ComponentError("dictd index not found: " + indexPath);
    if (!fs::is_regular_file(dataPath)) throw ComponentError("dictd data not found: " + dataPath);

    const std::vector<DictdIndexEntry> index = ParseDictdIndex(ReadWholeFile(indexPath));
    const std::string data = ReadGzipFile(dataPath);
    std::vector<DictdEntry> entries;
    entries.reserve(index.size());
    for (const DictdIndexEntry& item : index) {
        if (IsDatabaseInfo(item.headword)) continue;
        // Testing the offset first keeps the subtraction from wrapping. An entry may end exactly
        // at the end of the data.
        if (item.offset > data.size() || item.length > data.size() - item.offset)
            throw ComponentError("dictd index entry '" + item.headword + "' points outside " +
                                 dataPath);
        // substr copies the bytes, so the entries do not depend on the inflated data once this
        // function returns.
        entries.push_back({item.headword, data.substr(item.offset, item.length)});
    }
    return entries;
}

}  // namespace yomitor::dictionaries
