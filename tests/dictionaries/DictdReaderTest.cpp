// Tests of the dictd reader: base64 numbers, the index, dictzip data.
#include <gtest/gtest.h>

#include "DictbuildFixtures.h"
#include "dictionaries/DictdReader.h"
#include "files/ComponentError.h"

namespace yomitor::dictionaries {
namespace {

using support::TempFolder;

// Krbg is worked out digit by digit: K is 10, r is 43, b is 27 and g is 32, each place worth 64
// times the next. Eleven digits are refused even when all are zero, since at six bits each they
// could need 66 bits and the result has 64.
TEST(DictbuildDictdNumber, DecodesDictdDigits) {
    struct Case {
        const char* digits;
        std::optional<uint64_t> value;
    };
    const Case kCases[] = {
        {"A", 0},
        {"B", 1},
        {"/", 63},
        {"BA", 64},
        {"Krbg", 10 * 64 * 64 * 64 + 43 * 64 * 64 + 27 * 64 + 32},
        {"", std::nullopt},
        {"A-B", std::nullopt},
        {"AAAAAAAAAAA", std::nullopt},
        {"a b", std::nullopt},
    };
    for (const auto& c : kCases) EXPECT_EQ(DecodeDictdNumber(c.digits), c.value) << c.digits;
}

TEST(DictbuildDictdNumber, RoundTripsTheFixtureEncoder) {
    // The values sit on both sides of a change in digit count: 63 is "/" and 64 is "BA", 4095 is
    // "//" and 4096 is "BAA".
    for (uint64_t value : {0ull, 1ull, 63ull, 64ull, 4095ull, 4096ull, 123456789ull})
        EXPECT_EQ(DecodeDictdNumber(testing::EncodeDictdNumber(value)), value);
}

TEST(DictbuildDictdIndex, ParsesLinesWithSpacesInHeadwordsAndCrLf) {
    // Only tabs separate fields, so the space stays in "take off". The CR must go before the
    // length is decoded, as it is not a digit, and the empty last line yields no entry.
    auto entries = ParseDictdIndex("take off\tBA\tC\r\nrun\tA\tB\n\n");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].headword, "take off");
    EXPECT_EQ(entries[0].offset, 64u);
    EXPECT_EQ(entries[0].length, 2u);
    EXPECT_EQ(entries[1].headword, "run");
}

TEST(DictbuildDictdIndex, RejectsMalformedLinesNamingTheLine) {
    // In turn: a missing length, a length that is no digit, an empty headword, and a second line
    // without tabs after a good first one.
    for (const char* text : {"run\tA\n", "run\tA\t!\n", "\tA\tB\n", "ok\tA\tB\nbad line\n"}) {
        try {
            ParseDictdIndex(text);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const ComponentError& error) {
            EXPECT_NE(std::string(error.what()).find("line"), std::string::npos);
        }
    }
}

// WriteDictd compresses through gzopen, so this data is gzip without a chunk table. The
// information entry comes first and takes 16 bytes, which makes the offsets of both "run" entries
// nonzero. Entries sharing a headword stay separate, and their final line breaks are kept at this
// level.
TEST(DictbuildDictdDatabase, ReadsEntriesFromDictzipAndSkipsDatabaseInfo) {
    TempFolder folder;
    const std::string base = folder / "tiny";
    testing::WriteDictd(base, {{"00-database-info", "about this file\n"},
                               {"run", "run /rʌn/ <v>\n走る\nto move fast\n"},
                               {"run", "run /rʌn/ <n>\n走り\n"},
                               {"00databaseshort", "tiny\n"}});
    auto entries = ReadDictdDatabase(base);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].indexHeadword, "run");
    EXPECT_EQ(entries[0].text, "run /rʌn/ <v>\n走る\nto move fast\n");
    EXPECT_EQ(entries[1].text, "run /rʌn/ <n>\n走り\n");
}

TEST(DictbuildDictdDatabase, ReadsAnUncompressedDictFile) {
    TempFolder folder;
    const std::string base = folder / "plain";
    support::WriteBytes(base + ".index", "cat\tA\tH\n");  // 7 bytes: "cat", LF, three of 猫
    support::WriteBytes(base + ".dict", "cat\n猫\n");
    auto entries = ReadDictdDatabase(base);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].text, "cat\n猫");
}

// The steps build on each other: each adds the file whose absence caused the previous failure, so
// their order matters.
TEST(DictbuildDictdDatabase, FailsClearlyOnMissingOrBrokenFiles) {
    TempFolder folder;
    const std::string base = folder / "db";
    EXPECT_THROW(ReadDictdDatabase(base), ComponentError);  // nothing there

    support::WriteBytes(base + ".index", "cat\tA\tE\n");
    EXPECT_THROW(ReadDictdDatabase(base), ComponentError);  // no data file

    // The index asks for 4 bytes and the data holds 3.
    testing::WriteGzip(base + ".dict.dz", "cat");
    EXPECT_THROW(ReadDictdDatabase(base), ComponentError);  // entry past the end

    // A gzip stream cut short is reported, not read as a shorter text.
    testing::WriteGzip(base + ".dict.dz", std::string(5000, 'x'));
    std::string gz = support::ReadBytes(base + ".dict.dz");
    // A gzip stream ends in an 8-byte trailer, so cutting 6 bytes leaves the compressed text whole
    // and damages only the trailer. The 4 bytes the index wants could still be inflated, so the
    // error must come from checking the end of the stream.
    support::WriteBytes(base + ".dict.dz", gz.substr(0, gz.size() - 6));
    support::WriteBytes(base + ".index", "cat\tA\tE\n");
    EXPECT_THROW(ReadDictdDatabase(base), ComponentError);
}

}  // namespace
}  // namespace yomitor::dictionaries
