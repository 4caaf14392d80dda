// Reader of StarDict dictionaries.
#include "dictionaries/StardictReader.h"

#include <filesystem>
#include <set>
#include <utility>

#include "dictionaries/Dictzip.h"
#include "dictionaries/MarkupText.h"
#include "dictionaries/TextParts.h"
#include "files/CodePage.h"
#include "files/ComponentError.h"

namespace yomitor::dictionaries {

namespace {

// Turns a set of StarDict files into the rows of a UserDictionary. ReadStardictDictionary finds
// the files, parses the .ifo, checks the .idx and .syn against the counts it declares, and only
// then reads the data file and converts each entry with StardictEntryText. The parsers work on
// bytes already in memory and refuse malformed input under the name they are given. Synonyms refer
// to entries by position, so the index and the converted texts must keep the same order and
// length. One size limit governs the reading, the entries' summed sizes and the text repeated for
// synonyms.
constexpr std::string_view kIfoMagic = "StarDict's dict ifo file";
// The licence line shown for a dictionary that states none but describes
// itself, cut to this many bytes.
constexpr size_t kMaxDescription = 300;

// Accepts digits only, so callers trim first. Nineteen digits come to at most 9999999999999999999,
// which fits in 64 bits; a twentieth could overflow. On failure `value` may hold a partial number,
// so use it only after true.
bool ParseCount(std::string_view text, uint64_t& value) {
    if (text.empty() || text.size() > 19) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return true;
}

// Folds the bytes in from the highest down: 00 00 01 02 with width 4 gives 1 * 256 + 2 = 258. The
// range is not checked here, so callers first make sure that at + width lies within the bytes. The
// cast to unsigned char stops bytes from 0x80 up being sign-extended.
uint64_t BigEndian(std::string_view bytes, size_t at, size_t width) {
    uint64_t value = 0;
    for (size_t i = 0; i < width; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Upper case decides how a field is laid out (length first, no NUL), whereas IsTextType decides
// whether it is shown. A lower-case type that is not shown still ends at a NUL.
bool IsBinaryType(char type) { return type >= 'A' && type <= 'Z'; }

// The types whose text is shown; 'r' (resource file names) and binary
// types are not.
bool IsTextType(char type) {
    switch (type) {
        case 'm':
        case 'l':
        case 'g':
        case 't':
        case 'x':
        case 'y':
        case 'k':
        case 'w':
        case 'h':
        case 'n':
            return true;
        default:
            return false;
    }
}

// Converts one field to plain text by its type. Of the types AppendField lets through, 'm', 'l',
// 'y', 'w' and 'n' reach the default and are kept as they are.
std::string FieldText(char type, std::string_view field, const std::string& name,
                      const std::string& word) {
    if (!files::IsValidUtf8(field)) {
        // The empty result makes AppendField leave the field out, so one unreadable locale text
        // does not refuse the whole dictionary.
        if (type == 'l') return {};  // in the writer's locale, whatever that was
        RefuseFile(name, "the entry of \"" + word + "\" is not UTF-8");
    }
    switch (type) {
        case 'h':
            return MarkupToPlainText(field, Markup::Html);
        case 'x':
            return MarkupToPlainText(field, Markup::Xdxf);
        case 'g':
        case 'k':
            return MarkupToPlainText(field, Markup::Pango);
        case 't': {
            std::string phonetic = "[";
            phonetic += Trim(field);
            phonetic += ']';
            return phonetic;
        }
        default:
            return std::string(field);
    }
}

// Adds a field to the entry's text, or nothing for a type that is not shown. TakeField has already
// moved past the field by then, so leaving it out does not disturb the position of the next one.
void AppendField(std::string& text, char type, std::string_view field, const std::string& name,
                 const std::string& word) {
    if (!IsTextType(type)) return;
    const std::string plain = FieldText(type, field, name, word);
    // Tested before the line break is added, so a blank field leaves no empty line between its
    // neighbours.
    if (Trim(plain).empty()) return;
    if (!text.empty()) text += '\n';
    text += plain;
}

// One field at data[at...]: a text type runs to its NUL, a binary type is a
// 32-bit length and its bytes; the last field of a sametypesequence entry
// has neither and runs to the data's end.
std::string_view TakeField(std::string_view data, size_t& at, char type, bool last,
                           const std::string& name, const std::string& word) {
    if (last) {
        std::string_view field = data.substr(at);
        at = data.size();
        return field;
    }
    if (!IsBinaryType(type)) {
        const size_t end = data.find('\0', at);
        if (end == std::string_view::npos) {
            std::string_view field = data.substr(at);  // the NUL of a final field may be left out
            at = data.size();
            return field;
        }
        std::string_view field = data.substr(at, end - at);
        at = end + 1;
        return field;
    }
    // `at` is not beyond data.size() here, so the unsigned subtraction cannot wrap.
    if (data.size() - at < 4) RefuseFile(name, "the entry of \"" + word + "\" is cut short");
    const uint64_t size = BigEndian(data, at, 4);
    at += 4;
    // Compares with what is left rather than adding to `at`; a size equal to the remainder is a
    // field that ends exactly at the data's end.
    if (size > data.size() - at) RefuseFile(name, "the entry of \"" + word + "\" is cut short");
    std::string_view field = data.substr(at, size);
    at += size;
    return field;
}

// The order of the endings is the order of preference: the first regular file wins. A path whose
// status cannot be read counts as absent, and an empty string means none was found.
std::string ExistingFile(const std::string& base, std::initializer_list<const char*> endings) {
    for (const char* ending : endings) {
        std::error_code error;
        if (std::filesystem::is_regular_file(base + ending, error)) return base + ending;
    }
    return {};
}

// "a/b.ifo" gives "a/b", to which the other endings are added; a path without that ending is used
// whole.
std::string BaseOf(const std::string& ifoPath) {
    return EndsWith(ifoPath, ".ifo") ? ifoPath.substr(0, ifoPath.size() - 4) : ifoPath;
}

// A missing key and an empty value look the same here; where the difference matters, as for
// synwordcount, ParseStardictIfo asks fields.count.
std::string FieldOr(const StardictInfo& info, const std::string& key) {
    auto found = info.fields.find(key);
    return found == info.fields.end() ? std::string() : found->second;
}

// What the .ifo says of the dictionary's licence: its copyright or licence
// fields, else its description.
std::string LicenceOf(const StardictInfo& info) {
    std::string licence;
    for (const char* key : {"copyright", "license", "licence"}) {
        const std::string value =
            CollapseSpaces(MarkupToPlainText(FieldOr(info, key), Markup::Html));
        if (value.empty()) continue;
        if (!licence.empty()) licence += "; ";
        licence += value;
    }
    if (!licence.empty()) return licence;
    return Shorten(CollapseSpaces(MarkupToPlainText(FieldOr(info, "description"), Markup::Html)),
                   kMaxDescription);
}

std::string FileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// Indexes `index` and `texts` by synonym.entry unchecked. That holds because ParseStardictSyn
// refuses numbers not below wordCount, and ReadStardictDictionary has matched wordCount to the
// index before.
void AddSynonyms(UserDictionary& dictionary, const std::vector<StardictSynonym>& synonyms,
                 const std::vector<StardictIndexEntry>& index,
                 const std::vector<std::string>& texts) {
    // A synonym that only differs in case from its entry's headword, or that
    // names the same entry twice, would show the entry twice.
    std::set<std::pair<std::string, uint32_t>> seen;
    for (const auto& synonym : synonyms) {
        const std::string folded = AsciiLower(CleanHeadword(synonym.word));
        if (folded == AsciiLower(CleanHeadword(index[synonym.entry].word))) continue;
        // The key is the pair of word and entry, so one synonym naming two different entries still
        // gives a row for each.
        if (!seen.insert({folded, synonym.entry}).second) continue;
        AddUserRow(dictionary, synonym.word, texts[synonym.entry]);
    }
}

}  // namespace

StardictInfo ParseStardictIfo(std::string_view text, const std::string& name) {
    // A byte order mark left in place would make the comparison with the magic line fail.
    if (StartsWith(text, "\xEF\xBB\xBF")) text.remove_prefix(3);
    const std::vector<std::string_view> lines = Split(text, '\n');
    if (lines.empty() || Trim(lines[0]) != kIfoMagic) RefuseFile(name, "not a StarDict .ifo file");
    StardictInfo info;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Splits at the first equals sign, so a value may contain more of them: "description=a=b"
        // gives "a=b". Lines without one are ignored.
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        // A key that occurs twice keeps its last value. The value's spaces are kept, which is why
        // the readers of numbers and types below trim it.
        info.fields[std::string(Trim(line.substr(0, equals)))] =
            std::string(line.substr(equals + 1));
    }
    info.version = Trim(FieldOr(info, "version"));
    if (info.version != "2.4.2" && info.version != "3.0.0")
        RefuseFile(name, "StarDict version \"" + info.version + "\" is not 2.4.2 or 3.0.0");
    if (!ParseCount(Trim(FieldOr(info, "wordcount")), info.wordCount))
        RefuseFile(name, "no word count (wordcount=) in the .ifo");
    if (!ParseCount(Trim(FieldOr(info, "idxfilesize")), info.idxFileSize))
        RefuseFile(name, "no .idx size (idxfilesize=) in the .ifo");
    // Presence is kept apart from the number because 0 is a valid count, while a .syn without any
    // count is refused later.
    if (info.fields.count("synwordcount")) {
        info.hasSynWordCount = true;
        if (!ParseCount(Trim(FieldOr(info, "synwordcount")), info.synWordCount))
            RefuseFile(name, "synwordcount in the .ifo is not a number");
    }
    const std::string bits(Trim(FieldOr(info, "idxoffsetbits")));
    // The version must be known by now. With 2.4.2 the value 64 falls to the refusal below; an
    // absent value or 32 leaves the default of 32.
    if (bits == "64" && info.version == "3.0.0") {
        info.idxOffsetBits = 64;
    } else if (!bits.empty() && bits != "32") {
        RefuseFile(name, "idxoffsetbits=" + bits + " is not possible in StarDict " + info.version);
    }
    info.sameTypeSequence = Trim(FieldOr(info, "sametypesequence"));
    if (!info.sameTypeSequence.empty()) {
        // One shown type is enough: "Wm" passes because of its 'm', while "W" alone is refused,
        // since each entry would come out empty.
        bool anyText = false;
        for (char type : info.sameTypeSequence) {
            if (!((type >= 'a' && type <= 'z') || (type >= 'A' && type <= 'Z')))
                RefuseFile(name, "sametypesequence \"" + info.sameTypeSequence + "\" is malformed");
            anyText = anyText || IsTextType(type);
        }
        if (!anyText)
            RefuseFile(name, "sametypesequence \"" + info.sameTypeSequence +
                                 "\" holds no text this program can show");
    }
    return info;
}

// Walks records of headword, NUL, offset and size. With 32-bit offsets "cat" takes 3 + 1 + 4 + 4 =
// 12 bytes, with 64-bit ones 16. Empty input gives no entries.
std::vector<StardictIndexEntry> ParseStardictIdx(std::string_view bytes, int offsetBits,
                                                 const std::string& name) {
    const size_t offsetWidth = offsetBits == 64 ? 8 : 4;
    std::vector<StardictIndexEntry> entries;
    size_t at = 0;
    while (at < bytes.size()) {
        const std::string number = std::to_string(entries.size() + 1);
        const size_t end = bytes.find('\0', at);
        // The first test guards the second: `end` is a real position there, so the subtraction
        // gives the bytes left after the NUL. Both numbers must fit before BigEndian reads them.
        if (end == std::string_view::npos || bytes.size() - end - 1 < offsetWidth + 4)
            RefuseFile(name, "the .idx is cut short in entry " + number);
        StardictIndexEntry entry;
        entry.word = std::string(bytes.substr(at, end - at));
        if (entry.word.empty())
            RefuseFile(name, "entry " + number + " of the .idx has no headword");
        if (!files::IsValidUtf8(entry.word))
            RefuseFile(name, "the headword of entry " + number + " of the .idx is not UTF-8");
        entry.offset = BigEndian(bytes, end + 1, offsetWidth);
        // The size stays 4 bytes wide even when offsets are 64-bit, so the cast loses nothing.
        entry.size = static_cast<uint32_t>(BigEndian(bytes, end + 1 + offsetWidth, 4));
        entries.push_back(std::move(entry));
        at = end + 1 + offsetWidth + 4;
    }
    return entries;
}

// Walks records of word, NUL and a 4-byte entry number, in the manner of ParseStardictIdx.
std::vector<StardictSynonym> ParseStardictSyn(std::string_view bytes, uint64_t wordCount,
                                              const std::string& name) {
    std::vector<StardictSynonym> synonyms;
    size_t at = 0;
    while (at < bytes.size()) {
        const std::string number = std::to_string(synonyms.size() + 1);
        const size_t end = bytes.find('\0', at);
        if (end == std::string_view::npos || bytes.size() - end - 1 < 4)
            RefuseFile(name, "the .syn is cut short in synonym " + number);
        StardictSynonym synonym;
        synonym.word = std::string(bytes.substr(at, end - at));
        if (!files::IsValidUtf8(synonym.word))
            RefuseFile(name, "synonym " + number + " of the .syn is not UTF-8");
        synonym.entry = static_cast<uint32_t>(BigEndian(bytes, end + 1, 4));
        // Entry numbers start at 0, so with 3 words 0 to 2 are valid and 3 is refused. AddSynonyms
        // relies on this.
        if (synonym.entry >= wordCount)
            RefuseFile(name, "synonym " + number + " of the .syn names entry " +
                                 std::to_string(synonym.entry) + " of " +
                                 std::to_string(wordCount));
        synonyms.push_back(std::move(synonym));
        // Past the NUL and the four bytes of the number.
        at = end + 5;
    }
    return synonyms;
}

std::string StardictEntryText(std::string_view data, std::string_view sameTypeSequence,
                              const std::string& name, const std::string& word) {
    std::string text;
    size_t at = 0;
    if (!sameTypeSequence.empty()) {
        // Running out of data early ends the loop, so later fields of the sequence may be missing.
        // With "tm" and the data "kat", NUL, "a cat", the first field runs to the NUL and the last
        // takes the rest, giving "[kat]" and "a cat" on two lines.
        for (size_t k = 0; k < sameTypeSequence.size() && at < data.size(); ++k) {
            const char type = sameTypeSequence[k];
            const bool last = k + 1 == sameTypeSequence.size();
            AppendField(text, type, TakeField(data, at, type, last, name, word), name, word);
        }
        return text;
    }
    while (at < data.size()) {
        // Without a common sequence each field starts with its type byte. `last` is false for
        // these fields, so even the final one is read by its NUL or its length.
        const char type = data[at++];
        if (!((type >= 'a' && type <= 'z') || (type >= 'A' && type <= 'Z')))
            RefuseFile(name, "the entry of \"" + word + "\" holds a field of no known type");
        AppendField(text, type, TakeField(data, at, type, false, name, word), name, word);
    }
    return text;
}

// The order is a contract with ReadStardictDictionary, which takes the .idx at 1, the data at 2
// and, if the list is longer than 3, the synonyms at 3.
std::vector<std::string> StardictFiles(const std::string& ifoPath) {
    const std::string base = BaseOf(ifoPath);
    const std::string idx = ExistingFile(base, {".idx", ".idx.gz"});
    // The compressed data is preferred when both exist, unlike the .idx, where the plain file
    // comes first.
    const std::string dict = ExistingFile(base, {".dict.dz", ".dict"});
    if (idx.empty()) RefuseFile(ifoPath, "the dictionary has no .idx file beside it");
    if (dict.empty()) RefuseFile(ifoPath, "the dictionary has no .dict or .dict.dz file beside it");
    std::vector<std::string> files = {ifoPath, idx, dict};
    const std::string syn = ExistingFile(base, {".syn", ".syn.dz"});
    if (!syn.empty()) files.push_back(syn);
    return files;
}

UserDictionary ReadStardictDictionary(const std::string& ifoPath) {
    const std::vector<std::string> files = StardictFiles(ifoPath);
    const StardictInfo info = ParseStardictIfo(ReadFileBytes(ifoPath), ifoPath);
    const std::string& idxPath = files[1];
    const std::string& dictPath = files[2];

    // Derived once from the whole set of files and then used for each file read and both running
    // totals below.
    const uint64_t limit = InflationLimit(FilesBytes(files));
    const std::string idxBytes = ReadDictzipFile(idxPath, limit);
    if (idxBytes.size() != info.idxFileSize)
        RefuseFile(idxPath, "the .idx holds " + std::to_string(idxBytes.size()) +
                                " bytes, the .ifo's idxfilesize says " +
                                std::to_string(info.idxFileSize));
    const auto index = ParseStardictIdx(idxBytes, info.idxOffsetBits, idxPath);
    // Later steps use wordCount and index.size() interchangeably, so they must agree before the
    // synonyms are parsed.
    if (index.size() != info.wordCount)
        RefuseFile(ifoPath, "the .ifo's wordcount is " + std::to_string(info.wordCount) +
                                " but the .idx holds " + std::to_string(index.size()) + " entries");

    std::vector<StardictSynonym> synonyms;
    if (files.size() > 3) {
        const std::string& synPath = files[3];
        if (!info.hasSynWordCount)
            RefuseFile(ifoPath, "there is a .syn but no synwordcount in the .ifo");
        synonyms = ParseStardictSyn(ReadDictzipFile(synPath, limit), info.wordCount, synPath);
        if (synonyms.size() != info.synWordCount)
            RefuseFile(ifoPath, "the .ifo's synwordcount is " + std::to_string(info.synWordCount) +
                                    " but the .syn holds " + std::to_string(synonyms.size()));
    }

    // Entries may share their data: what they come to together is bounded,
    // and each synonym shows its entry once more.
    uint64_t entriesBytes = 0;
    for (const auto& entry : index) {
        // A thousand entries that all point at the same 1 MB would come to 1000 MB of text from a
        // small file. The sizes are summed before the data is read or any text is made.
        entriesBytes += entry.size;
        CheckInflation(entriesBytes, limit, ifoPath, "the entries together");
    }
    const std::string data = ReadDictzipFile(dictPath, limit);
    UserDictionary dictionary;
    dictionary.format = "StarDict " + info.version;
    dictionary.title = CollapseSpaces(FieldOr(info, "bookname"));
    dictionary.licence = LicenceOf(info);
    dictionary.rows.reserve(index.size() + synonyms.size());
    std::vector<std::string> texts;
    texts.reserve(index.size());
    for (const auto& entry : index) {
        // Testing the offset first keeps the subtraction from wrapping, and comparing the size
        // with the remainder avoids a sum that could overflow with 64-bit offsets.
        if (entry.offset > data.size() || entry.size > data.size() - entry.offset)
            RefuseFile(dictPath, "the entry of \"" + entry.word + "\" points past the end of " +
                                     FileName(dictPath) + " (offset " +
                                     std::to_string(entry.offset) + ", size " +
                                     std::to_string(entry.size) + ", the data holds " +
                                     std::to_string(data.size()) + " bytes)");
        // texts gains one element per index entry in the same order, so a synonym's entry number
        // finds its text directly.
        texts.push_back(StardictEntryText(std::string_view(data).substr(entry.offset, entry.size),
                                          info.sameTypeSequence, dictPath, entry.word));
        AddUserRow(dictionary, entry.word, texts.back());
    }
    // Counts the converted texts once, then again per synonym, before AddSynonyms copies any.
    // Synonyms it will skip as duplicates are counted too, so the total errs on the high side.
    uint64_t shownBytes = 0;
    for (const auto& text : texts) shownBytes += text.size();
    for (const auto& synonym : synonyms) {
        shownBytes += texts[synonym.entry].size();
        CheckInflation(shownBytes, limit, ifoPath, "the entries with their synonyms");
    }
    AddSynonyms(dictionary, synonyms, index, texts);
    return dictionary;
}

}  // namespace yomitor::dictionaries
