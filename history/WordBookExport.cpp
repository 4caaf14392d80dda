// Writing the word book as Anki's tab-separated text or as CSV, one entry
// at a time through buffers kept from entry to entry.
#include "history/WordBookExport.h"

#include <array>
#include <string_view>

#include "files/CodePage.h"
#include "files/ReplacingFile.h"
#include "history/EntryParts.h"

namespace yomitor::history {
namespace {

// Buffers a field's making reuses from entry to entry.
struct Scratch {
    std::string utf8, utf8Word, joined;
};

using FieldMaker = void (*)(const WordBookEntry& entry, Scratch& scratch, std::string& html);

void WordHtml(const WordBookEntry& entry, Scratch& scratch, std::string& html);
void BaseFormHtml(const WordBookEntry& entry, Scratch& scratch, std::string& html);
void MeaningHtml(const WordBookEntry& entry, Scratch& scratch, std::string& html);
void EntryHtml(const WordBookEntry& entry, Scratch& scratch, std::string& html);
void SentenceHtml(const WordBookEntry& entry, Scratch& scratch, std::string& html);
void DocumentHtml(const WordBookEntry& entry, Scratch& scratch, std::string& html);
void DateHtml(const WordBookEntry& entry, Scratch& scratch, std::string& html);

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
    Column{"Date", DateHtml},
};

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

// What each byte becomes in HTML: 0 itself, 1 "&amp;", 2 "&lt;", 3 "&gt;",
// 4 a line break, 5 a space (the other control bytes but the tab).
constexpr std::array<unsigned char, 256> kHtmlClass = [] {
    std::array<unsigned char, 256> classes{};
    for (int c = 0; c < 0x20; ++c) classes[c] = 5;
    classes['\t'] = 0;
    classes['\r'] = classes['\n'] = 4;
    classes['&'] = 1;
    classes['<'] = 2;
    classes['>'] = 3;
    return classes;
}();

// UTF-8 text as HTML, appended: &, < and > escaped, every line break (CR
// LF, LF or a lone CR) one <br>, other control bytes but the tab a space.
void AppendHtml(std::string_view text, std::string& html) {
    size_t plain = 0;  // where the bytes not yet appended begin
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char kind = kHtmlClass[static_cast<unsigned char>(text[i])];
        if (kind == 0) continue;
        html.append(text.data() + plain, i - plain);
        switch (kind) {
            case 1:
                html += "&amp;";
                break;
            case 2:
                html += "&lt;";
                break;
            case 3:
                html += "&gt;";
                break;
            case 4:
                if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
                html += "<br>";
                break;
            default:
                html += ' ';
        }
        plain = i + 1;
    }
    html.append(text.data() + plain, text.size() - plain);
}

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

void AppendHtmlOfSystemText(std::string_view text, Scratch& scratch, std::string& html) {
    AppendHtml(Utf8View(text, scratch.utf8), html);
}

// Every whole-word occurrence of the word marked, as the export marked it
// before the clicked word's place was kept.
void AppendEveryOccurrenceMarked(std::string_view sentence, std::string_view word,
                                 std::string& html) {
    size_t i = 0;
    while (i < sentence.size()) {
        size_t j = i;
        if (!IsAsciiLetter(sentence[i])) {
            while (j < sentence.size() && !IsAsciiLetter(sentence[j])) ++j;
            AppendHtml(sentence.substr(i, j - i), html);
            i = j;
            continue;
        }
        // A UTF-8 multibyte character holds no ASCII byte, so a run of
        // ASCII letters is always a run of whole characters.
        while (j < sentence.size() && IsAsciiLetter(sentence[j])) ++j;
        const std::string_view run = sentence.substr(i, j - i);
        const bool marked = !word.empty() && EqualIgnoringAsciiCase(run, word);
        if (marked) html += "<b>";
        AppendHtml(run, html);
        if (marked) html += "</b>";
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
    return EqualIgnoringAsciiCase(sentence.substr(offset, end - offset), word) ? end - offset : 0;
}

void AppendMarkedSentence(std::string_view sentence, std::string_view word, size_t offset,
                          std::string& html) {
    const size_t length = WordRunAt(sentence, word, offset);
    if (length == 0) {
        AppendEveryOccurrenceMarked(sentence, word, html);
        return;
    }
    AppendHtml(sentence.substr(0, offset), html);
    html += "<b>";
    AppendHtml(sentence.substr(offset, length), html);
    html += "</b>";
    AppendHtml(sentence.substr(offset + length), html);
}

// Whether a byte offset of a system code page text begins a character: in
// Shift_JIS a trail byte may look like an ASCII letter.
bool BeginsCharacter(std::string_view text, size_t offset) {
    if (files::SystemCodePage().kind != files::CodePageKind::ShiftJis) return true;
    size_t i = 0;
    while (i < offset) i += files::IsLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
    return i == offset;
}

void WordHtml(const WordBookEntry& entry, Scratch& scratch, std::string& html) {
    AppendHtmlOfSystemText(entry.word, scratch, html);
}

void BaseFormHtml(const WordBookEntry& entry, Scratch& scratch, std::string& html) {
    AppendHtmlOfSystemText(entry.baseForm, scratch, html);
}

void MeaningHtml(const WordBookEntry& entry, Scratch& scratch, std::string& html) {
    bool first = true;
    for (const std::string& line : FirstSenseLines(entry.result, kMeaningLines)) {
        if (!first) html += "<br>";
        first = false;
        AppendHtmlOfSystemText(line, scratch, html);
    }
}

// The result text without the empty line that ends its last block.
void EntryHtml(const WordBookEntry& entry, Scratch& scratch, std::string& html) {
    const std::string_view utf8 = Utf8View(entry.result, scratch.utf8);
    const size_t first = utf8.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return;
    const size_t last = utf8.find_last_not_of(" \t\r\n");
    AppendHtml(utf8.substr(first, last - first + 1), html);
}

void SentenceHtml(const WordBookEntry& entry, Scratch& scratch, std::string& html) {
    const std::string_view word = Utf8View(entry.word, scratch.utf8Word);
    const std::string_view sentence = entry.sentence;
    size_t offset = entry.wordOffset;
    if (offset >= sentence.size() || !BeginsCharacter(sentence, offset)) {
        AppendEveryOccurrenceMarked(Utf8View(sentence, scratch.utf8), word, html);
        return;
    }
    // The offset counts bytes of the system code page: the two sides of it
    // are made UTF-8 one after the other, and the word begins between them.
    scratch.joined.assign(Utf8View(sentence.substr(0, offset), scratch.utf8));
    offset = scratch.joined.size();
    scratch.joined.append(Utf8View(sentence.substr(entry.wordOffset), scratch.utf8));
    AppendMarkedSentence(scratch.joined, word, offset, html);
}

void DocumentHtml(const WordBookEntry& entry, Scratch& scratch, std::string& html) {
    AppendHtmlOfSystemText(entry.document, scratch, html);
}

// To the second: "YYYY-MM-DD HH:MM:SS".
void DateHtml(const WordBookEntry& entry, Scratch& scratch, std::string& html) {
    AppendHtmlOfSystemText(std::string_view(entry.time).substr(0, 19), scratch, html);
}

// A field as Anki reads it from a tab-separated file with HTML on: nothing
// left that its reader would take for a separator or a quote, and no "#"
// at the start of a line, which would make the line a comment.
void AppendTsvField(std::string_view html, bool firstOfLine, std::string& record) {
    size_t plain = 0;
    for (size_t i = 0; i < html.size(); ++i) {
        const char c = html[i];
        const char* entity = c == '\t'                         ? "&#9;"
                             : c == '"'                        ? "&quot;"
                             : c == '#' && firstOfLine && i == 0 ? "&#35;"
                                                               : nullptr;
        if (!entity) continue;
        record.append(html.data() + plain, i - plain);
        record += entity;
        plain = i + 1;
    }
    record.append(html.data() + plain, html.size() - plain);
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
    WordBookWriter(files::ByteOutput& output, WordBookFormat format)
        : output_(output), format_(format) {}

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
        for (size_t i = 0; i < kColumns.size(); ++i) {
            html_.clear();
            kColumns[i].make(entry, scratch_, html_);
            if (format_ == WordBookFormat::Tsv) {
                if (i > 0) record_ += '\t';
                AppendTsvField(html_, i == 0, record_);
            } else {
                if (i > 0) record_ += ',';
                AppendCsvField(html_, i == 0, record_);
            }
        }
        record_ += LineEnd();
        output_.Write(record_);
    }

  private:
    const char* LineEnd() const { return format_ == WordBookFormat::Tsv ? "\n" : "\r\n"; }

    files::ByteOutput& output_;
    WordBookFormat format_;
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
    std::string html;
    AppendMarkedSentence(sentence, word, wordOffset, html);
    return html;
}

std::string FormatWordBook(const std::vector<WordBookEntry>& entries, WordBookFormat format) {
    std::string text;
    files::TextOutput output(text);
    WordBookWriter writer(output, format);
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
    return EqualIgnoringAsciiCase(std::string_view(path).substr(dot), ".csv") ? WordBookFormat::Csv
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
                   files::ByteOutput& output) {
    WordBookWriter writer(output, format);
    writer.WriteHeader();
    ForEachWordBookEntry(appDir, since,
                         [&](const WordBookEntry& entry) { writer.WriteEntry(entry); });
}

std::string ExportWordBook(const std::string& appDir, WordBookFormat format,
                           const std::string& since) {
    std::string text;
    files::TextOutput output(text);
    WriteWordBook(appDir, format, since, output);
    return text;
}

void SaveWordBook(const std::string& appDir, const std::string& path, WordBookFormat format) {
    files::ReplacingFile file(path);
    WriteWordBook(appDir, format, {}, file);
    file.Commit();
}

}  // namespace yomitor::history
