// The whole words of contractions' pieces.
#include "sense/Contractions.h"

#include <utility>

#include "sense/Words.h"

namespace yomitor::sense {
namespace {

// The token in lower case with its apostrophe, typeset or not, as "'".
std::string Plain(std::string_view token) {
    std::string plain;
    for (size_t i = 0; i < token.size(); ++i) {
        // U+2019 takes three bytes in UTF-8: i += 2 and the loop's ++i step over them together.
        // Near the end substr just returns fewer bytes, which cannot match.
        if (token.substr(i, 3) == "\u2019") {
            plain += '\'';
            i += 2;
        } else if (token[i] == '`') {
            plain += '\'';
        } else {
            plain += AsciiLowerChar(token[i]);
        }
    }
    return plain;
}

}  // namespace

std::string WordOfContraction(std::string_view token, std::string_view word, std::string_view xpos,
                              std::string_view next) {
    const std::string piece = Plain(token);
    if (piece == "'s") {
        if (xpos == "POS") return {};
        if (xpos.starts_with("PRP")) return "us";  // "let's"
        // The next word outranks the tag here: "'s" before "been" is "has" even when tagged VBZ.
        // At the end of the tokens next is empty and the tag decides.
        const std::string after = Plain(next);
        if (after == "been" || after == "got" || after == "gotten") return "has";
        return xpos == "VBZ" ? "is" : "";
    }
    if (piece == "'d") return xpos == "VBD" ? "had" : "would";
    static constexpr std::pair<std::string_view, std::string_view> kClitics[] = {
        {"'re", "are"}, {"'m", "am"}, {"'ve", "have"}, {"'ll", "will"}, {"n't", "not"},
    };
    for (const auto& [form, whole] : kClitics) {
        if (piece == form) return std::string(whole);
    }
    // A first piece: the click took more letters than the token holds.
    if (!IsLetterWord(piece) || piece.size() >= word.size() || !word.starts_with(piece)) return {};
    // First pieces that are no word themselves or name another one: clicking "won't" gives word
    // "won" and token "wo", a shorter prefix, so the result is "will".
    static constexpr std::pair<std::string_view, std::string_view> kPieces[] = {
        {"wo", "will"}, {"ca", "can"}, {"sha", "shall"}, {"gon", "going"}, {"wan", "want"},
    };
    for (const auto& [form, whole] : kPieces) {
        if (piece == form) return std::string(whole);
    }
    // The piece is already the whole word: token "did" under the clicked "didn" gives "did".
    return piece;
}

}  // namespace yomitor::sense
