// Reading a result text's first entry: the base form of a form row and the
// senses a card shows as the meaning.
#include <gtest/gtest.h>

#include "files/CodePage.h"
#include "history/EntryParts.h"
#include "tests/support/CodePageScope.h"

namespace yomitor::history {
namespace {

// The meaning's lines as texts of their own.
std::vector<std::string> Senses(const std::string& result, size_t maxLines) {
    std::vector<std::string> lines;
    // The lines are read as string_views into the result's text. emplace_back copies each into a
    // string, which push_back could not do because that conversion is explicit. The copies stay
    // valid when the result was a temporary, as with the literals passed below.
    for (std::string_view line : FirstSenseLines(result, maxLines)) lines.emplace_back(line);
    return lines;
}

// A form row counts only directly under the headword of the first block, and only in the full
// shape: the headword again, the arrow "→", the base form and a kind in brackets. For "took", the
// row "took → take（過去形）" gives "take". If one part is missing the answer is an empty string, not a
// guess.
TEST(EntryParts, BaseFormComesOnlyFromAFormRowFirst) {
    struct Case {
        const char* name;
        const char* result;
        const char* base;
    };
    // The first cases vary what is accepted: full-width or ASCII brackets, several kinds in one
    // pair, a headword in another case. The cases expecting "" each break one condition, such as
    // "see → take" under the headword "took", or empty brackets. A blank line ends a block, so a
    // form row after one belongs to another entry and must not lend its base form to the first.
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
    // The case's name is printed on failure, since the two compared strings alone do not tell
    // which row of the table broke.
    for (const Case& c : cases) EXPECT_EQ(BaseFormFromFormRow(c.result), c.base) << c.name;
}

// The headword line, form rows, part-of-speech headings, pronunciations and the "EDICT:" line are
// passed over, and the lines left are the senses. A blank line ends the entry even when fewer
// lines than the limit were found.
TEST(EntryParts, MeaningIsTheFirstSensesOfTheFirstEntryWithoutItsLabels) {
    using Lines = std::vector<std::string>;
    struct Case {
        const char* name;
        const char* result;
        Lines meaning;
    };
    // A heading is dropped alone or with its pronunciation, but when a sense follows on the same
    // line only the heading goes: "[art] その, あの" leaves "その, あの". Brackets by themselves do not
    // make a label, so "[in tennis]", "[N]" and "[]" stay in the text. An entry of labels only
    // gives no lines, although a later block has a sense.
    const Case cases[] = {
        {"form row and heading with pronunciation left out",
         "took\r\ntook → take（過去形）\r\n[v] /teɪk/\r\n1. 取る\r\n2. 持って行く\r\n3. 乗る\r\n"
         "4. 撮る\r\n\r\ntool\r\n道具\r\n\r\n",
         {"1. 取る", "2. 持って行く", "3. 乗る"}},
        // The cards that ended in a bare label line.
        {"EDICT heading between the senses",
         "amendment\r\n[n] /əˈmend.mənt/\r\n修正案, 改正 (correction or addition to a law)\r\n"
         "EDICT:\r\n修正 [しゅうせい]\r\n改正 [かいせい]\r\n変更 [へんこう]\r\n\r\n",
         {"修正案, 改正 (correction or addition to a law)", "修正 [しゅうせい]",
          "改正 [かいせい]"}},
        {"bare part-of-speech headings",
         "set\r\n[adj] /sɛt/\r\n準備, 用意 (ready, prepared)\r\n[n]\r\n1. セット (in tennis)\r\n"
         "[v]\r\n1. 拵える\r\n\r\n",
         {"準備, 用意 (ready, prepared)", "1. セット (in tennis)", "1. 拵える"}},
        {"several names, a pronunciation alone",
         "this\r\n[det, pron]\r\n/ðɪs/\r\nこれ\r\n\r\n",
         {"これ"}},
        {"a heading that opens its line of senses",
         "the\r\n[art] その, あの (特定のもの)\r\n\r\n",
         {"その, あの (特定のもの)"}},
        {"the EDICT part first",
         "handle\r\nEDICT:\r\n扱う [あつかう]\r\n[n] /ˈhændəl/\r\n取っ手\r\n\r\n",
         {"扱う [あつかう]", "取っ手"}},
        {"labels only", "x\r\n[n] /eks/\r\nEDICT:\r\n\r\nx\r\nエックス\r\n\r\n", {}},
        // What only looks like a label stays.
        {"brackets around words of a sense",
         "tennis\r\n[in tennis] セット\r\n[N] 大文字\r\n[] 空\r\nEDICT: 辞書\r\n/a/b/\r\n\r\n",
         {"[in tennis] セット", "[N] 大文字", "[] 空"}},
        {"English-English senses as they are",
         "hello\r\nint: a greeting\r\nn 1: an expression of greeting\r\n\r\n",
         {"int: a greeting", "n 1: an expression of greeting"}},
        {"a later entry's senses never", "cat\r\nねこ\r\n\r\ncat\r\nキャット\r\n\r\n", {"ねこ"}},
        {"lone line feeds", "cat\n[n]\nねこ\n猫\n", {"ねこ", "猫"}},
        {"headword only", "cat\r\n\r\n", {}},
        {"empty", "", {}},
    };
    // The limit of three counts senses, not lines read. In the first case "4. 撮る" is cut off,
    // while in the "amendment" case the heading and "EDICT:" use up none of the three places.
    for (const Case& c : cases) EXPECT_EQ(Senses(c.result, 3), c.meaning) << c.name;
    // With a limit of one, "[n]" is skipped without being counted, "ねこ" fills the only place and
    // "猫" is left out.
    EXPECT_EQ(Senses("cat\r\n[n]\r\nねこ\r\n猫\r\n", 1), (Lines{"ねこ"}));
}

TEST(EntryParts, FormRowsAreReadInAShiftJisSystem) {
    // The scope has to be in place before the first Utf8ToSystem call and last to the end of the
    // test, so that the texts are converted and read under the same code page.
    support::CodePageScope shiftJis("CP932");
    const std::string result =
        files::Utf8ToSystem("took\r\ntook → take（過去形）\r\n1. 取る\r\n\r\n");
    // The arrow and the full-width brackets are other bytes here than in UTF-8, so this fails if
    // the reader compares with UTF-8 text only. "take" is ASCII and needs no conversion.
    EXPECT_EQ(BaseFormFromFormRow(result), "take");
    // The senses come back in the system's encoding, so the expected text is converted as well.
    EXPECT_EQ(Senses(result, 3), (std::vector<std::string>{files::Utf8ToSystem("1. 取る")}));
    // The pronunciation cannot be written in Shift_JIS ("?" for each IPA
    // letter), and is still left out with its heading.
    const std::string withHeading = files::Utf8ToSystem("run\r\n[n] /ɹʌn/\r\n1. 走り\r\n\r\n");
    // The heading is now "[n]" with question marks between the slashes, so it can't be recognised
    // by its IPA letters.
    EXPECT_EQ(Senses(withHeading, 3), (std::vector<std::string>{files::Utf8ToSystem("1. 走り")}));
}

}  // namespace
}  // namespace yomitor::history
