// Tests of what the lookup keeps between lookups: its dictionary's handle
// and statements. A dictionary rebuilt (by this process or another one) or
// changed in place is what the next lookup reads; idioms read through the
// rebuild's word index are those the statement itself gives.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "lookup/Inflections.h"
#include "lookup/LookupDriver.h"
#include "storage/ConnectionPool.h"
#include "storage/Database.h"
#include "storage/DictionaryRebuild.h"
#include "storage/IdiomIndex.h"
#include "tests/support/TempFolder.h"

namespace yomitor::lookup {
namespace {

using support::TempFolder;

class LookupReuseTest : public ::testing::Test {
  protected:
    void TearDown() override { storage::ReleasePooledConnections(); }
    void Source(const std::string& rows) {
        std::filesystem::create_directories(folder_.Path() + "qmtDICDATA");
        std::ofstream(folder_.Path() + "qmtDICDATA/qmtDICEJ.txt", std::ios::binary)
            << "fld1,fld2\r\n"
            << rows;
    }
    std::string LookUp(const std::string& word, bool idioms = false) {
        return LookUpWord(word, folder_.Path() + "qmtDICEJ", folder_.Path() + "qmtDICEE", false,
                          idioms);
    }
    TempFolder folder_;
};

TEST_F(LookupReuseTest, ARebuiltDictionaryIsSeenByTheNextLookup) {
    Source("cat,猫 (old)\r\n");
    storage::RebuildDictionaries(folder_.Path());
    ASSERT_EQ(LookUp("cat"), "cat\r\n猫 (old)\r\n\r\n");

    // Rebuilt by this process: the kept handle is on the old file.
    Source("cat,猫 (new)\r\n");
    storage::RebuildDictionaries(folder_.Path());
    EXPECT_EQ(LookUp("cat"), "cat\r\n猫 (new)\r\n\r\n");

    // Rebuilt by another process while this one keeps the file open.
    Source("cat,猫 (other)\r\ndog,犬\r\n");
    const pid_t child = ::fork();
    if (child == 0) {
        const auto report = storage::RebuildDictionaries(folder_.Path());
        ::_exit(report.dictionaries.size() == 2 && report.dictionaries[1].rowCount == 2 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(LookUp("cat"), "cat\r\n猫 (other)\r\n\r\n");
    EXPECT_EQ(LookUp("dog"), "dog\r\n犬\r\n\r\n");

    // Rows changed in place by another connection.
    {
        storage::Connection c;
        c.Open(storage::ConnectionString(folder_.Path() + "qmtDICEJ"));
        c.Execute("UPDATE tbl00 SET fld2 = \"猫 (in place)\" WHERE fld1 = \"cat\"");
    }
    EXPECT_EQ(LookUp("cat"), "cat\r\n猫 (in place)\r\n\r\n");

    // Deleted: nothing found, and found again once it is back.
    std::filesystem::remove(folder_.Path() + "qmtDICEJ");
    EXPECT_EQ(LookUp("cat"), "");
    storage::RebuildDictionaries(folder_.Path());
    EXPECT_EQ(LookUp("cat"), "cat\r\n猫 (other)\r\n\r\n");
}

TEST_F(LookupReuseTest, IdiomsThroughTheWordIndexAreTheStatementsOwn) {
    Source(
        "take,取る\r\ntake off,離陸する\r\nTake Care,気をつける\r\ngive and take,やりとり\r\n"
        "take-out,持ち帰り\r\nundertake,引き受ける\r\n\"take it, or not\",どちらでも\r\n");
    storage::RebuildDictionaries(folder_.Path());
    const std::string indexed = LookUp("take", true);
    EXPECT_EQ(indexed,
              "take\r\n取る\r\n\r\ngive and take\r\nやりとり\r\n\r\nTake Care\r\n気をつける\r\n\r\n"
              "take it, or not\r\nどちらでも\r\n\r\ntake off\r\n離陸する\r\n\r\n");
    // The same file without its word index: the statement reads every row.
    {
        storage::Connection c;
        c.Open(storage::ConnectionString(folder_.Path() + "qmtDICEJ"));
        c.Execute("DROP TABLE [yomitor$idiom_state]");
    }
    EXPECT_EQ(LookUp("take", true), indexed);
}

}  // namespace
}  // namespace yomitor::lookup
