// Reading the first entry block of a result text for the word book.
#include "history/EntryParts.h"

#include <string_view>

#include "files/CodePage.h"

namespace yomitor::history {
namespace {

constexpr std::string_view kArrow = " \u2192 ";
constexpr std::string_view kWideOpen = "\uFF08";
constexpr std::string_view kWideClose = "\uFF09";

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

// The base form of one UTF-8 form-row line, or empty when the line is not one.
std::string ParseFormRowLine(std::string_view line, std::string_view headword) {
    const size_t arrow = line.find(kArrow);
    if (arrow == std::string_view::npos || arrow == 0) return {};
    if (!EqualIgnoringAsciiCase(line.substr(0, arrow), headword)) return {};
    const std::string_view rest = line.substr(arrow + kArrow.size());
    size_t open = std::string_view::npos;
    size_t kindStart = 0;
    if (rest.ends_with(kWideClose)) {
        open = rest.rfind(kWideOpen);
        kindStart = open + kWideOpen.size();
    } else if (rest.ends_with(")")) {
        open = rest.rfind(" (");
        kindStart = open + 2;
    }
    if (open == std::string_view::npos || open == 0) return {};
    const size_t closeSize = rest.ends_with(")") ? 1 : kWideClose.size();
    if (kindStart + closeSize >= rest.size()) return {};  // no kind between the brackets
    const std::string_view base = rest.substr(0, open);
    if (base.front() == ' ' || base.back() == ' ') return {};
    return std::string(base);
}

bool IsFormRow(const std::vector<std::string>& lines) {
    if (lines.size() < 2) return false;
    return !ParseFormRowLine(files::SystemToUtf8(lines[1]), files::SystemToUtf8(lines[0])).empty();
}

}  // namespace

std::string BaseFormFromFormRow(const std::string& result) {
    const std::vector<std::string> lines = FirstBlockLines(result);
    if (lines.size() < 2) return {};
    const std::string base =
        ParseFormRowLine(files::SystemToUtf8(lines[1]), files::SystemToUtf8(lines[0]));
    return base.empty() ? std::string() : files::Utf8ToSystem(base);
}

std::vector<std::string> FirstEntryLines(const std::string& result, size_t maxLines) {
    const std::vector<std::string> lines = FirstBlockLines(result);
    std::vector<std::string> chosen;
    const size_t first = IsFormRow(lines) ? 2 : 1;
    for (size_t i = first; i < lines.size() && chosen.size() < maxLines; ++i) {
        if (lines[i].find_first_not_of(" \t") == std::string::npos) continue;
        chosen.push_back(lines[i]);
    }
    return chosen;
}

}  // namespace yomitor::history
