// The tokenizer: a line cut into units (characters with their byte ranges
// and a class), the units into white-space chunks, and each chunk into
// tokens by peeling punctuation off both ends and cutting the rest at inner
// punctuation and clitics.
#include "sense/Tokenizer.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <string>

#include "files/CodePage.h"

namespace yomitor::sense {

namespace {

enum class Kind : unsigned char { Space, Letter, Digit, Apostrophe, Punct };

// One character of the line: its bytes [begin, end), its class and, for
// ASCII and the punctuation below, its code point (0 otherwise).
struct Unit {
    size_t begin;
    size_t end;
    Kind kind;
    char32_t code;
};

Kind AsciiKind(unsigned char c) {
    if (c <= ' ' || c == 0x7F) return Kind::Space;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return Kind::Letter;
    if (c >= '0' && c <= '9') return Kind::Digit;
    if (c == '\'') return Kind::Apostrophe;
    return Kind::Punct;
}

// Non-ASCII characters that are white space or punctuation in English text;
// every other one belongs to a word.
Kind WideKind(char32_t code) {
    switch (code) {
        case 0x00A0:  // no-break space
        case 0x2002:
        case 0x2003:
        case 0x2009:
        case 0x200A:
        case 0x200B:
        case 0x202F:
        case 0x3000:
        case 0xFEFF:
            return Kind::Space;
        case 0x2019:  // right single quotation mark, the typeset apostrophe
            return Kind::Apostrophe;
        case 0x00A1:
        case 0x00A2:
        case 0x00A3:
        case 0x00A5:
        case 0x00A7:
        case 0x00A9:
        case 0x00AB:
        case 0x00AE:
        case 0x00B0:
        case 0x00B6:
        case 0x00B7:
        case 0x00BB:
        case 0x00BF:
        case 0x2010:
        case 0x2011:
        case 0x2012:
        case 0x2013:
        case 0x2014:
        case 0x2015:
        case 0x2018:
        case 0x201A:
        case 0x201C:
        case 0x201D:
        case 0x201E:
        case 0x2022:
        case 0x2026:
        case 0x2032:
        case 0x2033:
        case 0x2039:
        case 0x203A:
        case 0x20AC:
        case 0x2122:
        case 0x3001:
        case 0x3002:
        case 0x300C:
        case 0x300D:
        case 0xFF08:
        case 0xFF09:
            return Kind::Punct;
        default:
            return Kind::Letter;
    }
}

// A byte that may follow a Shift_JIS lead byte.
bool IsTrailByte(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

// The units of a line: UTF-8 characters when the line is valid UTF-8,
// else bytes of the system code page, where a lead byte of a double-byte
// code page (Shift_JIS) and its trail byte are one letter, whatever the
// trail byte looks like in ASCII.
std::vector<Unit> Units(std::string_view text) {
    const bool utf8 = files::IsValidUtf8(text);
    std::vector<Unit> units;
    units.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            units.push_back({i, i + 1, AsciiKind(c), c});
            ++i;
        } else if (utf8) {
            const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            char32_t code = c & (0x7F >> length);
            for (size_t k = 1; k < length; ++k) code = (code << 6) | (p[i + k] & 0x3F);
            const Kind kind = WideKind(code);
            units.push_back({i, i + length, kind, kind == Kind::Letter ? 0 : code});
            i += length;
        } else {
            const bool pair = files::IsLeadByte(c) && i + 1 < text.size() && IsTrailByte(p[i + 1]);
            const size_t length = pair ? 2 : 1;
            units.push_back({i, i + length, Kind::Letter, 0});
            i += length;
        }
    }
    return units;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c; }

bool IsQuote(char32_t code) {
    return code == '"' || code == '\'' || code == '`' || code == 0x2018 || code == 0x2019 ||
           code == 0x201C || code == 0x201D || code == 0x201A || code == 0x201E;
}
bool IsSentenceMark(char32_t code) { return code == '.' || code == '!' || code == '?'; }
bool IsClosing(char32_t code) {
    return IsQuote(code) || code == ')' || code == ']' || code == '}' || code == '>' ||
           code == 0x00BB || code == 0x203A;
}

// Words whose period belongs to them: titles, months, days, company forms
// and common short forms, as written (a lower-case entry also matches with
// a capital first letter).
constexpr std::array<std::string_view, 88> kAbbreviations = {
    "Adm",    "Ave",  "Blvd", "Bros", "Capt", "Cmdr", "Co",     "Col",  "Conf", "Corp", "Dept",
    "Dr",     "Esq",  "Ft",   "Gen",  "Gov",  "Hon",  "Inc",    "Jr",   "Lt",   "Ltd",  "Maj",
    "Messrs", "Mr",   "Mrs",  "Ms",   "Mt",   "No",   "Nos",    "Prof", "Rep",  "Reps", "Rev",
    "Sen",    "Sgt",  "Sr",   "St",   "Jan",  "Feb",  "Mar",    "Apr",  "Jun",  "Jul",  "Aug",
    "Sep",    "Sept", "Oct",  "Nov",  "Dec",  "Mon",  "Tue",    "Tues", "Wed",  "Thu",  "Thur",
    "Thurs",  "Fri",  "Sat",  "Sun",  "vs",   "etc",  "approx", "attn", "dept", "est",  "ext",
    "fig",    "esp",  "eg",   "ie",   "al",   "et",   "lb",     "lbs",  "oz",   "min",  "mins",
    "yr",     "yrs",  "hr",   "hrs",  "tel",  "vol",  "pp",     "ps",   "arrv", "cf",   "viz"};

bool IsListedAbbreviation(std::string_view word) {
    for (std::string_view entry : kAbbreviations) {
        if (entry.size() != word.size()) continue;
        if (word == entry) return true;
        // "etc" also as "Etc"; "Dr" never as "dr", which is rarer than a typo.
        if (entry[0] >= 'a' && entry[0] <= 'z' && word[0] == entry[0] - 0x20 &&
            word.substr(1) == entry.substr(1))
            return true;
    }
    return false;
}

// First parts of a hyphenated word that the data keeps with it.
constexpr std::array<std::string_view, 30> kPrefixes = {
    "anti",  "bi",    "co",   "counter", "cross", "de",   "e",     "ex",  "extra", "inter",
    "intra", "macro", "mega", "micro",   "mid",   "mis",  "multi", "neo", "non",   "over",
    "post",  "pre",   "pro",  "psycho",  "re",    "semi", "socio", "sub", "super", "un"};

// Units after a number that the data gives a token of their own ("5pm").
constexpr std::array<std::string_view, 33> kUnitWords = {
    "am", "b",   "bn",   "c",  "cm", "ft",  "gb",  "ghz", "hr", "hrs", "hz",
    "k",  "kb",  "kg",   "km", "kw", "lb",  "lbs", "m",   "mb", "mg",  "mhz",
    "mi", "min", "mins", "ml", "mm", "mph", "oz",  "pm",  "sq", "tb",  "x"};

// Words the data splits although they carry no apostrophe, with the length
// of their first part ("cannot" -> "can" "not").
struct FusedWord {
    std::string_view word;
    size_t firstLength;
};
constexpr std::array<FusedWord, 27> kFusedWords = {{
    {"cannot", 3}, {"dont", 2},   {"didnt", 3},   {"doesnt", 4},  {"isnt", 2},     {"wasnt", 3},
    {"arent", 3},  {"werent", 4}, {"couldnt", 5}, {"wouldnt", 5}, {"shouldnt", 6}, {"havent", 4},
    {"hasnt", 3},  {"hadnt", 3},  {"aint", 2},    {"wont", 2},    {"cant", 2},     {"gonna", 3},
    {"wanna", 3},  {"gotta", 3},  {"youre", 3},   {"theyre", 4},  {"im", 1},       {"ive", 1},
    {"thats", 4},  {"whats", 4},  {"theres", 5},
}};

// Chunks that are one token although made of punctuation.
constexpr std::array<std::string_view, 16> kEmoticons = {":)", ":(",  ":-)", ":-(", ";)", ";-)",
                                                         ":D", ":-D", ":P",  ":p",  "=)", "=(",
                                                         ":/", "(:",  "^_^", "-_-"};

class Cutter {
  public:
    Cutter(std::string_view text, std::vector<Unit> units)
        : text_(text), units_(std::move(units)) {}

    std::vector<Token> Run() {
        for (size_t i = 0; i < units_.size();) {
            if (units_[i].kind == Kind::Space) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < units_.size() && units_[j].kind != Kind::Space) ++j;
            Chunk(i, j);
            i = j;
        }
        SplitFinalPeriod();
        return std::move(tokens_);
    }

  private:
    std::string_view Bytes(size_t from, size_t to) const {
        assert(from < to && to <= units_.size());
        return text_.substr(units_[from].begin, units_[to - 1].end - units_[from].begin);
    }
    // The ASCII bytes of units [from, to) in lower case, the typeset
    // apostrophe read as "'"; empty when a unit is another wide character.
    std::string LowerAscii(size_t from, size_t to) const {
        std::string out;
        for (size_t i = from; i < to; ++i) {
            const Unit& u = units_[i];
            if (u.code == 0x2019) {
                out += '\'';
            } else if (u.end - u.begin == 1) {
                out += Lower(text_[u.begin]);
            } else {
                return {};
            }
        }
        return out;
    }
    char32_t Code(size_t i) const { return units_[i].code; }
    Kind KindAt(size_t i) const { return units_[i].kind; }
    bool IsPunct(size_t i) const {
        return units_[i].kind == Kind::Punct || units_[i].kind == Kind::Apostrophe;
    }
    bool IsWordUnit(size_t i) const {
        return units_[i].kind == Kind::Letter || units_[i].kind == Kind::Digit;
    }
    bool IsAsciiUpper(size_t i) const { return Code(i) >= 'A' && Code(i) <= 'Z'; }

    void Emit(size_t from, size_t to) {
        if (from >= to) return;
        tokens_.push_back({units_[from].begin, units_[to - 1].end});
    }

    // The end of the run of punctuation that starts at `from` and that
    // forms one token: the same character repeated, quotes of any kind
    // together, or sentence marks together ("?!", "...").
    size_t RunEnd(size_t from, size_t to) const {
        const char32_t first = Code(from);
        size_t i = from + 1;
        while (i < to && IsPunct(i) && SameRun(first, Code(i))) ++i;
        return i;
    }
    // The start of such a run that ends at `to`.
    size_t RunStart(size_t from, size_t to) const {
        const char32_t last = Code(to - 1);
        size_t i = to - 1;
        while (i > from && IsPunct(i - 1) && SameRun(last, Code(i - 1))) --i;
        return i;
    }
    static bool SameRun(char32_t a, char32_t b) {
        if (a == b) return true;
        if (IsQuote(a) && IsQuote(b)) return true;
        return IsSentenceMark(a) && IsSentenceMark(b);
    }

    bool IsAddress(size_t from, size_t to) const {
        while (from < to && IsPunct(from) && Code(from) != '.') ++from;
        if (from == to) return false;
        const std::string lower = LowerAscii(from, to);
        for (std::string_view start : {"http://", "https://", "ftp://", "www.", "mailto:"})
            if (lower.starts_with(start)) return true;
        // A mail address: something before an "@", and a dot after it.
        const size_t at = lower.find('@');
        return at != std::string::npos && at > 0 && lower.find('.', at) != std::string::npos &&
               lower.find('@', at + 1) == std::string::npos;
    }

    bool IsClitic(std::string_view lower) const {
        return lower == "s" || lower == "m" || lower == "re" || lower == "ve" || lower == "ll" ||
               lower == "d";
    }

    void Chunk(size_t from, size_t to) {
        const std::string_view bytes = Bytes(from, to);
        if (std::find(kEmoticons.begin(), kEmoticons.end(), bytes) != kEmoticons.end()) {
            Emit(from, to);
            return;
        }
        bool allPunct = true;
        for (size_t i = from; i < to && allPunct; ++i) allPunct = IsPunct(i);
        if (allPunct && RunEnd(from, to) == to) {
            Emit(from, to);
            return;
        }
        const bool address = IsAddress(from, to);
        // Trailing punctuation first, kept aside to go after the middle, so
        // that a leading mark is judged by the word it is attached to.
        std::vector<Token> tail;
        while (to > from && IsPunct(to - 1) && !KeepsTrailingMark(from, to, address)) {
            const size_t start = RunStart(from, to);
            tail.push_back({units_[start].begin, units_[to - 1].end});
            to = start;
        }
        while (from < to && IsPunct(from) && !KeepsLeadingMark(from, to)) {
            const size_t end = RunEnd(from, to);
            Emit(from, end);
            from = end;
        }
        if (from < to) {
            if (address) {
                Emit(from, to);
            } else {
                // A period still at the end is an abbreviation's.
                Middle(from, to, Code(to - 1) == '.' ? to - 1 : to);
            }
        }
        tokens_.insert(tokens_.end(), tail.rbegin(), tail.rend());
    }

    // A mark at the end of a chunk that stays with its word: an
    // abbreviation's period ("Dr."), or in an address anything but the
    // punctuation of the sentence around it ("http://example.org/").
    bool KeepsTrailingMark(size_t from, size_t to, bool address) const {
        const char32_t last = Code(to - 1);
        if (address)
            return !IsClosing(last) && !IsSentenceMark(last) && last != ',' && last != ';' &&
                   last != ':';
        return last == '.' && (to - 1 == from || Code(to - 2) != '.') && IsAbbreviation(from, to);
    }

    // A mark at the start of a chunk that stays with what follows it: a
    // clitic written apart ("'s", "'ll"), a year cut short ("'73") or a
    // file's extension (".doc").
    bool KeepsLeadingMark(size_t from, size_t to) const {
        if (from + 1 >= to) return false;
        if (Code(from) == '.') return IsWordUnit(from + 1);
        if (Code(from) == '+') return KindAt(from + 1) == Kind::Digit;  // "+44"
        if (KindAt(from) != Kind::Apostrophe) return false;
        if (KindAt(from + 1) == Kind::Digit) return true;
        return IsClitic(LowerAscii(from + 1, to));
    }

    // Whether the period ending units [from, to) belongs to the word before
    // it: a single letter ("W."), letters with periods between ("U.S.",
    // "e.g."), or a listed abbreviation ("Dr.", "etc.").
    bool IsAbbreviation(size_t from, size_t to) const {
        assert(to > from && Code(to - 1) == '.');
        size_t start = to - 1;
        while (start > from && (KindAt(start - 1) == Kind::Letter || Code(start - 1) == '.'))
            --start;
        if (start == to - 1) return false;
        if (start > from && KindAt(start - 1) != Kind::Punct) return false;
        const std::string_view word = Bytes(start, to - 1);
        bool letters = true;
        for (size_t i = start; i < to - 1; ++i) letters = letters && KindAt(i) == Kind::Letter;
        if (letters && to - 1 - start == 1) return true;
        if (letters) return IsListedAbbreviation(word);
        // Letters and periods alternating, one letter each: "U.S", "a.k.a".
        for (size_t i = start; i < to - 1; ++i) {
            const bool letterPlace = (i - start) % 2 == 0;
            if (letterPlace != (KindAt(i) == Kind::Letter)) return false;
        }
        return KindAt(to - 2) == Kind::Letter;
    }

    // The inside of a chunk, its ends free of punctuation: cut at inner
    // punctuation that the data gives a token, then each piece at clitics.
    // `keptPeriod` is the place of an abbreviation's period that ends the
    // middle ("Dr."), or `to` when it has none.
    void Middle(size_t from, size_t to, size_t keptPeriod) {
        size_t piece = from;
        for (size_t i = from; i < to;) {
            if (KindAt(i) != Kind::Punct || i == keptPeriod || KeepsInnerMark(piece, i, to) ||
                (i == from && (Code(i) == '.' || Code(i) == '+'))) {
                ++i;
                continue;
            }
            Piece(piece, i);
            const size_t end = RunEnd(i, to);
            Emit(i, end);
            i = piece = end;
        }
        Piece(piece, to);
    }

    // Whether the punctuation at `at`, inside a chunk, stays in its word.
    bool KeepsInnerMark(size_t piece, size_t at, size_t to) const {
        assert(at > piece || at == piece);
        const bool hasBefore = at > piece;
        const bool hasAfter = at + 1 < to;
        if (!hasBefore || !hasAfter) return false;
        const Kind before = KindAt(at - 1);
        const Kind after = KindAt(at + 1);
        switch (Code(at)) {
            case '.':
                // One period between word characters ("3.5", "U.S", "yahoo.com").
                return Code(at + 1) != '.' && Code(at - 1) != '.' &&
                       (before == Kind::Letter || before == Kind::Digit);
            case ',':
            case ':':
                return before == Kind::Digit && after == Kind::Digit;
            case '/':
                // "9/11", and single letters as in "l/c"
                return (before == Kind::Digit && after == Kind::Digit) ||
                       (before == Kind::Letter && after == Kind::Letter && at - piece == 1 &&
                        (at + 2 == to || KindAt(at + 2) != Kind::Letter));
            case '&':
                return IsAsciiUpper(at - 1) && IsAsciiUpper(at + 1);
            case '`':  // "mama`s": the clitic step takes "`s" off
                return before == Kind::Letter && after == Kind::Letter;
            case '@':
            case '_':
                return before != Kind::Punct && after != Kind::Punct;
            case '-': {
                if (Code(at + 1) == '-' || Code(at - 1) == '-') return false;
                if (before == Kind::Digit && after == Kind::Digit) return IsPhoneNumber(at, to);
                if (after != Kind::Letter && after != Kind::Digit) return false;
                const std::string first = LowerAscii(piece, at);
                if (first.size() == 1 && before == Kind::Letter && after == Kind::Letter)
                    return true;  // "e-mail", "x-ray"
                return std::find(kPrefixes.begin(), kPrefixes.end(), first) != kPrefixes.end();
            }
            default:
                return false;
        }
    }

    // Whether the hyphen at `at` is inside a telephone number or a date
    // written with hyphens ("713-853-3989", "345-9945", "11-20-2000"),
    // which the data keeps whole, unlike a range ("1969-1970").
    bool IsPhoneNumber(size_t at, size_t to) const {
        size_t from = at;
        while (from > 0 && (KindAt(from - 1) == Kind::Digit || Code(from - 1) == '-')) --from;
        size_t end = at;
        while (end < to && (KindAt(end) == Kind::Digit || Code(end) == '-')) ++end;
        std::vector<size_t> groups{0};
        for (size_t i = from; i < end; ++i) {
            if (Code(i) == '-') {
                groups.push_back(0);
            } else {
                ++groups.back();
            }
        }
        if (groups.size() >= 3) return true;
        return groups.size() == 2 && groups[0] == 3 && groups[1] == 4;
    }

    // A piece without inner punctuation of its own: off with a clitic, a
    // fused clitic or a unit after a number.
    void Piece(size_t from, size_t to) {
        if (from >= to) return;
        const std::string lower = LowerAscii(from, to);
        for (const FusedWord& fused : kFusedWords) {
            if (lower == fused.word) {
                Emit(from, from + fused.firstLength);
                Emit(from + fused.firstLength, to);
                return;
            }
        }
        if (KindAt(from) == Kind::Digit) {
            size_t letters = from;
            while (letters < to && KindAt(letters) != Kind::Letter) ++letters;
            if (letters > from && letters < to && !lower.empty()) {
                const std::string unit = lower.substr(letters - from);
                if (std::find(kUnitWords.begin(), kUnitWords.end(), unit) != kUnitWords.end()) {
                    Emit(from, letters);
                    Emit(letters, to);
                    return;
                }
            }
        }
        if (const size_t cut = CliticStart(from, to, lower); cut != to) {
            Emit(from, cut);
            Emit(cut, to);
            return;
        }
        Emit(from, to);
    }

    // Where a clitic begins in the piece ("n't" in "don't", "'s" in
    // "Bush's"), or `to` when it has none.
    size_t CliticStart(size_t from, size_t to, const std::string& lower) const {
        if (lower.empty() || to - from < 2) return to;
        if (lower.size() >= 4 && lower.ends_with("n't") && KindAt(to - 4) == Kind::Letter)
            return to - 3;
        for (size_t i = to - 1; i > from; --i) {
            if (KindAt(i) != Kind::Apostrophe && Code(i) != '`') continue;
            if (KindAt(i - 1) != Kind::Letter) return to;
            return IsClitic(lower.substr(i - from + 1)) ? i : to;
        }
        return to;
    }

    // A line's last word keeps no abbreviation's period: the data writes
    // "... and so on, etc ." with the period as the sentence's end.
    void SplitFinalPeriod() {
        size_t last = tokens_.size();
        while (last > 0) {
            const Token& t = tokens_[last - 1];
            const std::string_view bytes = text_.substr(t.begin, t.end - t.begin);
            bool closing = bytes == "\u201D" || bytes == "\u2019" || bytes == "\u00BB";
            if (!closing) {
                closing = true;
                for (char c : bytes)
                    closing =
                        closing && (c == '"' || c == '\'' || c == ')' || c == ']' || c == '}');
            }
            if (!closing) break;
            --last;
        }
        if (last == 0) return;
        const Token word = tokens_[last - 1];
        if (word.end - word.begin < 2 || text_[word.end - 1] != '.') return;
        const char before = text_[word.end - 2];
        if (!((before >= 'a' && before <= 'z') || (before >= 'A' && before <= 'Z'))) return;
        tokens_[last - 1].end = word.end - 1;
        tokens_.insert(tokens_.begin() + static_cast<std::ptrdiff_t>(last),
                       Token{word.end - 1, word.end});
    }

    std::string_view text_;
    std::vector<Unit> units_;
    std::vector<Token> tokens_;
};

}  // namespace

std::vector<Token> Tokenize(std::string_view sentence) {
    return Cutter(sentence, Units(sentence)).Run();
}

}  // namespace yomitor::sense
