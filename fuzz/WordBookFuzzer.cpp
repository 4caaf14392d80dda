// Fuzz target: the word book's byte routines on arbitrary input, in UTF-8
// and in Shift_JIS. The sentence at the caret stays one clean line within
// its bound and keeps valid text valid; the export stays UTF-8, keeps one
// line of fields a lookup in Anki's text, and its CSV, read by a plain
// RFC 4180 reader after Anki's three header lines, gives the same fields as
// the Anki text (a would-be formula with its leading apostrophe); a clicked
// word's offset marks at most that one occurrence.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzChecks.h"
#include "files/CodePage.h"
#include "history/EntryParts.h"
#include "history/SentenceAtCaret.h"
#include "history/WordBookExport.h"

namespace {

using yomitor::fuzz::Check;
namespace files = yomitor::files;
namespace history = yomitor::history;

void CheckSentence(const std::string& text, size_t caret, history::LineBreaks breaks) {
    const std::string sentence = history::SentenceAtCaret(text, caret, breaks);
    Check(sentence.size() <= 2 * history::kSentenceReach + 3 + 6);
    for (unsigned char byte : sentence) Check(byte >= 0x20);
    Check(sentence.find("  ") == std::string::npos);
    // A cut mark, or dots of the text's own, may stand beside a space.
    if (!sentence.empty() && !sentence.starts_with("...")) Check(sentence.front() != ' ');
    if (!sentence.empty() && !sentence.ends_with("...")) Check(sentence.back() != ' ');
    if (files::IsValidIn(text, files::SystemCodePage().iconvName))
        Check(files::IsValidIn(sentence, files::SystemCodePage().iconvName));
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == separator) {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

// RFC 4180 records, read plainly; an empty vector when the text breaks the rules.
std::vector<std::vector<std::string>> ReadCsv(const std::string& text) {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '"') {
            for (++i;; ++i) {
                if (i >= text.size()) return {};
                if (text[i] != '"') {
                    field += text[i];
                } else if (i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    ++i;
                    break;
                }
            }
        }
        while (i < text.size() && text[i] != ',' && text[i] != '\r') {
            if (text[i] == '"' || text[i] == '\n') return {};
            field += text[i++];
        }
        if (i >= text.size()) return {};  // every record ends in CR LF
        record.push_back(field);
        field.clear();
        if (text[i] == ',') {
            ++i;
            continue;
        }
        if (i + 1 >= text.size() || text[i + 1] != '\n') return {};
        i += 2;
        records.push_back(record);
        record.clear();
    }
    return records;
}

// An Anki-text field back to the HTML it was made from.
std::string FromTsvField(std::string field) {
    std::string html;
    if (field.starts_with("&#35;")) field = "#" + field.substr(5);
    for (size_t i = 0; i < field.size(); ++i) {
        if (field.compare(i, 6, "&quot;") == 0) {
            html += '"';
            i += 5;
        } else if (field.compare(i, 4, "&#9;") == 0) {
            html += '\t';
            i += 3;
        } else {
            html += field[i];
        }
    }
    return html;
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool StartsFormula(const std::string& field) {
    return !field.empty() && std::string_view("=+-@\t\r").find(field.front()) != std::string::npos;
}

size_t Count(const std::string& text, const std::string& piece) {
    size_t count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++count;
    return count;
}

// clickedWords[i]: entry i's word is the one at its offset, as a click stores it.
void CheckExport(const std::vector<history::WordBookEntry>& entries,
                 const std::vector<bool>& clickedWords) {
    const std::string tsv = history::FormatWordBook(entries, history::WordBookFormat::Tsv);
    const std::string csv = history::FormatWordBook(entries, history::WordBookFormat::Csv);
    Check(files::IsValidUtf8(tsv) && files::IsValidUtf8(csv));
    Check(tsv.ends_with('\n'));
    const auto lines = Split(tsv.substr(0, tsv.size() - 1), '\n');
    Check(lines.size() == 3 + entries.size());
    const auto records = ReadCsv(csv);
    Check(records.size() == 3 + entries.size());
    // Every record has the fields the header's "#columns:" line names.
    Check(lines[2].starts_with("#columns:"));
    const size_t columns = Split(lines[2].substr(9), '\t').size();
    Check(records[0].size() == 1 && records[1].size() == 1 && records[2].size() == columns);
    for (size_t row = 0; row < entries.size(); ++row) {
        const std::string& line = lines[3 + row];
        Check(line.find_first_of("\"\r") == std::string::npos);
        Check(!line.starts_with('#'));
        const auto fields = Split(line, '\t');
        Check(fields.size() == columns);
        Check(records[3 + row].size() == columns);
        for (size_t f = 0; f < fields.size(); ++f) {
            const std::string html = FromTsvField(fields[f]);
            Check((StartsFormula(html) ? "'" + html : html) == records[3 + row][f]);
        }
        // A clicked word's offset: that occurrence alone is marked.
        if (clickedWords[row]) Check(Count(fields[4], "<b>") == 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    files::SetSystemCodePage(provider.ConsumeBool() ? "CP932" : "UTF-8");
    const auto breaks = provider.ConsumeBool() ? history::LineBreaks::EndSentences
                                               : history::LineBreaks::InsideSentences;
    const size_t caret = provider.ConsumeIntegralInRange<size_t>(0, 1200);

    std::vector<history::WordBookEntry> entries(provider.ConsumeIntegralInRange<int>(0, 2));
    for (auto& entry : entries) {
        for (std::string* field : {&entry.word, &entry.result, &entry.baseForm, &entry.document})
            *field = provider.ConsumeRandomLengthString(64);
        entry.time = provider.ConsumeRandomLengthString(24);
    }
    const bool clicked = provider.ConsumeBool();
    const size_t otherOffset = provider.ConsumeIntegralInRange<size_t>(0, 700);
    const std::string text = provider.ConsumeRemainingBytesAsString();
    CheckSentence(text, caret, breaks);
    std::vector<bool> clickedWords(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        history::WordBookEntry& entry = entries[i];
        const history::SentenceCut cut = history::CutSentenceAtCaret(text, caret, breaks);
        entry.sentence = cut.sentence;
        entry.wordOffset = otherOffset;
        if (!clicked || cut.wordOffset >= cut.sentence.size()) continue;
        // The word as a click stores it: the run of letters at the offset.
        size_t end = cut.wordOffset;
        while (end < cut.sentence.size() && IsAsciiLetter(cut.sentence[end])) ++end;
        if (end == cut.wordOffset) continue;
        entry.word = cut.sentence.substr(cut.wordOffset, end - cut.wordOffset);
        entry.wordOffset = cut.wordOffset;
        clickedWords[i] = true;
    }
    if (!entries.empty()) entries[0].result += text;
    history::BaseFormFromFormRow(text);
    history::FirstSenseLines(text, history::kMeaningLines);
    CheckExport(entries, clickedWords);
    return 0;
}
