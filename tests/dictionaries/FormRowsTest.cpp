// Tests of the form rows, the function words and the order of rows that
// share a headword: on a small WordNet folder and small dictionaries made
// here, then through the whole source build, the real rebuild and a lookup.
#include <gtest/gtest.h>

#include <algorithm>

#include "DictbuildFixtures.h"
#include "FormsFixture.h"
#include "dictionaries/FormRowBuilder.h"
#include "dictionaries/FunctionWords.h"
#include "dictionaries/Inflector.h"
#include "dictionaries/SourceBuilder.h"
#include "dictionaries/TextParts.h"
#include "files/ComponentError.h"
#include "lookup/FormRows.h"
#include "lookup/LookupDriver.h"
#include "storage/DictionaryRebuild.h"

namespace yomitor::dictionaries {
namespace {

using support::TempFolder;

// The rows of one headword, headword and text, in table order.
std::vector<std::string> RowsOf(const std::vector<DictionaryRow>& rows, const std::string& key) {
    std::vector<std::string> found;
    for (const auto& row : rows) {
        // Only the row's headword is folded, so the key must be given in lower case. The key "it"
        // finds "it", "IT" and "It", and the output keeps each spelling so that the tests can tell
        // them apart.
        if (AsciiLower(row.headword) == key) found.push_back(row.headword + "|" + row.entryText);
    }
    return found;
}

// The build of the sources written in the folder ("freedict", "edict",
// "wn", the WordNet database files) into its "app" folder.
BuildOptions SourcesIn(const std::string& dict) {
    // File names are appended directly to dict, so it must end with a separator. The WordNet
    // database files lie in the same folder as the other sources, which is why wordnetDictFolder
    // is dict itself.
    BuildOptions options;
    options.freedictBase = dict + "freedict";
    options.edictPath = dict + "edict";
    options.wordnetBase = dict + "wn";
    options.wordnetDictFolder = dict;
    options.outDir = dict + "app";
    return options;
}

// Gives each test a fresh folder with the small WordNet files and a lexicon read from them. Tests
// of the row rules call Build on rows in memory. Tests of the whole build add dictionary files to
// the same folder and pass its path to BuildDictionarySources, which does not use lexicon_.
class DictbuildFormRows : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::WriteWordnetFixture(folder_.Path());
        // Read once, right after the files are written. A test that changes the files later does
        // not change this copy.
        lexicon_ = ReadWordnetLexicon(folder_.Path());
    }
    // The dictionary's rows with function words and form rows added.
    std::vector<DictionaryRow> Build(std::vector<DictionaryRow> rows, bool japanese,
                                     const std::vector<FunctionWord>* words = nullptr) {
        // The rows came in by value, so adding to them leaves the shared kEntries as it was. With
        // words left null, no function words are passed on and the result holds entries and form
        // rows.
        const FormSources sources{lexicon_, IrregularVerbs(), {}};
        AddFunctionWordsAndForms(rows, words, &sources, japanese);
        return rows;
    }

    TempFolder folder_;
    WordnetLexicon lexicon_;
};

// Several entries are here to collide with forms of others: "found" with find, "number" with numb,
// "interesting" with interest, "Cats" with cat, and "Leto" with what the suffix rules make of
// "letting". "IT" stands before "it" so that the sort has something to move. Removing or
// reordering rows can leave a test passing without testing anything.
const std::vector<DictionaryRow> kEntries = {
    {"take", "取る"},        {"child", "子供"},
    {"good", "良い"},        {"well", "上手に"},
    {"tall", "高い"},        {"happy", "幸せな"},
    {"stop", "止める"},      {"pass", "通る"},
    {"let", "させる"},       {"find", "見つける"},
    {"found", "設立する"},   {"carry", "運ぶ"},
    {"IT", "情報技術"},      {"it", "それ"},
    {"It", "イット"},        {"wa", "輪"},
    {"numb", "しびれた"},    {"number", "数"},
    {"make", "作る"},        {"box", "箱"},
    {"beautiful", "美しい"}, {"big", "大きい"},
    {"Leto", "レト"},        {"interest", "興味を持たせる"},
    {"cat", "猫"},           {"Cats", "キャッツ"},
    {"Cat", "猫の名"},       {"interesting", "面白い"},
};

// A form row has the form as its headword. Its text is a line naming form, base and kind, then the
// base's entry after a line break, so one lookup shows both. Kinds that are spelled alike share a
// row, as in "passed", while "took" and "taken" have one each. For "better", the tag counts of the
// fixture are 50 for good against 40 and 5 for well, which puts good first.
TEST_F(DictbuildFormRows, EachKindOfFormNamesItsBaseAndCarriesTheBasesEntry) {
    const auto rows = Build(kEntries, true);
    struct Case {
        const char* form;
        const char* firstRow;  // headword|entry text of the form's first row
    };
    const Case kCases[] = {
        {"took", "took|took → take（過去形）\r\n取る"},  // irregular verb
        {"taken", "taken|taken → take（過去分詞）\r\n取る"},
        {"children", "children|children → child（複数形）\r\n子供"},  // irregular plural
        {"better", "better|better → good（比較級）\r\n良い"},         // irregular comparative
        {"best", "best|best → good（最上級）\r\n良い"},
        {"taller", "taller|taller → tall（比較級）\r\n高い"},        // the rules try "tal"
        {"letting", "letting|letting → let（現在分詞）\r\nさせる"},  // the rules find "Leto"
        {"passed", "passed|passed → pass（過去形・過去分詞）\r\n通る"},
        {"passes", "passes|passes → pass（三人称単数現在）\r\n通る"},
    };
    for (const Case& c : kCases) {
        const auto found = RowsOf(rows, c.form);
        ASSERT_FALSE(found.empty()) << c.form;
        // Only the first row is compared, since a form can have more than one: "better" has a
        // second row for "well".
        EXPECT_EQ(found.front(), c.firstRow) << c.form;
    }
    // Where the suffix rules already carry the form back to its only base,
    // no form row: "happy" for "happiest", "carry" for "carried", ...
    for (const char* form : {"happiest", "carried", "making", "boxes", "bigger", "stopped"}) {
        // "stopped" and "bigger" are in the fixture's exception lists and still get no row. What
        // counts is whether the suffix rules reach the base by themselves, not whether the form is
        // listed.
        EXPECT_TRUE(RowsOf(rows, form).empty()) << form;
    }
    // Two bases: one row each, the base met more often first.
    EXPECT_EQ(RowsOf(rows, "better"),
              (std::vector<std::string>{"better|better → good（比較級）\r\n良い",
                                        "better|better → well（比較級）\r\n上手に"}));
}

// Most of these are what plain suffixing would produce. A form made by rule has to give way where
// the verb table or an exception list has another one, or lookups would offer words that do not
// exist.
TEST_F(DictbuildFormRows, WrongOrDoubtfulFormsAreNotMade) {
    const auto rows = Build(kEntries, true);
    for (const char* form : {
             "taked",         // the table and the exception list give "took"
             "stoped",        // the exception list gives "stopped"
             "childs",        // the exception list gives "children"
             "gooder",        // the exception list gives "better"
             "letted",        // the table says let, let, let
             "beautifuller",  // three syllables take "more"
             "was",           // no plural of the two-letter "wa"
             "its",           // nor of "it"
             "biger",
         }) {
        EXPECT_TRUE(RowsOf(rows, form).empty()) << form;
    }
    // A regular form with an entry of its own is left to that entry; one
    // with an entry in capitals only is not.
    EXPECT_EQ(RowsOf(rows, "interesting"), (std::vector<std::string>{"interesting|面白い"}));
    // The entry "Cats" has a capital, so the lower-case "cats" has no entry of its own and the
    // plural row is made. It takes its text from "cat" and not from "Cat", whose text is 猫の名, and
    // it stands before the capitalised row.
    EXPECT_EQ(RowsOf(rows, "cats"),
              (std::vector<std::string>{"cats|cats → cat（複数形）\r\n猫", "Cats|キャッツ"}));
    // "number" is a word of its own far more often than "numb" + "-er".
    const auto number = RowsOf(rows, "number");
    // The fixture's tag counts are 200 for number and 2 for numb, so the comparative is not
    // offered. The ASSERT guards the front() below.
    ASSERT_EQ(number.size(), 1u);
    EXPECT_EQ(number.front(), "number|数");
}

TEST_F(DictbuildFormRows, AFormThatIsAHeadwordKeepsItsEntryAfterTheFormRow) {
    const auto rows = Build(kEntries, true);
    // Unlike the regular "interesting", "found" is an irregular form from verb.exc, so having an
    // entry of its own does not suppress the form row. Both stay, and the reader sees the link to
    // "find" before 設立する.
    EXPECT_EQ(RowsOf(rows, "found"),
              (std::vector<std::string>{"found|found → find（過去形・過去分詞）\r\n見つける",
                                        "found|設立する"}));
}

TEST_F(DictbuildFormRows, LowerCaseBeforeCapitalsAndFunctionWordsFirst) {
    // One function word of the test's own stands in for the shipped table, so the expected text
    // does not depend on that table.
    const std::vector<FunctionWord> words = {{"it", "pron", "それは", "the thing spoken of"}};
    const auto rows = Build(kEntries, true, &words);
    EXPECT_EQ(RowsOf(rows, "it"), (std::vector<std::string>{"it|[pron] それは", "it|それ",
                                                            "IT|情報技術", "It|イット"}));
    // The language flag changes the wording of the added rows: "[pron] それは" becomes "pron: the
    // thing spoken of", and the kind names turn English. The base's entry is copied as it is, so
    // 取る still follows the line for "took".
    const auto english = Build(kEntries, false, &words);
    EXPECT_EQ(RowsOf(english, "it").front(), "it|pron: the thing spoken of");
    EXPECT_EQ(RowsOf(english, "took").front(), "took|took → take (past tense)\r\n取る");
    EXPECT_EQ(RowsOf(english, "passed").front(),
              "passed|passed → pass (past tense, past participle)\r\n通る");
}

// The builder writes the first line of a form row and the lookup parses it, so the two must agree
// on the format. Both languages are run because the kind names differ between them.
TEST_F(DictbuildFormRows, EveryFormRowLineReadsBack) {
    for (bool japanese : {true, false}) {
        for (const auto& row : Build(kEntries, japanese)) {
            if (row.origin != RowOrigin::Form) continue;
            // The rest of the text is the base's entry, which the parser must not see. If there
            // were no line break, find would give npos and substr would take the whole text.
            const std::string first = row.entryText.substr(0, row.entryText.find("\r\n"));
            auto parsed = lookup::ParseFormRowLine(first);
            ASSERT_TRUE(parsed) << first;
            EXPECT_EQ(parsed->form, row.headword);
            // The base is compared with its exact case against the entries given, so a row that
            // points to a word outside the dictionary fails here.
            EXPECT_NE(
                std::find_if(kEntries.begin(), kEntries.end(),
                             [&](const DictionaryRow& e) { return e.headword == parsed->base; }),
                kEntries.end())
                << first;
        }
    }
}

TEST(DictbuildSortRows, TieRankOrdersRowsOfOneKeyAndKeepsTheirOrderWithinARank) {
    // Rows without an origin are plain entries. The ranks are mixed on purpose: "caps 1" comes
    // first in the input and must end seventh, behind the function word, both forms and both
    // lower-case entries. "IT" and "It" share a rank, so they keep the order they have here.
    std::vector<DictionaryRow> rows = {
        {"IT", "caps 1"},
        {"it", "entry 1"},
        {"it", "form 1", RowOrigin::Form},
        {"It", "caps 2"},
        {"it", "entry 2"},
        {"it", "function", RowOrigin::FunctionWord},
        {"it", "form 2", RowOrigin::Form},
        {"is", "other key"},
    };
    SortRows(rows);
    std::vector<std::string> order;
    for (const auto& row : rows) order.push_back(row.entryText);
    EXPECT_EQ(order, (std::vector<std::string>{"other key", "function", "form 1", "form 2",
                                               "entry 1", "entry 2", "caps 1", "caps 2"}));
}

// These rules go by spelling alone and know no irregular verbs, hence "maked", "doed" and "seed";
// the tests above show such forms being weeded out when rows are built. A final consonant is
// doubled in "stopped" but not in "visited", and "potato" gives two candidate plurals. An empty
// list means that no forms are made, as for "careful" and the adverb "fast".
TEST(DictbuildInflector, RegularSpellingRules) {
    struct Case {
        const char* base;
        PartOfSpeech pos;
        // Compared in order. A verb has four forms: third person, two past forms and the -ing
        // form. The past spelling stands twice because past tense and past participle are separate
        // inflections.
        std::vector<std::string> forms;
    };
    const Case kCases[] = {
        {"stop", PartOfSpeech::Verb, {"stops", "stopped", "stopped", "stopping"}},
        {"carry", PartOfSpeech::Verb, {"carries", "carried", "carried", "carrying"}},
        {"make", PartOfSpeech::Verb, {"makes", "maked", "maked", "making"}},
        {"lie", PartOfSpeech::Verb, {"lies", "lied", "lied", "lying"}},
        {"see", PartOfSpeech::Verb, {"sees", "seed", "seed", "seeing"}},
        {"fix", PartOfSpeech::Verb, {"fixes", "fixed", "fixed", "fixing"}},
        {"visit", PartOfSpeech::Verb, {"visits", "visited", "visited", "visiting"}},
        {"play", PartOfSpeech::Verb, {"plays", "played", "played", "playing"}},
        {"do", PartOfSpeech::Verb, {"does", "doed", "doed", "doing"}},
        {"church", PartOfSpeech::Noun, {"churches"}},
        {"city", PartOfSpeech::Noun, {"cities"}},
        {"potato", PartOfSpeech::Noun, {"potatoes", "potatos"}},
        {"key", PartOfSpeech::Noun, {"keys"}},
        {"big", PartOfSpeech::Adjective, {"bigger", "biggest"}},
        {"large", PartOfSpeech::Adjective, {"larger", "largest"}},
        {"happy", PartOfSpeech::Adjective, {"happier", "happiest"}},
        {"careful", PartOfSpeech::Adjective, {}},
        {"fast", PartOfSpeech::Adverb, {}},
    };
    for (const Case& c : kCases) {
        std::vector<std::string> forms;
        for (const auto& inflection : RegularInflections(c.base, c.pos))
            forms.push_back(inflection.form);
        EXPECT_EQ(forms, c.forms) << c.base;
    }
}

TEST(DictbuildInflector, KindsOfIrregularVerbForms) {
    // The result is a set of bits, since an exception list pairs a form with its base without
    // saying which kind it is. "made" serves as past tense and participle and so has two bits,
    // while "took" has one because the participle is "taken".
    const auto& table = IrregularVerbs();
    EXPECT_EQ(VerbExceptionKinds("took", "take", table), KindBit(FormKind::PastTense));
    EXPECT_EQ(VerbExceptionKinds("undertaken", "undertake", table),
              KindBit(FormKind::PastParticiple));
    EXPECT_EQ(VerbExceptionKinds("made", "make", table),
              KindBit(FormKind::PastTense) | KindBit(FormKind::PastParticiple));
    EXPECT_EQ(VerbExceptionKinds("stopping", "stop", table), KindBit(FormKind::PresentParticiple));
    EXPECT_EQ(VerbExceptionKinds("has", "have", table), KindBit(FormKind::ThirdPersonSingular));
    EXPECT_EQ(VerbExceptionKinds("abetted", "abet", table),
              KindBit(FormKind::PastTense) | KindBit(FormKind::PastParticiple));
    // The second argument selects the Japanese names, and kinds that are set together are joined
    // into one label.
    EXPECT_EQ(KindNames(KindBit(FormKind::PastTense) | KindBit(FormKind::PastParticiple), true),
              "過去形・過去分詞");
}

TEST(DictbuildFunctionWords, TableParsesAndHasTheCommonWords) {
    // One of the five lines survives. The first is a comment, "bad line" lacks the fields, "An"
    // repeats "an" in another case, and the line for "the" has an empty Japanese field.
    const auto words = ParseFunctionWords(
        "# comment\nan | art | ひとつの | one\nbad line\nAn | art | x | y\nthe | art |  | y\n");
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].word, "an");
    EXPECT_EQ(FunctionWordRows(words, true).front().entryText, "[art] ひとつの");
    EXPECT_EQ(FunctionWordRows(words, false).front().entryText, "art: one");

    std::vector<std::string> shipped;
    for (const auto& word : FunctionWords()) shipped.push_back(word.word);
    // A lower bound, so words can be added to the shipped table without touching this test.
    EXPECT_GE(shipped.size(), 200u);
    for (const char* word : {"a", "an", "the", "of", "would", "it", "and", "was", "could"})
        EXPECT_NE(std::find(shipped.begin(), shipped.end(), word), shipped.end()) << word;
    // adjacent_find compares neighbours only, so the list must be sorted before the search for
    // duplicates.
    std::sort(shipped.begin(), shipped.end());
    EXPECT_EQ(std::adjacent_find(shipped.begin(), shipped.end()), shipped.end()) << "a word twice";
}

// The whole way: sources built with forms and function words, the real
// rebuild, and lookups that show the rows in the order the builder chose.
TEST_F(DictbuildFormRows, RebuildAndLookupKeepTheBuildersOrder) {
    const std::string dict = folder_.Path();
    // Two entries are indexed under "it", and the text of the second is headed "IT". The capitals
    // in the expected result come from the entry text, not from the index key.
    testing::WriteDictd(dict + "freedict", {{"take", "take <v>\n取る\nto grasp\n"},
                                            {"it", "it <pron>\nそれ\nthe thing\n"},
                                            {"it", "IT <n>\n情報技術\ninformation technology\n"},
                                            {"find", "find <v>\n見つける\nto discover\n"},
                                            {"found", "found <v>\n設立する\nto establish\n"}});
    // An empty EDICT file adds no equivalents, so the Japanese entries looked up below come from
    // FreeDict.
    support::WriteBytes(dict + "edict", "");
    testing::WriteDictd(dict + "wn", {{"take", "take\n    v 1: get into one's hands\n"}});
    BuildOptions options = SourcesIn(dict);
    const BuildResult result = BuildDictionarySources(options);
    EXPECT_GT(result.englishJapaneseFormRows, 0u);

    // Determinism: a second build gives the same bytes.
    const std::string first = support::ReadBytes(dict + "app/qmtDICDATA/qmtDICEJ.txt");
    // Read before outDir is changed for the second build, which uses the same sources and must
    // match byte for byte.
    options.outDir = dict + "again";
    BuildDictionarySources(options);
    EXPECT_EQ(support::ReadBytes(dict + "again/qmtDICDATA/qmtDICEJ.txt"), first);

    const std::string app = dict + "app/";
    const auto report = storage::RebuildDictionaries(app);
    // The lookups need the rebuilt dictionaries, so a rebuild that stopped early ends the test
    // here with its reason.
    ASSERT_FALSE(report.stoppedEarly) << report.stopReason;
    auto lookUp = [&app](const std::string& word, bool englishEnglish = false) {
        return lookup::LookUpWord(word, app + "qmtDICEJ", app + "qmtDICEE", englishEnglish, false);
    };
    const std::string it = lookUp("it");
    // The function word has a space after "[pron]", while the dictionary entry has a line break
    // there. That difference lets the two searches find separate rows although both begin with
    // "it".
    const size_t function = it.find("it\r\n[pron] それは");
    const size_t lower = it.find("it\r\n[pron]\r\nそれ");
    const size_t capitals = it.find("IT\r\n[n]");
    ASSERT_NE(function, std::string::npos) << it;
    ASSERT_NE(lower, std::string::npos) << it;
    ASSERT_NE(capitals, std::string::npos) << it;
    // With the function word at position 0, the lower-case entry can only come later, so this
    // check and the next fix the order of all three rows.
    EXPECT_EQ(function, 0u);
    EXPECT_LT(lower, capitals);

    // "took" has no dictionary entry, so the form row must bring the text of "take" with it.
    EXPECT_TRUE(lookUp("took").starts_with("took\r\ntook → take（過去形）\r\n[v]\r\n取る"))
        << lookUp("took");
    const std::string found = lookUp("found");
    EXPECT_TRUE(found.starts_with("found\r\nfound → find（過去形・過去分詞）\r\n")) << found;
    EXPECT_NE(found.find("found\r\n[v]\r\n設立する"), std::string::npos) << found;
    EXPECT_TRUE(lookUp("an").starts_with("an\r\n[art] ")) << lookUp("an");
    EXPECT_TRUE(
        lookUp("took", true).starts_with("took\r\ntook → take (past tense)\r\nv 1: get into"))
        << lookUp("took", true);
}

// dict-wn heads the entry of "tell" with "Tell" (William Tell): the verb
// must stay a lower-case headword, with its form rows ("told → tell").
TEST_F(DictbuildFormRows, AWordSpelledWithACapitalInOneSenseKeepsItsOwnEntryAndForms) {
    const std::string dict = folder_.Path();
    // Adds lines to a file that SetUp has written, keeping what is there. All changes must be made
    // before the build, which reads the folder.
    auto append = [&dict](const std::string& name, const std::string& text) {
        support::WriteBytes(dict + name, support::ReadBytes(dict + name) + text);
    };
    // The numbers 00000300, 00000500 and 00000600 in the index lines are the ones that open the
    // data lines below, so both places must be changed together.
    append("index.noun", "tell n 1 1 @ 1 0 00000300  \n");
    append("index.verb", "tell v 2 1 @ 2 0 00000500 00000600  \n");
    append("verb.exc", "told tell\n");
    // The index has the word in lower case, and this data line is where the noun sense is spelled
    // "Tell". The verb senses below are spelled "tell", which is what lets the senses be split by
    // case.
    support::WriteBytes(dict + "data.noun",
                        "00000300 18 n 02 Tell 0 William_Tell 0 000 | a patriot\n");
    support::WriteBytes(dict + "data.verb",
                        "00000500 32 v 01 tell 0 000 | express in words\n"
                        "00000600 32 v 01 tell 0 000 | let something be known\n");
    testing::WriteDictd(dict + "freedict", {{"take", "take <v>\n取る\nto grasp\n"}});
    support::WriteBytes(dict + "edict", "");
    // The entry covers noun and verb under the single heading "Tell". Taken as it stands, it would
    // leave the verb without a lower-case row for "told" to point to.
    testing::WriteDictd(dict + "wn",
                        {{"tell",
                          "Tell\n    n 1: a Swiss patriot\n"
                          "    v 1: express in words\n    2: let something be known\n"}});
    BuildOptions options = SourcesIn(dict);
    BuildDictionarySources(options);
    const auto rows = testing::ReadCsv(support::ReadBytes(dict + "app/qmtDICDATA/qmtDICEE.txt"));
    std::vector<std::string> found;
    for (const auto& row : rows) {
        // The size is checked before row[1] is read. Folding the case catches both "tell" and
        // "Tell".
        if (row.size() == 2 && (AsciiLower(row[0]) == "tell" || row[0] == "told"))
            found.push_back(row[0] + "|" + row[1]);
    }
    // The one entry becomes two rows, lower case first, with the verb senses under "tell" and the
    // noun under "Tell". The row for "told" carries the verb senses alone, since its base is the
    // lower-case word.
    EXPECT_EQ(found, (std::vector<std::string>{
                         "tell|v 1: express in words\r\n2: let something be known",
                         "Tell|n 1: a Swiss patriot",
                         "told|told → tell (past tense, past participle)\r\n"
                         "v 1: express in words\r\n2: let something be known",
                     }));
}

TEST(DictbuildFormSources, MissingWordnetFolderIsNamed) {
    TempFolder folder;
    // The other sources are all written, so the WordNet folder is the only one that can be
    // missing.
    testing::WriteDictd(folder / "freedict", {{"take", "take <v>\n取る\nto grasp\n"}});
    support::WriteBytes(folder / "edict", "");
    testing::WriteDictd(folder / "wn", {{"take", "take\n    v 1: get\n"}});
    BuildOptions options;
    options.freedictBase = folder / "freedict";
    options.edictPath = folder / "edict";
    options.wordnetBase = folder / "wn";
    options.wordnetDictFolder = folder / "missing";
    options.outDir = folder / "out";
    try {
        BuildDictionarySources(options);
        // Reached only if the build returns without throwing, which would otherwise let the test
        // pass unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const ComponentError& error) {
        // The message must hold the path, so that the user can tell which of the sources is
        // absent.
        EXPECT_NE(std::string(error.what()).find(folder / "missing"), std::string::npos)
            << error.what();
    }
    // A failed build must not leave an output folder behind, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(folder / "out"));
}

}  // namespace
}  // namespace yomitor::dictionaries
