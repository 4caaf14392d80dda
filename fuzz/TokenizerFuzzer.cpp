// Fuzz target: the tokenizer on arbitrary bytes (in UTF-8 and in
// Shift_JIS), its tokens tagged by the shipped model. Tokens must be in
// order, inside the line, never empty and never hold white space; in
// valid UTF-8 they begin and end between characters.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzChecks.h"
#include "files/CodePage.h"
#include "sense/Tagger.h"
#include "sense/Tokenizer.h"

namespace {

using yomitor::fuzz::Check;
using namespace yomitor::sense;

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

const Tagger& Shipped() {
    static const Tagger tagger = Tagger::Load(YOMITOR_TAGGER_MODEL_FILE);
    return tagger;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks the code page.
    yomitor::files::SetSystemCodePage(data[0] & 1 ? "CP932" : "UTF-8");
    const std::string line(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool utf8 = yomitor::fuzz::IsValidUtf8(line);
    const std::vector<Token> tokens = Tokenize(line);
    size_t last = 0;
    std::vector<std::string_view> words;
    for (const Token& t : tokens) {
        Check(t.begin < t.end && last <= t.begin && t.end <= line.size());
        for (size_t i = t.begin; i < t.end; ++i)
            Check(line[i] != ' ' && line[i] != '\t' && line[i] != '\n' && line[i] != '\r');
        if (utf8) {
            Check(!IsContinuation(line[t.begin]));
            Check(t.end == line.size() || !IsContinuation(line[t.end]));
        }
        last = t.end;
        words.push_back(std::string_view(line).substr(t.begin, t.end - t.begin));
    }
    // A line with a letter or digit has a token.
    for (char c : line)
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) Check(!tokens.empty());
    Check(Shipped().Tag(words).size() == words.size());
    return 0;
}
