// Clean-up of users' dictionary rows, and the file reading every reader of
// them shares.
#include "dictionaries/UserDictionary.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "files/ComponentError.h"

namespace yomitor::dictionaries {

namespace {

// The parameter is unsigned so that UTF-8 bytes from 0x80 up do not compare as negative and pass
// for control bytes.
bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

void CutTrailingSpace(std::string& line) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
}

}  // namespace

std::string CleanHeadword(std::string_view text) {
    std::string out;
    bool pendingSpace = false;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n') {
            // White space before the first kept byte leaves nothing pending, and a space still
            // pending at the end is never written, which trims both ends.
            pendingSpace = !out.empty();
            continue;
        }
        // Tab, CR and LF are below 0x20 too, so they must be handled as white space before this
        // test drops control bytes.
        if (IsControl(byte)) continue;
        if (pendingSpace) out += ' ';
        pendingSpace = false;
        out += c;
    }
    return out;
}

std::string CleanEntryText(std::string_view text) {
    std::string out;
    std::string line;
    bool pendingEmptyLine = false;
    // Ends the line gathered so far. An empty line is only remembered and gets written when a
    // later line has text, so "\na \n\n\nb\n" becomes "a", one empty line, "b", with no line break
    // at the end.
    auto endLine = [&] {
        CutTrailingSpace(line);
        if (line.empty()) {
            pendingEmptyLine = !out.empty();
            return;
        }
        if (!out.empty()) out += pendingEmptyLine ? "\r\n\r\n" : "\r\n";
        pendingEmptyLine = false;
        out += line;
        line.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // CR LF is taken as one line end; counted as two, it would put an empty line after
            // each line.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            endLine();
            continue;
        }
        if (c != '\t' && IsControl(static_cast<unsigned char>(c))) continue;
        line += c;
    }
    // The last line may have no line end, so it is flushed here.
    endLine();
    return out;
}

void AddUserRow(UserDictionary& dictionary, std::string_view headword, std::string_view text) {
    DictionaryRow row{CleanHeadword(headword), CleanEntryText(text)};
    // Tested after cleaning, so a headword of nothing but spaces or control bytes counts as
    // skipped.
    if (row.headword.empty() || row.entryText.empty()) {
        ++dictionary.skipped;
        return;
    }
    dictionary.rows.push_back(std::move(row));
}

std::string ReadFileBytes(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) throw ComponentError(path + ": not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ComponentError(path + ": cannot be opened");
    std::ostringstream bytes;
    // Inserting an empty file sets the fail bit on bytes, not on in, so such a file comes back as
    // an empty string.
    bytes << in.rdbuf();
    if (in.bad()) throw ComponentError(path + ": cannot be read");
    return bytes.str();
}

void RefuseFile(const std::string& name, const std::string& problem) {
    throw ComponentError(name + ": " + problem);
}

uint64_t InflationLimit(uint64_t filesBytes) {
    // Dividing first keeps the product from overflowing: 268,435 bytes still give 268,435,000,
    // while 268,436 get the cap of 268,435,456.
    if (filesBytes > kMaxInflatedBytes / kMaxInflationRatio) return kMaxInflatedBytes;
    return filesBytes * kMaxInflationRatio;
}

uint64_t FilesBytes(const std::vector<std::string>& paths) {
    uint64_t total = 0;
    for (const std::string& path : paths) {
        std::error_code error;
        const auto size = std::filesystem::file_size(path, error);
        // On failure file_size returns the largest value, which would wrap the total.
        if (!error) total += size;
    }
    return total;
}

void CheckInflation(uint64_t bytes, uint64_t limit, const std::string& name,
                    const std::string& what) {
    if (bytes <= limit) return;
    RefuseFile(name, what + " come to more than " + std::to_string(limit) +
                         " bytes, over 1,000 times the size of the dictionary's files or 256 MB; "
                         "such a dictionary is refused");
}

}  // namespace yomitor::dictionaries
