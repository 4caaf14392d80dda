// The CoNLL-U reader.
#include "sense/Conllu.h"

#include "files/ComponentError.h"
#include "sense/FileBytes.h"

namespace yomitor::sense {

namespace {

// Empty fields are kept, so a line with n tabs gives n + 1 fields and the caller can index columns
// by position. The views point into the line's own bytes and hold no copy.
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

bool IsDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

std::vector<ConlluSentence> ParseConllu(std::string_view text) {
    std::vector<ConlluSentence> sentences;
    ConlluSentence current;
    bool open = false;
    size_t lineNumber = 0;
    // Resetting even when nothing is pushed keeps the "# text = " of a block without words from
    // passing to the next sentence, and makes a run of blank lines harmless.
    auto finish = [&] {
        if (open && !current.words.empty()) sentences.push_back(std::move(current));
        current = ConlluSentence{};
        open = false;
    };
    // Text ending in a newline gives one last empty line at start == text.size(); after it, start
    // is size + 1 and the loop ends.
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) {
            finish();
            if (end == text.size()) break;
            continue;
        }
        open = true;
        if (line[0] == '#') {
            constexpr std::string_view kText = "# text = ";
            if (line.starts_with(kText)) current.text = std::string(line.substr(kText.size()));
            continue;
        }
        const auto fields = SplitTabs(line);
        if (fields.size() < 10)
            throw ComponentError("CoNLL-U line " + std::to_string(lineNumber) +
                                 " has fewer than ten fields");
        const std::string_view id = fields[0];
        // Tested before IsDigits, which would reject "3-4" and "8.1" and raise an error.
        if (id.find('-') != std::string_view::npos || id.find('.') != std::string_view::npos)
            continue;
        if (!IsDigits(id))
            throw ComponentError("CoNLL-U line " + std::to_string(lineNumber) +
                                 " has no word number");
        // Columns count from 0, and their order here must match ConlluWord's members, which are
        // filled by position.
        current.words.push_back({std::string(fields[1]), std::string(fields[2]),
                                 std::string(fields[3]), std::string(fields[4]),
                                 std::string(fields[7])});
    }
    // Stores a last sentence that no blank line closed; after a blank line it adds nothing.
    finish();
    return sentences;
}

std::vector<ConlluSentence> ReadConlluFile(const std::string& path) {
    return ParseConllu(ReadFileBytes(path));
}

}  // namespace yomitor::sense
