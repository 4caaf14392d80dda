// Reading the first entry block of a result text for the word book.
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

// The form row line that opens the first block's entry text, when its form
// is the block's headword; the line is read in the system code page's bytes.
std::optional<lookup::FormOfLine> FormRowOf(const std::vector<std::string>& lines) {
    if (lines.size() < 2) return std::nullopt;
    auto parsed = lookup::ParseFormRowLine(lines[1]);
    if (!parsed || !EqualIgnoringAsciiCase(parsed->form, lines[0])) return std::nullopt;
    return parsed;
}

}  // namespace

std::string BaseFormFromFormRow(const std::string& result) {
    const auto formRow = FormRowOf(FirstBlockLines(result));
    return formRow ? formRow->base : std::string();  // ASCII letters: the same in every code page
}

std::vector<std::string> FirstEntryLines(const std::string& result, size_t maxLines) {
    const std::vector<std::string> lines = FirstBlockLines(result);
    std::vector<std::string> chosen;
    const size_t first = FormRowOf(lines) ? 2 : 1;
    for (size_t i = first; i < lines.size() && chosen.size() < maxLines; ++i) {
        if (lines[i].find_first_not_of(" \t") == std::string::npos) continue;
        chosen.push_back(lines[i]);
    }
    return chosen;
}

}  // namespace yomitor::history
