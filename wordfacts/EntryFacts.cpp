// Reading the headword and FreeDict's pronunciation back from a result.
#include "wordfacts/EntryFacts.h"

#include <vector>

#include "files/CodePage.h"
#include "lookup/FormRows.h"

namespace yomitor::wordfacts {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualLetterCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

bool IsWordOfLetters(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

// One entry block: its headword line and the lines of its text.
struct Block {
    std::string_view headword;
    std::vector<std::string_view> lines;
};

// The result's entry blocks; an empty line ends one (entries hold none).
std::vector<Block> Blocks(std::string_view result) {
    std::vector<Block> blocks;
    bool inBlock = false;
    size_t start = 0;
    while (start < result.size()) {
        size_t end = result.find('\n', start);
        if (end == std::string_view::npos) end = result.size();
        std::string_view line = result.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        start = end + 1;
        if (line.empty()) {
            inBlock = false;
        } else if (!inBlock) {
            blocks.push_back({line, {}});
            inBlock = true;
        } else {
            blocks.back().lines.push_back(line);
        }
    }
    return blocks;
}

bool IsFormRow(const Block& block) {
    return !block.lines.empty() && lookup::ParseFormRowLine(block.lines.front()).has_value();
}

// "[v] /teɪk/" -> "teɪk"; also "[n, v] /x/ ..." with text after it.
std::optional<std::string_view> HeadingPronunciation(std::string_view line) {
    if (line.empty() || line.front() != '[') return std::nullopt;
    const size_t close = line.find("] /");
    if (close == std::string_view::npos) return std::nullopt;
    const size_t begin = close + 3;
    const size_t end = line.find('/', begin);
    if (end == std::string_view::npos || end == begin) return std::nullopt;
    return line.substr(begin, end - begin);
}

}  // namespace

std::string FrequencyHeadword(std::string_view result) {
    const std::vector<Block> blocks = Blocks(result);
    if (blocks.empty()) return {};
    std::string word(blocks.front().headword);
    if (!blocks.front().lines.empty())
        if (auto formOf = lookup::ParseFormRowLine(blocks.front().lines.front()))
            word = formOf->base;
    if (!IsWordOfLetters(word)) return {};
    for (char& c : word) c = Lower(c);
    return word;
}

std::optional<std::string> FreedictIpa(std::string_view result, std::string_view word) {
    for (const Block& block : Blocks(result)) {
        if (!EqualLetterCase(block.headword, word) || IsFormRow(block)) continue;
        for (std::string_view line : block.lines)
            if (auto ipa = HeadingPronunciation(line)) return files::SystemToUtf8(*ipa);
    }
    return std::nullopt;
}

}  // namespace yomitor::wordfacts
