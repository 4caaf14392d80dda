// Tests of the phrases found from the words around a click: in one piece,
// inflected, apart, clicked on the particle, and refused where the tags or
// the words say the particle is a preposition.
#include <gtest/gtest.h>

#include <algorithm>

#include "SenseFixtures.h"
#include "sense/Phrases.h"

namespace yomitor::sense {
namespace {

using testing::FixedAnalysis;
using testing::TaggedWord;

struct Case {
    const char* sentence;
    std::vector<TaggedWord> words;
    const char* clicked;  // the clicked word (its first occurrence)
    const char* phrase;   // a candidate that must be asked for; "" for none at all
};

bool Holds(const std::vector<std::string>& candidates, const std::string& phrase) {
    return std::find(candidates.begin(), candidates.end(), phrase) != candidates.end();
}

// The candidates for a click on the first occurrence of the clicked word,
// the sentence tagged as the words say.
std::vector<std::string> CandidatesFor(const std::string& sentence,
                                       const std::vector<TaggedWord>& words, const char* clicked) {
    const FixedAnalysis analysis(words);
    const std::vector<AnalysedToken> tokens = analysis.Analyse(sentence, 0);
    const size_t at = sentence.find(clicked);
    size_t index = 0;
    while (index < tokens.size() && tokens[index].begin != at) ++index;
    EXPECT_LT(index, tokens.size()) << sentence;
    return PhraseCandidates(sentence, tokens, index, {});
}

TEST(SensePhrases, CandidatesFromTheWordsAroundTheClick) {
    const Case cases[] = {
        // In one piece, inflected.
        {"He gave up.",
         {{"He", "PRON", "PRP"}, {"gave", "VERB", "VBD"}, {"up", "ADP", "RP"}, {".", "PUNCT", "."}},
         "gave",
         "give up"},
        {"We are looking forward to it.",
         {{"We", "PRON", "PRP"},
          {"are", "AUX", "VBP"},
          {"looking", "VERB", "VBG"},
          {"forward", "ADV", "RB"},
          {"to", "ADP", "IN"},
          {"it", "PRON", "PRP"}},
         "looking",
         "look forward to"},
        {"We are looking forward to it.",
         {{"We", "PRON", "PRP"},
          {"are", "AUX", "VBP"},
          {"looking", "VERB", "VBG"},
          {"forward", "ADV", "RB"},
          {"to", "ADP", "IN"},
          {"it", "PRON", "PRP"}},
         "forward",
         "look forward to"},
        {"They carried out the plan.",
         {{"They", "PRON", "PRP"},
          {"carried", "VERB", "VBD"},
          {"out", "ADP", "RP"},
          {"the", "DET", "DT"},
          {"plan", "NOUN", "NN"}},
         "carried",
         "carry out"},
        // Apart, up to three words between, clicked on either end.
        {"He gave it up.",
         {{"He", "PRON", "PRP"},
          {"gave", "VERB", "VBD"},
          {"it", "PRON", "PRP"},
          {"up", "ADP", "RP"}},
         "gave",
         "give up"},
        {"He gave it up.",
         {{"He", "PRON", "PRP"},
          {"gave", "VERB", "VBD"},
          {"it", "PRON", "PRP"},
          {"up", "ADP", "RP"}},
         "up",
         "give up"},
        {"They carried the whole plan out.",
         {{"They", "PRON", "PRP"},
          {"carried", "VERB", "VBD"},
          {"the", "DET", "DT"},
          {"whole", "ADJ", "JJ"},
          {"plan", "NOUN", "NN"},
          {"out", "ADP", "RP"}},
         "out",
         "carry out"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Holds(CandidatesFor(c.sentence, c.words, c.clicked), c.phrase))
            << c.sentence << " @" << c.clicked;
    }
}

TEST(SensePhrases, RefusedWhereTheParticleIsAPreposition) {
    const Case cases[] = {
        // The tagger's preposition: no "look up".
        {"He looked up the road.",
         {{"He", "PRON", "PRP"},
          {"looked", "VERB", "VBD"},
          {"up", "ADP", "IN"},
          {"the", "DET", "DT"},
          {"road", "NOUN", "NN"}},
         "looked",
         "look up"},
        // Called a particle, but what follows is a street: a place.
        {"He looked up the street.",
         {{"He", "PRON", "PRP"},
          {"looked", "VERB", "VBD"},
          {"up", "ADP", "RP"},
          {"the", "DET", "DT"},
          {"street", "NOUN", "NN"}},
         "up",
         "look up"},
        // Four words between verb and particle are too many.
        {"He gave all of his old books up.",
         {{"He", "PRON", "PRP"},
          {"gave", "VERB", "VBD"},
          {"all", "DET", "DT"},
          {"of", "ADP", "IN"},
          {"his", "PRON", "PRP$"},
          {"old", "ADJ", "JJ"},
          {"books", "NOUN", "NNS"},
          {"up", "ADP", "RP"}},
         "up",
         "give up"},
        // No phrase across another verb, nor from a word that is no verb.
        {"He gave it and went up.",
         {{"He", "PRON", "PRP"},
          {"gave", "VERB", "VBD"},
          {"it", "PRON", "PRP"},
          {"and", "CCONJ", "CC"},
          {"went", "VERB", "VBD"},
          {"up", "ADP", "RP"}},
         "gave",
         "give up"},
        {"The gift up there.",
         {{"The", "DET", "DT"},
          {"gift", "NOUN", "NN"},
          {"up", "ADV", "RP"},
          {"there", "ADV", "RB"}},
         "up",
         "gift up"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Holds(CandidatesFor(c.sentence, c.words, c.clicked), c.phrase))
            << c.sentence << " @" << c.clicked;
    }
}

TEST(SensePhrases, VerbBaseFormsFromTheRulesAndTheIrregularTable) {
    EXPECT_EQ(VerbBaseForms("gave", "VBD").front(), "give");
    EXPECT_EQ(VerbBaseForms("looking", "VBG").front(), "look");
    EXPECT_EQ(VerbBaseForms("carried", "VBD").front(), "carry");
    EXPECT_EQ(VerbBaseForms("stopped", "VBD").front(), "stop");
    EXPECT_EQ(VerbBaseForms("set", "VB").front(), "set");
    // The clicked verb's own form rows come first when the caller has them.
    const std::string sentence = "He saw it off.";
    const FixedAnalysis analysis({{"He", "PRON", "PRP"},
                                  {"saw", "VERB", "VBD"},
                                  {"it", "PRON", "PRP"},
                                  {"off", "ADP", "RP"}});
    const auto candidates = PhraseCandidates(sentence, analysis.Analyse(sentence, 0), 1, {"see"});
    ASSERT_FALSE(candidates.empty());
    EXPECT_EQ(candidates.front(), "see off");
}

}  // namespace
}  // namespace yomitor::sense
