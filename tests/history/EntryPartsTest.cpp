// Reading a result text's first entry: the base form of a form row and the
// lines a card shows as the meaning.
#include <gtest/gtest.h>

#include "files/CodePage.h"
#include "history/EntryParts.h"
#include "tests/support/CodePageScope.h"

namespace yomitor::history {
namespace {

TEST(EntryParts, BaseFormComesOnlyFromAFormRowFirst) {
    struct Case {
        const char* name;
        const char* result;
        const char* base;
    };
    const Case cases[] = {
        {"English-Japanese form row",
         "took\r\ntook → take（過去形）\r\n[v] /teɪk/\r\n1. 取る\r\n\r\n", "take"},
        {"English-English form row",
         "took\r\ntook → take (past tense)\r\nv 1: get into one's hands\r\n\r\n", "take"},
        {"kind with a middle dot", "passed\r\npassed → pass（過去形・過去分詞）\r\n\r\n", "pass"},
        {"headword case differs", "Took\r\ntook → take（過去形）\r\n\r\n", "take"},
        {"two base forms: a row each, the first block's is taken",
         "better\r\nbetter → good（比較級）\r\n\r\nbetter\r\nbetter → well（比較級）\r\n\r\n",
         "good"},
        {"an ordinary entry", "take\r\n[v] /teɪk/\r\n1. 取る\r\n\r\n", ""},
        {"arrow naming another word", "took\r\nsee → take（参照）\r\n\r\n", ""},
        {"arrow not on the first line", "take\r\n1. 取る\r\ntook → take（過去形）\r\n\r\n", ""},
        {"form row only in a later block",
         "too\r\nあまりに\r\n\r\ntook\r\ntook → take（過去形）\r\n\r\n", ""},
        {"no kind", "took\r\ntook → take（）\r\n\r\n", ""},
        {"no brackets", "took\r\ntook → take\r\n\r\n", ""},
        {"plain arrow", "took\r\ntook -> take (past tense)\r\n\r\n", ""},
        {"headword only", "took\r\n\r\n", ""},
        {"empty", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(BaseFormFromFormRow(c.result), c.base) << c.name;
}

TEST(EntryParts, MeaningIsTheFirstLinesOfTheFirstEntryWithoutTheFormRow) {
    const std::string form =
        "took\r\ntook → take（過去形）\r\n[v] /teɪk/\r\n1. 取る\r\n2. 持って行く\r\n3. 乗る\r\n\r\n"
        "tool\r\n道具\r\n\r\n";
    EXPECT_EQ(FirstEntryLines(form, 3),
              (std::vector<std::string>{"[v] /teɪk/", "1. 取る", "2. 持って行く"}));
    EXPECT_EQ(FirstEntryLines("cat\r\nねこ\r\n\r\ncat\r\nキャット\r\n\r\n", 3),
              (std::vector<std::string>{"ねこ"}));
    EXPECT_EQ(FirstEntryLines("cat\nねこ\n猫\n", 1), (std::vector<std::string>{"ねこ"}));
    EXPECT_TRUE(FirstEntryLines("cat\r\n\r\n", 3).empty());
    EXPECT_TRUE(FirstEntryLines("", 3).empty());
}

TEST(EntryParts, FormRowsAreReadInAShiftJisSystem) {
    support::CodePageScope shiftJis("CP932");
    const std::string result =
        files::Utf8ToSystem("took\r\ntook → take（過去形）\r\n1. 取る\r\n\r\n");
    EXPECT_EQ(BaseFormFromFormRow(result), "take");
    EXPECT_EQ(FirstEntryLines(result, 3),
              (std::vector<std::string>{files::Utf8ToSystem("1. 取る")}));
}

}  // namespace
}  // namespace yomitor::history
