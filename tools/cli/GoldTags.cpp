// Reading the annotated words of a CoNLL-U file with their spans.
#include "tools/cli/GoldTags.h"

#include <sstream>

#include "files/ComponentError.h"
#include "files/TextFiles.h"

namespace yomitor::cli {
namespace {

// Reads annotated sentences into a map from sentence text to tokens with byte spans, and answers
// Analyse from it. The constructor gathers the rows up to each blank line, and AddSentence finds
// their words in the text from left to right. Analyse takes a sentence as it stands in the map, or
// else cuts it out of the line last given to SetLine, which must therefore be set first.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t')) fields.push_back(field);
    return fields;
}

// The words' spans, found in the text one after another; a multi-word
// token's span goes to each of its words.
void AddSentence(const std::string& text, const std::vector<std::vector<std::string>>& rows,
                 std::map<std::string, std::vector<sense::AnalysedToken>>& sentences) {
    std::vector<sense::AnalysedToken> tokens;
    size_t position = 0;
    size_t rangeEnd = 0;  // the last word id of the open multi-word token
    size_t rangeBegin = 0;
    size_t rangeStop = 0;
    for (const auto& row : rows) {
        if (row.size() < 10) continue;
        const std::string& id = row[0];
        // Ids such as "8.1" are empty nodes, which have no word in the text.
        if (id.find('.') != std::string::npos) continue;
        const size_t dash = id.find('-');
        if (dash != std::string::npos) {
            const size_t found = text.find(row[1], position);
            if (found == std::string::npos) continue;
            rangeBegin = found;
            rangeStop = found + row[1].size();
            rangeEnd = std::stoul(id.substr(dash + 1));
            position = rangeStop;
            continue;
        }
        sense::AnalysedToken token;
        const size_t number = std::stoul(id);
        // Word ids start at 1, so with rangeEnd still 0 no word is taken for part of a multi-word
        // token.
        if (number <= rangeEnd) {
            token.begin = rangeBegin;
            token.end = rangeStop;
        } else {
            // Searching from position gives a repeated word its own place instead of the first one
            // again.
            const size_t found = text.find(row[1], position);
            if (found == std::string::npos) continue;
            token.begin = found;
            token.end = found + row[1].size();
            position = token.end;
        }
        token.use.cls = sense::WordClassOfUpos(row[3]);
        token.use.xpos = row[4];
        token.use.confidence = 1;
        token.particle = row[4] == "RP" ? 1 : 0;
        tokens.push_back(std::move(token));
    }
    // A text that occurs twice in the file keeps its last annotation.
    sentences[text] = std::move(tokens);
}

}  // namespace

GoldTags::GoldTags(const std::string& path) {
    const std::string bytes = files::ReadTextFile(path);
    // An empty file raises the error too.
    if (bytes.empty()) throw ComponentError("cannot read the annotated file " + path);
    std::istringstream in(bytes);
    std::string line;
    std::string text;
    std::vector<std::vector<std::string>> rows;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) {
            // Without a "# text = " line there is nothing to find spans in, so the rows are
            // dropped.
            if (!text.empty()) AddSentence(text, rows, sentences_);
            text.clear();
            rows.clear();
        } else if (line.starts_with("# text = ")) {
            text = line.substr(9);
        } else if (line[0] != '#') {
            rows.push_back(Fields(line));
        }
    }
    // The last sentence may end with the file instead of a blank line.
    if (!text.empty()) AddSentence(text, rows, sentences_);
}

std::vector<sense::AnalysedToken> GoldTags::Analyse(std::string_view sentence, size_t) const {
    const std::string key(sentence);
    if (auto found = sentences_.find(key); found != sentences_.end()) return found->second;
    // A sentence cut from the line: the line's annotation, shifted.
    const auto whole = sentences_.find(line_);
    const size_t at = line_.find(key);
    if (whole == sentences_.end() || at == std::string::npos) return {};
    std::vector<sense::AnalysedToken> tokens;
    for (sense::AnalysedToken token : whole->second) {
        if (token.begin < at || token.end > at + key.size()) continue;
        token.begin -= at;
        token.end -= at;
        tokens.push_back(std::move(token));
    }
    return tokens;
}

}  // namespace yomitor::cli
