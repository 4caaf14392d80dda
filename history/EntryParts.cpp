// Reading the first entry block of a result text for the word book: its
// base form and its first senses.
#include "history/EntryParts.h"

#include <optional>
#include <string_view>

#include "lookup/FormRows.h"

namespace yomitor::history {
namespace {

// The lines of the first entry block one after another: its headword, then
// its entry text up to the empty line that ends the block. CR LF, lone LF
// and lone CR all end a line. Lines are views into the result, and only as
// many are read as are asked for.
class BlockLines {
  public:
    explicit BlockLines(std::string_view result) : rest_(result) {}

    // The next line; nullopt after the block's last one.
    std::optional<std::string_view> Next() {
        size_t end = 0;
        while (end < rest_.size() && rest_[end] != '\r' && rest_[end] != '\n') ++end;
        if (end == 0) return std::nullopt;  // the empty line, or the end of the text
        const std::string_view line = rest_.substr(0, end);
        if (end < rest_.size() && rest_[end] == '\r') ++end;
        if (end < rest_.size() && rest_[end] == '\n') ++end;
        rest_.remove_prefix(end);
        return line;
    }

  private:
    std::string_view rest_;
};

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
std::optional<lookup::FormOfLine> FormRowOf(std::optional<std::string_view> headword,
                                            std::optional<std::string_view> firstLine) {
    if (!headword || !firstLine) return std::nullopt;
    auto parsed = lookup::ParseFormRowLine(*firstLine);
    if (!parsed || !EqualIgnoringAsciiCase(parsed->form, *headword)) return std::nullopt;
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
    BlockLines lines(result);
    const auto headword = lines.Next();
    const auto formRow = FormRowOf(headword, lines.Next());
    return formRow ? formRow->base : std::string();  // ASCII letters: the same in every code page
}

std::vector<std::string_view> FirstSenseLines(std::string_view result, size_t maxLines) {
    BlockLines lines(result);
    const auto headword = lines.Next();
    std::optional<std::string_view> line = lines.Next();
    if (FormRowOf(headword, line)) line = lines.Next();
    std::vector<std::string_view> chosen;
    for (; line && chosen.size() < maxLines; line = lines.Next()) {
        const std::string_view senses = WithoutSectionLabel(*line);
        if (senses.find_first_not_of(" \t") == std::string_view::npos) continue;
        chosen.push_back(senses);
    }
    return chosen;
}

}  // namespace yomitor::history
