// Finding and reading a user's dictionary files.
#include "dictionaries/UserDictionaryFiles.h"

#include <filesystem>

#include "dictionaries/DictdDictionary.h"
#include "dictionaries/SquareTextReader.h"
#include "dictionaries/StardictReader.h"
#include "dictionaries/TextParts.h"
#include "dictionaries/WordTableReader.h"
#include "files/CodePage.h"

namespace yomitor::dictionaries {

namespace {

namespace fs = std::filesystem;

// Endings of StarDict's and dictd's files, longest first so that
// ".dict.dz" is not taken for ".dz".
constexpr const char* kStardictEndings[] = {".idx.gz", ".dict.dz", ".syn.dz", ".ifo",
                                            ".idx",    ".dict",    ".syn"};
// ".dict.dz" and ".dict" stand in both lists, so such an ending alone does not settle the format.
// LocateUserDictionary decides by the file that lies beside it.
constexpr const char* kDictdEndings[] = {".dict.dz", ".index", ".dict"};

// The error_code overload reports a missing or unreachable path as false instead of throwing, so
// callers can probe for neighbouring files.
bool IsFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// The ending of path among `endings` (compared in lower case), or "".
template <size_t N>
std::string EndingOf(const std::string& path, const char* const (&endings)[N]) {
    const std::string lower = AsciiLower(path);
    // The ending returned is the lower-case one from the list, so "A.IFO" gives ".ifo" and callers
    // can compare it directly.
    for (const char* ending : endings)
        if (EndsWith(lower, ending)) return ending;
    return {};
}

// Cuts by length alone, without looking at the characters: the caller must know that path has this
// ending, in whatever case. "A.IFO" with ".ifo" gives "A".
std::string WithoutEnding(const std::string& path, const std::string& ending) {
    return path.substr(0, path.size() - ending.size());
}

std::string FileNameOf(const std::string& path) { return fs::path(path).filename().string(); }

UserDictionarySource Stardict(const std::string& ifo) {
    UserDictionarySource source{
        UserFormat::Stardict, SafeDictionaryName(FileNameOf(WithoutEnding(ifo, ".ifo"))), {}};
    // The order of StardictFiles is kept, because the first file listed counts as the main one.
    for (const std::string& file : StardictFiles(ifo))
        source.files.push_back({file, EndingOf(file, kStardictEndings)});
    return source;
}

UserDictionarySource Dictd(const std::string& path) {
    const std::vector<std::string> files = DictdFiles(path);
    // Relies on DictdFiles giving at least one file with the index first: the length of ".index"
    // is cut from files[0] to get the name.
    const std::string base = WithoutEnding(files[0], ".index");
    UserDictionarySource source{UserFormat::Dictd, SafeDictionaryName(FileNameOf(base)), {}};
    for (const std::string& file : files)
        source.files.push_back({file, EndingOf(file, kDictdEndings)});
    return source;
}

// A text dictionary keeps ".tsv" and ".csv", which choose its delimiter;
// every other ending becomes ".txt", whose delimiter comes from the content
// as it did for the original.
UserDictionarySource Text(const std::string& path) {
    const std::string name = FileNameOf(path);
    const std::string lower = AsciiLower(name);
    std::string ending = ".txt";
    // Both endings are four characters long, so "Words.TSV" is kept with ".tsv" and the name
    // "Words".
    if (EndsWith(lower, ".tsv") || EndsWith(lower, ".csv")) ending = lower.substr(lower.size() - 4);
    const size_t dot = name.rfind('.');
    // Only the last dot splits the name: "a.b.txt" gives "a.b". A dot in first place starts no
    // ending, so ".words" stays whole here and SafeDictionaryName turns it into "_words".
    const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    return {UserFormat::Text, SafeDictionaryName(stem), {{path, ending}}};
}

}  // namespace

std::string FormatKey(UserFormat format) {
    switch (format) {
        case UserFormat::Stardict:
            return "stardict";
        case UserFormat::Dictd:
            return "dictd";
        case UserFormat::Text:
            break;
    }
    return "text";
}

bool FormatFromKey(const std::string& key, UserFormat& format) {
    // Compares with FormatKey's own output, so the two directions cannot drift apart, but a new
    // format must be added to this list too. The match is case-sensitive, and format is left
    // untouched when no key matches.
    for (UserFormat known : {UserFormat::Stardict, UserFormat::Dictd, UserFormat::Text}) {
        if (FormatKey(known) != key) continue;
        format = known;
        return true;
    }
    return false;
}

std::string SafeDictionaryName(const std::string& fileName) {
    std::string name;
    for (size_t i = 0; i < fileName.size();) {
        const auto byte = static_cast<unsigned char>(fileName[i]);
        if (byte >= 0x80) {
            // A whole UTF-8 character is kept, a stray byte is not.
            size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
            // substr stops at the end of the name, so a character cut short there comes out
            // shorter than length and fails the size test below.
            const std::string_view character = std::string_view(fileName).substr(i, length);
            const bool valid = character.size() == length && files::IsValidUtf8(character);
            name += valid ? std::string(character) : "_";
            // After a bad byte only one byte is skipped, so that a good character following it is
            // still found. A name ending in the bytes E3 81 gets "__", one '_' for each.
            i += valid ? length : 1;
            continue;
        }
        const bool kept = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                          (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' || byte == '.';
        name += kept ? static_cast<char>(byte) : '_';
        ++i;
    }
    // A leading dash would make the name an option of the commands that
    // take it ("remove-dictionary -rf").
    name.erase(0, name.find_first_not_of('-'));
    // Comes after the dashes are removed, since that can bring a dot to the front: "-.a" becomes
    // ".a" and then "_a". A name of dashes alone is already empty here, because find_first_not_of
    // gives npos and erase then takes everything.
    if (!name.empty() && name[0] == '.') name[0] = '_';
    return name.empty() ? "dictionary" : name;
}

UserDictionarySource LocateUserDictionary(const std::string& path) {
    if (!IsFile(path)) RefuseFile(path, "no such file");
    const std::string stardictEnding = EndingOf(path, kStardictEndings);
    if (stardictEnding == ".ifo") return Stardict(path);
    if (!stardictEnding.empty()) {
        const std::string base = WithoutEnding(path, stardictEnding);
        // StarDict is tried before dictd, so a ".dict" with both an ".ifo" and an ".index" beside
        // it is read as StarDict. The ".ifo" looked for is in lower case, whatever the case of
        // path's ending.
        if (IsFile(base + ".ifo")) return Stardict(base + ".ifo");
    }
    const std::string dictdEnding = EndingOf(path, kDictdEndings);
    if (!dictdEnding.empty()) {
        const std::string base = WithoutEnding(path, dictdEnding);
        if (dictdEnding == ".index" || IsFile(base + ".index")) return Dictd(path);
    }
    // Reached by StarDict endings without their companion file, such as a lone "x.idx" or
    // "x.dict". They are refused here so that they do not fall through to the text reader.
    if (!stardictEnding.empty())
        RefuseFile(path, "neither a StarDict .ifo nor a dictd .index lies beside it");
    return Text(path);
}

UserDictionary ReadUserDictionary(UserFormat format, const std::string& path) {
    switch (format) {
        case UserFormat::Stardict:
            return ReadStardictDictionary(path);
        case UserFormat::Dictd:
            return ReadDictdDictionary(path);
        case UserFormat::Text:
            break;
    }
    const DecodedText decoded = DecodeUserText(ReadFileBytes(path), path);
    const std::string lower = AsciiLower(path);
    const bool table = EndsWith(lower, ".tsv") || EndsWith(lower, ".csv");
    // A ".tsv" or ".csv" ending settles the matter, so such a file is read as a table even if its
    // content looks like "■" lines. This is why Text keeps those two endings for the copy.
    if (!table && LooksLikeSquareText(decoded.utf8)) return SquareTextDictionary(decoded, path);
    return WordTableDictionary(decoded, path);
}

}  // namespace yomitor::dictionaries
