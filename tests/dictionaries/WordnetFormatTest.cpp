// Tests of the WordNet entry formatter.
#include <gtest/gtest.h>

#include "dictionaries/WordnetFormat.h"

namespace yomitor::dictionaries {
namespace {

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
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->headword, "take off");
    EXPECT_EQ(entry->text,
              "v 1: leave; \"The family took off for Florida\" [syn: depart, part, start, start "
              "out, set forth, ...]\r\n"
              "2: take away or remove\r\n"
              "n 1: the initial ascent of an airplane [syn: takeoff] [ant: landing]");
}

TEST(DictbuildWordnetEntry, ALineBreakInsideAListNameStaysOutOfTheLine) {
    auto entry = FormatWordnetEntry("word\n    n 1: a thing [sy\rn\tx: {other}]\n    2: another\n");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text, "n 1: a thing [sy n x: other]\r\n2: another");
}

TEST(DictbuildWordnetEntry, JoinsWordsBrokenAtAHyphenAndKeepsHeadwordCase) {
    const char* text =
        "London\n"
        "    adv 1: in an acceptable manner [syn: {acceptably}, {so-\n"
        "           so}] [ant: {London}]\n";
    auto entry = FormatWordnetEntry(text);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->headword, "London");
    EXPECT_EQ(entry->text, "adv 1: in an acceptable manner [syn: acceptably, so-so]");
}

TEST(DictbuildWordnetEntry, AdjectiveMarkersAndBracesInDefinitions) {
    auto entry = FormatWordnetEntry(
        "so-so\n    adj 1: neither good nor bad; see {fair} [syn: {indifferent}, {so-so(p)}, "
        "{middling(a)}]\n");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text, "adj 1: neither good nor bad; see fair [syn: indifferent, middling]");
}

TEST(DictbuildWordnetEntry, EntriesWithoutSensesGiveNothing) {
    EXPECT_FALSE(FormatWordnetEntry("lonely\n"));
    EXPECT_FALSE(FormatWordnetEntry("\n    n 1: nothing\n"));
}

}  // namespace
}  // namespace yomitor::dictionaries
