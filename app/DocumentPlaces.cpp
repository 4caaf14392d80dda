// The reading places file: keys, lines, and reading and writing it.
#include "app/DocumentPlaces.h"

#include <sys/stat.h>

#include <charconv>
#include <string_view>
#include <vector>

#include "app/TextLines.h"
#include "files/ComponentError.h"
#include "files/FileSystemObject.h"
#include "files/TextFiles.h"

namespace yomitor::app {
namespace {

struct Line {
    DocumentKey key;
    DocumentPlace place;
};

// Reads the field before the next tab and moves rest past that tab. The whole field must be a
// number: "12" passes, while "12x" and an empty field fail. On failure rest stays where it was.
template <class Number>
bool ReadNumber(std::string_view& rest, Number& number) {
    const std::size_t tab = rest.find('\t');
    if (tab == std::string_view::npos) return false;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + tab, number);
    if (error != std::errc() || end != rest.data() + tab) return false;
    rest.remove_prefix(tab + 1);
    return true;
}

std::optional<Line> ParseLine(std::string_view text) {
    Line line;
    std::string_view rest = text;
    // The fields are read in the order FormatLine writes them. The path comes last and takes
    // whatever remains, so a tab inside a path does no harm.
    if (!ReadNumber(rest, line.place.top) || !ReadNumber(rest, line.place.anchor) ||
        !ReadNumber(rest, line.place.caret) || !ReadNumber(rest, line.key.size) ||
        !ReadNumber(rest, line.key.modified) || rest.empty())
        return std::nullopt;
    // The modification time is not checked here, since a file dated before the epoch has a
    // negative one.
    if (line.place.top < 0 || line.place.anchor < 0 || line.place.caret < 0) return std::nullopt;
    line.key.path = std::string(rest);
    return line;
}

std::vector<Line> ParseLines(const std::string& text) {
    std::vector<Line> lines;
    for (const std::string_view line : LinesOf(text))
        if (std::optional<Line> parsed = ParseLine(line)) lines.push_back(std::move(*parsed));
    return lines;
}

std::string FormatLine(const Line& line) {
    return std::to_string(line.place.top) + '\t' + std::to_string(line.place.anchor) + '\t' +
           std::to_string(line.place.caret) + '\t' + std::to_string(line.key.size) + '\t' +
           std::to_string(line.key.modified) + '\t' + line.key.path + "\r\n";
}

}  // namespace

std::optional<DocumentKey> KeyOfDocument(const std::string& path) {
    // A line break in the path would split its record in two when the file is read back.
    if (path.empty() || path.find_first_of("\r\n") != std::string::npos) return std::nullopt;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    DocumentKey key;
    key.path = path;
    key.size = static_cast<unsigned long long>(info.st_size);
    // Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005. Two saves within
    // the same second can thus still differ.
    key.modified = static_cast<long long>(info.st_mtim.tv_sec) * 1'000'000'000 +
                   static_cast<long long>(info.st_mtim.tv_nsec);
    return key;
}

std::optional<DocumentPlace> FindDocumentPlace(const std::string& text, const DocumentKey& key) {
    // The whole key is compared, so a line with the right path but another size or time does not
    // match.
    for (const Line& line : ParseLines(text))
        if (line.key == key) return line.place;
    return std::nullopt;
}

std::string WithDocumentPlace(const std::string& text, const DocumentKey& key,
                              const DocumentPlace& place) {
    std::string out = FormatLine({key, place});
    // The new line counts towards the limit, so at most kKeptReadingPlaces - 1 older lines follow
    // it: 99 for a limit of 100.
    std::size_t kept = 1;
    for (const Line& line : ParseLines(text)) {
        if (kept >= kKeptReadingPlaces) break;
        // Compared by path alone, unlike the search: a line left from an earlier state of the file
        // has another size or time and must go too.
        if (line.key.path == key.path) continue;  // one line a document: the newest
        out += FormatLine(line);
        ++kept;
    }
    return out;
}

std::optional<DocumentPlace> LoadDocumentPlace(const std::string& appDir, const DocumentKey& key) {
    // The name is appended as it is, so appDir must end with its separator.
    return FindDocumentPlace(files::ReadTextFile(appDir + kReadingPlacesFileName), key);
}

void SaveDocumentPlace(const std::string& appDir, const DocumentKey& key,
                       const DocumentPlace& place) {
    const std::string path = appDir + kReadingPlacesFileName;
    try {
        files::FileSystemObject fso;
        // The old text is read in full before the write starts, so the other documents' lines are
        // carried over into the new file.
        files::WriteTextFile(fso, WithDocumentPlace(files::ReadTextFile(path), key, place), path);
    } catch (const ComponentError&) {
    }
}

}  // namespace yomitor::app
