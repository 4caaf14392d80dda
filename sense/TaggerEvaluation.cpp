// The tagger's and the tokenizer's figures against annotated sentences.
#include "sense/TaggerEvaluation.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "sense/Tagger.h"
#include "sense/Tokenizer.h"

namespace yomitor::sense {

namespace {

// Counts how often predicted tags and token boundaries agree with annotated sentences, and prints
// the counts as text. EvaluateTagger and CompareTokenizer only gather whole numbers; the two
// Format functions turn them into percentages, through helpers that show an empty group as 0.00 %.
// The tagger is measured on the gold words, so differences in tokenizing do not touch its figures.
// The tokenizer is measured on byte positions, for which the gold words must first be found in the
// sentence's text.
std::string Percent(size_t part, size_t whole) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f %%",
                  whole ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0);
    return text;
}

std::string Line(const char* what, size_t part, size_t whole) {
    char text[160];
    std::snprintf(text, sizeof text, "%-34s %9s  (%zu of %zu)\n", what,
                  Percent(part, whole).c_str(), part, whole);
    return text;
}

std::string TallyTable(const char* title, const std::map<std::string, TagTally>& tallies,
                       size_t minimum) {
    std::vector<std::pair<std::string, TagTally>> rows(tallies.begin(), tallies.end());
    std::sort(rows.begin(), rows.end(),
              [](const auto& a, const auto& b) { return a.second.gold > b.second.gold; });
    std::string out = std::string(title) + "\n";
    char text[160];
    std::snprintf(text, sizeof text, "  %-8s %8s %9s %9s\n", "tag", "words", "recall", "precision");
    out += text;
    for (const auto& [tag, t] : rows) {
        // A tag that was predicted but is never a gold tag has a gold count of 0, so a minimum of
        // 1 already leaves it out.
        if (t.gold < minimum) continue;
        // Recall divides the right words by the gold ones, precision by the predicted ones: 8
        // right of 10 gold and 16 predicted print as 80.00 % and 50.00 %.
        std::snprintf(text, sizeof text, "  %-8s %8zu %9s %9s\n", tag.c_str(), t.gold,
                      Percent(t.right, t.gold).c_str(), Percent(t.right, t.predicted).c_str());
        out += text;
    }
    return out;
}

// The begin and end of each gold word in the sentence's text, found in
// order past white space; nothing when a word is not where it should be.
std::optional<std::vector<Token>> GoldTokens(const ConlluSentence& sentence) {
    std::vector<Token> tokens;
    const std::string& text = sentence.text;
    size_t at = 0;
    for (const ConlluWord& word : sentence.words) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
        // An empty form would match anywhere, so it is refused by itself. Words may touch: "do"
        // and "n't" in "don't" become 0-2 and 2-5. Text left over after the last word is not
        // looked at.
        if (word.form.empty() || text.compare(at, word.form.size(), word.form) != 0) return {};
        tokens.push_back({at, at + word.form.size()});
        at += word.form.size();
    }
    return tokens;
}

}  // namespace

std::unordered_set<std::string> Vocabulary(const std::vector<ConlluSentence>& sentences) {
    std::unordered_set<std::string> forms;
    for (const ConlluSentence& sentence : sentences)
        for (const ConlluWord& word : sentence.words) forms.insert(word.form);
    return forms;
}

TaggerAccuracy EvaluateTagger(const Tagger& tagger, const std::vector<ConlluSentence>& sentences,
                              const std::unordered_set<std::string>* vocabulary) {
    TaggerAccuracy a;
    // FormatAccuracy reads one entry for each band, so both lists must have the length of
    // kConfidenceBands even when there are no words.
    a.bandWords.assign(kConfidenceBands.size(), 0);
    a.bandRight.assign(kConfidenceBands.size(), 0);
    for (const ConlluSentence& sentence : sentences) {
        std::vector<std::string_view> words;
        for (const ConlluWord& word : sentence.words) words.push_back(word.form);
        const std::vector<TokenTag> tags = tagger.Tag(words);
        for (size_t i = 0; i < words.size(); ++i) {
            const ConlluWord& gold = sentence.words[i];
            const TokenTag& tag = tags[i];
            const std::string upos(UposName(tag.upos));
            const bool uposRight = upos == gold.upos;
            const bool xposRight = tag.xpos == gold.xpos;
            // The two tests differ in strictness: the vocabulary wants the exact spelling, while
            // KnowsForm normalises letter case and digits first.
            const bool known =
                vocabulary ? vocabulary->count(gold.form) > 0 : tagger.KnowsForm(gold.form);
            ++a.words;
            a.uposRight += uposRight;
            a.xposRight += xposRight;
            a.bothRight += uposRight && xposRight;
            if (!known) {
                ++a.unknownWords;
                a.unknownUposRight += uposRight;
                a.unknownXposRight += xposRight;
            }
            // The gold tag's row and the predicted tag's row are counted apart. A gold VERB tagged
            // NOUN adds to VERB's gold, to NOUN's predicted and to the pair (VERB, NOUN); nothing
            // is added to right.
            ++a.perUpos[gold.upos].gold;
            a.perUpos[gold.upos].right += uposRight;
            ++a.perUpos[upos].predicted;
            if (!uposRight) ++a.confusions[{gold.upos, upos}];
            ++a.perXpos[gold.xpos].gold;
            a.perXpos[gold.xpos].right += xposRight;
            ++a.perXpos[tag.xpos].predicted;
            // The highest band whose lower bound the confidence reaches; the last band has no
            // upper check, so 1.0 falls in it. A confidence of 0.95 passes 0.5, 0.7 and 0.9 but
            // not 0.99, and so lands in band 3.
            size_t band = 0;
            while (band + 1 < kConfidenceBands.size() &&
                   tag.confidence >= kConfidenceBands[band + 1])
                ++band;
            ++a.bandWords[band];
            a.bandRight[band] += uposRight;
        }
    }
    return a;
}

std::string FormatAccuracy(const TaggerAccuracy& a) {
    std::string out;
    out += Line("universal part of speech (UPOS)", a.uposRight, a.words);
    out += Line("Penn tag (XPOS)", a.xposRight, a.words);
    out += Line("both", a.bothRight, a.words);
    out += Line("UPOS, unknown words", a.unknownUposRight, a.unknownWords);
    out += Line("XPOS, unknown words", a.unknownXposRight, a.unknownWords);
    // Known words are not counted on their own; they are what remains after the unknown ones are
    // taken off.
    out += Line("UPOS, known words", a.uposRight - a.unknownUposRight, a.words - a.unknownWords);
    out += Line("XPOS, known words", a.xposRight - a.unknownXposRight, a.words - a.unknownWords);
    out += "UPOS by confidence\n";
    for (size_t b = 0; b < kConfidenceBands.size(); ++b) {
        char text[160];
        const double high = b + 1 < kConfidenceBands.size() ? kConfidenceBands[b + 1] : 1.0;
        // The first percentage is the band's share of all words, the second the share of right
        // tags within the band.
        std::snprintf(text, sizeof text, "  %.2f-%.2f %8zu words (%s)  right %s\n",
                      kConfidenceBands[b], high, a.bandWords[b],
                      Percent(a.bandWords[b], a.words).c_str(),
                      Percent(a.bandRight[b], a.bandWords[b]).c_str());
        out += text;
    }
    out += TallyTable("UPOS per gold tag", a.perUpos, 1);
    std::vector<std::pair<size_t, std::pair<std::string, std::string>>> mixed;
    for (const auto& [pair, count] : a.confusions) mixed.push_back({count, pair});
    // Equal counts are ordered by the tag pair, so the same figures print the same list.
    std::sort(mixed.begin(), mixed.end(), [](const auto& x, const auto& y) {
        return x.first != y.first ? x.first > y.first : x.second < y.second;
    });
    out += "UPOS mixed up most often (gold -> tagged)\n";
    for (size_t k = 0; k < mixed.size() && k < 12; ++k) {
        char text[160];
        std::snprintf(text, sizeof text, "  %-6s -> %-6s %6zu\n", mixed[k].second.first.c_str(),
                      mixed[k].second.second.c_str(), mixed[k].first);
        out += text;
    }
    out += TallyTable("XPOS per gold tag (50 words or more)", a.perXpos, 50);
    return out;
}

TokenizerAgreement CompareTokenizer(
    const std::vector<ConlluSentence>& sentences,
    const std::function<void(const std::string& gold, const std::string& ours)>& differs) {
    auto marked = [](const std::string& text, const std::vector<Token>& tokens) {
        std::string out = "|";
        for (const Token& t : tokens) out += text.substr(t.begin, t.end - t.begin) + "|";
        return out;
    };
    TokenizerAgreement a;
    for (const ConlluSentence& sentence : sentences) {
        // A sentence without text is skipped before its words are searched for, so it enters none
        // of the token counts.
        const auto gold = sentence.text.empty() ? std::nullopt : GoldTokens(sentence);
        if (!gold) {
            ++a.skipped;
            continue;
        }
        const std::vector<Token> ours = Tokenize(sentence.text);
        ++a.sentences;
        a.goldTokens += gold->size();
        a.ourTokens += ours.size();
        // Both lists run in text order, so one walk over the two finds the common tokens.
        size_t g = 0, o = 0, same = 0;
        while (g < gold->size() && o < ours.size()) {
            const Token& x = (*gold)[g];
            const Token& y = ours[o];
            if (x.begin == y.begin && x.end == y.end) {
                ++same;
                ++g;
                ++o;
            } else if (x.end <= y.end) {
                // The token that ends first can match nothing further on, so its side moves ahead;
                // on equal ends both move. With gold "do", "n't" against our "don't", "do" is
                // passed first, then "n't" and "don't" together, and none count as the same.
                ++g;
                if (x.end == y.end) ++o;
            } else {
                ++o;
            }
        }
        a.sameTokens += same;
        // Both lengths are needed: equality with the gold count alone would overlook extra tokens
        // of ours.
        const bool exact = same == gold->size() && same == ours.size();
        a.sentencesExact += exact;
        // An empty std::function throws when called, so it is tested first. The marked text looks
        // like "|do|n't|".
        if (!exact && differs) differs(marked(sentence.text, *gold), marked(sentence.text, ours));
    }
    return a;
}

std::string FormatAgreement(const TokenizerAgreement& a) {
    std::string out;
    out += Line("sentences cut as the data cuts them", a.sentencesExact, a.sentences);
    out += Line("gold tokens found (recall)", a.sameTokens, a.goldTokens);
    out += Line("our tokens that are gold (precision)", a.sameTokens, a.ourTokens);
    out += "sentences left out (no text, or words not in it): " + std::to_string(a.skipped) + "\n";
    return out;
}

}  // namespace yomitor::sense
