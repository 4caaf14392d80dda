// Tests of the EDICT reader: line parsing and the EUC-JP file.
#include <gtest/gtest.h>

#include "DictbuildFixtures.h"
#include "dictionaries/EdictReader.h"
#include "files/CodePage.h"
#include "files/ComponentError.h"

namespace yomitor::dictionaries {
namespace {

using support::TempFolder;

// A number such as (2) opens a new sense, and a gloss without one joins the sense before it, so
// "to drive" lands in the second. The closing (P) sets the common flag and must not turn up as a
// gloss.
TEST(DictbuildEdictLine, SplitsWordReadingSensesTagsAndCommonMark) {
    auto entry = ParseEdictLine(
        "走る [はしる] /(v5r,vi) (1) to run/(v5r,vi) (2) to run (of a vehicle)/to drive/(P)/");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->word, "走る");
    EXPECT_EQ(entry->reading, "はしる");
    EXPECT_TRUE(entry->common);
    ASSERT_EQ(entry->senses.size(), 2u);
    EXPECT_EQ(entry->senses[0].tags, (std::vector<std::string>{"v5r", "vi"}));
    EXPECT_EQ(entry->senses[0].glosses, (std::vector<std::string>{"to run"}));
    EXPECT_EQ(entry->senses[1].glosses,
              (std::vector<std::string>{"to run (of a vehicle)", "to drive"}));
}

TEST(DictbuildEdictLine, KanaWordWithoutReadingAndNotesThatAreNotTags) {
    auto entry = ParseEdictLine("すし /(n) (uk) sushi/(e.g. a roll) of rice/");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->word, "すし");
    // The word is already kana, so the reading stays empty instead of repeating it.
    EXPECT_EQ(entry->reading, "");
    EXPECT_FALSE(entry->common);
    ASSERT_EQ(entry->senses.size(), 1u);
    EXPECT_EQ(entry->senses[0].tags, (std::vector<std::string>{"n", "uk"}));
    // A parenthesis holding a space is part of the gloss.
    EXPECT_EQ(entry->senses[0].glosses,
              (std::vector<std::string>{"sushi", "(e.g. a roll) of rice"}));
}

TEST(DictbuildEdictLine, GivesNothingForLinesThatAreNotEntries) {
    // In turn: an empty line, the header line with its leading ideographic space, an entry with
    // nothing between the slashes, a line without slashes, and one whose only gloss is a tag.
    for (const char* line : {"", "\xE3\x80\x80？？？ /EDICT, EDICT_SUB(P)/Created: 2021-02-03/",
                             "４° [しど] /", "word without glosses", "語 [ご] /(n)/"})
        EXPECT_FALSE(ParseEdictLine(line)) << line;
}

TEST(DictbuildEdictVerbTags, KnowsVerbsFromOtherTags) {
    for (const char* tag : {"v1", "v5r", "vs-s", "vt", "vi", "v5k-s", "vz"})
        EXPECT_TRUE(IsVerbTag(tag)) << tag;
    // "vulg", "v" and "vs-sXXXX" begin like verb tags, so testing the first letters would not be
    // enough.
    for (const char* tag : {"vulg", "n", "v", "adj-i", "adv", "vs-sXXXX"})
        EXPECT_FALSE(IsVerbTag(tag)) << tag;
}

TEST(DictbuildEdictFile, ConvertsEucJpToUtf8) {
    TempFolder folder;
    const std::string utf8 =
        "\xE3\x80\x80？？？ /EDICT header/\n"
        "猫 [ねこ] /(n) (1) cat/(P)/\n"
        "寿司 [すし] /(n) sushi/\n";
    const std::string eucJp = files::ConvertText(utf8, "UTF-8", "EUC-JP");
    ASSERT_NE(eucJp, utf8);  // the fixture really is EUC-JP bytes
    support::WriteBytes(folder / "edict", eucJp);

    auto entries = ReadEdictFile(folder / "edict");
    // The file has three lines, but the header gives no entry.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].word, "猫");
    EXPECT_EQ(entries[0].reading, "ねこ");
    EXPECT_TRUE(entries[0].common);
    EXPECT_EQ(entries[1].word, "寿司");
    // Order counts accepted entries, not lines: 寿司 stands on the third line and gets 1.
    EXPECT_EQ(entries[1].order, 1u);
}

TEST(DictbuildEdictFile, MissingFileRaises) {
    TempFolder folder;
    // A wrong path must raise an error, or it would look like a dictionary without entries.
    EXPECT_THROW(ReadEdictFile(folder / "absent"), ComponentError);
}

}  // namespace
}  // namespace yomitor::dictionaries
