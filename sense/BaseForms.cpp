// Regular de-inflection by the Penn tag, and the kinds of form rows.
#include "sense/BaseForms.h"

#include <algorithm>
#include <utility>

namespace yomitor::sense {
namespace {

bool IsVowelLetter(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; }

void Add(std::vector<std::string>& out, std::string base) {
    if (base.size() < 2) return;
    if (std::find(out.begin(), out.end(), base) == out.end()) out.push_back(std::move(base));
}

std::string Cut(const std::string& word, size_t k) { return word.substr(0, word.size() - k); }

// "-s", "-es", "-ies" of plurals and the third person.
void SEnding(const std::string& w, std::vector<std::string>& out) {
    // "women", "firemen": the plural the exception lists leave to a rule.
    if (w.size() > 3 && w.ends_with("men")) Add(out, Cut(w, 2) + "an");
    if (w.size() < 3 || w.back() != 's') return;
    if (w.ends_with("ies") && w.size() > 4) Add(out, Cut(w, 3) + "y");
    // "motives" is "motive"; the f plurals ("leaves", "knives") are in the
    // exception lists and so in the form rows, which go first.
    if (w.ends_with("ves")) Add(out, Cut(w, 1));
    if (w.ends_with("ves")) {
        Add(out, Cut(w, 3) + "f");
        Add(out, Cut(w, 3) + "fe");
    }
    if (w.ends_with("ses") || w.ends_with("xes") || w.ends_with("zes") || w.ends_with("ches") ||
        w.ends_with("shes") || w.ends_with("oes")) {
        Add(out, Cut(w, 2));
        if (w.ends_with("sses") || w.ends_with("zzes")) return;
    }
    if (!w.ends_with("ss") && !w.ends_with("us") && !w.ends_with("is")) Add(out, Cut(w, 1));
}

// The stem of "-ed", "-ing", "-er", "-est" with its spelling undone: a
// doubled consonant, a dropped silent e, y turned to i.
void Stem(const std::string& w, size_t suffix, std::vector<std::string>& out) {
    if (w.size() < suffix + 2) return;
    const std::string stem = Cut(w, suffix);
    const char last = stem.back();
    const char before = stem[stem.size() - 2];
    if (last == before && !IsVowelLetter(last) && last != 'l' && last != 's' && last != 'z' &&
        last != 'f') {
        Add(out, Cut(stem, 1));  // "stopped", "bigger"
    }
    if (last == 'i' && suffix != 3) Add(out, Cut(stem, 1) + "y");           // "studied", "happier"
    if (w.ends_with("ying") && suffix == 3) Add(out, Cut(stem, 1) + "ie");  // "lying"
    // The stem alone or with its silent e back: "walked" / "made" both tried;
    // the e goes first after a consonant, vowel, consonant ("hoped", "making").
    const bool eFirst = !IsVowelLetter(last) && last != 'y' && last != 'w' && last != 'x' &&
                        IsVowelLetter(before) && stem.size() >= 3 &&
                        !IsVowelLetter(stem[stem.size() - 3]);
    if (eFirst) Add(out, stem + "e");
    Add(out, stem);
    if (!eFirst && last != 'e' && last != 'y' && last != 'i') Add(out, stem + "e");
}

}  // namespace

bool IsInflectedTag(std::string_view xpos) {
    return xpos == "NNS" || xpos == "NNPS" || xpos == "VBD" || xpos == "VBN" || xpos == "VBG" ||
           xpos == "VBZ" || xpos == "JJR" || xpos == "JJS" || xpos == "RBR" || xpos == "RBS";
}

std::vector<std::string> RegularBaseForms(const std::string& w, std::string_view xpos) {
    std::vector<std::string> out;
    if (xpos == "NNS" || xpos == "NNPS" || xpos == "VBZ") {
        SEnding(w, out);
    } else if (xpos == "VBD" || xpos == "VBN") {
        if (w.ends_with("eed")) Add(out, Cut(w, 1));  // "agreed", "freed"
        if (w.ends_with("ed")) Stem(w, 2, out);
        // "made", "used": an -ed past that lost its e is met above; a -d past
        // of a base in -e ("agreed" from "agree") keeps the e.
        if (w.ends_with("eed") || w.ends_with("ied") || w.ends_with("ed")) Add(out, Cut(w, 1));
    } else if (xpos == "VBG") {
        if (w.ends_with("ing")) Stem(w, 3, out);
    } else if (xpos == "JJR" || xpos == "RBR") {
        if (w.ends_with("er")) Stem(w, 2, out);
        if (w.ends_with("er")) Add(out, Cut(w, 1));  // "later" from "late"
    } else if (xpos == "JJS" || xpos == "RBS") {
        if (w.ends_with("est")) Stem(w, 3, out);
        if (w.ends_with("est")) Add(out, Cut(w, 2));  // "latest" from "late"
    }
    return out;
}

std::string_view IrregularAdverbBase(std::string_view word) {
    static constexpr std::pair<std::string_view, std::string_view> kAdverbs[] = {
        {"best", "well"},   {"better", "well"}, {"deeper", "deeply"}, {"farther", "far"},
        {"further", "far"}, {"harder", "hard"}, {"hardest", "hard"},
    };
    for (const auto& [form, base] : kAdverbs) {
        if (form == word) return base;
    }
    return {};
}

bool KindFitsTag(std::string_view kind, std::string_view xpos) {
    auto has = [kind](std::string_view utf8, std::string_view shiftJis, std::string_view english) {
        return kind.find(utf8) != std::string_view::npos ||
               kind.find(shiftJis) != std::string_view::npos ||
               kind.find(english) != std::string_view::npos;
    };
    // The kinds in UTF-8, in Shift_JIS and in English.
    const bool past = has("過去形", "\x89\xDF\x8B\x8E\x8C\x60", "past tense");
    const bool participle = has("過去分詞", "\x89\xDF\x8B\x8E\x95\xAA\x8E\x8C", "past participle");
    const bool presentParticiple =
        has("現在分詞", "\x8C\xBB\x8D\xDD\x95\xAA\x8E\x8C", "present participle");
    const bool third = has("三人称", "\x8E\x4F\x90\x6C\x8F\xCC", "third person") ||
                       has("現在形", "\x8C\xBB\x8D\xDD\x8C\x60", "present tense");
    const bool plural = has("複数形", "\x95\xA1\x90\x94\x8C\x60", "plural");
    const bool comparative = has("比較級", "\x94\xE4\x8A\x72\x8B\x89", "comparative");
    const bool superlative = has("最上級", "\x8D\xC5\x8F\xE3\x8B\x89", "superlative");
    if (xpos == "VBD") return past || participle;
    if (xpos == "VBN") return participle || past;
    if (xpos == "VBG") return presentParticiple;
    if (xpos == "VBZ" || xpos == "VBP") return third;
    if (xpos == "NNS" || xpos == "NNPS") return plural;
    if (xpos == "JJR" || xpos == "RBR") return comparative;
    if (xpos == "JJS" || xpos == "RBS") return superlative;
    return false;
}

}  // namespace yomitor::sense
