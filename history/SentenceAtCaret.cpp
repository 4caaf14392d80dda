// Cutting the sentence around the caret out of a document's bytes.
#include "history/SentenceAtCaret.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <optional>
#include <vector>

#include "files/AsciiText.h"
#include "files/CodePage.h"

namespace yomitor::history {
namespace {

using files::CodePageKind;
using files::IsAsciiLetter;

constexpr std::string_view kCutMark = "...";

bool IsSpaceByte(unsigned char byte) { return byte <= 0x20; }

bool IsCloser(unsigned char byte) {
    return byte == '"' || byte == '\'' || byte == ')' || byte == ']';
}

// The length of the character that starts at i, in the system code page.
// Broken sequences count one byte at a time, so a walk always moves on.
size_t CharLength(std::string_view text, size_t i, CodePageKind kind) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (kind == CodePageKind::ShiftJis) {
        // A lead byte without a trail byte after it is a broken character.
        if (!files::IsLeadByte(byte) || i + 1 >= text.size()) return 1;
        const auto trail = static_cast<unsigned char>(text[i + 1]);
        return (trail >= 0x40 && trail <= 0xFC && trail != 0x7F) ? 2 : 1;
    }
    if (kind != CodePageKind::Utf8 || byte < 0xC2 || byte > 0xF4) return 1;
    const size_t length = byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    if (i + length > text.size()) return 1;
    for (size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
    return length;
}

// A position at or before pos where a character starts. In Shift_JIS a byte
// below 0x40 is never part of a double-byte character, so the byte after one
// starts a character; in UTF-8 every byte but a continuation byte does.
size_t CharacterStartAtOrBefore(std::string_view text, size_t pos, CodePageKind kind) {
    if (kind == CodePageKind::ShiftJis) {
        while (pos > 0 && static_cast<unsigned char>(text[pos - 1]) >= 0x40) --pos;
    } else if (kind == CodePageKind::Utf8) {
        while (pos > 0 && pos < text.size() &&
               (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80)
            --pos;
    }
    return pos;
}

// The Japanese full stop, exclamation and question mark in the system code
// page; a code page that lacks one has no entry for it. Made again only
// when the code page changes.
const std::vector<std::string>& JapaneseEnds() {
    static std::string madeFor;
    static std::vector<std::string> ends;
    const std::string& codePage = files::SystemCodePage().iconvName;
    if (codePage == madeFor) return ends;
    ends.clear();
    for (const char* mark : {"\u3002", "\uFF01", "\uFF1F"}) {
        const std::string local = files::Utf8ToSystem(mark);
        if (files::SystemToUtf8(local) == mark) ends.push_back(local);
    }
    madeFor = codePage;
    return ends;
}

// Whether the full stop at i follows the number of a numbered line ("1. ",
// "  12. "): a list item's number, not a sentence end. Digits, blanks and
// line ends are all below 0x40, so reading back over them is safe in
// Shift_JIS too.
bool EndsLineNumber(std::string_view text, size_t i) {
    size_t j = i;
    while (j > 0 && text[j - 1] >= '0' && text[j - 1] <= '9') --j;
    if (j == i) return false;
    while (j > 0 && (text[j - 1] == ' ' || text[j - 1] == '\t')) --j;
    return j == 0 || text[j - 1] == '\n' || text[j - 1] == '\r';
}

// Where the next sentence begins when a sentence ends with the character
// at i (of length n), or nullopt when it does not end there.
std::optional<size_t> SentenceEndAfter(std::string_view text, size_t i, size_t n,
                                       LineBreaks lineBreaks) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (n == 1 && (byte == '.' || byte == '!' || byte == '?')) {
        if (byte == '.' && EndsLineNumber(text, i)) return std::nullopt;
        size_t j = i + 1;
        while (j < text.size() && IsCloser(static_cast<unsigned char>(text[j]))) ++j;
        if (j >= text.size() || IsSpaceByte(static_cast<unsigned char>(text[j]))) return j;
        return std::nullopt;
    }
    if (n == 1 && (byte == '\n' || byte == '\r')) {
        if (lineBreaks == LineBreaks::EndSentences) return i;
        // An empty line (only blanks on it) ends a paragraph, and a sentence.
        size_t j = i + 1;
        if (byte == '\r' && j < text.size() && text[j] == '\n') ++j;
        while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) ++j;
        if (j < text.size() && (text[j] == '\r' || text[j] == '\n')) return j;
        return std::nullopt;
    }
    for (const std::string& mark : JapaneseEnds())
        if (text.substr(i, n) == mark) return i + n;
    return std::nullopt;
}

// What one walk over the reach finds.
struct Walk {
    std::vector<size_t> starts;  // where sentences begin, in order
    size_t reachStart = 0;       // the first character boundary at or after the reach's start
    size_t wordStart = 0;        // the first letter of the word at the caret, or the caret
    size_t end = 0;              // the character boundary where the walk stopped
};

Walk WalkReach(std::string_view text, size_t from, size_t low, size_t caret, size_t limit,
               CodePageKind kind, LineBreaks lineBreaks) {
    Walk walk;
    walk.reachStart = std::string_view::npos;
    walk.wordStart = caret;
    size_t runStart = std::string_view::npos;  // start of the letters just walked over
    bool caretSeen = false;
    size_t i = from;
    while (i < limit) {
        if (walk.reachStart == std::string_view::npos && i >= low) walk.reachStart = i;
        if (!caretSeen && i >= caret) {
            caretSeen = true;
            walk.wordStart = (runStart != std::string_view::npos && i == caret) ? runStart : i;
        }
        const size_t n = CharLength(text, i, kind);
        const bool letter = n == 1 && IsAsciiLetter(static_cast<unsigned char>(text[i]));
        if (!letter) runStart = std::string_view::npos;
        if (letter && runStart == std::string_view::npos) runStart = i;
        if (auto next = SentenceEndAfter(text, i, n, lineBreaks)) walk.starts.push_back(*next);
        i += n;
    }
    if (!caretSeen) walk.wordStart = (runStart != std::string_view::npos) ? runStart : i;
    if (walk.reachStart == std::string_view::npos) walk.reachStart = i;
    walk.end = i;
    return walk;
}

// The bytes as one line: line breaks and runs of white space become one
// space, a hyphen before a line break joins the word around it, and white
// space at either end goes. *wordOffset becomes where the run of letters
// that holds the piece's byte `word` begins in the line (npos when the
// line ends before it).
std::string OneLine(std::string_view piece, CodePageKind kind, size_t word, size_t* wordOffset) {
    std::string line;
    bool pendingSpace = false;
    size_t runStart = std::string::npos;  // where the letters just appended begin in line
    *wordOffset = std::string::npos;
    for (size_t i = 0; i < piece.size();) {
        const auto byte = static_cast<unsigned char>(piece[i]);
        if (*wordOffset == std::string::npos && i >= word && !IsSpaceByte(byte) && byte != '-') {
            const bool continuesRun =
                IsAsciiLetter(byte) && !pendingSpace && runStart != std::string::npos;
            *wordOffset = continuesRun ? runStart : line.size() + (pendingSpace ? 1 : 0);
        }
        if (byte == '-') {
            size_t j = i + 1;
            if (j < piece.size() && piece[j] == '\r') ++j;
            if (j < piece.size() && piece[j] == '\n') {
                i = j + 1;  // "inter-" CR LF "national" is one word
                continue;
            }
        }
        if (IsSpaceByte(byte)) {
            pendingSpace = !line.empty();
            ++i;
            continue;
        }
        if (pendingSpace) {
            line += ' ';
            runStart = std::string::npos;
        }
        pendingSpace = false;
        const size_t n = CharLength(piece, i, kind);
        const bool letter = n == 1 && IsAsciiLetter(byte);
        if (!letter) runStart = std::string::npos;
        if (letter && runStart == std::string::npos) runStart = line.size();
        line.append(piece.substr(i, n));
        i += n;
    }
    return line;
}

}  // namespace

std::string SentenceAtCaret(std::string_view text, size_t caret, LineBreaks lineBreaks) {
    return CutSentenceAtCaret(text, caret, lineBreaks).sentence;
}

SentenceCut CutSentenceAtCaret(std::string_view text, size_t caret, LineBreaks lineBreaks) {
    const CodePageKind kind = files::SystemCodePage().kind;
    caret = std::min(caret, text.size());
    const size_t low = caret > kSentenceReach ? caret - kSentenceReach : 0;
    const size_t high = std::min(text.size(), caret + kSentenceReach);
    const size_t from = CharacterStartAtOrBefore(text, low, kind);
    const Walk walk = WalkReach(text, from, low, caret, high, kind, lineBreaks);

    // A sentence begins at the text's start, or after the last end before the word.
    size_t begin = from;
    bool cutLeft = from > 0;
    for (size_t start : walk.starts) {
        if (start > walk.wordStart) break;
        begin = start;
        cutLeft = false;
    }
    if (begin < walk.reachStart) {
        begin = walk.reachStart;
        cutLeft = true;
    }
    size_t end = walk.end;
    bool cutRight = end < text.size();
    for (size_t start : walk.starts) {
        if (start > walk.wordStart && start <= walk.end) {
            end = start;
            cutRight = false;
            break;
        }
    }
    begin = std::min(begin, walk.wordStart);

    // A cut falls on a space, so that no half word is shown.
    if (cutLeft) {
        const std::string_view before = text.substr(begin, walk.wordStart - begin);
        const size_t space = before.find_first_of(" \t\r\n");
        if (space != std::string_view::npos) begin += space + 1;
    }
    if (cutRight && end > walk.wordStart) {
        const std::string_view after = text.substr(walk.wordStart, end - walk.wordStart);
        const size_t space = after.find_last_of(" \t\r\n");
        if (space != std::string_view::npos) end = walk.wordStart + space;
    }
    assert(begin <= walk.wordStart && begin <= end && end <= text.size());
    size_t wordOffset = std::string::npos;
    const std::string line =
        OneLine(text.substr(begin, end - begin), kind, walk.wordStart - begin, &wordOffset);
    if (line.empty()) return {};
    SentenceCut cut;
    if (cutLeft) cut.sentence += kCutMark;
    if (wordOffset != std::string::npos) cut.wordOffset = cut.sentence.size() + wordOffset;
    cut.sentence += line;
    if (cutRight) cut.sentence += kCutMark;
    return cut;
}

}  // namespace yomitor::history
