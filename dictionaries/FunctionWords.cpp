// The function word table and its rows.
#include "dictionaries/FunctionWords.h"

#include <algorithm>

#include "dictionaries/FunctionWordsTable.h"
#include "dictionaries/TextParts.h"

namespace yomitor::dictionaries {

std::vector<FunctionWord> ParseFunctionWords(std::string_view text) {
    std::vector<FunctionWord> words;
    for (std::string_view line : Split(text, '\n')) {
        line = Trim(line);
        if (line.empty() || line.front() == '#') continue;
        const std::vector<std::string_view> fields = Split(line, '|');
        // A "|" inside a definition makes a fifth field, and the whole line is skipped.
        if (fields.size() != 4) continue;
        FunctionWord word{std::string(Trim(fields[0])), std::string(Trim(fields[1])),
                          std::string(Trim(fields[2])), std::string(Trim(fields[3]))};
        // The test for an empty word is needed because all_of is true for an empty range.
        // Capitals, hyphens and apostrophes also rule a word out, while an empty part of speech is
        // accepted.
        const bool letters =
            !word.word.empty() && std::all_of(word.word.begin(), word.word.end(),
                                              [](char c) { return c >= 'a' && c <= 'z'; });
        if (!letters || word.japanese.empty() || word.english.empty()) continue;
        words.push_back(std::move(word));
    }
    return words;
}

// The table is parsed on the first call and kept until the program ends, so callers may hold the
// reference. C++ runs this initialisation once even if several threads arrive together.
const std::vector<FunctionWord>& FunctionWords() {
    static const std::vector<FunctionWord> kWords = ParseFunctionWords(kFunctionWordsText);
    return kWords;
}

// Rows keep the order of the words, and a word listed twice gives two rows.
std::vector<DictionaryRow> FunctionWordRows(const std::vector<FunctionWord>& words, bool japanese) {
    std::vector<DictionaryRow> rows;
    rows.reserve(words.size());
    for (const FunctionWord& word : words) {
        std::string text = japanese ? "[" + word.partOfSpeech + "] " + word.japanese
                                    : word.partOfSpeech + ": " + word.english;
        rows.push_back({word.word, std::move(text), RowOrigin::FunctionWord});
    }
    return rows;
}

}  // namespace yomitor::dictionaries
