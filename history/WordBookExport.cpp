// Writing the word book as Anki's tab-separated text or as CSV, one entry
// at a time through buffers kept from entry to entry.
#include "history/WordBookExport.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "files/AsciiText.h"
#include "files/CodePage.h"
#include "files/ReplacingFile.h"
#include "history/EntryParts.h"

namespace yomitor::history {
namespace {

// Buffers a field's making reuses from entry to entry.
struct Scratch {
    std::string utf8, utf8Word, joined;
    WordBookFacts facts;  // the entry's, worked out once before its fields
};

class HtmlOut;
using FieldMaker = void (*)(const WordBookEntry& entry, Scratch& scratch, HtmlOut& html);

void WordHtml(const WordBookEntry& entry, Scratch& scratch, HtmlOut& html);
void BaseFormHtml(const WordBookEntry& entry, Scratch& scratch, HtmlOut& html);
void MeaningHtml(const WordBookEntry& entry, Scratch& scratch, HtmlOut& html);
void EntryHtml(const WordBookEntry& entry, Scratch& scratch, HtmlOut& html);
void SentenceHtml(const WordBookEntry& entry, Scratch& scratch, HtmlOut& html);
void DocumentHtml(const WordBookEntry& entry, Scratch& scratch, HtmlOut& html);
void DateHtml(const WordBookEntry& entry, Scratch& scratch, HtmlOut& html);
void FrequencyHtml(const WordBookEntry& entry, Scratch& scratch, HtmlOut& html);
void IpaHtml(const WordBookEntry& entry, Scratch& scratch, HtmlOut& html);

struct Column {
    const char* name;  // as "#columns:" names it; no separator or quote in it
    FieldMaker make;
};

// The export's columns in their order. A new column goes after the last,
// so that a note type made from an earlier export keeps its fields.
constexpr std::array kColumns = {
    Column{"Word", WordHtml},         Column{"Base form", BaseFormHtml},
    Column{"Meaning", MeaningHtml},   Column{"Entry", EntryHtml},
    Column{"Sentence", SentenceHtml}, Column{"Document", DocumentHtml},
    Column{"Date", DateHtml},         Column{"Frequency", FrequencyHtml},
    Column{"IPA", IpaHtml},
};

using files::EqualsNoCase;
using files::IsAsciiLetter;

// What each byte becomes in HTML: 0 itself, 1 "&amp;", 2 "&lt;", 3 "&gt;",
// 4 a line break, 5 a space (the other control bytes but the tab); in
// Anki's tab-separated text also 6 "&#9;" and 7 "&quot;", so that no field
// holds its separator or a quote.
using ByteKinds = std::array<unsigned char, 256>;
constexpr ByteKinds HtmlKinds(bool tsv) {
    ByteKinds kinds{};
    for (int c = 0; c < 0x20; ++c) kinds[c] = 5;
    kinds['\t'] = tsv ? 6 : 0;
    kinds['\r'] = kinds['\n'] = 4;
    kinds['&'] = 1;
    kinds['<'] = 2;
    kinds['>'] = 3;
    if (tsv) kinds['"'] = 7;
    return kinds;
}
constexpr ByteKinds kHtmlKinds = HtmlKinds(false);
constexpr ByteKinds kTsvHtmlKinds = HtmlKinds(true);

// The bytes among eight that HTML changes (a control byte, &, <, >, and in
// Anki's text "), found for the eight at once: most runs of text hold
// none and are copied whole. The mask's lowest set bit always marks such a
// byte (a borrow runs only upward from one); bits above it may not.
constexpr uint64_t kEveryByte = 0x0101010101010101ULL;
constexpr uint64_t kHighBits = 0x8080808080808080ULL;
constexpr uint64_t BytesBelow(uint64_t x, unsigned char bound) {
    return (x - kEveryByte * bound) & ~x & kHighBits;
}
constexpr uint64_t BytesEqual(uint64_t x, unsigned char value) {
    return BytesBelow(x ^ (kEveryByte * value), 1);
}
constexpr uint64_t SpecialBytes(uint64_t x, bool tsv) {
    return BytesBelow(x, 0x20) | BytesEqual(x, '&') | BytesEqual(x, '<') | BytesEqual(x, '>') |
           (tsv ? BytesEqual(x, '"') : 0);
}

// HTML appended to a text.
class HtmlOut {
  public:
    HtmlOut(std::string& text, const ByteKinds& kinds)
        : text_(text), kinds_(kinds), tsv_(&kinds == &kTsvHtmlKinds) {}

    // UTF-8 text: &, < and > escaped, every line break (CR LF, LF or a
    // lone CR) one <br>, other control bytes but the tab a space.
    void Text(std::string_view utf8) { Escape<false>(utf8); }
    // Text of a UTF-8 system as Text makes it, checked as it is escaped, in
    // one pass. False, with nothing appended, when it is not UTF-8.
    bool CheckedText(std::string_view text) { return Escape<true>(text); }
    // Markup of ours ("<b>", "<br>"), as it is.
    void Markup(std::string_view markup) { text_.append(markup); }

  private:
    // Appends the text escaped; with kCheck, every byte above ASCII must
    // begin a valid UTF-8 character, or nothing is appended and the answer
    // is false. Eight bytes are looked at together where they need neither
    // escaping nor checking.
    template <bool kCheck>
    bool Escape(std::string_view text) {
        const size_t start = text_.size();
        size_t plain = 0;  // where the bytes not yet appended begin
        size_t i = 0;
        while (i < text.size()) {
            if (text.size() - i >= 8) {
                uint64_t block;
                std::memcpy(&block, text.data() + i, 8);
                if (!kCheck || (block & kHighBits) == 0) {
                    const uint64_t special = SpecialBytes(block, tsv_);
                    if (special == 0) {
                        i += 8;
                        continue;
                    }
                    if constexpr (std::endian::native == std::endian::little)
                        i += static_cast<size_t>(std::countr_zero(special)) / 8;
                }
            }
            const auto c = static_cast<unsigned char>(text[i]);
            if (kCheck && c >= 0x80) {
                const size_t length = files::Utf8SequenceLength(text, i);
                if (length == 0) {
                    text_.resize(start);
                    return false;
                }
                i += length;
                continue;
            }
            if (kinds_[c] == 0) {
                ++i;
                continue;
            }
            text_.append(text.data() + plain, i - plain);
            i = AppendSpecial(text, i);
            plain = i;
        }
        text_.append(text.data() + plain, text.size() - plain);
        return true;
    }

    // What the byte at i that HTML changes becomes; where the text goes on.
    size_t AppendSpecial(std::string_view text, size_t i) {
        static constexpr std::string_view kReplacements[] = {"",     "&amp;", "&lt;", "&gt;",
                                                             "<br>", " ",     "&#9;", "&quot;"};
        const unsigned char kind = kinds_[static_cast<unsigned char>(text[i])];
        if (kind == 4 && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        text_.append(kReplacements[kind]);
        return i + 1;
    }

    std::string& text_;
    const ByteKinds& kinds_;
    bool tsv_;
};

// Text of the system code page as UTF-8, and never anything but UTF-8: a
// byte that does not belong to a valid sequence (a foreign value in a UTF-8
// system, where nothing is converted) becomes U+FFFD. The text itself when
// it is valid UTF-8 in a UTF-8 system; otherwise made in scratch.
std::string_view Utf8View(std::string_view text, std::string& scratch) {
    const bool utf8System = files::SystemCodePage().kind == files::CodePageKind::Utf8;
    if (utf8System && files::IsValidUtf8(text)) return text;
    scratch = utf8System ? std::string(text) : files::SystemToUtf8(text);
    if (files::IsValidUtf8(scratch)) return scratch;
    std::string valid;
    for (size_t i = 0; i < scratch.size();) {
        size_t length = 1;
        while (length <= 4 && !(i + length <= scratch.size() &&
                                files::IsValidUtf8(std::string_view(scratch).substr(i, length))))
            ++length;
        if (length > 4) {
            valid += "\uFFFD";
            ++i;
            continue;
        }
        valid.append(scratch, i, length);
        i += length;
    }
    scratch = std::move(valid);
    return scratch;
}

// Text of the system code page as HTML: in a UTF-8 system checked as it is
// escaped, and made again from a repaired copy only when it is not UTF-8.
void HtmlOfSystemText(std::string_view text, Scratch& scratch, HtmlOut& html) {
    if (files::SystemCodePage().kind == files::CodePageKind::Utf8 && html.CheckedText(text)) return;
    html.Text(Utf8View(text, scratch.utf8));
}

// Every whole-word occurrence of the word marked, as the export marked it
// before the clicked word's place was kept.
void EveryOccurrenceMarked(std::string_view sentence, std::string_view word, HtmlOut& html) {
    size_t i = 0;
    while (i < sentence.size()) {
        size_t j = i;
        if (!IsAsciiLetter(sentence[i])) {
            while (j < sentence.size() && !IsAsciiLetter(sentence[j])) ++j;
            html.Text(sentence.substr(i, j - i));
            i = j;
            continue;
        }
        // A UTF-8 multibyte character holds no ASCII byte, so a run of
        // ASCII letters is always a run of whole characters.
        while (j < sentence.size() && IsAsciiLetter(sentence[j])) ++j;
        const std::string_view run = sentence.substr(i, j - i);
        const bool marked = !word.empty() && EqualsNoCase(run, word);
        if (marked) html.Markup("<b>");
        html.Text(run);
        if (marked) html.Markup("</b>");
        i = j;
    }
}

// The length of the run of ASCII letters that begins at offset and equals
// the word; 0 when none does.
size_t WordRunAt(std::string_view sentence, std::string_view word, size_t offset) {
    if (word.empty() || offset >= sentence.size()) return 0;
    if (offset > 0 && IsAsciiLetter(sentence[offset - 1])) return 0;  // inside a longer word
    size_t end = offset;
    while (end < sentence.size() && IsAsciiLetter(sentence[end])) ++end;
    return EqualsNoCase(sentence.substr(offset, end - offset), word) ? end - offset : 0;
}

void MarkedSentence(std::string_view sentence, std::string_view word, size_t offset,
                    HtmlOut& html) {
    const size_t length = WordRunAt(sentence, word, offset);
    if (length == 0) {
        EveryOccurrenceMarked(sentence, word, html);
        return;
    }
    html.Text(sentence.substr(0, offset));
    html.Markup("<b>");
    html.Text(sentence.substr(offset, length));
    html.Markup("</b>");
    html.Text(sentence.substr(offset + length));
}

// Whether a byte offset of a system code page text begins a character: in
// Shift_JIS a trail byte may look like an ASCII letter.
bool BeginsCharacter(std::string_view text, size_t offset) {
    if (files::SystemCodePage().kind != files::CodePageKind::ShiftJis) return true;
    size_t i = 0;
    while (i < offset) i += files::IsLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
    return i == offset;
}

void WordHtml(const WordBookEntry& entry, Scratch& scratch, HtmlOut& html) {
    HtmlOfSystemText(entry.word, scratch, html);
}

void BaseFormHtml(const WordBookEntry& entry, Scratch& scratch, HtmlOut& html) {
    HtmlOfSystemText(entry.baseForm, scratch, html);
}

void MeaningHtml(const WordBookEntry& entry, Scratch& scratch, HtmlOut& html) {
    bool first = true;
    for (std::string_view line : FirstSenseLines(entry.result, kMeaningLines)) {
        if (!first) html.Markup("<br>");
        first = false;
        HtmlOfSystemText(line, scratch, html);
    }
}

// The result text without the empty line that ends its last block (white
// space is ASCII, and never a byte inside a character of either code page).
void EntryHtml(const WordBookEntry& entry, Scratch& scratch, HtmlOut& html) {
    const std::string_view result = files::TrimSpaces(entry.result);
    if (!result.empty()) HtmlOfSystemText(result, scratch, html);
}

void SentenceHtml(const WordBookEntry& entry, Scratch& scratch, HtmlOut& html) {
    const std::string_view word = Utf8View(entry.word, scratch.utf8Word);
    const std::string_view sentence = entry.sentence;
    size_t offset = entry.wordOffset;
    if (offset >= sentence.size() || !BeginsCharacter(sentence, offset)) {
        EveryOccurrenceMarked(Utf8View(sentence, scratch.utf8), word, html);
        return;
    }
    // The offset counts bytes of the system code page: the two sides of it
    // are made UTF-8 one after the other, and the word begins between them.
    scratch.joined.assign(Utf8View(sentence.substr(0, offset), scratch.utf8));
    offset = scratch.joined.size();
    scratch.joined.append(Utf8View(sentence.substr(entry.wordOffset), scratch.utf8));
    MarkedSentence(scratch.joined, word, offset, html);
}

void DocumentHtml(const WordBookEntry& entry, Scratch& scratch, HtmlOut& html) {
    HtmlOfSystemText(entry.document, scratch, html);
}

// To the second: "YYYY-MM-DD HH:MM:SS".
void DateHtml(const WordBookEntry& entry, Scratch& scratch, HtmlOut& html) {
    HtmlOfSystemText(std::string_view(entry.time).substr(0, 19), scratch, html);
}

// The band and its Zipf value, and the IPA: UTF-8 already.
void FrequencyHtml(const WordBookEntry&, Scratch& scratch, HtmlOut& html) {
    html.Text(scratch.facts.frequency);
}

void IpaHtml(const WordBookEntry&, Scratch& scratch, HtmlOut& html) {
    html.Text(scratch.facts.ipa);
}

// The bytes a spreadsheet opening a CSV takes as the start of a formula.
bool StartsFormula(std::string_view field) {
    if (field.empty()) return false;
    const char c = field.front();
    return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

// A field of RFC 4180 CSV: quoted where it holds a separator, a quote, a
// tab or a line break or has a space at either end (and, first in its
// record, where it begins with the "#" that makes Anki skip a line); a
// leading "'" keeps a would-be formula a text.
void AppendCsvField(std::string_view html, bool firstOfRecord, std::string& record) {
    const bool formula = StartsFormula(html);
    const bool quoted = html.find_first_of(",\"\t\r\n") != std::string_view::npos ||
                        (!html.empty() && (html.front() == ' ' || html.back() == ' ')) ||
                        (firstOfRecord && html.starts_with('#'));
    if (quoted) record += '"';
    if (formula) record += '\'';
    size_t plain = 0;
    for (size_t i = 0; i < html.size(); ++i) {
        if (html[i] != '"') continue;
        record.append(html.data() + plain, i + 1 - plain);
        record += '"';
        plain = i + 1;
    }
    record.append(html.data() + plain, html.size() - plain);
    if (quoted) record += '"';
}

// One entry after another into the output, through buffers kept from
// entry to entry: a record is made whole, then written.
class WordBookWriter {
  public:
    WordBookWriter(files::ByteOutput& output, WordBookFormat format, const WordBookFactsOf& factsOf)
        : output_(output), format_(format), factsOf_(factsOf) {}

    void WriteHeader() {
        const bool tsv = format_ == WordBookFormat::Tsv;
        const char separator = tsv ? '\t' : ',';
        record_ = tsv ? "#separator:tab" : "#separator:comma";
        record_ += LineEnd();
        record_ += "#html:true";
        record_ += LineEnd();
        record_ += "#columns:";
        for (size_t i = 0; i < kColumns.size(); ++i) {
            if (i > 0) record_ += separator;
            record_ += kColumns[i].name;
        }
        record_ += LineEnd();
        output_.Write(record_);
    }

    void WriteEntry(const WordBookEntry& entry) {
        record_.clear();
        scratch_.facts = factsOf_ ? factsOf_(entry) : WordBookFacts{};
        for (size_t i = 0; i < kColumns.size(); ++i) {
            if (format_ == WordBookFormat::Tsv) {
                if (i > 0) record_ += '\t';
                AppendTsvField(entry, kColumns[i].make, i == 0);
            } else {
                if (i > 0) record_ += ',';
                html_.clear();
                HtmlOut html(html_, kHtmlKinds);
                kColumns[i].make(entry, scratch_, html);
                AppendCsvField(html_, i == 0, record_);
            }
        }
        record_.append(LineEnd());
        output_.Write(record_);
    }

  private:
    std::string_view LineEnd() const {
        return format_ == WordBookFormat::Tsv ? std::string_view("\n") : std::string_view("\r\n");
    }

    // A field as Anki reads it from a tab-separated file with HTML on,
    // made straight into the record: no tab or double quote in it (the
    // HTML has them as entities), and no "#" at the start of a line, which
    // would make the line a comment.
    void AppendTsvField(const WordBookEntry& entry, FieldMaker make, bool firstOfLine) {
        const size_t start = record_.size();
        HtmlOut html(record_, kTsvHtmlKinds);
        make(entry, scratch_, html);
        if (firstOfLine && start < record_.size() && record_[start] == '#')
            record_.replace(start, 1, "&#35;");
    }

    files::ByteOutput& output_;
    WordBookFormat format_;
    const WordBookFactsOf& factsOf_;
    std::string record_, html_;
    Scratch scratch_;
};

bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

bool InRange(std::string_view digits, int low, int high) {
    const int value = std::stoi(std::string(digits));
    return value >= low && value <= high;
}

}  // namespace

std::string MarkedSentenceHtml(const std::string& sentence, const std::string& word,
                               size_t wordOffset) {
    std::string text;
    HtmlOut html(text, kHtmlKinds);
    MarkedSentence(sentence, word, wordOffset, html);
    return text;
}

std::string FormatWordBook(const std::vector<WordBookEntry>& entries, WordBookFormat format,
                           const WordBookFactsOf& factsOf) {
    std::string text;
    files::TextOutput output(text);
    WordBookWriter writer(output, format, factsOf);
    writer.WriteHeader();
    for (const WordBookEntry& entry : entries) writer.WriteEntry(entry);
    return text;
}

std::optional<WordBookFormat> ParseWordBookFormat(const std::string& name) {
    if (name == "tsv") return WordBookFormat::Tsv;
    if (name == "csv") return WordBookFormat::Csv;
    return std::nullopt;
}

WordBookFormat WordBookFormatForFile(const std::string& path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
        return WordBookFormat::Tsv;
    return EqualsNoCase(std::string_view(path).substr(dot), ".csv") ? WordBookFormat::Csv
                                                                    : WordBookFormat::Tsv;
}

std::optional<std::string> ParseSinceDate(const std::string& text) {
    const std::string_view t = text;
    if (t.size() != 10 && t.size() != 16 && t.size() != 19) return std::nullopt;
    if (!AllDigits(t.substr(0, 4)) || t[4] != '-' || !AllDigits(t.substr(5, 2)) || t[7] != '-' ||
        !AllDigits(t.substr(8, 2)))
        return std::nullopt;
    if (!InRange(t.substr(5, 2), 1, 12) || !InRange(t.substr(8, 2), 1, 31)) return std::nullopt;
    std::string since(t.substr(0, 10));
    if (t.size() == 10) return since;
    if ((t[10] != ' ' && t[10] != 'T') || !AllDigits(t.substr(11, 2)) || t[13] != ':' ||
        !AllDigits(t.substr(14, 2)) || !InRange(t.substr(11, 2), 0, 23) ||
        !InRange(t.substr(14, 2), 0, 59))
        return std::nullopt;
    if (t.size() == 19 &&
        (t[16] != ':' || !AllDigits(t.substr(17, 2)) || !InRange(t.substr(17, 2), 0, 59)))
        return std::nullopt;
    since += ' ';
    since += t.substr(11);
    return since;
}

void WriteWordBook(const std::string& appDir, WordBookFormat format, const std::string& since,
                   files::ByteOutput& output, const WordBookFactsOf& factsOf) {
    WordBookWriter writer(output, format, factsOf);
    writer.WriteHeader();
    ForEachWordBookEntry(appDir, since,
                         [&](const WordBookEntry& entry) { writer.WriteEntry(entry); });
}

std::string ExportWordBook(const std::string& appDir, WordBookFormat format,
                           const std::string& since, const WordBookFactsOf& factsOf) {
    std::string text;
    files::TextOutput output(text);
    WriteWordBook(appDir, format, since, output, factsOf);
    return text;
}

void SaveWordBook(const std::string& appDir, const std::string& path, WordBookFormat format,
                  const WordBookFactsOf& factsOf) {
    files::ReplacingFile file(path);
    WriteWordBook(appDir, format, {}, file, factsOf);
    file.Commit();
}

}  // namespace yomitor::history
