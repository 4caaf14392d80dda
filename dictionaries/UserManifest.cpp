// The list of users' dictionaries.
#include "dictionaries/UserManifest.h"

#include <set>

#include "dictionaries/TextParts.h"
#include "dictionaries/UserDictionary.h"

namespace yomitor::dictionaries {

namespace {

// Turns the list of added dictionaries from text into ManifestEntry values and back. ParseManifest
// checks each line field by field and refuses the whole text at the first bad one, so a caller
// gets either a complete list or an error. FormatManifest puts this heading before the entries;
// its lines begin with '#', which the parser skips, so they do not disturb reading back. Both keep
// the order of the entries, and both leave the format's spelling to FormatKey and FormatFromKey.
constexpr const char* kHeading =
    "# Users' dictionaries merged into the dictionary sources, in the order they were added.\n"
    "# name<TAB>dictionary<TAB>place (after or first)<TAB>format<TAB>main file in user/NAME/\n";

// A name or file name is used as a path part: it must stay one.
bool IsSafePart(std::string_view part) {
    return !part.empty() && part != "." && part != ".." &&
           part.find('/') == std::string_view::npos && part.find('\\') == std::string_view::npos &&
           part.find('\0') == std::string_view::npos;
}

}  // namespace

std::vector<ManifestEntry> ParseManifest(std::string_view text, const std::string& name) {
    std::vector<ManifestEntry> entries;
    std::set<std::string> names;
    size_t lineNumber = 0;
    for (std::string_view line : Split(text, '\n')) {
        // Counted before blank and comment lines are skipped, so that the number in an error
        // matches the line in the file.
        ++lineNumber;
        // Without this a file with CR LF line ends would carry the '\r' into the last field, the
        // file name.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == '#') continue;
        const std::string where = "line " + std::to_string(lineNumber) + " ";
        const auto fields = Split(line, '\t');
        // Must come before the fields are read by index below.
        if (fields.size() != 5) RefuseFile(name, where + "is not five tab-separated fields");
        ManifestEntry entry;
        entry.name = std::string(fields[0]);
        entry.target = std::string(fields[1]);
        entry.file = std::string(fields[4]);
        if (!IsSafePart(entry.name) || !IsSafePart(entry.file))
            RefuseFile(name, where + "names a file outside its folder");
        if (entry.target != kEnglishJapanese && entry.target != kEnglishEnglish)
            RefuseFile(name, where + "names an unknown dictionary \"" + entry.target + "\"");
        if (fields[2] != "after" && fields[2] != "first")
            RefuseFile(name, where + "gives an unknown place \"" + std::string(fields[2]) + "\"");
        entry.first = fields[2] == "first";
        if (!FormatFromKey(std::string(fields[3]), entry.format))
            RefuseFile(name, where + "gives an unknown format \"" + std::string(fields[3]) + "\"");
        // insert reports false in second when the name is already there. The comparison is
        // case-sensitive.
        if (!names.insert(entry.name).second)
            RefuseFile(name, where + "repeats the name " + entry.name);
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::string FormatManifest(const std::vector<ManifestEntry>& entries) {
    std::string out = kHeading;
    for (const auto& entry : entries) {
        // Fields are written as they are, without escaping, so none may hold a tab or line break.
        out += entry.name + "\t" + entry.target + "\t" + (entry.first ? "first" : "after") + "\t" +
               FormatKey(entry.format) + "\t" + entry.file + "\n";
    }
    return out;
}

}  // namespace yomitor::dictionaries
