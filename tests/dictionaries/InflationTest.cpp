// A user's dictionary may not inflate beyond a bound in proportion to its
// files: a few kilobytes of StarDict or dictd whose entries all point at
// one large entry, or a compressed file that inflates far beyond its size,
// are refused with a message, and the program folder stays as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "DictbuildFixtures.h"
#include "UserDictionaryWriters.h"
#include "dictionaries/DictionaryTable.h"
#include "dictionaries/UserDictionaries.h"
#include "dictionaries/UserDictionaryFiles.h"
#include "files/ComponentError.h"

namespace yomitor::dictionaries {
namespace {

namespace fs = std::filesystem;
using support::ReadBytes;
using support::TempFolder;
using support::WriteBytes;

// A StarDict of `count` headwords whose index entries all point at one
// entry of `size` bytes.
void WriteSharedStardict(const std::string& base, int count, size_t size) {
    std::string idx;
    for (int i = 0; i < count; ++i) {
        idx += "w" + std::to_string(i);
        idx += '\0';
        testing::PutBig(idx, 0, 4);
        testing::PutBig(idx, size, 4);
    }
    WriteBytes(base + ".idx", idx);
    WriteBytes(base + ".dict.dz", testing::Dictzip(std::string(size, 'a'), 58315));
    WriteBytes(base + ".ifo",
               "StarDict's dict ifo file\nversion=3.0.0\nbookname=Shared\nwordcount=" +
                   std::to_string(count) + "\nidxfilesize=" + std::to_string(idx.size()) +
                   "\nsametypesequence=m\n");
}

// The same for dictd: every index line points at the one entry.
void WriteSharedDictd(const std::string& base, int count, size_t size) {
    std::string index;
    for (int i = 0; i < count; ++i)
        index += "w" + std::to_string(i) + "\tA\t" + testing::EncodeDictdNumber(size) + "\n";
    WriteBytes(base + ".index", index);
    WriteBytes(base + ".dict.dz", testing::Gzip(std::string(size, 'a')));
}

TEST(Inflation, DictionariesThatInflateBeyondTheirBoundAreRefusedAndChangeNothing) {
    struct Case {
        const char* what;
        std::function<std::string(const std::string& base)> write;  // returns the path to add
        const char* problem;
    };
    const Case cases[] = {
        {"StarDict entries sharing one 1 MB entry",
         [](const std::string& base) {
             WriteSharedStardict(base, 300, 1 << 20);
             return base + ".ifo";
         },
         "the entries together come to more than"},
        {"dictd entries sharing one 1 MB entry",
         [](const std::string& base) {
             WriteSharedDictd(base, 300, 1 << 20);
             return base + ".index";
         },
         "the entries together come to more than"},
        {"dictd data of 24 MB of zeros",
         [](const std::string& base) {
             WriteBytes(base + ".index", "w\tA\tB\n");
             WriteBytes(base + ".dict.dz", testing::Gzip(std::string(24 << 20, '\0')));
             return base + ".index";
         },
         "the inflated data would come to more than"},
        {"StarDict data of 24 MB of zeros",
         [](const std::string& base) {
             testing::WritePlainStardict(base, {{"w", "x"}});
             WriteBytes(base + ".dict.dz", testing::Gzip(std::string(24 << 20, '\0')));
             return base + ".ifo";
         },
         "the inflated data would come to more than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder root;
        const std::string sources = root / "qmtDICDATA";
        fs::create_directories(sources);
        WriteBytes(sources + "/qmtDICEJ.txt", FormatTable({{"cat", "猫"}}));
        const std::string path = c.write(root / "big");
        try {
            AddUserDictionaries(sources, {path}, {});
            ADD_FAILURE() << "added";
        } catch (const ComponentError& error) {
            EXPECT_NE(std::string(error.what()).find(c.problem), std::string::npos) << error.what();
        }
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(sources))
            names.push_back(fs::relative(entry.path(), sources).string());
        EXPECT_EQ(names, std::vector<std::string>{"qmtDICEJ.txt"});
        EXPECT_EQ(ReadBytes(sources + "/qmtDICEJ.txt"), FormatTable({{"cat", "猫"}}));
    }
}

TEST(Inflation, ADictionaryWithinItsBoundIsRead) {
    TempFolder root;
    WriteSharedStardict(root / "fine", 3, 1000);
    EXPECT_EQ(ReadUserDictionary(UserFormat::Stardict, root / "fine.ifo").rows.size(), 3u);
}

}  // namespace
}  // namespace yomitor::dictionaries
