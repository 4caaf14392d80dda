// Tests of the sense order: result texts read back into entries and blocks
// byte for byte, and ordered for a tagged use, for a form row's label and
// without a sentence; the mends of the order (a candidate's form row, an
// inflected headword of its own, a homograph used as itself, the base
// entry shown once); never an entry lost or changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "SenseFixtures.h"
#include "sense/BaseForms.h"
#include "sense/ResultEntries.h"
#include "sense/SenseOrder.h"

namespace yomitor::sense {
namespace {

using testing::Block;

const std::string kTake =
    Block("take", {"[n] /teɪk/", "1. 取得 (act of taking)", "2. テイク (film)", "[v]",
                   "1. 撮る (a photo)", "2. 運ぶ (to carry)", "EDICT:", "[v]",
                   "持っていく [もっていく]", "[n]", "本番 [ほんばん]"});
const std::string kLookEnglish =
    Block("look", {"n 1: the feelings expressed on a person's face", "2: the act of looking",
                   "v 1: perceive with attention", "2: give a certain impression"});
const std::string kHandle =
    Block("handle", {"[n] /ˈhæn.dl̩/", "ハンドル (part held in the hand)", "EDICT:", "[n]",
                     "柄 [え]", "[v]", "取り扱う [とりあつかう]"});

std::vector<std::string> Headwords(const std::vector<Entry>& entries) {
    std::vector<std::string> headwords;
    for (const Entry& entry : entries) headwords.push_back(entry.headword);
    return headwords;
}

// The first line of the first entry's body.
std::string FirstLine(const std::vector<Entry>& entries) {
    const std::string body = entries.at(0).Body();
    return body.substr(0, body.find("\r\n"));
}

// Each entry's headword with its lines in sorted order: what reordering
// leaves as it was.
std::vector<std::pair<std::string, std::string>> SortedLines(const std::vector<Entry>& entries) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const Entry& entry : entries) {
        std::vector<std::string> lines;
        const std::string body = entry.Body();
        size_t start = 0;
        while (start <= body.size()) {
            const size_t end = std::min(body.find("\r\n", start), body.size());
            lines.push_back(body.substr(start, end - start));
            start = end + 2;
        }
        std::sort(lines.begin(), lines.end());
        std::string joined;
        for (const std::string& line : lines) joined += line + "\n";
        out.emplace_back(entry.headword, joined);
    }
    std::sort(out.begin(), out.end());
    return out;
}

WordUse Use(WordClass cls, const char* xpos, float confidence = 1) {
    return {cls, xpos, confidence};
}

TEST(SenseResultEntries, ReadBackByteForByte) {
    const std::string results[] = {
        kTake + kLookEnglish,
        kHandle,
        Block("took", {"took → take（過去形）", "[v] /teɪk/", "取る"}) +
            Block("the", {"[art] その, あの (特定のものを指す)"}),
        Block("how", {"adv: in what way; to what degree"}) + Block("it", {""}),
        Block("years", {"歳月 [さいげつ]", "年齢 [ねんれい]"}) +
            Block("x", {"line\nwith a lone LF"}),
    };
    for (const std::string& result : results) {
        const std::vector<Entry> entries = SplitResult(result);
        ASSERT_FALSE(entries.empty()) << result;
        EXPECT_EQ(JoinEntries(entries), result);
    }
    // Text that is no run of entry blocks is not read.
    EXPECT_TRUE(SplitResult("take\r\nno end").empty());
}

TEST(SenseResultEntries, BlocksKnowTheirPartOfSpeech) {
    const Entry take = SplitResult(kTake).at(0);
    ASSERT_EQ(take.blocks.size(), 2u);
    EXPECT_EQ(take.blocks[0].classes, ClassBit(WordClass::Noun));
    EXPECT_EQ(take.blocks[1].classes, ClassBit(WordClass::Verb));
    ASSERT_TRUE(take.edict);
    EXPECT_EQ(take.edict->blocks.size(), 2u);
    const Entry look = SplitResult(kLookEnglish).at(0);
    ASSERT_EQ(look.blocks.size(), 2u);
    EXPECT_EQ(look.blocks[1].classes, ClassBit(WordClass::Verb));
    const Entry function = SplitResult(Block("up", {"[adv, prep] 上へ"})).at(0);
    EXPECT_EQ(function.Classes(), ClassBit(WordClass::Adverb) | ClassBit(WordClass::Preposition));
    const Entry english = SplitResult(Block("are", {"v, aux: present tense of be"})).at(0);
    EXPECT_EQ(english.Classes(), ClassBit(WordClass::Verb) | ClassBit(WordClass::Auxiliary));
    const Entry form = SplitResult(Block("took", {"took → take（過去形）", "[v]", "取る"})).at(0);
    ASSERT_TRUE(form.formOf);
    EXPECT_EQ(form.formOf->base, "take");
}

TEST(SenseOrder, BlocksOfTheTaggedUseComeFirst) {
    // "I quietly take to the ship": a verb.
    OrderedEntries asVerb = OrderEntries(SplitResult(kTake), "take", Use(WordClass::Verb, "VBP"));
    EXPECT_EQ(FirstLine(asVerb.entries), "[v]");
    EXPECT_EQ(asVerb.orderedFor, WordClass::Verb);
    EXPECT_EQ(asVerb.entries[0].edict->blocks[0].lines[0], "[v]");
    OrderedEntries asNoun = OrderEntries(SplitResult(kTake), "take", Use(WordClass::Noun, "NN"));
    EXPECT_EQ(FirstLine(asNoun.entries), "[n] /teɪk/");
    // WordNet's blocks alike.
    OrderedEntries look =
        OrderEntries(SplitResult(kLookEnglish), "look", Use(WordClass::Verb, "VB"));
    EXPECT_EQ(FirstLine(look.entries), "v 1: perceive with attention");
    // Where only the EDICT part has the use, it comes first with its heading.
    OrderedEntries handle =
        OrderEntries(SplitResult(kHandle), "handle", Use(WordClass::Verb, "VB"));
    EXPECT_TRUE(handle.entries[0].Body().starts_with("EDICT:\r\n[v]\r\n"));
    EXPECT_EQ(handle.orderedFor, WordClass::Verb);
}

TEST(SenseOrder, WithoutASentenceWordnetsTagCountsOrderTheBlocks) {
    // WordNet's texts meet "take" as a verb far more often than as a noun.
    OrderedEntries take = OrderEntries(SplitResult(kTake), "take", std::nullopt);
    EXPECT_EQ(FirstLine(take.entries), "[v]");
    EXPECT_FALSE(take.orderedFor);
    // An unsure tag orders as no tag.
    OrderedEntries unsure =
        OrderEntries(SplitResult(kLookEnglish), "look", Use(WordClass::Noun, "NN", kSureUse / 2));
    EXPECT_EQ(FirstLine(unsure.entries), "v 1: perceive with attention");
}

TEST(SenseOrder, AFormRowsLabelDecidesWhereTheTagIsUnsure) {
    const std::string took = Block(
        "took", {"took → take（過去形）", "[n] /teɪk/", "取得 (act of taking)", "[v]", "撮る"});
    for (const std::optional<WordUse>& use :
         {std::optional<WordUse>(), std::optional<WordUse>(Use(WordClass::Noun, "NN", 0.2f))}) {
        OrderedEntries ordered = OrderEntries(SplitResult(took), "took", use);
        EXPECT_EQ(ordered.entries[0].blocks[0].lines[0], "[v]");
        EXPECT_EQ(ordered.orderedFor, WordClass::Verb);
    }
}

// The mends of the order, each on the smallest result that shows it.
TEST(SenseOrder, MendsOfTheOrder) {
    struct Case {
        const char* name;
        std::string result;
        std::string word;
        std::optional<WordUse> use;
        std::vector<std::string> headwordsFirst;  // the first entries' headwords after ordering
        std::string firstLine;                    // the first entry's first line
    };
    const std::string foundForm =
        Block("found", {"found → find（過去形・過去分詞）", "[v]", "見つける"});
    const std::string foundOwn = Block("found", {"[v]", "設立する (to start an organization)"});
    const std::string layForm =
        Block("lay", {"lay → lie（過去形）", "[n]", "嘘", "[v]", "横たわる"});
    const std::string layOwn = Block("lay", {"[v]", "置く"});
    const std::string leftForm = Block("left", {"left → leave（過去形・過去分詞）", "[v]", "去る"});
    const std::string leftOwn = Block("left", {"[adj]", "左 (west side)", "[n]", "左翼"});
    const Case cases[] = {
        // A suffix rule lands on a form row: "founded" shows "found"'s own
        // rows before "found → find", with a sentence or without.
        {"founded, no sentence", foundForm + foundOwn, "founded", std::nullopt, {"found"}, "[v]"},
        {"founded as a verb",
         foundForm + foundOwn,
         "founded",
         Use(WordClass::Verb, "VBD"),
         {"found"},
         "[v]"},
        {"lays", layForm + layOwn, "lays", Use(WordClass::Verb, "VBZ"), {"lay"}, "[v]"},
        // An EDICT row of the inflected form itself: the verb's base first.
        {"going",
         Block("going", {"[n]", "いらして"}) + Block("go", {"[n]", "碁", "[v]", "行く"}),
         "going",
         Use(WordClass::Verb, "VBG"),
         {"go", "going"},
         "[v]"},
        {"says",
         Block("says", {"と書いてある"}) + Block("say", {"[v]", "言う"}),
         "says",
         Use(WordClass::Verb, "VBZ"),
         {"say", "says"},
         "[v]"},
        // A homograph used as itself keeps its own row first...
        {"my own lay", layForm + layOwn, "lay", Use(WordClass::Noun, "NN"), {"lay"}, "[v]"},
        {"the rigging",
         Block("rigging", {"rigging → rig（現在分詞）", "[n]", "リグ"}) +
             Block("rigging", {"[n]", "綱具 [つなぐ]"}),
         "rigging",
         Use(WordClass::Noun, "NN"),
         {"rigging"},
         "[n]"},
        {"left as an adjective",
         leftForm + leftOwn,
         "left",
         Use(WordClass::Adjective, "JJ"),
         {"left"},
         "[adj]"},
        // ...and the form row comes first where the tag says it is a form.
        {"left as a verb",
         leftForm + leftOwn,
         "left",
         Use(WordClass::Verb, "VBD"),
         {"left"},
         "left → leave（過去形・過去分詞）"},
        {"are as a verb",
         Block("are", {"[v, aux] ～である"}) + Block("are", {"are → be（現在形）", "[v]", "いる"}),
         "are",
         Use(WordClass::Verb, "VBP"),
         {"are"},
         "are → be（現在形）"},
        // An adverb compared irregularly: "better" of "well", not of "good"
        // as the form row says, which stays first for the adjective.
        {"better as an adverb",
         Block("better", {"better → good（比較級）", "[adj]", "良い"}) +
             Block("well", {"[adj]", "健康な", "[adv]", "上手に"}),
         "better",
         Use(WordClass::Adverb, "RBR"),
         {"well", "better"},
         "[adv]"},
        {"better as an adjective",
         Block("better", {"better → good（比較級）", "[adj]", "良い"}) +
             Block("well", {"[adj]", "健康な", "[adv]", "上手に"}),
         "better",
         Use(WordClass::Adjective, "JJR"),
         {"better"},
         "better → good（比較級）"},
    };
    for (const Case& c : cases) {
        const std::vector<Entry> before = SplitResult(c.result);
        OrderedEntries ordered = OrderEntries(before, c.word, c.use);
        const std::vector<std::string> headwords = Headwords(ordered.entries);
        ASSERT_GE(headwords.size(), c.headwordsFirst.size()) << c.name;
        EXPECT_TRUE(std::equal(c.headwordsFirst.begin(), c.headwordsFirst.end(), headwords.begin()))
            << c.name;
        EXPECT_EQ(FirstLine(ordered.entries), c.firstLine) << c.name;
        if (std::string(c.name).starts_with("founded") || std::string(c.name) == "lays" ||
            std::string(c.name) == "my own lay") {
            EXPECT_FALSE(ordered.entries[0].formOf) << c.name;
        }
        // Reordered only: the same entries, each with the same lines.
        EXPECT_EQ(SortedLines(before), SortedLines(ordered.entries)) << c.name;
    }
}

TEST(SenseOrder, TheBaseFormsTheResultLacksOrHolds) {
    const std::vector<Entry> better =
        SplitResult(Block("better", {"better → good（比較級）", "[adj]", "良い"}));
    // The adverb's base is asked for; the adjective's is the form row's.
    EXPECT_EQ(MissingBaseForms(better, "better", Use(WordClass::Adverb, "RBR")),
              std::vector<std::string>{"well"});
    EXPECT_TRUE(MissingBaseForms(better, "better", Use(WordClass::Adjective, "JJR")).empty());
    EXPECT_EQ(IrregularAdverbBase("further"), "far");
    EXPECT_EQ(IrregularAdverbBase("faster"), "");
    // "addressed" finds "address" only as a near word; a sure participle
    // makes it the word's base, an unsure tag or a base tag does not.
    const std::vector<Entry> address =
        SplitResult(Block("address", {"[n]", "住所", "[v]", "宛てる"}));
    EXPECT_TRUE(HoldsBaseForm(address, "addressed", Use(WordClass::Verb, "VBN")));
    EXPECT_FALSE(HoldsBaseForm(address, "addressed", Use(WordClass::Verb, "VBN", kSureUse / 2)));
    EXPECT_FALSE(HoldsBaseForm(address, "addressed", Use(WordClass::Adjective, "JJ")));
    EXPECT_FALSE(HoldsBaseForm(address, "addressed", std::nullopt));
    EXPECT_FALSE(HoldsBaseForm(address, "dressed", Use(WordClass::Verb, "VBN")));
}

TEST(SenseOrder, TheBaseEntryIsShownOnceWhereItComesFirst) {
    // "carried": the form row holds carry's entry, and the suffix rule's
    // candidate finds it again.
    const std::string carry = "[v] /ˈkeɹ.i/\r\n運ぶ (to transport)";
    const std::string result = Block("carried", {"carried → carry（過去形・過去分詞）", carry}) +
                               Block("carried", {"所収 [しょしゅう]"}) + Block("carry", {carry}) +
                               Block("carried", {"所収 [しょしゅう]"});
    for (const std::optional<WordUse>& use :
         {std::optional<WordUse>(), std::optional<WordUse>(Use(WordClass::Verb, "VBD"))}) {
        OrderedEntries ordered = OrderEntries(SplitResult(result), "carried", use);
        EXPECT_EQ(Headwords(ordered.entries), (std::vector<std::string>{"carried", "carried"}));
        EXPECT_TRUE(ordered.entries[0].formOf);
    }
}

TEST(SenseOrder, ABaseEntryThatOnlyStartsALineOfTheFormRowIsKept) {
    // The form row's block holds "運ぶこと", not carry's own "運ぶ": carry's
    // entry is not shown above and stays.
    const std::string result =
        Block("carried", {"carried → carry（過去形・過去分詞）", "[v]", "運ぶこと"}) +
        Block("carry", {"[v]", "運ぶ"});
    OrderedEntries ordered = OrderEntries(SplitResult(result), "carried", std::nullopt);
    EXPECT_EQ(Headwords(ordered.entries), (std::vector<std::string>{"carried", "carry"}));
}

TEST(SenseOrder, ThePhrasesComeFirstWithTheirVerbSenses) {
    const std::vector<Entry> phrase =
        SplitResult(Block("give up", {"[n]", "降参", "[v] /ɡˈɪv ˈʌp/", "諦める"}));
    OrderedEntries ordered =
        OrderEntries(SplitResult(Block("gave", {"gave → give（過去形）", "[v]", "与える"})), "gave",
                     Use(WordClass::Verb, "VBD"), phrase);
    EXPECT_EQ(Headwords(ordered.entries), (std::vector<std::string>{"give up", "gave"}));
    EXPECT_EQ(FirstLine(ordered.entries), "[v] /ɡˈɪv ˈʌp/");
    EXPECT_TRUE(ordered.phraseFirst);
}

TEST(SenseBaseForms, TheRegularBaseFormsOfATaggedWordLikeliestFirst) {
    struct Case {
        const char* word;
        const char* xpos;
        const char* first;
    };
    const Case cases[] = {
        {"years", "NNS", "year"},   {"boxes", "NNS", "box"},      {"studies", "VBZ", "study"},
        {"women", "NNS", "woman"},  {"motives", "NNS", "motive"}, {"studied", "VBD", "study"},
        {"stopped", "VBD", "stop"}, {"hoped", "VBN", "hope"},     {"walked", "VBD", "walk"},
        {"agreed", "VBD", "agree"}, {"making", "VBG", "make"},    {"lying", "VBG", "lie"},
        {"running", "VBG", "run"},  {"bigger", "JJR", "big"},     {"happier", "JJR", "happy"},
        {"later", "RBR", "late"},   {"biggest", "JJS", "big"},    {"called", "VBN", "call"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> bases = RegularBaseForms(c.word, c.xpos);
        ASSERT_FALSE(bases.empty()) << c.word;
        EXPECT_EQ(bases.front(), c.first) << c.word;
    }
    // A base tag has no base form but the word; other endings none.
    EXPECT_TRUE(RegularBaseForms("years", "NN").empty());
    EXPECT_TRUE(RegularBaseForms("took", "VBD").empty());
    EXPECT_TRUE(KindFitsTag("過去形・過去分詞", "VBN"));
    EXPECT_TRUE(KindFitsTag("past tense, past participle", "VBD"));
    EXPECT_TRUE(KindFitsTag("\x95\xA1\x90\x94\x8C\x60", "NNS"));  // 複数形 in Shift_JIS
    EXPECT_FALSE(KindFitsTag("複数形", "VBD"));
}

TEST(SenseOrder, TheUseLine) {
    EXPECT_EQ(UseNote(WordClass::Verb, false), "動詞として");
    EXPECT_EQ(UseNote(WordClass::Verb, true), "as a verb");
    EXPECT_EQ(UseNote(WordClass::Adjective, true), "as an adjective");
    EXPECT_EQ(UseNote(WordClass::Determiner, false), "");
}

}  // namespace
}  // namespace yomitor::sense
