// Tests of the WordNet entry formatter.
#include <gtest/gtest.h>

#include "dictionaries/WordnetFormat.h"

namespace yomitor::dictionaries {
namespace {

// Seven synonyms shrink to five and "...": "take off" is the headword itself and is left out, and
// "set off" is the sixth of the rest. Of the two quoted examples the first stays, and the wrapped
// lines of each list become one line.
TEST(DictbuildWordnetEntry, OneLinePerSenseWithoutBracesAndWithShortLists) {
    const char* text =
        "take off\n"
        "    v 1: leave; \"The family took off for Florida\"; \"another\n"
        "         example\" [syn: {depart}, {part}, {start}, {start out},\n"
        "         {set forth}, {set off}, {take off}]\n"
        "    2: take away or remove\n"
        "    n 1: the initial ascent of an airplane [syn: {takeoff}] [ant:\n"
        "         {landing}]\n";
    auto entry = FormatWordnetEntry(text);
    // The result is empty when there is no entry, so the test has to stop here before it is
    // dereferenced.
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->headword, "take off");
    EXPECT_EQ(entry->text,
              "v 1: leave; \"The family took off for Florida\" [syn: depart, part, start, start "
              "out, set forth, ...]\r\n"
              "2: take away or remove\r\n"
              "n 1: the initial ascent of an airplane [syn: takeoff] [ant: landing]");
}

TEST(DictbuildWordnetEntry, ALineBreakInsideAListNameStaysOutOfTheLine) {
    // The \r and the \t each become a space. A \r\n in the result separates senses, so a break
    // kept from inside a list name would read as the start of another sense.
    auto entry = FormatWordnetEntry("word\n    n 1: a thing [sy\rn\tx: {other}]\n    2: another\n");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text, "n 1: a thing [sy n x: other]\r\n2: another");
}

TEST(DictbuildWordnetEntry, JoinsWordsBrokenAtAHyphenAndKeepsHeadwordCase) {
    const char* text =
        "London\n"
        "    adv 1: in an acceptable manner [syn: {acceptably}, {so-\n"
        "           so}] [ant: {London}]\n";
    // A wrapped line normally joins with a space, but after a hyphen the break and its indent
    // vanish, giving "so-so". The antonym list disappears whole, since its one name is the
    // headword.
    auto entry = FormatWordnetEntry(text);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->headword, "London");
    EXPECT_EQ(entry->text, "adv 1: in an acceptable manner [syn: acceptably, so-so]");
}

TEST(DictbuildWordnetEntry, AdjectiveMarkersAndBracesInDefinitions) {
    // The marker has to come off before a name is compared with the headword: "so-so(p)" then
    // equals "so-so" and is dropped, while "middling(a)" stays as "middling".
    auto entry = FormatWordnetEntry(
        "so-so\n    adj 1: neither good nor bad; see {fair} [syn: {indifferent}, {so-so(p)}, "
        "{middling(a)}]\n");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text, "adj 1: neither good nor bad; see fair [syn: indifferent, middling]");
}

// An entry needs both parts: the first input has a headword and no sense, the second a sense under
// an empty headword line.
TEST(DictbuildWordnetEntry, EntriesWithoutSensesGiveNothing) {
    EXPECT_FALSE(FormatWordnetEntry("lonely\n"));
    EXPECT_FALSE(FormatWordnetEntry("\n    n 1: nothing\n"));
}

// dict-wn heads the entry of the key "tell" with its first sense's
// spelling, "Tell" (William Tell): cut by spelling, the verb is "tell".
TEST(DictbuildWordnetEntry, AnEntryIsCutBySpellingAndNumberedAgain) {
    WordnetEntry tell{"Tell",
                      "n 1: a Swiss patriot\r\nv 1: express in words\r\n2: let something be known"};
    // The verb has no spellings here, so its senses fall back to the key, "tell".
    const SenseSpellings tellSpellings = {{PartOfSpeech::Noun, {"Tell"}}};
    const auto parts = SplitWordnetEntryBySpelling(tell, "tell", tellSpellings);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].headword, "Tell");
    EXPECT_EQ(parts[0].text, "n 1: a Swiss patriot");
    EXPECT_EQ(parts[1].headword, "tell");
    EXPECT_EQ(parts[1].text, "v 1: express in words\r\n2: let something be known");

    // Spellings that change inside one part of speech: each entry counts
    // its own senses from 1.
    WordnetEntry march{"March",
                       "n 1: the month after February\r\n2: the act of marching\r\n"
                       "3: a steady advance\r\nv 1: walk in step"};
    // The nth spelling belongs to the nth sense of its part of speech. Noun 1 goes to "March";
    // nouns 2 and 3 become 1 and 2 under "march", where the first regains its "n", and the verb
    // joins them.
    const SenseSpellings marchSpellings = {{PartOfSpeech::Noun, {"March", "march", "march"}},
                                           {PartOfSpeech::Verb, {"march"}}};
    const auto months = SplitWordnetEntryBySpelling(march, "march", marchSpellings);
    ASSERT_EQ(months.size(), 2u);
    EXPECT_EQ(months[0].headword, "March");
    EXPECT_EQ(months[0].text, "n 1: the month after February");
    EXPECT_EQ(months[1].headword, "march");
    EXPECT_EQ(months[1].text,
              "n 1: the act of marching\r\n2: a steady advance\r\nv 1: walk in step");

    // One spelling throughout: the entry as it was.
    const auto london = SplitWordnetEntryBySpelling({"London", "n 1: the capital"}, "london",
                                                    {{PartOfSpeech::Noun, {"London"}}});
    ASSERT_EQ(london.size(), 1u);
    // The key "london" does not replace the headword, because the noun's listed spelling is
    // "London".
    EXPECT_EQ(london[0].headword, "London");
    EXPECT_EQ(london[0].text, "n 1: the capital");
}

// The spellings come from the data file's synsets, in the index's sense
// order; a lemma spelled in lower case throughout is not kept.
TEST(DictbuildWordnetEntry, SpellingsAreReadFromTheSynsetsInSenseOrder) {
    // The index lists 00000200 before 00000100, the reverse of the data, so "March" must come
    // first. These offsets are not the lines' real byte positions; a synset has to be found by the
    // number that opens its line.
    const std::string index =
        "  1 licence line\n"
        "march n 2 1 @ 2 0 00000200 00000100  \n"
        "tell n 1 1 @ 1 0 00000300  \n"
        "cat n 1 1 @ 1 0 00000400  \n";
    const std::string data =
        "  1 licence line\n"
        "00000100 04 n 02 march 0 marching 0 000 | the act of marching\n"
        "00000200 28 n 02 March 0 Mar 0 000 | the month\n"
        "00000300 18 n 02 Tell 0 William_Tell 0 000 | a Swiss patriot\n"
        "00000400 05 n 01 cat 0 000 | a feline\n";
    WordnetLexicon lexicon;
    ReadSenseSpellings(index, data, PartOfSpeech::Noun, lexicon);
    // Of each synset's words, the one matching the lemma apart from case counts, so "Mar" and
    // "marching" are passed over.
    EXPECT_EQ(lexicon.senseSpellings["march"][PartOfSpeech::Noun],
              (std::vector<std::string>{"March", "march"}));
    EXPECT_EQ(lexicon.senseSpellings["tell"][PartOfSpeech::Noun],
              (std::vector<std::string>{"Tell"}));
    // Looked up with contains, since operator[] would itself insert the key.
    EXPECT_FALSE(lexicon.senseSpellings.contains("cat"));
}

}  // namespace
}  // namespace yomitor::dictionaries
