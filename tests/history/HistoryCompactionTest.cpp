// The close-time compaction copies the history only when enough of it is
// free pages: a history with few leaves its file untouched, one with many
// is compacted, and one that cannot be read is compacted as designed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "HistoryTestSupport.h"
#include "history/HistoryNavigation.h"
#include "history/HistoryStore.h"
#include "storage/FreePages.h"
#include "tests/support/TempFolder.h"

namespace yomitor::history {
namespace {

using support::TempFolder;
using testing::Exists;
using testing::FakeWindow;
using testing::ReadRows;
using testing::Words;

// Builds histories with few or many free pages by storing results of equal size and removing some
// of them, then checks what CompactHistory does to the file. Store has to run before Remove, since
// both count the words from w0. Each of these setups is asserted to lie on its side of a 0.25 free
// share before the compaction runs. Inode, size and free share then tell a replaced file from an
// untouched one, and the words must be the same before and after.
ino_t InodeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

void Store(const TempFolder& dir, int count, size_t resultBytes) {
    FakeWindow window;
    for (int i = 0; i < count; ++i)
        AddToHistory(window, dir.Path(), "w" + std::to_string(i),
                     std::string(resultBytes, static_cast<char>('a' + i % 26)));
    ASSERT_TRUE(window.messages.empty());
}

// Removes w0 up to the count, one at a time: the window's word names the entry that the walk takes
// out.
void Remove(const TempFolder& dir, int count) {
    FakeWindow window;
    for (int i = 0; i < count; ++i) {
        window.word = "w" + std::to_string(i);
        Walk(window, dir.Path(), HistoryMove::RemoveEntry);
    }
}

TEST(HistoryCompaction, AHistoryWithFewFreePagesIsLeftAsItIs) {
    TempFolder dir;
    Store(dir, 60, 2000);
    Remove(dir, 5);
    const std::string path = HistoryPath(dir.Path());
    // An unreadable share counts as 1 here and as 0 in the next test, so in both it fails the
    // setup check.
    ASSERT_LT(storage::FreePageShare(path).value_or(1), 0.25);
    const ino_t before = InodeOf(path);
    const auto rows = ReadRows(dir.Path());
    EXPECT_FALSE(CompactHistory(dir.Path()));
    EXPECT_EQ(InodeOf(path), before);  // not replaced by a copy
    EXPECT_FALSE(Exists(HistoryScratchPath(dir.Path())));
    EXPECT_EQ(Words(ReadRows(dir.Path())), Words(rows));
}

TEST(HistoryCompaction, AHistoryWithManyFreePagesIsCompacted) {
    TempFolder dir;
    Store(dir, 60, 2000);
    Remove(dir, 40);
    const std::string path = HistoryPath(dir.Path());
    ASSERT_GE(storage::FreePageShare(path).value_or(0), 0.25);
    const auto size = std::filesystem::file_size(path);
    const auto rows = ReadRows(dir.Path());
    EXPECT_TRUE(CompactHistory(dir.Path()));
    EXPECT_LT(std::filesystem::file_size(path), size);
    EXPECT_EQ(storage::FreePageShare(path).value_or(1), 0.0);
    EXPECT_EQ(Words(ReadRows(dir.Path())), Words(rows));
}

TEST(HistoryCompaction, AHistoryThatCannotBeReadIsLeftToTheCompaction) {
    TempFolder dir;
    // These are 16 bytes, the size expected again below: the failed attempt must leave the file in
    // place and no scratch copy behind.
    support::WriteBytes(HistoryPath(dir.Path()), "not a database\r\n");
    EXPECT_FALSE(CompactHistory(dir.Path()));
    EXPECT_EQ(std::filesystem::file_size(HistoryPath(dir.Path())), 16u);
    EXPECT_FALSE(Exists(HistoryScratchPath(dir.Path())));
}

}  // namespace
}  // namespace yomitor::history
