// FreeDict English-Japanese entries: parsing and popup text.
#include "dictionaries/FreedictFormat.h"

#include <map>

#include "dictionaries/TextParts.h"
#include "files/AsciiText.h"

namespace yomitor::dictionaries {

namespace {

constexpr size_t kMaxJapaneseItems = 6;
// This cap and the next count bytes, not characters, so a UTF-8 phonetic letter such as "ʌ" uses
// up two of them. The limits apply only when text is written; a parsed entry keeps its full lists
// and pronunciation.
constexpr size_t kMaxEnglishBytes = 48;
constexpr size_t kMaxPronunciationBytes = 24;

// Length of a leading "12. " sense number, or 0.
size_t SenseNumberLength(std::string_view line) {
    size_t i = 0;
    while (i < line.size() && files::IsAsciiDigit(line[i])) ++i;
    // The space after the dot is required and the line is not trimmed first, so "12. 走る" gives 4
    // while "3.5" and an indented " 3. x" give 0.
    if (i == 0 || i + 1 >= line.size() || line[i] != '.' || line[i + 1] != ' ') return 0;
    return i + 2;
}

// " 3." alone on a line: a sub-number of the formatter, no content.
bool IsStrayNumber(std::string_view line) {
    // Trimming comes first, so "1. " with nothing after it counts as stray too. A lone "." is too
    // short to match.
    line = Trim(line);
    if (line.size() < 2 || line.back() != '.') return false;
    for (char c : line.substr(0, line.size() - 1))
        if (!files::IsAsciiDigit(c)) return false;
    return true;
}

// "走る 2." -> "走る".
std::string_view WithoutTrailingNumber(std::string_view text) {
    text = Trim(text);
    if (text.empty() || text.back() != '.') return text;
    size_t i = text.size() - 1;
    while (i > 0 && files::IsAsciiDigit(text[i - 1])) --i;
    // The text stays whole if no digit stands before the dot, if the digits begin the text, or if
    // no space precedes them: "第2." is kept. In "走る 2." i stops at the "2", and the cut there
    // leaves "走る" plus a space for Trim.
    if (i == text.size() - 1 || i == 0 || text[i - 1] != ' ') return text;
    return Trim(text.substr(0, i));
}

// The text between the first pronunciation's slashes: "//x//", "/[x]/" or "/x/".
std::string FirstPronunciation(std::string_view rest) {
    size_t start = rest.find('/');
    if (start == std::string_view::npos) return {};
    rest = rest.substr(start);
    // The two-character openers are tried before "/", which is a prefix of both and would
    // otherwise match first.
    std::string_view open = StartsWith(rest, "//") ? "//" : StartsWith(rest, "/[") ? "/[" : "/";
    std::string_view close = open == "//" ? "//" : open == "/[" ? "]/" : "/";
    // The search starts behind the opener, so that "//" is not taken as its own closing mark. An
    // unclosed pronunciation gives an empty string.
    size_t end = rest.find(close, open.size());
    if (end == std::string_view::npos) return {};
    return std::string(Trim(rest.substr(open.size(), end - open.size())));
}

// A part of speech that is not in the table, such as "n" or "v", passes through unchanged.
std::string ShortPartOfSpeech(const std::string& pos) {
    static const std::map<std::string, std::string> kShort = {
        {"phraseologicalUnit", "phrase"},
        {"interjection", "interj"},
        {"preposition", "prep"},
        {"conjunction", "conj"},
        {"determiner", "det"},
        {"numeral", "num"},
        {"pronoun", "pron"},
        {"postposition", "postp"},
        {"particle", "part"},
    };
    auto it = kShort.find(pos);
    return it == kShort.end() ? pos : it->second;
}

std::string CapJapanese(std::string_view japanese) {
    auto items = Split(japanese, ',');
    std::string out;
    size_t kept = 0;
    for (std::string_view item : items) {
        item = Trim(item);
        // Empty items are skipped before the cap is tested, so they take none of the six places:
        // "家,, 家屋" becomes "家, 家屋". Items past the cap are dropped without a mark.
        if (item.empty()) continue;
        if (kept == kMaxJapaneseItems) break;
        if (kept++ > 0) out += ", ";
        out += item;
    }
    return out;
}

std::string SenseText(const FreedictSense& sense) {
    std::string text = CapJapanese(sense.japanese);
    std::string english;
    for (const auto& gloss : sense.english) {
        if (!english.empty()) english += "; ";
        english += gloss;
    }
    // The byte cap covers all glosses of the sense joined together, not each one. Without a gloss
    // no brackets are written.
    if (!english.empty()) text += " (" + Shorten(english, kMaxEnglishBytes) + ")";
    return text;
}

}  // namespace

std::optional<FreedictEntry> ParseFreedictEntry(std::string_view text) {
    auto lines = Split(text, '\n');
    std::string_view first = Trim(lines.front());
    FreedictEntry entry;
    // A line that opens with the pronunciation or the part of speech has no headword.
    if (first.empty() || first.front() == '/' || first.front() == '<') return std::nullopt;
    // find returns npos, the largest size_t, for a missing marker, so min picks the marker that
    // comes first, and npos only if both are missing; the whole line is then the headword. The
    // space in each marker keeps a headword like "and/or" in one piece.
    size_t headEnd = std::min(first.find(" /"), first.find(" <"));
    entry.headword = CollapseSpaces(first.substr(0, headEnd));
    if (entry.headword.empty()) return std::nullopt;
    if (headEnd != std::string_view::npos) {
        std::string_view rest = first.substr(headEnd);
        size_t lt = rest.rfind(" <");
        if (lt != std::string_view::npos && rest.back() == '>') {
            // The 3 stands for the " <" and ">" around the name: in " <v>" lt is 0 and the size 4,
            // which leaves the one letter "v". rest still begins with the space before its marker,
            // so a tag right after the headword is found as well.
            entry.partOfSpeech = std::string(rest.substr(lt + 2, rest.size() - lt - 3));
            rest = rest.substr(0, lt);
        }
        entry.pronunciation = FirstPronunciation(rest);
    }

    bool haveSense = false;
    FreedictSense sense;
    // Closes the open sense, keeping it only if it has Japanese. It runs before every numbered
    // sense and once more after the loop, without which the last sense would be lost. The reset is
    // needed because a moved-from sense has no defined content.
    auto flush = [&] {
        if (haveSense && !sense.japanese.empty()) entry.senses.push_back(std::move(sense));
        sense = {};
        haveSense = false;
    };
    for (size_t i = 1; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Blank lines are skipped only inside a sense. Before the first one, a blank line goes on
        // to open a sense with empty Japanese; unnumbered lines after it become its glosses, and
        // flush drops it.
        if (Trim(line).empty() && haveSense) continue;
        // This test must precede the sense number test, which would accept "1. " and open an empty
        // sense.
        if (IsStrayNumber(line)) continue;
        if (size_t number = SenseNumberLength(line)) {
            flush();
            haveSense = true;
            sense.japanese = CollapseSpaces(WithoutTrailingNumber(line.substr(number)));
            continue;
        }
        // Without numbers only the first line is read as Japanese; the lines after it are its
        // English until a numbered line starts a new sense.
        if (!haveSense) {
            haveSense = true;
            sense.japanese = CollapseSpaces(WithoutTrailingNumber(line));
            continue;
        }
        std::string gloss = CollapseSpaces(line);
        if (!gloss.empty()) sense.english.push_back(std::move(gloss));
    }
    flush();
    if (entry.senses.empty()) return std::nullopt;
    return entry;
}

std::vector<std::string> FormatFreedictEntries(const std::vector<FreedictEntry>& entries,
                                               size_t maxLinesPerPart, size_t maxLines) {
    std::vector<std::string> lines;
    bool pronunciationShown = false;
    for (size_t e = 0; e < entries.size(); ++e) {
        const FreedictEntry& entry = entries[e];
        // A heading needs room for at least one sense under it; the parts
        // after this one keep two lines each while the cap allows.
        if (lines.size() + 2 > maxLines) break;
        // The check above guarantees that room is at least 2, so room - 2 cannot wrap around.
        const size_t room = maxLines - lines.size();
        const size_t reserved = std::min((entries.size() - e - 1) * 2, room - 2);
        // With maxLines 8, maxLinesPerPart 5 and three entries, the first has room 8, reserves 4
        // and may use 4 lines. If it does, the second has room 4, reserves 2 and gets 2, and the
        // third gets the last 2.
        const size_t budget = std::max<size_t>(2, std::min(maxLinesPerPart, room - reserved));
        // Taken before the heading is added, so the heading counts against the budget; a part
        // without one can use all its lines for senses.
        const size_t start = lines.size();
        std::string heading;
        if (!entry.partOfSpeech.empty()) {
            heading += '[';
            heading += ShortPartOfSpeech(entry.partOfSpeech);
            heading += ']';
        }
        // The pronunciation is shown once for the whole headword, from the first entry whose own
        // is short enough. A longer one is left out rather than cut, and a later entry may still
        // supply it.
        if (!pronunciationShown && !entry.pronunciation.empty() &&
            entry.pronunciation.size() <= kMaxPronunciationBytes) {
            if (!heading.empty()) heading += ' ';
            heading += '/';
            heading += entry.pronunciation;
            heading += '/';
            pronunciationShown = true;
        }
        if (!heading.empty()) lines.push_back(heading);
        const bool numbered = entry.senses.size() > 1;
        for (size_t s = 0; s < entry.senses.size() && lines.size() - start < budget; ++s) {
            std::string line = numbered ? std::to_string(s + 1) + ". " : std::string();
            lines.push_back(line + SenseText(entry.senses[s]));
        }
    }
    return lines;
}

}  // namespace yomitor::dictionaries
