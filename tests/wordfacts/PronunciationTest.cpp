// The ARPAbet-to-IPA table, the heteronyms by their use and CMUdict's
// rows by use.
#include <gtest/gtest.h>

#include "wordfacts/Arpabet.h"
#include "wordfacts/Pronunciations.h"

namespace yomitor::wordfacts {
namespace {

std::string Ipa(const char* phones) {
    auto parsed = ParsePhones(phones);
    EXPECT_TRUE(parsed) << phones;
    return parsed ? PhonesToIpa(*parsed) : "";
}

TEST(Arpabet, TurnsSyllablesIntoIpaWithStressAndReducedVowels) {
    struct Case {
        const char* phones;
        const char* ipa;
    };
    const Case kCases[] = {
        {"t ey1 k", "teɪk"},  // one syllable: no stress mark
        {"dh ax0", "ðə"},     // a weak form stays weak
        {"y uw0 s", "juːs"},  // one syllable: the full form
        {"hh er0", "hɝː"},
        {"ax0.b ae1 n.d ax0 n", "əˈbændən"},         // the mark before the syllable
        {"ah2 n.d er0.s t ae1 n d", "ˌʌndɚˈstænd"},  // secondary stress, unstressed r-vowel
        {"b er1 d", "bɝːd"},                         // stressed r-vowel
        {"hh ae1.p iy0", "ˈhæpi"},                   // weak final i
        {"b ah1.t ax0 n", "ˈbʌtən"},
        {"th ao1 t", "θɔːt"},
        {"ch ih1 r", "tʃɪr"},
        {"jh ah1 jh", "dʒʌdʒ"},
        {"s ih1 ng", "sɪŋ"},
        {"m eh1.zh er0", "ˈmɛʒɚ"},
        {"g ow1 l d", "ɡoʊld"},
        {"b oy1", "bɔɪ"},
        {"k aw1", "kaʊ"},
        {"f ay1.er0", "ˈfaɪɚ"},
        {"w uh1 d", "wʊd"},
        {"k aa1 r", "kɑːr"},
    };
    for (const Case& c : kCases) EXPECT_EQ(Ipa(c.phones), c.ipa) << c.phones;
}

TEST(Arpabet, ReadsBackWhatItWritesAndRefusesWhatItDoesNotKnow) {
    const char* kGood[] = {"ax0.b ae1 n.d ax0 n", "t0", "t ey1 k"};
    for (const char* text : kGood) {
        auto phones = ParsePhones(text);
        ASSERT_TRUE(phones) << text;
        EXPECT_EQ(FormatPhones(*phones), text);
    }
    const char* kBad[] = {"",          "t ey k",  // no stress digit
                          "t ey1 k1",             // two in a syllable
                          "t ey1 q",              // no such phone
                          "t  ey1",               // an empty phone
                          "t ey1..k0",            // an empty syllable
                          "t ey3 k"};
    for (const char* text : kBad) EXPECT_FALSE(ParsePhones(text)) << '"' << text << '"';
}

TEST(Heteronyms, TakeThePronunciationOfTheirUse) {
    struct Case {
        const char* word;
        const char* tag;
        const char* ipa;
    };
    const Case kCases[] = {
        {"read", "VBD", "rɛd"},        {"read", "VBN", "rɛd"},        {"read", "VB", "riːd"},
        {"read", "VBP", "riːd"},       {"read", "", "riːd, rɛd"},     {"use", "NN", "juːs"},
        {"use", "VB", "juːz"},         {"use", "VBP", "juːz"},        {"lead", "VB", "liːd"},
        {"lead", "NN", "liːd, lɛd"},   {"close", "VB", "kloʊz"},      {"close", "JJ", "kloʊs"},
        {"close", "RB", "kloʊs"},      {"present", "NN", "ˈprɛzənt"}, {"present", "JJ", "ˈprɛzənt"},
        {"present", "VB", "prɪˈzɛnt"}, {"record", "NN", "ˈrɛkɚd"},    {"record", "VBD", "rɪˈkɔːrd"},
        {"live", "VBP", "lɪv"},        {"live", "JJ", "laɪv"},        {"wind", "NN", "wɪnd"},
        {"wind", "VB", "waɪnd"},       {"tear", "VB", "tɛr"},         {"tear", "NNS", "tɪr, tɛr"},
        {"use", "IN", "juːs, juːz"},   {"does", "VBZ", "dʌz"},        {"does", "NNS", "doʊz"},
        {"does", "", "dʌz, doʊz"},
    };
    for (const Case& c : kCases) {
        auto ipa = HeteronymIpa(c.word, UseOfTag(c.tag));
        ASSERT_TRUE(ipa) << c.word;
        EXPECT_EQ(*ipa, c.ipa) << c.word << " " << c.tag;
    }
    EXPECT_FALSE(HeteronymIpa("take", TagUse::Verb));
}

TEST(PronunciationTable, GivesTheRowOfTheUseElseTheFirst) {
    auto rows = SortedTable::FromBytes(
        "a\tdt\tax0\na\tn\tey1\nbad\t\tb ae1 d q\nbad\t\tb ae1 d\n"
        "project\tn\tp r aa1.jh eh2 k t\nproject\tv\tp r ax0.jh eh1 k t\n");
    ASSERT_TRUE(rows);
    const PronunciationTable table(std::move(*rows));
    EXPECT_EQ(table.Ipa("a", TagUse::Unknown), "ə");
    EXPECT_EQ(table.Ipa("a", TagUse::Noun), "eɪ");
    EXPECT_EQ(table.Ipa("bad", TagUse::Unknown), "bæd");  // the broken row passed over
    EXPECT_EQ(table.Ipa("project", TagUse::Verb), "prəˈdʒɛkt");
    EXPECT_EQ(table.Ipa("project", TagUse::PastVerb), "prəˈdʒɛkt");
    EXPECT_EQ(table.Ipa("project", TagUse::Noun), "ˈprɑːˌdʒɛkt");
    EXPECT_EQ(table.Ipa("project", TagUse::Adjective), "ˈprɑːˌdʒɛkt");
    EXPECT_FALSE(table.Ipa("absent", TagUse::Unknown));
}

TEST(PronunciationTable, TheShippedTableParsesEveryRow) {
    auto rows = SortedTable::FromFile(YOMITOR_PRONUNCIATION_TABLE_FILE);
    ASSERT_TRUE(rows);
    EXPECT_GT(rows->RowCount(), 50000u);
    for (size_t i = 0; i < rows->RowCount(); ++i) {
        const std::string_view row = rows->Row(i);
        EXPECT_TRUE(ParsePhones(SortedTable::Field(row, 2))) << row;
    }
    const PronunciationTable table(std::move(*rows));
    EXPECT_EQ(table.Ipa("understand", TagUse::Unknown), "ˌʌndɚˈstænd");
    EXPECT_EQ(table.Ipa("information", TagUse::Unknown), "ˌɪnfɚˈmeɪʃən");
    EXPECT_EQ(table.Ipa("record", TagUse::Verb), "rəˈkɔːrd");
}

}  // namespace
}  // namespace yomitor::wordfacts
