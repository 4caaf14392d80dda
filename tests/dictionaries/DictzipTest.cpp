// Tests of the dictzip reader: data read back through the chunk table,
// plain gzip and plain files, the real files Debian installs, and chunk
// tables that do not fit their data refused with the file named.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "DictbuildFixtures.h"
#include "RefusalCheck.h"
#include "UserDictionaryWriters.h"
#include "dictionaries/DictdReader.h"
#include "dictionaries/Dictzip.h"
#include "files/ComponentError.h"

namespace yomitor::dictionaries {
namespace {

// Steps of 7 through 11 characters visit each once before repeating, as 7 and 11 share no factor.
// Since 100 leaves 1 when divided by 11, each chunk of 100 bytes starts one step further in the
// cycle than the last, so neighbouring chunks put in the wrong order would show.
std::string Bytes(size_t size) {
    std::string data;
    for (size_t i = 0; i < size; ++i) data += static_cast<char>("abcdefghij\n"[i * 7 % 11]);
    return data;
}

TEST(DictbuildDictzip, ReadsBackEveryLengthAroundTheChunkLength) {
    // With chunks of 100 bytes, 100 fills one exactly, 101 needs a second for a single byte, and
    // 350 ends in a chunk half full. Zero checks that empty data passes through as well.
    for (size_t size : {0, 1, 99, 100, 101, 350}) {
        const std::string data = Bytes(size);
        EXPECT_EQ(InflateDictzip(testing::Dictzip(data, 100), "x.dz"), data) << size;
    }
}

TEST(DictbuildDictzip, ReadsPlainGzipAndPlainBytes) {
    const std::string data = Bytes(5000);
    EXPECT_EQ(InflateDictzip(testing::Gzip(data), "x.gz"), data);
    // Gzip members may follow one another in one file, and their contents are joined.
    EXPECT_EQ(InflateDictzip(testing::Gzip("a") + testing::Gzip("b"), "x.gz"), "ab");
    // Bytes that are not gzip come back unchanged.
    EXPECT_EQ(InflateDictzip(data, "x.dict"), data);
    EXPECT_FALSE(ParseDictzipHeader(testing::Gzip(data), "x.gz").hasChunkTable);
}

// Compares two ways of reading the same file: through the chunk table and as an ordinary gzip
// stream. Files that are not installed are passed over, and with none of them the test is skipped
// instead of passing without having checked anything.
TEST(DictbuildDictzip, AgreesWithZlibOnTheInstalledDictionaries) {
    int read = 0;
    for (const char* path :
         {"/usr/share/dictd/freedict-eng-jpn.dict.dz", "/usr/share/dictd/wn.dict.dz"}) {
        if (!std::filesystem::exists(path)) continue;
        const DictzipHeader header = ParseDictzipHeader(support::ReadBytes(path), path);
        EXPECT_TRUE(header.hasChunkTable) << path;
        EXPECT_GT(header.chunkSizes.size(), 1u) << path;
        EXPECT_EQ(ReadDictzipFile(path), ReadGzipFile(path)) << path;
        ++read;
    }
    if (read == 0) GTEST_SKIP() << "no dictd dictionaries installed";
}

// Low byte first, as gzip stores its numbers: 60000 is EA60 in hex and is written as 60, EA.
// Values must fit in 16 bits.
void Set16(std::string& bytes, size_t at, uint32_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

uint32_t Get16(const std::string& bytes, size_t at) {
    // Without the casts a byte above 7F would turn negative where char is signed and spoil the
    // upper bits.
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

TEST(DictbuildDictzip, RefusesChunkTablesThatDoNotFitTheData) {
    using namespace testing;
    // Makes 1378 bytes, so 14 chunks of 100 with 78 bytes in the last. The odd sentence starts at
    // byte 1000 and so falls in the eleventh chunk, which therefore compresses to another size
    // than the first.
    const std::string data =
        Bytes(1000) + "a different tail so the chunks differ in size" + Bytes(333);
    const std::string good = Dictzip(data, 100);
    ASSERT_EQ(InflateDictzip(good, "good.dz"), data);
    // Sizes take two bytes each, so 20 bytes on is the eleventh chunk's size. If it equalled the
    // first, swapping the two below would change nothing and that case would prove nothing.
    ASSERT_NE(Get16(good, kDictzipFirstSizeAt), Get16(good, kDictzipFirstSizeAt + 20));
    // With 14 chunks the last size stands 2 * 13 = 26 bytes after the first.
    const size_t lastSizeAt = kDictzipFirstSizeAt + 2 * (Get16(good, kDictzipChunkCountAt) - 1);

    struct Case {
        const char* what;
        std::function<void(std::string&)> spoil;
        const char* message;
    };
    // Every case damages one field of a sound file. The last 8 bytes of gzip are the checksum and
    // then the length, so the byte 8 from the end belongs to the checksum and the byte 3 from the
    // end to the length. Erasing two bytes 10 from the end removes the close of the compressed
    // data and leaves the trailer whole.
    const Case kCases[] = {
        {"unknown version", [](std::string& b) { Set16(b, kDictzipVersionAt, 2); }, "version 2"},
        {"chunk length zero", [](std::string& b) { Set16(b, kDictzipChunkLengthAt, 0); },
         "no length"},
        {"chunk length other than the chunks'",
         [](std::string& b) { Set16(b, kDictzipChunkLengthAt, 90); }, "chunk"},
        {"count beyond the field", [](std::string& b) { Set16(b, kDictzipChunkCountAt, 200); },
         "does not fit"},
        {"first chunk one byte longer",
         [](std::string& b) { Set16(b, kDictzipFirstSizeAt, Get16(b, kDictzipFirstSizeAt) + 1); },
         "does not inflate"},
        {"first chunk one byte shorter",
         [](std::string& b) { Set16(b, kDictzipFirstSizeAt, Get16(b, kDictzipFirstSizeAt) - 1); },
         "does not inflate"},
        {"two sizes swapped",
         [](std::string& b) {
             // Swapping keeps the sum of the sizes the same, so comparing totals would not notice;
             // the chunks have to be inflated at their own boundaries.
             const uint32_t first = Get16(b, kDictzipFirstSizeAt);
             Set16(b, kDictzipFirstSizeAt, Get16(b, kDictzipFirstSizeAt + 20));
             Set16(b, kDictzipFirstSizeAt + 20, first);
         },
         "does not inflate"},
        {"last chunk past the data", [&](std::string& b) { Set16(b, lastSizeAt, 60000); },
         "runs past the data"},
        {"trailer length", [](std::string& b) { b[b.size() - 3] ^= 0x10; }, "trailer"},
        {"checksum", [](std::string& b) { b[b.size() - 8] ^= 1; }, "checksum"},
        {"cut in the header", [](std::string& b) { b.resize(kDictzipFirstSizeAt + 3); },
         "cut short"},
        {"cut in the data", [](std::string& b) { b.resize(b.size() - 30); }, ""},
        {"no end of the stream", [](std::string& b) { b.erase(b.size() - 10, 2); },
         "does not end where"},
        {"reserved header flag", [](std::string& b) { b[3] |= 0x20; }, "unknown gzip header flags"},
    };
    for (const auto& c : kCases) {
        // Works on a copy, so every case starts from the sound file.
        std::string bytes = good;
        c.spoil(bytes);
        testing::ExpectRefusal([&] { InflateDictzip(bytes, "words.dict.dz"); }, "words.dict.dz",
                               c.message, c.what);
    }
}

TEST(DictbuildDictzip, ReadsAFileAndNamesItWhenMissing) {
    support::TempFolder folder;
    // Chunks of 3 bytes split the word into "hel" and "lo", so even this short file needs its
    // table.
    support::WriteBytes(folder / "a.dz", testing::Dictzip("hello", 3));
    EXPECT_EQ(ReadDictzipFile(folder / "a.dz"), "hello");
    testing::ExpectRefusal([&] { ReadDictzipFile(folder / "none.dz"); }, folder / "none.dz",
                           "not a file", "missing file");
}

}  // namespace
}  // namespace yomitor::dictionaries
