// Tests of EDICT turned round: headwords from glosses and the ranking of
// Japanese equivalents.
#include <gtest/gtest.h>

#include "dictionaries/EdictInversion.h"

namespace yomitor::dictionaries {
namespace {

// Each gloss goes through GlossToHeadword with the verb flag, which decides about a leading "to":
// "to run" gives "run" for a verb, while "to and fro" stays whole for a non-verb. A null headword
// in the table means the gloss must be refused.
TEST(DictbuildGlossHeadword, TakesOffVerbToNotesAndArticles) {
    struct Case {
        const char* gloss;
        bool verb;
        const char* headword;  // nullptr: no headword
        const char* note;
        // False as soon as a parenthesis was set aside: "to run" and "to run (cable)" both give
        // "run", but the second is narrower than its headword and keeps "cable" as its note.
        bool exact;
    };
    const Case kCases[] = {
        {"to run", true, "run", "", true},
        {"to run (cable)", true, "run", "cable", false},
        {"to run (through; e.g. of pain)", true, "run", "through; e.g. of pain", false},
        {"(one's) house", false, "house", "one's", false},
        {"to take off", true, "take off", "", true},  // multi-word kept
        {"to be happy", true, "be happy", "", true},
        {"to and fro", false, "to and fro", "", true},  // not a verb: "to" stays
        {"the sun", false, "sun", "", true},
        {"London", false, "London", "", true},               // case kept
        {"a", false, "a", "", true},                         // an article alone stays
        {"to (sing) along with", true, nullptr, "", false},  // note in the middle
        {"rock, paper, scissors", false, nullptr, "", false},
        {"one two three four five", false, nullptr, "", false},
        {"a word that is far far too long to be a headword", false, nullptr, "", false},
        {"café", false, nullptr, "", false},
        {"123", false, nullptr, "", false},
        {"(abbr)", false, nullptr, "", false},
        {"100 yen coin", false, "100 yen coin", "", true},
    };
    for (const auto& c : kCases) {
        auto result = GlossToHeadword(c.gloss, c.verb);
        // In rows that expect no headword, the note and exact columns are fillers. The loop moves
        // on here because the checks below dereference the result.
        if (c.headword == nullptr) {
            EXPECT_FALSE(result) << c.gloss << " -> " << (result ? result->headword : "");
            continue;
        }
        ASSERT_TRUE(result) << c.gloss;
        EXPECT_EQ(result->headword, c.headword) << c.gloss;
        EXPECT_EQ(result->note, c.note) << c.gloss;
        EXPECT_EQ(result->exact, c.exact) << c.gloss;
    }
}

std::vector<EdictEntry> Entries(const std::vector<const char*>& lines) {
    std::vector<EdictEntry> entries;
    for (const char* line : lines) {
        auto entry = ParseEdictLine(line);
        EXPECT_TRUE(entry) << line;
        // Taken before the push, so the first line gets 0 and each order equals the entry's index
        // in the vector.
        entry->order = entries.size();
        entries.push_back(*entry);
    }
    return entries;
}

// Runs the whole path for one headword: invert all entries, choose and rank the equivalents, then
// format them. The tests can so compare plain strings in ranked order.
std::vector<std::string> Shown(const std::vector<EdictEntry>& entries, const std::string& headword,
                               bool otherSource = false, size_t cap = 12) {
    auto inversion = InvertEdict(entries);
    std::vector<std::string> lines;
    for (const auto& e : ChooseEquivalents(inversion[headword], entries, otherSource, cap))
        lines.push_back(FormatEquivalent(e, entries));
    return lines;
}

// The input order differs from the expected one, so the ranking has to do the work. 散る comes first
// in the input but has "to run" in its second sense, which puts it behind 走る. The line はしる is
// missing from the result because it has the reading of 走る, and the kanji spelling is the one
// kept.
TEST(DictbuildEdictEquivalents, CommonFirstThenSenseExactnessAndKanji) {
    auto entries = Entries({
        "散る [ちる] /(v5r,vi) (1) to fall/(v5r,vi) (2) to spread/to run/(P)/",
        "駆ける [かける] /(v1,vi) to run (race, esp. horse)/to dash/",
        "走る [はしる] /(v5r,vi) (1) to run/(v5r,vi) (2) to travel/(P)/",
        "はしる /(v5r,vi) to run/(P)/",
        "ラン /(n) run/",
    });
    EXPECT_EQ(Shown(entries, "run"), (std::vector<std::string>{
                                         "走る [はしる]",  // common, first sense, exact
                                         "散る [ちる]",    // common, later sense
                                         "ラン",           // exact, not common
                                         "駆ける [かける] (race, esp. horse)",
                                     }));
}

// Entries that share a reading compete, and the better one stays. 引っ張る stands second in the input
// but wins over 引っぱる through its (P) mark. 曳く has a reading of its own here, so it is kept, and it
// comes last because it is not marked common.
TEST(DictbuildEdictEquivalents, OneEntryPerReadingAndCapped) {
    auto entries = Entries({
        "引っぱる [ひっぱる] /(v5r,vt) to pull/",
        "引っ張る [ひっぱる] /(v5r,vt) to pull/(P)/",
        "引く [ひく] /(v5k,vt) to pull/(P)/",
        "牽く [ひく] /(v5k,vt) to pull/",
        "曳く [えいく] /(v5k,vt) to pull/",
    });
    EXPECT_EQ(Shown(entries, "pull"),
              (std::vector<std::string>{"引っ張る [ひっぱる]", "引く [ひく]", "曳く [えいく]"}));
    // Three equivalents qualify, so a cap of 2 has to cut one.
    EXPECT_EQ(Shown(entries, "pull", false, 2).size(), 2u);

    // Kana spellings of one word have no reading of their own but the same glosses.
    auto spellings = Entries({
        "態とらしい [わざとらしい] /(adj-i) unnatural/studied/",
        "ざーとらしい /(adj-i) unnatural/studied/",
        "ざあとらしい /(adj-i) unnatural/studied/",
        "凝った [こった] /(adj-f) elaborate/studied/",
    });
    // The two kana lines differ in sound from わざとらしい, so comparing readings would not join them.
    // They drop out because their whole gloss list equals that of 態とらしい. 凝った shares just "studied"
    // and has "elaborate" besides, so it stays.
    EXPECT_EQ(Shown(spellings, "studied"),
              (std::vector<std::string>{"態とらしい [わざとらしい]", "凝った [こった]"}));
}

TEST(DictbuildEdictEquivalents, NoiseDroppedWhenAnythingElseIsThere) {
    // ぽち carries the (P) mark and is still dropped for its on-mim tag, so being common does not
    // outweigh being noise.
    auto withPlain = Entries({
        "わんわん /(n) (chn) dog/",
        "ぽち /(n) (on-mim) dog/(P)/",
        "犬 [いぬ] /(n) dog/(P)/",
    });
    EXPECT_EQ(Shown(withPlain, "dog"), (std::vector<std::string>{"犬 [いぬ]"}));

    auto onlyNoise = Entries({"わんわん /(n) (chn) doggy/"});
    EXPECT_EQ(Shown(onlyNoise, "doggy"), (std::vector<std::string>{"わんわん"}));
    // With a FreeDict entry beside it, child language adds nothing.
    EXPECT_TRUE(Shown(onlyNoise, "doggy", true).empty());
}

// Both senses of 家 lead to "house", the first with the note "building" and the second without one.
// They must merge into one candidate, or the same word would be listed twice.
TEST(DictbuildEdictEquivalents, OneEntryCountsOnceForAHeadword) {
    auto entries = Entries({"家 [いえ] /(n) (1) house (building)/(n) (2) house/(P)/"});
    auto inversion = InvertEdict(entries);
    // An ASSERT, because element 0 is read just below.
    ASSERT_EQ(inversion["house"].size(), 1u);
    // The exact gloss of the later sense clears the note of the first.
    EXPECT_TRUE(inversion["house"][0].exact);
    EXPECT_EQ(Shown(entries, "house"), (std::vector<std::string>{"家 [いえ]"}));
}

TEST(DictbuildEdictEquivalents, MultiWordGlossesBecomeHeadwords) {
    auto entries =
        Entries({"諦める [あきらめる] /(v1,vt) to give up/to abandon (hope, plans)/(P)/"});
    auto inversion = InvertEdict(entries);
    EXPECT_TRUE(inversion.contains("give up"));
    EXPECT_TRUE(inversion.contains("abandon"));
    // The comma in "(hope, plans)" does no harm, since it sits inside the note. A comma in the
    // gloss itself, as in "rock, paper, scissors", would leave it without a headword.
    EXPECT_EQ(Shown(entries, "abandon"),
              (std::vector<std::string>{"諦める [あきらめる] (hope, plans)"}));
}

}  // namespace
}  // namespace yomitor::dictionaries
