// The shipped tagger on sentences whose words change their part of speech
// with the words around them, and where the program finds the model.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "sense/LazyTagger.h"
#include "sense/Tagger.h"
#include "sense/Tokenizer.h"
#include "tests/support/TempFolder.h"

namespace yomitor::sense {
namespace {

// The model is read at the first call and each later call returns the same tagger, so the tests
// share one load. The reference stays good until the program exits, when the static is destroyed.
const Tagger& Shipped() {
    static const Tagger tagger = Tagger::Load(YOMITOR_TAGGER_MODEL_FILE);
    return tagger;
}

// The two lists run side by side: tags[i] belongs to words[i]. TagLine does not check this, so the
// sizes are to be compared before one index is used for both.
struct Tagged {
    std::vector<std::string> words;
    std::vector<TokenTag> tags;
};

Tagged TagLine(const std::string& line) {
    Tagged out;
    std::vector<std::string_view> views;
    for (const Token& t : Tokenize(line)) {
        out.words.push_back(line.substr(t.begin, t.end - t.begin));
    }
    // The views are taken in a second pass, once the list is complete. A push_back can move the
    // strings, and views of short words taken before that would be left pointing at freed memory.
    for (const std::string& w : out.words) views.push_back(w);
    out.tags = Shipped().Tag(views);
    return out;
}

// The tag of the n-th (from 0) occurrence of `word` in the line.
struct Case {
    const char* line;
    const char* word;
    int occurrence;
    Upos upos;
    // Null leaves the fine tag unchecked, as for "lay", where only the universal tag is compared.
    const char* xpos;
};

TEST(ShippedTagger, TellsUsesApartByTheWordsAround) {
    const Case kCases[] = {
        {"I saw the saw.", "saw", 0, Upos::Verb, "VBD"},
        {"I saw the saw.", "saw", 1, Upos::Noun, "NN"},
        {"They lay down.", "lay", 0, Upos::Verb, nullptr},
        {"It was a close call.", "close", 0, Upos::Adj, "JJ"},
        {"Please close the door.", "close", 0, Upos::Verb, "VB"},
        {"I read it yesterday.", "read", 0, Upos::Verb, "VBD"},
        {"Please read it.", "read", 0, Upos::Verb, "VB"},
        {"He gave it up.", "up", 0, Upos::Adp, "RP"},
        {"They carried the plan out.", "out", 0, Upos::Adp, "RP"},
        {"She left the room.", "left", 0, Upos::Verb, "VBD"},
        {"The left hand was hurt.", "left", 0, Upos::Adj, "JJ"},
        {"He wound the clock.", "wound", 0, Upos::Verb, "VBD"},
        {"We need to record the record.", "record", 0, Upos::Verb, "VB"},
        {"We need to record the record.", "record", 1, Upos::Noun, "NN"},
        {"They live in a live broadcast.", "live", 0, Upos::Verb, "VBP"},
        {"They live in a live broadcast.", "live", 1, Upos::Adj, "JJ"},
        {"He will lead the team.", "lead", 0, Upos::Verb, "VB"},
        {"The hen lays an egg every day.", "lays", 0, Upos::Verb, "VBZ"},
        {"I'm looking forward to it.", "'m", 0, Upos::Aux, "VBP"},
        {"I'm looking forward to it.", "looking", 0, Upos::Verb, "VBG"},
    };
    for (const Case& c : kCases) {
        const Tagged t = TagLine(c.line);
        ASSERT_EQ(t.words.size(), t.tags.size()) << c.line;
        int seen = 0;
        bool found = false;
        for (size_t i = 0; i < t.words.size(); ++i) {
            if (t.words[i] != c.word || seen++ != c.occurrence) continue;
            found = true;
            EXPECT_EQ(UposName(t.tags[i].upos), UposName(c.upos)) << c.line << " : " << c.word;
            if (c.xpos) {
                EXPECT_EQ(t.tags[i].xpos, c.xpos) << c.line << " : " << c.word;
            }
        }
        // Without this check a case would pass unnoticed if the tokenizer cut the line so that the
        // word never stood alone.
        EXPECT_TRUE(found) << c.line << " has no " << c.word;
    }
}

TEST(ShippedTagger, ConfidenceIsAShareAndLowerWhereTheUseIsUnclear) {
    const Tagged clear = TagLine("Please close the door.");
    for (const TokenTag& tag : clear.tags) {
        EXPECT_GT(tag.xposConfidence, 0.0f);
        // The share of the fine tag may not exceed that of the universal tag; the small margin
        // absorbs float rounding.
        EXPECT_LE(tag.xposConfidence, tag.confidence + 1e-6f);
        EXPECT_LE(tag.confidence, 1.0f + 1e-6f);
    }
    // "the" after "close" leaves no doubt; a made-up word between two
    // others does.
    EXPECT_GT(clear.tags[2].confidence, 0.95f);
    const Tagged unclear = TagLine("the blorf");
    EXPECT_LT(unclear.tags[1].confidence, clear.tags[2].confidence);
}

TEST(ShippedTagger, TagsAnyBytesAndNothing) {
    EXPECT_TRUE(Shipped().Tag({}).empty());
    // These words go to Tag directly, so it also meets an empty one, which the tokenizer does not
    // give. Each view must still get its own tag.
    const std::vector<std::string_view> odd = {"\xff\xfe", "", "\x95\x5C", "----", "a"};
    EXPECT_EQ(Shipped().Tag(odd).size(), odd.size());
}

TEST(ShippedTagger, KnowsTheWordsItLearnt) {
    EXPECT_TRUE(Shipped().KnowsForm("the"));
    EXPECT_TRUE(Shipped().KnowsForm("The"));
    EXPECT_FALSE(Shipped().KnowsForm("blorfingly"));
}

TEST(TaggerModelPath, PrefersTheProgramFoldersOwnCopy) {
    support::TempFolder folder;
    // One byte is no usable model, so the path must be chosen without judging the content.
    folder.Write(kTaggerModelName, "x");
    EXPECT_EQ(TaggerModelPath(folder.Path()), folder / kTaggerModelName);
    // The build puts the model beside each edition's program.
    const std::string edition = std::string(YOMITOR_VOICE_FOLDER) + "/";
    EXPECT_EQ(TaggerModelPath(edition), edition + kTaggerModelName);
    EXPECT_EQ(support::ReadBytes(edition + kTaggerModelName),
              support::ReadBytes(YOMITOR_TAGGER_MODEL_FILE));
}

TEST(LazyTagger, ReadsTheModelAtTheFirstUseOnly) {
    support::TempFolder folder;
    const std::string path = folder / kTaggerModelName;
    std::filesystem::copy_file(YOMITOR_TAGGER_MODEL_FILE, path);
    LazyTagger lazy(path);
    // Nothing is read before the first use: the file can still go.
    std::filesystem::remove(path);
    EXPECT_EQ(lazy.Get(), nullptr);
    EXPECT_NE(lazy.LoadFailure().find(path), std::string::npos) << lazy.LoadFailure();
    // Tried once: a model put there later is not read on every click.
    std::filesystem::copy_file(YOMITOR_TAGGER_MODEL_FILE, path);
    // The file is back, yet the first failure still stands for this object; only a new LazyTagger
    // tries again.
    EXPECT_EQ(lazy.Get(), nullptr);

    LazyTagger working(path);
    const Tagger* tagger = working.Get();
    ASSERT_NE(tagger, nullptr);
    EXPECT_EQ(working.Get(), tagger);
    EXPECT_TRUE(working.LoadFailure().empty());
}

}  // namespace
}  // namespace yomitor::sense
