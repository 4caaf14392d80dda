// The model file: what is written reads back the same, and every kind of
// file that is not one whole model is refused with ComponentError.
#include <gtest/gtest.h>

#include <string>

#include "files/ComponentError.h"
#include "sense/Tagger.h"
#include "sense/TaggerFeatures.h"
#include "sense/TaggerModel.h"
#include "tests/support/TempFolder.h"

namespace yomitor::sense {
namespace {

// A small model by hand: two labels, a word list of two forms, one stage
// with three features.
TaggerModelData SmallModel() {
    TaggerModelData m;
    m.labels = {{Upos::Noun, "NN"}, {Upos::Verb, "VB"}};
    m.temperature = 2.5f;
    m.wordKeys = {10, 20};
    m.wordFacts = {1, 2};
    TaggerWeights w;
    w.scale = 0.01f;
    w.keys = {5, 7, 9};
    w.starts = {0, 1, 3, 4};
    w.classes = {0, 0, 1, 1};
    w.weights = {100, -5, 300, 7};
    m.stages.push_back(w);
    return m;
}

// A model file's body with its checksum after it.
std::string WithChecksum(std::string body) {
    const uint32_t sum = TaggerModelChecksum(body);
    for (int i = 0; i < 4; ++i) body += static_cast<char>((sum >> (8 * i)) & 0xFF);
    return body;
}

// Replaces the 4 bytes at `at` with v and mends the checksum, so that only
// the field itself is wrong.
std::string WithField(std::string bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return WithChecksum(bytes.substr(0, bytes.size() - 4));
}

void ExpectRefused(const std::string& bytes, const char* what) {
    try {
        ParseTaggerModel(bytes);
        ADD_FAILURE() << what << ": accepted";
    } catch (const ComponentError& e) {
        EXPECT_NE(std::string(e.what()).find("not a tagger model"), std::string::npos)
            << what << ": " << e.what();
    }
}

TEST(TaggerModel, ReadsBackWhatIsWritten) {
    const TaggerModelData m = SmallModel();
    const TaggerModelData back = ParseTaggerModel(FormatTaggerModel(m));
    ASSERT_EQ(back.labels.size(), 2u);
    EXPECT_EQ(back.labels[1].upos, Upos::Verb);
    EXPECT_EQ(back.labels[1].xpos, "VB");
    EXPECT_EQ(back.temperature, 2.5f);
    EXPECT_EQ(back.wordKeys, m.wordKeys);
    EXPECT_EQ(back.wordFacts, m.wordFacts);
    ASSERT_EQ(back.stages.size(), 1u);
    EXPECT_EQ(back.stages[0].scale, 0.01f);
    EXPECT_EQ(back.stages[0].keys, m.stages[0].keys);
    EXPECT_EQ(back.stages[0].starts, m.stages[0].starts);
    EXPECT_EQ(back.stages[0].classes, m.stages[0].classes);
    EXPECT_EQ(back.stages[0].weights, m.stages[0].weights);
    EXPECT_EQ(FormatTaggerModel(back), FormatTaggerModel(m));
}

TEST(TaggerModel, RefusesTruncatedLengthenedAndDamagedFiles) {
    const std::string good = FormatTaggerModel(SmallModel());
    for (size_t size : {size_t{0}, size_t{4}, size_t{8}, size_t{11}, size_t{31}, good.size() / 2,
                        good.size() - 5, good.size() - 1})
        ExpectRefused(good.substr(0, size), ("cut to " + std::to_string(size)).c_str());
    ExpectRefused(good + "x", "one byte more");
    for (size_t at : {size_t{9}, size_t{40}, good.size() - 10}) {
        std::string damaged = good;
        damaged[at] ^= 0x10;
        ExpectRefused(damaged, ("a byte changed at " + std::to_string(at)).c_str());
    }
    ExpectRefused("word\tNOUN\n", "a text file");
}

TEST(TaggerModel, RefusesFieldsOutOfRangeEvenWithTheRightChecksum) {
    const std::string good = FormatTaggerModel(SmallModel());
    const std::string body = good.substr(0, good.size() - 4);
    // Header fields: version at 8, feature set 12, labels 16, words 20,
    // stages 24, temperature 28; the labels follow at 32.
    struct Case {
        size_t at;
        uint32_t value;
        const char* what;
    };
    const Case kCases[] = {
        {8, 99, "another format version"},
        {12, kFeatureSetVersion + 1, "another feature set"},
        {16, 0, "no labels"},
        {16, 256, "too many labels"},
        {16, 3, "more labels than written"},
        {20, 1000000, "more words than the file holds"},
        {24, 0, "no stage"},
        {24, 3, "too many stages"},
        {28, 0x7FC00000, "a temperature that is not a number"},
        {28, 1, "a temperature so small that scores overflow"},
    };
    for (const Case& c : kCases) ExpectRefused(WithField(good, c.at, c.value), c.what);

    // Past the labels ("NN", "VB": 32 + 2 * 4 bytes): the word keys.
    const size_t words = 40;
    ExpectRefused(WithField(good, words, 30), "word keys out of order");
    ExpectRefused(WithField(good, words, 0), "a word key 0");
    // The stage: counts and scale after the word list (2 * 5 bytes), then
    // its three keys, three counts, four label numbers, four weights.
    const size_t stage = words + 10;
    ExpectRefused(WithField(good, stage, 4), "a feature count that does not fit");
    ExpectRefused(WithField(good, stage + 4, 5), "a weight count that does not fit");
    ExpectRefused(WithField(good, stage + 8, 0), "a scale of 0");
    ExpectRefused(WithField(good, stage + 12, 9), "feature keys out of order");
    std::string badCount = body;
    badCount[stage + 24] = 3;  // the first feature's count, 1 before
    ExpectRefused(WithChecksum(badCount), "counts that do not add up");
    std::string badLabel = body;
    badLabel[stage + 27] = 2;  // a label number of a model with two labels
    ExpectRefused(WithChecksum(badLabel), "a label number out of range");
    std::string badTag = body;
    badTag[34] = '\n';  // in the first Penn tag
    ExpectRefused(WithChecksum(badTag), "a Penn tag that is not printable");
}

TEST(TaggerModel, LoadNamesTheFileItRefuses) {
    support::TempFolder folder;
    const std::string missing = folder / "none.model";
    EXPECT_THROW(Tagger::Load(missing), ComponentError);
    const std::string cut =
        folder.Write("cut.model", FormatTaggerModel(SmallModel()).substr(0, 50));
    try {
        Tagger::Load(cut);
        ADD_FAILURE() << "a cut model was read";
    } catch (const ComponentError& e) {
        EXPECT_NE(std::string(e.what()).find(cut), std::string::npos) << e.what();
    }
    EXPECT_THROW(Tagger::Load(folder.Path()), ComponentError) << "a folder";
    const Tagger small = Tagger::Load(folder.Write("good.model", FormatTaggerModel(SmallModel())));
    EXPECT_EQ(small.Tag({"a", "b", "c"}).size(), 3u);
}

}  // namespace
}  // namespace yomitor::sense
