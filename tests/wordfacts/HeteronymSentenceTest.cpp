// The heteronyms in sentences: the shipped tagger tags the sentence as a
// click's sentence is tagged, and the word's pronunciation follows the tag.
#include <gtest/gtest.h>

#include "sense/TaggedAnalysis.h"
#include "wordfacts/Pronunciations.h"

namespace yomitor::wordfacts {
namespace {

// The tag of the word that begins at `offset` of the sentence.
std::string TagAt(const sense::SentenceAnalysis& analysis, const std::string& sentence,
                  size_t offset) {
    for (const sense::AnalysedToken& token : analysis.Analyse(sentence, offset))
        if (token.begin == offset) return token.use.xpos;
    return {};
}

TEST(HeteronymsInSentences, TakeThePronunciationOfTheTaggedUse) {
    const sense::TaggedAnalysis analysis(YOMITOR_TAGGER_MODEL_FILE);
    struct Case {
        const char* sentence;
        const char* word;
        const char* ipa;
    };
    const Case kCases[] = {
        {"I read it yesterday.", "read", "rɛd"},
        {"Please read it.", "read", "riːd"},
        {"She has read every book in the house.", "read", "rɛd"},
        {"I like to read the paper every morning.", "read", "riːd"},
        {"We use a pen.", "use", "juːz"},
        {"The use of force is forbidden.", "use", "juːs"},
        {"Please close the door.", "close", "kloʊz"},
        {"The station is close to the hotel.", "close", "kloʊs"},
        {"I want to present my plan.", "present", "prɪˈzɛnt"},
        {"She gave me a present for my birthday.", "present", "ˈprɛzənt"},
        {"They record every call.", "record", "rɪˈkɔːrd"},
        {"He broke the world record last year.", "record", "ˈrɛkɚd"},
        {"Where do you live?", "live", "lɪv"},
        {"The band played live music all night.", "live", "laɪv"},
        {"The wind was cold.", "wind", "wɪnd"},
        {"Wind the clock before you go to bed.", "wind", "waɪnd"},
        {"Do not tear the page.", "tear", "tɛr"},
        {"She will lead the team.", "lead", "liːd"},
        {"He does his homework after dinner.", "does", "dʌz"},
    };
    for (const Case& c : kCases) {
        const std::string sentence = c.sentence;
        size_t offset = sentence.find(c.word);
        if (offset == std::string::npos) {
            // Capitalised at the start of the sentence.
            std::string capital = c.word;
            capital[0] = static_cast<char>(capital[0] - 'a' + 'A');
            offset = sentence.find(capital);
        }
        ASSERT_NE(offset, std::string::npos) << c.sentence;
        const std::string tag = TagAt(analysis, sentence, offset);
        const std::optional<std::string> ipa = HeteronymIpa(c.word, UseOfTag(tag));
        ASSERT_TRUE(ipa) << c.sentence;
        EXPECT_EQ(*ipa, c.ipa) << c.sentence << " (tagged " << tag << ")";
    }
}

}  // namespace
}  // namespace yomitor::wordfacts
