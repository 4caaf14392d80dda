// Reading the first entry block of a result text for the word book: its
// base form and its first senses.
#include "history/EntryParts.h"

#include <optional>
#include <string_view>

#include "lookup/FormRows.h"

namespace yomitor::history {
namespace {

// The lines of the first entry block: its headword, then its entry text up
// to the empty line that ends the block. CR LF, lone LF and lone CR all end
// a line.
std::vector<std::string> FirstBlockLines(const std::string& result) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < result.size()) {
        size_t end = result.find_first_of("\r\n", start);
        if (end == std::string::npos) end = result.size();
        std::string line = result.substr(start, end - start);
        if (line.empty()) break;
        lines.push_back(std::move(line));
        start = end;
        if (start < result.size() && result[start] == '\r') ++start;
        if (start < result.size() && result[start] == '\n') ++start;
    }
    return lines;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The heading of the EDICT part of an English-Japanese entry.
constexpr std::string_view kEdictHeading = "EDICT:";

// The form row line that opens the first block's entry text, when its form
// is the block's headword; the line is read in the system code page's bytes.
std::optional<lookup::FormOfLine> FormRowOf(const std::vector<std::string>& lines) {
    if (lines.size() < 2) return std::nullopt;
    auto parsed = lookup::ParseFormRowLine(lines[1]);
    if (!parsed || !EqualIgnoringAsciiCase(parsed->form, lines[0])) return std::nullopt;
    return parsed;
}

// FreeDict's part-of-speech names in a heading: lower-case words joined by
// ", " ("v", "det, pron").
size_t PartOfSpeechNamesLength(std::string_view text) {
    constexpr size_t kMaxNames = 40;
    size_t i = 0;
    while (i < text.size() && i <= kMaxNames) {
        if (text[i] < 'a' || text[i] > 'z') return 0;
        while (i < text.size() && text[i] >= 'a' && text[i] <= 'z') ++i;
        if (i + 1 < text.size() && text[i] == ',' && text[i + 1] == ' ') {
            i += 2;
            continue;
        }
        return i <= kMaxNames ? i : 0;
    }
    return 0;
}

bool IsPronunciation(std::string_view text) {
    return text.size() >= 3 && text.front() == '/' && text.back() == '/' &&
           text.find('/', 1) == text.size() - 1;
}

// The line with the section label that opens it taken off: "EDICT:" is a
// label only; "[names]", then " /pronunciation/" or the rest of the line;
// a pronunciation alone. Labels are ASCII, and an ASCII byte at the start of
// a line or after ASCII is a character of its own in every code page.
std::string_view WithoutSectionLabel(std::string_view line) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    if (line == kEdictHeading) return {};
    if (line.starts_with('[')) {
        const size_t names = PartOfSpeechNamesLength(line.substr(1));
        if (names == 0 || 1 + names >= line.size() || line[1 + names] != ']') return line;
        line.remove_prefix(names + 2);
        while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    }
    return IsPronunciation(line) ? std::string_view() : line;
}

}  // namespace

std::string BaseFormFromFormRow(const std::string& result) {
    const auto formRow = FormRowOf(FirstBlockLines(result));
    return formRow ? formRow->base : std::string();  // ASCII letters: the same in every code page
}

std::vector<std::string> FirstSenseLines(const std::string& result, size_t maxLines) {
    const std::vector<std::string> lines = FirstBlockLines(result);
    std::vector<std::string> chosen;
    const size_t first = FormRowOf(lines) ? 2 : 1;
    for (size_t i = first; i < lines.size() && chosen.size() < maxLines; ++i) {
        const std::string_view senses = WithoutSectionLabel(lines[i]);
        if (senses.find_first_not_of(" \t") == std::string_view::npos) continue;
        chosen.emplace_back(senses);
    }
    return chosen;
}

}  // namespace yomitor::history
