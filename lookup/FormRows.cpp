// Writing and reading the first line of a form row.
#include "lookup/FormRows.h"

#include <array>

namespace yomitor::lookup {
namespace {

// The arrow and the full-width parentheses in each system code page.
struct LineMarks {
    std::string_view arrow;
    std::string_view open;
    std::string_view close;
};
constexpr LineMarks kUtf8Marks{" \xE2\x86\x92 ", "\xEF\xBC\x88", "\xEF\xBC\x89"};
constexpr LineMarks kShiftJisMarks{" \x81\xA8 ", "\x81\x69", "\x81\x6A"};
constexpr std::string_view kAsciiOpen = " (";
constexpr std::string_view kAsciiClose = ")";

bool IsLetters(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    }
    return true;
}

// The kind between open and close when rest is exactly open + kind + close.
std::optional<std::string> KindIn(std::string_view rest, std::string_view open,
                                  std::string_view close) {
    if (!rest.starts_with(open) || !rest.ends_with(close)) return std::nullopt;
    if (rest.size() <= open.size() + close.size()) return std::nullopt;
    return std::string(rest.substr(open.size(), rest.size() - open.size() - close.size()));
}

std::optional<FormOfLine> ParseWith(std::string_view line, const LineMarks& marks) {
    const size_t arrow = line.find(marks.arrow);
    if (arrow == std::string_view::npos) return std::nullopt;
    FormOfLine parsed;
    parsed.form = std::string(line.substr(0, arrow));
    std::string_view rest = line.substr(arrow + marks.arrow.size());
    size_t baseEnd = 0;
    while (baseEnd < rest.size() && IsLetters(rest.substr(baseEnd, 1))) ++baseEnd;
    parsed.base = std::string(rest.substr(0, baseEnd));
    if (!IsLetters(parsed.form) || !IsLetters(parsed.base)) return std::nullopt;
    rest = rest.substr(baseEnd);
    auto kind = KindIn(rest, marks.open, marks.close);
    if (!kind) kind = KindIn(rest, kAsciiOpen, kAsciiClose);
    if (!kind) return std::nullopt;
    parsed.kind = std::move(*kind);
    return parsed;
}

}  // namespace

std::string FormatFormRowLine(std::string_view form, std::string_view base, std::string_view kind,
                              bool japanese) {
    std::string line(form);
    line += kUtf8Marks.arrow;
    line += base;
    line += japanese ? kUtf8Marks.open : kAsciiOpen;
    line += kind;
    line += japanese ? kUtf8Marks.close : kAsciiClose;
    return line;
}

std::optional<FormOfLine> ParseFormRowLine(std::string_view firstLine) {
    if (firstLine.ends_with('\r')) firstLine.remove_suffix(1);
    for (const LineMarks& marks : std::array{kUtf8Marks, kShiftJisMarks}) {
        if (auto parsed = ParseWith(firstLine, marks)) return parsed;
    }
    return std::nullopt;
}

}  // namespace yomitor::lookup
