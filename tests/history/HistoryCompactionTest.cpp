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

namespace yomitor::history {
namespace {

using testing::Exists;
using testing::FakeWindow;
using testing::ReadRows;
using testing::TempDir;
using testing::Words;

ino_t InodeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

void Store(const TempDir& dir, int count, size_t resultBytes) {
    FakeWindow window;
    for (int i = 0; i < count; ++i)
        AddToHistory(window, dir.AppDir(), "w" + std::to_string(i),
                     std::string(resultBytes, static_cast<char>('a' + i % 26)));
    ASSERT_TRUE(window.messages.empty());
}

void Remove(const TempDir& dir, int count) {
    FakeWindow window;
    for (int i = 0; i < count; ++i) {
        window.word = "w" + std::to_string(i);
        NavigateHistory(window, dir.AppDir(), kRemoveEntry);
    }
}

TEST(HistoryCompaction, AHistoryWithFewFreePagesIsLeftAsItIs) {
    TempDir dir;
    Store(dir, 60, 2000);
    Remove(dir, 5);
    const std::string path = HistoryPath(dir.AppDir());
    ASSERT_LT(storage::FreePageShare(path).value_or(1), 0.25);
    const ino_t before = InodeOf(path);
    const auto rows = ReadRows(dir.AppDir());
    EXPECT_FALSE(CompactHistory(dir.AppDir()));
    EXPECT_EQ(InodeOf(path), before);  // not replaced by a copy
    EXPECT_FALSE(Exists(HistoryScratchPath(dir.AppDir())));
    EXPECT_EQ(Words(ReadRows(dir.AppDir())), Words(rows));
}

TEST(HistoryCompaction, AHistoryWithManyFreePagesIsCompacted) {
    TempDir dir;
    Store(dir, 60, 2000);
    Remove(dir, 40);
    const std::string path = HistoryPath(dir.AppDir());
    ASSERT_GE(storage::FreePageShare(path).value_or(0), 0.25);
    const auto size = std::filesystem::file_size(path);
    const auto rows = ReadRows(dir.AppDir());
    EXPECT_TRUE(CompactHistory(dir.AppDir()));
    EXPECT_LT(std::filesystem::file_size(path), size);
    EXPECT_EQ(storage::FreePageShare(path).value_or(1), 0.0);
    EXPECT_EQ(Words(ReadRows(dir.AppDir())), Words(rows));
}

TEST(HistoryCompaction, AHistoryThatCannotBeReadIsLeftToTheCompaction) {
    TempDir dir;
    testing::WriteBytes(HistoryPath(dir.AppDir()), "not a database\r\n");
    EXPECT_FALSE(CompactHistory(dir.AppDir()));
    EXPECT_EQ(std::filesystem::file_size(HistoryPath(dir.AppDir())), 16u);
    EXPECT_FALSE(Exists(HistoryScratchPath(dir.AppDir())));
}

}  // namespace
}  // namespace yomitor::history
