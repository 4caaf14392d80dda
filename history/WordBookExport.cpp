// Writing the word book as Anki's tab-separated text or as RFC 4180 CSV.
#include "history/WordBookExport.h"

#include <array>
#include <string_view>

#include "files/AsciiText.h"
#include "files/CodePage.h"
#include "files/FileSystemObject.h"
#include "files/TextFiles.h"
#include "history/EntryParts.h"

namespace yomitor::history {
namespace {

constexpr size_t kFieldCount = 7;
using Fields = std::array<std::string, kFieldCount>;
constexpr std::array<const char*, kFieldCount> kColumnNames = {
    "Word", "Base form", "Meaning", "Entry", "Sentence", "Document", "Date"};

using files::EqualsNoCase;
using files::IsAsciiLetter;

// UTF-8 text as HTML: &, < and > escaped, every line break (CR LF, LF or a
// lone CR) one <br>, other control bytes but the tab a space.
std::string Html(std::string_view text) {
    std::string html;
    html.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '&') {
            html += "&amp;";
        } else if (c == '<') {
            html += "&lt;";
        } else if (c == '>') {
            html += "&gt;";
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            html += "<br>";
        } else if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
            html += ' ';
        } else {
            html += c;
        }
    }
    return html;
}

// Text of the system code page as UTF-8, and never anything but UTF-8: a
// byte that does not belong to a valid sequence (a foreign value in a UTF-8
// system, where nothing is converted) becomes U+FFFD.
std::string Utf8Of(std::string_view text) {
    std::string utf8 = files::SystemToUtf8(text);
    if (files::IsValidUtf8(utf8)) return utf8;
    std::string valid;
    for (size_t i = 0; i < utf8.size();) {
        size_t length = 1;
        while (length <= 4 && !(i + length <= utf8.size() &&
                                files::IsValidUtf8(std::string_view(utf8).substr(i, length))))
            ++length;
        if (length > 4) {
            valid += "\uFFFD";
            ++i;
            continue;
        }
        valid.append(utf8, i, length);
        i += length;
    }
    return valid;
}

std::string HtmlOfSystemText(const std::string& text) { return Html(Utf8Of(text)); }

// The result text without the empty line that ends its last block.
std::string EntryHtml(const std::string& result) { return Html(files::TrimSpaces(Utf8Of(result))); }

std::string MeaningHtml(const std::string& result) {
    std::string html;
    for (const std::string& line : FirstEntryLines(result, kMeaningLines)) {
        if (!html.empty()) html += "<br>";
        html += HtmlOfSystemText(line);
    }
    return html;
}

Fields FieldsOf(const WordBookEntry& entry) {
    return {HtmlOfSystemText(entry.word),
            HtmlOfSystemText(entry.baseForm),
            MeaningHtml(entry.result),
            EntryHtml(entry.result),
            MarkedSentenceHtml(Utf8Of(entry.sentence), Utf8Of(entry.word)),
            HtmlOfSystemText(entry.document),
            HtmlOfSystemText(entry.time.substr(0, 19))};  // to the second: "YYYY-MM-DD HH:MM:SS"
}

// A field as Anki reads it from a tab-separated file with HTML on: nothing
// left that its reader would take for a separator or a quote, and no "#"
// at the start of a line, which would make the line a comment.
std::string TsvField(const std::string& html, bool firstOfLine) {
    std::string field;
    for (char c : html) {
        if (c == '\t') {
            field += "&#9;";
        } else if (c == '"') {
            field += "&quot;";
        } else if (c == '#' && firstOfLine && field.empty()) {
            field += "&#35;";
        } else {
            field += c;
        }
    }
    return field;
}

std::string CsvField(const std::string& text) {
    const bool quoted = text.find_first_of(",\"\t\r\n") != std::string::npos ||
                        (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quoted) return text;
    std::string field = "\"";
    for (char c : text) {
        field += c;
        if (c == '"') field += '"';
    }
    return field + '"';
}

std::string JoinRecord(const Fields& fields, WordBookFormat format) {
    std::string record;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) record += format == WordBookFormat::Tsv ? '\t' : ',';
        record += format == WordBookFormat::Tsv ? TsvField(fields[i], i == 0) : CsvField(fields[i]);
    }
    return record + (format == WordBookFormat::Tsv ? "\n" : "\r\n");
}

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

std::string MarkedSentenceHtml(const std::string& sentence, const std::string& word) {
    std::string html;
    size_t i = 0;
    while (i < sentence.size()) {
        if (!IsAsciiLetter(sentence[i])) {
            size_t j = i;
            while (j < sentence.size() && !IsAsciiLetter(sentence[j])) ++j;
            html += Html(std::string_view(sentence).substr(i, j - i));
            i = j;
            continue;
        }
        // A UTF-8 multibyte character holds no ASCII byte, so a run of
        // ASCII letters is always a run of whole characters.
        size_t j = i;
        while (j < sentence.size() && IsAsciiLetter(sentence[j])) ++j;
        const std::string_view run = std::string_view(sentence).substr(i, j - i);
        if (!word.empty() && EqualsNoCase(run, word)) {
            html += "<b>" + Html(run) + "</b>";
        } else {
            html += Html(run);
        }
        i = j;
    }
    return html;
}

std::string FormatWordBook(const std::vector<WordBookEntry>& entries, WordBookFormat format) {
    std::string text;
    if (format == WordBookFormat::Tsv) {
        text += "#separator:tab\n#html:true\n#columns:";
        for (size_t i = 0; i < kColumnNames.size(); ++i) {
            if (i > 0) text += '\t';
            text += kColumnNames[i];
        }
        text += '\n';
    } else {
        Fields header;
        for (size_t i = 0; i < kColumnNames.size(); ++i) header[i] = kColumnNames[i];
        text += JoinRecord(header, format);
    }
    for (const WordBookEntry& entry : entries) text += JoinRecord(FieldsOf(entry), format);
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

std::string ExportWordBook(const std::string& appDir, WordBookFormat format,
                           const std::string& since) {
    return FormatWordBook(ReadWordBook(appDir, since), format);
}

void SaveWordBook(const std::string& appDir, const std::string& path, WordBookFormat format) {
    const std::string text = ExportWordBook(appDir, format);
    files::WriteTextFile(files::FileSystemObject(), text, path);
}

}  // namespace yomitor::history
