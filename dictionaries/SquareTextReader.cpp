// Reader of "■" line text dictionaries.
#include "dictionaries/SquareTextReader.h"

#include <algorithm>
#include <unordered_map>

#include "dictionaries/TextParts.h"

namespace yomitor::dictionaries {

namespace {

// Reads dictionaries whose entries are lines of "■headword : translation". ParseSquareText walks
// the lines, gathers the text of each headword in order of first appearance and attaches note and
// example lines to the entry last read. SplitInlineMarks puts notes and examples found within a
// line on lines of their own, so both ways of writing them come out alike. SquareTextDictionary
// adds the format's name and turns away a text that gave no rows.
constexpr std::string_view kSquare = "\u25A0";         // ■
constexpr std::string_view kExample = "\u25A0\u30FB";  // ■・
constexpr std::string_view kNote = "\u25C6";           // ◆
constexpr std::string_view kSeparator = " : ";

// The translation with each inline note and example on a line of its own.
// Each mark's next place is looked for again only once it is passed, so a
// line of many notes and no example is read once.
std::string SplitInlineMarks(std::string_view text) {
    std::string out;
    size_t start = 0;
    size_t searchFrom = 0;
    size_t nextNote = 0, nextExample = 0;
    auto nextOf = [&](std::string_view mark, size_t& next) {
        if (next != std::string_view::npos && next < searchFrom) next = text.find(mark, searchFrom);
        return next;
    };
    nextNote = text.find(kNote);
    nextExample = text.find(kExample);
    while (true) {
        // npos is the largest value, so min picks whichever mark still exists, and gives npos only
        // when both are used up.
        const size_t next = std::min(nextOf(kNote, nextNote), nextOf(kExample, nextExample));
        const std::string_view part = Trim(text.substr(start, next - start));
        if (!part.empty()) {
            if (!out.empty()) out += '\n';
            out += part;
        }
        if (next == std::string_view::npos) return out;
        // The next part starts at the mark itself, so the mark stays with its text: "訳◆注■・例"
        // becomes the three lines "訳", "◆注" and "■・例".
        start = next;
        searchFrom = next + 1;  // past the mark's first byte, so it is not found again
    }
}

struct SenseLine {
    std::string headword;
    std::string text;  // "{品詞} translation", notes and examples on lines of their own
};

bool ParseSenseLine(std::string_view line, SenseLine& sense) {
    // The line must begin with the square, which ParseSquareText tests first. "■set {名} : 組" gives
    // the headword "set" and the text "{名} 組".
    std::string_view rest = line.substr(kSquare.size());
    const size_t separator = rest.find(kSeparator);
    if (separator == std::string_view::npos) return false;
    std::string_view left = Trim(rest.substr(0, separator));
    const std::string translation = SplitInlineMarks(rest.substr(separator + kSeparator.size()));
    std::string_view partOfSpeech;
    const size_t brace = left.find(" {");
    if (brace != std::string_view::npos && left.back() == '}') {
        partOfSpeech = Trim(left.substr(brace));
        left = Trim(left.substr(0, brace));
    }
    sense.headword = CleanHeadword(left);
    sense.text = partOfSpeech.empty() ? translation : std::string(partOfSpeech) + " " + translation;
    return !sense.headword.empty();
}

}  // namespace

bool LooksLikeSquareText(std::string_view utf8Text) {
    // The first line that is not blank decides alone, and only the first 64 KiB are searched for
    // it, so a large file is not split just to be recognised.
    for (std::string_view line : Split(utf8Text.substr(0, size_t{64} * 1024), '\n')) {
        line = Trim(line);
        if (!line.empty()) return StartsWith(line, kSquare);
    }
    return false;
}

UserDictionary ParseSquareText(std::string_view utf8Text) {
    UserDictionary dictionary;
    // Lines of each headword, in the order the headwords first come.
    std::vector<std::pair<std::string, std::string>> entries;
    // Holds positions in entries, not pointers, because the vector moves its elements as it grows.
    std::unordered_map<std::string, size_t> where;
    size_t current = std::string_view::npos;
    auto append = [&](size_t entry, std::string_view text) {
        std::string& lines = entries[entry].second;
        if (!lines.empty()) lines += '\n';
        lines += text;
    };
    for (std::string_view line : Split(utf8Text, '\n')) {
        line = Trim(line);
        if (line.empty()) continue;
        // Tested before the sense lines, since an example's "■・" also starts with the plain
        // square.
        const bool note = StartsWith(line, kNote) || StartsWith(line, kExample);
        if (note) {
            if (current == std::string_view::npos) {
                ++dictionary.skipped;
            } else {
                append(current, SplitInlineMarks(line));
            }
            continue;
        }
        SenseLine sense;
        if (!StartsWith(line, kSquare) || !ParseSenseLine(line, sense)) {
            ++dictionary.skipped;
            continue;
        }
        // The size of entries is the place a new headword is about to take. A headword met again
        // keeps its first place and its text gains a line, even if other entries came between.
        auto [found, added] = where.try_emplace(sense.headword, entries.size());
        if (added) entries.emplace_back(sense.headword, std::string());
        current = found->second;
        append(current, sense.text);
    }
    for (const auto& [headword, text] : entries) AddUserRow(dictionary, headword, text);
    return dictionary;
}

UserDictionary SquareTextDictionary(const DecodedText& decoded, const std::string& path) {
    UserDictionary dictionary = ParseSquareText(decoded.utf8);
    dictionary.format = "\u25A0 text, " + decoded.encoding;
    // Tested on the rows, after AddUserRow has had its say, rather than on the lines read. The
    // encoding is named because a wrongly guessed one would hide the squares.
    if (dictionary.rows.empty())
        RefuseFile(path,
                   "holds no \"■headword : translation\" line (read as " + decoded.encoding + ")");
    return dictionary;
}

UserDictionary ReadSquareTextFile(const std::string& path) {
    return SquareTextDictionary(DecodeUserText(ReadFileBytes(path), path), path);
}

}  // namespace yomitor::dictionaries
