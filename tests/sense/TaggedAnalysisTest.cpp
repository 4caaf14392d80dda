// Tests of the shipped sentence analysis: the tags it reads from one run of
// the tagger's scores are the tagger's own, the particle share tells "gave
// it up" from "looked at it", and a long sentence is analysed around the
// click only.
#include <gtest/gtest.h>

#include "sense/TaggedAnalysis.h"
#include "sense/Tagger.h"
#include "sense/Tokenizer.h"

namespace yomitor::sense {
namespace {

TEST(SenseTaggedAnalysis, TagsAreTheTaggersOwn) {
    const Tagger tagger = Tagger::Load(YOMITOR_TAGGER_MODEL_FILE);
    const TaggedAnalysis analysis(YOMITOR_TAGGER_MODEL_FILE);
    for (const std::string sentence :
         {"I saw the saw.", "They lay down and slept.", "Close the door, it is a close call.",
          "She gave it up at last.", "He looked up the street."}) {
        const std::vector<Token> tokens = Tokenize(sentence);
        std::vector<std::string_view> words;
        for (const Token& token : tokens)
            words.push_back(
                std::string_view(sentence).substr(token.begin, token.end - token.begin));
        const std::vector<TokenTag> tags = tagger.Tag(words);
        const std::vector<AnalysedToken> analysed = analysis.Analyse(sentence, 0);
        ASSERT_EQ(analysed.size(), tags.size()) << sentence;
        for (size_t i = 0; i < tags.size(); ++i) {
            EXPECT_EQ(analysed[i].begin, tokens[i].begin);
            EXPECT_EQ(analysed[i].use.cls, WordClassOfUpos(UposName(tags[i].upos)))
                << sentence << " " << i;
            EXPECT_EQ(analysed[i].use.xpos, tags[i].xpos) << sentence << " " << i;
            EXPECT_NEAR(analysed[i].use.confidence, tags[i].confidence, 1e-4)
                << sentence << " " << i;
        }
    }
}

TEST(SenseTaggedAnalysis, TheParticleShare) {
    const TaggedAnalysis analysis(YOMITOR_TAGGER_MODEL_FILE);
    const std::string gave = "She gave it up at last.";
    const auto up = analysis.Analyse(gave, gave.find("up"));
    ASSERT_GE(up.size(), 4u);
    EXPECT_GT(up[3].particle, 0.5f);
    const std::string looked = "She looked at it.";
    const auto at = analysis.Analyse(looked, looked.find("at"));
    ASSERT_GE(at.size(), 3u);
    EXPECT_LT(at[2].particle, 0.05f);
}

TEST(SenseTaggedAnalysis, ALongSentenceIsAnalysedAroundTheClick) {
    const TaggedAnalysis analysis(YOMITOR_TAGGER_MODEL_FILE);
    std::string sentence;
    for (int i = 0; i < 60; ++i) sentence += "word ";
    sentence += "target ";
    for (int i = 0; i < 60; ++i) sentence += "word ";
    const size_t click = sentence.find("target");
    const auto tokens = analysis.Analyse(sentence, click);
    EXPECT_EQ(tokens.size(), 2 * kTokensAround + 1);
    bool found = false;
    for (const AnalysedToken& token : tokens) found = found || token.begin == click;
    EXPECT_TRUE(found);
    // A model that cannot be read gives nothing: the order without context.
    EXPECT_TRUE(TaggedAnalysis("/nonexistent/model").Analyse("She gave it up.", 4).empty());
}

}  // namespace
}  // namespace yomitor::sense
