// A user's dictd dictionary read as rows.
#include "dictionaries/DictdDictionary.h"

#include <filesystem>

#include "dictionaries/DictdReader.h"
#include "dictionaries/Dictzip.h"
#include "dictionaries/TextParts.h"
#include "files/CodePage.h"
#include "files/ComponentError.h"

namespace yomitor::dictionaries {

namespace {

// Turns the index and data file of a dictd dictionary into one UserDictionary. ReadDictdDictionary
// drives the rest: DictdFiles finds the two files, the index is parsed, the entry lengths are
// summed against a limit, and only then is the data inflated. Each index entry is then cut out of
// the data and checked, and goes one of two ways. dictd's own entries supply the title and the
// licence text, while the others pass through DictdEntryRow and become rows in index order.
// Problems end in RefuseFile, which does not return.
bool IsRegularFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// "/d/eng.dict.dz", "/d/eng.dict" and "/d/eng.index" all give "/d/eng"; a path with none of these
// endings is taken to be the base already.
std::string BaseOf(const std::string& path) {
    for (const char* ending : {".index", ".dict.dz", ".dict"})
        if (EndsWith(path, ending))
            return path.substr(0, path.size() - std::string_view(ending).size());
    return path;
}

// dictd marks its own entries by this prefix, with or without the hyphens;
// the part after it names the entry ("short", "info", "url").
std::string DatabaseEntryName(std::string_view headword) {
    // The comparison is with lower-case prefixes, so callers fold the headword first.
    // "00-database-short" and "00databaseshort" both give "short"; a headword with neither prefix
    // gives an empty name.
    for (std::string_view prefix : {"00-database-", "00database"})
        if (StartsWith(headword, prefix)) return std::string(headword.substr(prefix.size()));
    return {};
}

bool IsDatabaseEntry(std::string_view headword) {
    return StartsWith(headword, "00-database-") || StartsWith(headword, "00database");
}

// dictd's own entries are told by their index headword in any case.
bool IsDatabaseHeadword(std::string_view headword) { return IsDatabaseEntry(AsciiLower(headword)); }

// The text of a database entry without a first line that repeats its name,
// spelled as the index does or the other way ("00databaseshort" indexes an
// entry that begins "00-database-short").
std::string DatabaseEntryText(std::string_view indexHeadword, std::string_view text) {
    // Without a line break end is npos, and the substr below then takes the whole text as the
    // first line.
    const size_t end = text.find('\n');
    const std::string_view first = Trim(text.substr(0, end));
    // Either the line repeats the index headword, or both are database headwords with the same
    // name. The IsDatabaseEntry test keeps an ordinary line, whose name would come out empty, from
    // counting as a match.
    const bool named = AsciiLower(first) == AsciiLower(indexHeadword) ||
                       (IsDatabaseEntry(AsciiLower(first)) &&
                        DatabaseEntryName(AsciiLower(first)) == DatabaseEntryName(indexHeadword));
    // A text that is nothing but its name line leaves an empty string.
    if (named)
        return end == std::string_view::npos ? std::string() : std::string(text.substr(end + 1));
    return std::string(text);
}

// "licen" matches both spellings, licence and license, and words such as "licensed".
bool SpeaksOfLicence(std::string_view paragraph) {
    const std::string lower = AsciiLower(paragraph);
    return lower.find("licen") != std::string::npos || lower.find("copyright") != std::string::npos;
}

}  // namespace

DictionaryRow DictdEntryRow(std::string_view indexHeadword, std::string_view text) {
    // The cleaned headword is what the first line is compared with, and it is also the row's
    // headword when the entry does not repeat it.
    const std::string wanted = CleanHeadword(indexHeadword);
    const size_t end = text.find('\n');
    const std::string_view first = Trim(text.substr(0, end));
    const std::string_view prefix = first.substr(0, wanted.size());
    // The headword must end where the line ends or at a space or tab. For "unix", a line "Unix
    // [n]" matches and gives "Unix", while "unixes" does not, since an "e" follows. The size test
    // comes first so that the index after it stays inside the line.
    const bool spelled = AsciiLower(prefix) == AsciiLower(wanted) &&
                         (first.size() == wanted.size() || first[wanted.size()] == ' ' ||
                          first[wanted.size()] == '\t');
    if (!spelled) return {wanted, std::string(text)};
    if (first.size() == wanted.size())
        return {std::string(prefix),
                end == std::string_view::npos ? std::string() : std::string(text.substr(end + 1))};
    // The first line holds more than the headword, such as a pronunciation, so it stays in the
    // text.
    return {std::string(prefix), std::string(text)};
}

std::string DictdLicence(std::string_view info) {
    std::string licence;
    std::string paragraph;
    // Closes the paragraph gathered so far. It is cleared before the tests, so that a paragraph
    // which is passed over does not run into the next one.
    auto endParagraph = [&] {
        const std::string line = CollapseSpaces(paragraph);
        paragraph.clear();
        if (line.empty() || !SpeaksOfLicence(line)) return;
        if (!licence.empty()) licence += "; ";
        licence += line;
    };
    for (std::string_view line : Split(info, '\n')) {
        if (Trim(line).empty()) {
            endParagraph();
            continue;
        }
        // The space keeps the last word of one line apart from the first word of the next.
        paragraph += ' ';
        paragraph += line;
    }
    // The last paragraph may have no blank line after it, so it is closed here.
    endParagraph();
    return licence;
}

std::vector<std::string> DictdFiles(const std::string& path) {
    const std::string base = BaseOf(path);
    const std::string index = base + ".index";
    if (!IsRegularFile(index)) RefuseFile(path, "the dictionary has no .index file beside it");
    // The order matters: when both data files exist, the compressed one is used.
    for (const char* ending : {".dict.dz", ".dict"})
        if (IsRegularFile(base + ending)) return {index, base + ending};
    RefuseFile(path, "the dictionary has no .dict or .dict.dz file beside it");
}

UserDictionary ReadDictdDictionary(const std::string& path) {
    const std::vector<std::string> files = DictdFiles(path);
    std::vector<DictdIndexEntry> index;
    // The parser's message gives the line number but not the file, so it is raised again with the
    // index path.
    try {
        index = ParseDictdIndex(ReadFileBytes(files[0]));
    } catch (const ComponentError& error) {
        RefuseFile(files[0], error.what());
    }
    // Index lines may share their data: what they come to together is bounded.
    const uint64_t limit = InflationLimit(FilesBytes(files));
    uint64_t entriesBytes = 0;
    for (const auto& item : index) {
        entriesBytes += item.length;  // each at most 2^60: the sum before it is at most the limit
        // Tested inside the loop because a sum tested only at the end could have wrapped:
        // seventeen lengths of 2^60 - 1 already pass 2^64.
        CheckInflation(entriesBytes, limit, files[0], "the entries together");
    }
    const std::string data = ReadDictzipFile(files[1], limit);
    UserDictionary dictionary;
    dictionary.format = "dictd";
    std::string info;
    for (const auto& item : index) {
        // The offset is tested first so that the subtraction cannot wrap below zero. With 100
        // bytes of data, offset 90 and length 20 are refused, since only 10 bytes remain.
        if (item.offset > data.size() || item.length > data.size() - item.offset)
            RefuseFile(files[1],
                       "the entry of \"" + item.headword + "\" points past the end of the data");
        const std::string_view text = std::string_view(data).substr(item.offset, item.length);
        if (!files::IsValidUtf8(text) || !files::IsValidUtf8(item.headword))
            RefuseFile(files[1], "the entry of \"" + item.headword + "\" is not UTF-8");
        if (IsDatabaseHeadword(item.headword)) {
            const std::string which = DatabaseEntryName(AsciiLower(item.headword));
            const std::string value = DatabaseEntryText(item.headword, text);
            if (which == "short") dictionary.title = CollapseSpaces(value);
            // Kept until the loop is over, so the place of the info entry in the index does not
            // matter. A second one would replace the first.
            if (which == "info") info = value;
            // dictd's other entries, such as "url", are dropped here and never become rows.
            continue;
        }
        const DictionaryRow row = DictdEntryRow(item.headword, text);
        AddUserRow(dictionary, row.headword, row.entryText);
    }
    dictionary.licence = DictdLicence(info);
    return dictionary;
}

}  // namespace yomitor::dictionaries
