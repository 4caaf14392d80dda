// Tests of the lookup driver: dictionary choice, the failures turned into an
// empty result and those let through, and the one prefix retry.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "files/ComponentError.h"
#include "lookup/LookupDriver.h"
#include "storage/Database.h"
#include "tests/support/Dictionaries.h"
#include "tests/support/TempFolder.h"

namespace yomitor::lookup {
namespace {

using support::MakeDictionary;
using support::RowsFor;
using support::TempFolder;

class LookupDriverTest : public ::testing::Test {
  protected:
    std::string EJ() const { return folder_.Path() + "qmtDICEJ"; }
    std::string EE() const { return folder_.Path() + "qmtDICEE"; }
    std::string LookUp(const std::string& word, bool englishEnglish = false, bool idioms = false) {
        return LookUpWord(word, EJ(), EE(), englishEnglish, idioms);
    }

    TempFolder folder_;
};

std::string Block(const std::string& headword) {
    return headword + "\r\n" + headword + " entry\r\n\r\n";
}

TEST(LookupWordWithoutPrefix, PrefixTable) {
    struct Case {
        const char* word;
        const char* rest;
    };
    const Case kCases[] = {
        {"unhappy", "happy"},
        {"enrich", "rich"},
        {"redo", "do"},
        {"irregular", "regular"},
        {"dishonest", "honest"},
        {"en", ""},
        {"dis", ""},
        {"e", ""},
        {"di", ""},
        {"ir", ""},
        {"irr", "r"},
        {"happy", ""},
        {"undo", "do"},
        {"", ""},
        {"disunite", "unite"},
        {"rediscover", "discover"},
    };
    for (const auto& c : kCases) EXPECT_EQ(WordWithoutPrefix(c.word), c.rest) << c.word;
}

TEST_F(LookupDriverTest, ResultOfAHeadwordWithTwoRows) {
    MakeDictionary(EJ(), {{"cat", " first\r\n"}, {"cat", "second"}, {"dog", "inu"}});
    const std::string result = LookUp("cat");
    // The order among rows of one headword is the database's.
    EXPECT_TRUE(result == "cat\r\nfirst\r\n\r\ncat\r\nsecond\r\n\r\n" ||
                result == "cat\r\nsecond\r\n\r\ncat\r\nfirst\r\n\r\n")
        << result;
}

TEST_F(LookupDriverTest, UsesOnlyTheChosenDictionary) {
    MakeDictionary(EJ(), {{"cat", "neko"}});
    MakeDictionary(EE(), {{"dog", "a domestic animal"}});
    EXPECT_EQ(LookUp("cat"), "cat\r\nneko\r\n\r\n");
    EXPECT_EQ(LookUp("cat", true), "");
    EXPECT_EQ(LookUp("dog", true), "dog\r\na domestic animal\r\n\r\n");
    EXPECT_EQ(LookUp("dog"), "");
}

TEST_F(LookupDriverTest, MissingEnglishEnglishFileFindsNothing) {
    MakeDictionary(EJ(), RowsFor({"cat"}));
    EXPECT_EQ(LookUp("cat", true), "");
    EXPECT_EQ(LookUp("cat"), Block("cat"));
}

TEST_F(LookupDriverTest, UnusableFilesGiveTheEmptyResult) {
    struct Case {
        const char* what;
        void (*make)(const std::string& path);
    };
    const Case kCases[] = {
        {"missing file", [](const std::string&) {}},
        {"empty file", [](const std::string& path) { support::WriteBytes(path, ""); }},
        {"not a database",
         [](const std::string& path) {
             support::WriteBytes(path, std::string(4096, '\xa5') + "cat neko\r\n");
         }},
        {"database without tbl00",
         [](const std::string& path) { support::MakeEmptyDatabase(path); }},
        {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); }},
    };
    for (const auto& c : kCases) {
        TempFolder folder;
        const std::string path = folder.Path() + "qmtDICEJ";
        c.make(path);
        EXPECT_EQ(LookUpWord("cat", path, path, false, true), "") << c.what;
        EXPECT_EQ(LookUpWord("cat", path, path, true, false), "") << c.what;
    }
}

TEST_F(LookupDriverTest, EmptyWordOpensNothing) {
    // Not even a missing file is looked at.
    EXPECT_EQ(LookUpWord("", "", "", false, false), "");
}

TEST_F(LookupDriverTest, NullEntryTextReachesTheCaller) {
    MakeDictionary(EJ(), {{"cat", std::nullopt}, {"dog", "inu"}});
    EXPECT_THROW(LookUp("cat"), ComponentError);
    // The failed lookup leaves the file usable for the next one.
    EXPECT_EQ(LookUp("dog"), "dog\r\ninu\r\n\r\n");
}

TEST_F(LookupDriverTest, TableWithoutTheColumnsReachesTheCaller) {
    support::MakeEmptyDatabase(EJ());
    {
        storage::Connection connection;
        connection.Open(storage::ConnectionString(EJ()));
        connection.Execute("CREATE TABLE tbl00(word String)");
        connection.Close();
    }
    EXPECT_THROW(LookUp("cat"), ComponentError);
}

TEST_F(LookupDriverTest, WordOutsideAToZIsRefused) {
    MakeDictionary(EJ(), RowsFor({"cat"}));
    EXPECT_THROW(LookUp("cat\" OR \"\"=\""), std::invalid_argument);
    EXPECT_THROW(LookUp("Cat"), std::invalid_argument);
}

TEST(LookupDriver, PrefixRetryWhenTheWordFindsNothing) {
    struct Case {
        const char* word;
        std::vector<std::string> headwords;
        std::string result;
    };
    const Case kCases[] = {
        {"unhappy", {"happy"}, Block("happy")},
        {"irregular", {"regular"}, Block("regular")},
        {"dishonest", {"honest"}, Block("honest")},
        {"enrich", {"rich"}, Block("rich")},
        {"redo", {"do"}, Block("do")},
        // The letters alone count, not whether the word is a prefixed form.
        {"reregular", {"regular"}, Block("regular")},
        {"unxyz", {"happy"}, ""},
        // The retry takes the prefix off once only.
        {"unundo", {"do"}, ""},
    };
    for (const auto& c : kCases) {
        TempFolder folder;
        const std::string path = folder.Path() + "qmtDICEJ";
        MakeDictionary(path, RowsFor(c.headwords));
        EXPECT_EQ(LookUpWord(c.word, path, "", false, true), c.result) << c.word;
    }
}

TEST_F(LookupDriverTest, NoRetryWhenTheWordFindsAnything) {
    // 'unhappy' itself finds 'unhand' by the prefix match of 'unha'.
    MakeDictionary(EJ(), RowsFor({"happy", "unhand", "redo", "do"}));
    EXPECT_EQ(LookUp("unhappy"), Block("unhand"));
    EXPECT_EQ(LookUp("redo"), Block("redo"));
}

TEST_F(LookupDriverTest, PrefixAloneIsSearchedOnce) {
    // A row with an empty headword would be found by a search for the empty
    // rest, so it shows that none is made.
    MakeDictionary(EJ(), {{"", "empty headword"}, {"zebra", "shimauma"}});
    for (const char* word : {"en", "un", "re", "dis"})
        EXPECT_EQ(LookUp(word, false, true), "") << word;
}

TEST_F(LookupDriverTest, RetryListsNoIdioms) {
    MakeDictionary(EJ(), RowsFor({"take", "take off", "give and take"}));
    EXPECT_EQ(LookUp("retake", false, true), Block("take"));
    EXPECT_EQ(LookUp("take", false, true),
              Block("take") + Block("give and take") + Block("take off"));
}

TEST_F(LookupDriverTest, WordOfTwoHundredLetters) {
    const std::string longWord = std::string(199, 'q') + "s";
    MakeDictionary(EJ(), RowsFor({"cat", std::string(199, 'q')}));
    EXPECT_EQ(LookUp(longWord), Block(longWord.substr(0, 199)));
    EXPECT_EQ(LookUp(std::string(200, 'z')), "");
}

TEST_F(LookupDriverTest, DictionaryChangedBetweenLookupsIsReadAfresh) {
    MakeDictionary(EJ(), RowsFor({"cat"}));
    EXPECT_EQ(LookUp("dog"), "");
    std::filesystem::remove(EJ());
    MakeDictionary(EJ(), RowsFor({"dog"}));
    EXPECT_EQ(LookUp("dog"), Block("dog"));
}

}  // namespace
}  // namespace yomitor::lookup
