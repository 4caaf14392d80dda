// Tests of the free-page share read before a compaction.
#include <gtest/gtest.h>

#include <string>

#include "storage/Database.h"
#include "storage/FreePages.h"
#include "tests/support/TempFolder.h"

namespace yomitor::storage {
namespace {

using support::TempFolder;

TEST(FreePageShare, GrowsWithDeletedRowsAndIsUnknownForWhatIsNoDatabase) {
    TempFolder folder;
    const std::string path = folder / "db";
    Catalog().Create(ConnectionString(path));
    {
        Connection c;
        c.Open(ConnectionString(path));
        c.Execute("CREATE TABLE t(a Memo)");
        // One transaction commits the 200 rows together instead of one by one.
        c.BeginTrans();
        // Each row is 3000 bytes of one letter, running through the alphabet. As 200 is 7 * 26 +
        // 18, the letters a, b and c occur 8 times each.
        for (int i = 0; i < 200; ++i)
            c.Execute("INSERT INTO t (a) VALUES (?)", {std::string(3000, 'a' + i % 26)});
        c.CommitTrans();
    }
    const auto full = FreePageShare(path);
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(*full, 0.0);
    {
        // Each change is made in its own block, so the connection is gone before the file is read.
        Connection c;
        c.Open(ConnectionString(path));
        c.Execute("DELETE FROM t WHERE a Like \"a%\" OR a Like \"b%\" OR a Like \"c%\"");
    }
    const auto some = FreePageShare(path);
    ASSERT_TRUE(some.has_value());
    // Removes 24 of 200 rows, about 12 percent, hence the wide bounds.
    EXPECT_GT(*some, 0.05);
    EXPECT_LT(*some, 0.2);
    {
        Connection c;
        c.Open(ConnectionString(path));
        c.Execute("DELETE FROM t");
    }
    // An unknown share counts as 0 and fails the check.
    EXPECT_GT(FreePageShare(path).value_or(0), 0.9);

    folder.Write("text", "no database\n");
    folder.Write("empty", "");
    for (const char* name : {"missing", "text", "empty"})
        EXPECT_FALSE(FreePageShare(folder / name).has_value()) << name;
}

}  // namespace
}  // namespace yomitor::storage
