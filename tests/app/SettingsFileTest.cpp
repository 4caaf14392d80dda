// The settings file: validation line by line, defaults, and what is written.
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "app/SettingsFile.h"

using yomitor::app::FormatSettings;
using yomitor::app::IsDigitsOnly;
using yomitor::app::ParseSettings;
using yomitor::app::SettingsBounds;
using yomitor::app::WindowSettings;

namespace {
// Feeds ParseSettings texts of up to nine expected lines (left, top, width, height, font size,
// four check boxes) and checks that each line is judged by itself, a bad one falling back to its
// own default. The bounds used by most tests are a work area of 1280 by 1024 and a minimum window
// of 540 by 180. FormatSettings is checked at the end for the exact text it writes.
const SettingsBounds kBounds{1280, 1024, 540, 180};

// Every value gets the line end, the last one too. A text without a final end has to be written
// out by hand.
std::string Lines(std::initializer_list<const char*> values, const char* end = "\r\n") {
    std::string text;
    for (const char* v : values) text += std::string(v) + end;
    return text;
}

// These numbers hold only for kBounds: the default size is the work area less ten, so 1280 gives
// 1270 and 1024 gives 1014.
void ExpectDefaults(const WindowSettings& s) {
    EXPECT_EQ(s.left, 0);
    EXPECT_EQ(s.top, 0);
    EXPECT_EQ(s.width, 1270);
    EXPECT_EQ(s.height, 1014);
    EXPECT_EQ(s.fontSize, 12);
    for (bool on : s.checkBoxes) EXPECT_FALSE(on);
}
}  // namespace

TEST(IsDigitsOnly, AcceptsOnlyAsciiDigits) {
    struct Case {
        const char* text;
        bool digits;
    };
    // The empty string has no digit and so does not pass. The full-width 1 is three bytes in
    // UTF-8, none of them an ASCII digit.
    const Case cases[] = {
        {"", false},   {"0", true},   {"007", true}, {"-1", false},          {"1.5", false},
        {"+1", false}, {" 1", false}, {"1 ", false}, {"\xEF\xBC\x91", false} /* full-width 1 */};
    for (const auto& c : cases) EXPECT_EQ(IsDigitsOnly(c.text), c.digits) << '"' << c.text << '"';
}

TEST(ParseSettings, NoFileGivesDefaults) { ExpectDefaults(ParseSettings("", kBounds)); }

TEST(ParseSettings, GoodValuesAreKept) {
    const auto s =
        ParseSettings(Lines({"10", "20", "800", "600", "14", "1", "0", "1", "1"}), kBounds);
    EXPECT_EQ(s.left, 10);
    EXPECT_EQ(s.top, 20);
    EXPECT_EQ(s.width, 800);
    EXPECT_EQ(s.height, 600);
    EXPECT_EQ(s.fontSize, 14);
    EXPECT_EQ(s.checkBoxes, (std::array<bool, 4>{true, false, true, true}));
}

TEST(ParseSettings, EachBoundaryIsReplacedNotClamped) {
    struct Case {
        int line;
        const char* value;
        int expected;
    };
    // A width of 1281 gives 1270, not the nearest allowed 1280, and 539 gives 1270 as well, not
    // 540. A bad font size gives 12 from either side of 6 to 36.
    const Case cases[] = {
        {0, "1270", 1270}, {0, "1271", 0},     // left: up to work width - 10
        {1, "1014", 1014}, {1, "1015", 0},     // top
        {2, "1280", 1280}, {2, "1281", 1270},  // width: up to the work width
        {2, "540", 540},   {2, "539", 1270},   // width: at least the minimum
        {3, "1024", 1024}, {3, "1025", 1014}, {3, "180", 180}, {3, "179", 1014},
        {4, "6", 6},       {4, "36", 36},     {4, "5", 12},    {4, "37", 12},
        {5, "1", 1},       {5, "2", 0},       {5, "01", 1},
    };
    for (const auto& c : cases) {
        // Width and height start at 800 and 600, which are not their defaults. Each case then
        // changes a single line.
        std::vector<std::string> values = {"0", "0", "800", "600", "12", "0", "0", "0", "0"};
        values[c.line] = c.value;
        std::string text;
        for (const auto& v : values) text += v + "\r\n";
        const auto s = ParseSettings(text, kBounds);
        const int got = std::array<int, 6>{s.left,   s.top,      s.width,
                                           s.height, s.fontSize, s.checkBoxes[0]}[c.line];
        EXPECT_EQ(got, c.expected) << "line " << c.line + 1 << " = " << c.value;
    }
}

TEST(ParseSettings, LinesThatAreNotDigitsCountAsZero) {
    // A window saved while maximised: small negative place, oversized width.
    const auto s =
        ParseSettings(Lines({"-8", "-8", "1296", "1040", "+12", " 1", "1 ", "", "x"}), kBounds);
    // The width and height are digits but exceed the work area, so they fail by range. The font
    // size counts as zero, which is below 6, and so becomes 12.
    ExpectDefaults(s);
}

TEST(ParseSettings, LineEndsOfEveryKindAndAMissingLastEnd) {
    // The third text mixes all three line ends. A CR LF pair must count as one end: taken as two,
    // it would put an empty line after the 5, and top would read as 0.
    const char* texts[] = {"5\n6\n800\n600\n20\n1\n1\n1\n1", "5\r6\r800\r600\r20\r1\r1\r1\r1\r",
                           "5\r\n6\n800\r600\r\n20\n1\r1\r\n1\n1"};
    for (const char* text : texts) {
        const auto s = ParseSettings(text, kBounds);
        EXPECT_EQ(s.left, 5) << text;
        EXPECT_EQ(s.top, 6);
        EXPECT_EQ(s.width, 800);
        EXPECT_EQ(s.height, 600);
        EXPECT_EQ(s.fontSize, 20);
        EXPECT_EQ(s.checkBoxes, (std::array<bool, 4>{true, true, true, true}));
    }
}

TEST(ParseSettings, AnEmptyLineIsALine) {
    // If the empty first line were skipped, the 7 would land in left instead of top.
    const auto s = ParseSettings("\r\n7\r\n", kBounds);
    EXPECT_EQ(s.left, 0);
    EXPECT_EQ(s.top, 7);
}

TEST(ParseSettings, FewerLinesLeaveTheRestAtDefaultsAndExtraLinesAreIgnored) {
    auto s = ParseSettings("30\r\n40\r\n", kBounds);
    EXPECT_EQ(s.left, 30);
    EXPECT_EQ(s.top, 40);
    EXPECT_EQ(s.width, 1270);
    // The ninth value is the last check box; the two after it have no field to go to.
    s = ParseSettings(Lines({"1", "2", "800", "600", "12", "0", "0", "0", "1", "1", "garbage"}),
                      kBounds);
    EXPECT_TRUE(s.checkBoxes[3]);
}

TEST(ParseSettings, OverlongDigitLinesAreInvalidValues) {
    const std::string huge(400, '9');
    // 4294967297 is 2^32 + 1 and would wrap to 1 in 32 bits, giving a top of 1 and a ticked box.
    // 2147483648 is one more than the largest int.
    const auto s = ParseSettings(Lines({huge.c_str(), "4294967297", huge.c_str(), "2147483648",
                                        huge.c_str(), huge.c_str(), "4294967297", "0", "0"}),
                                 kBounds);
    ExpectDefaults(s);
}

TEST(ParseSettings, WorkAreaSmallerThanTheMinimum) {
    // The replacement then lies below the minimum; the window's own minimum still applies.
    const auto s = ParseSettings("", {500, 150, 540, 180});
    // 500 less ten is 490, under the minimum of 540, and 150 less ten is 140, under 180.
    EXPECT_EQ(s.width, 490);
    EXPECT_EQ(s.height, 140);
}

TEST(ParseSettings, ExtremeWorkAreasDoNotOverflow) {
    // The bound less ten must not wrap round to a huge bound that admits any place.
    const auto s = ParseSettings(Lines({"5", "5", "5", "5"}), {INT_MIN, INT_MIN + 9, 0, 0});
    // INT_MIN less ten would wrap to 2147483638, and a left of 5 would then pass.
    EXPECT_EQ(s.left, 0);
    EXPECT_EQ(s.top, 0);
    // The default size is also the work area less ten, and it has to stop at INT_MIN.
    EXPECT_EQ(s.width, INT_MIN);
    EXPECT_EQ(s.height, INT_MIN);
    const auto big =
        ParseSettings(Lines({"2147483637", "5", "2147483647"}), {INT_MAX, INT_MAX, 0, 0});
    // INT_MAX less ten is 2147483637, so this is the largest left that still passes.
    EXPECT_EQ(big.left, 2147483637);
    EXPECT_EQ(big.width, INT_MAX);
}

TEST(ParseSettings, GarbageAndHugeFilesGiveDefaultsLineByLine) {
    // The fixed seed gives the same bytes on every run. What they parse to is arbitrary, so only
    // the font size range is checked.
    std::mt19937 random(7);
    std::string garbage(1 << 20, '\0');
    for (char& c : garbage) c = static_cast<char>(random());
    const auto s = ParseSettings(garbage, kBounds);
    EXPECT_GE(s.fontSize, 6);
    EXPECT_LE(s.fontSize, 36);
    // 10 MB of digits on one line: one invalid line, the rest defaults.
    const std::string big(10 << 20, '1');
    ExpectDefaults(ParseSettings(big, kBounds));
    // A valid first line followed by 10 MB of noise keeps the first value.
    ExpectDefaults(ParseSettings("0\r\n" + std::string(10 << 20, 'x'), kBounds));
}

TEST(FormatSettings, NineDecimalLinesWithCrLf) {
    WindowSettings s;
    // A negative place is written as it is, although ParseSettings would read the line back as 0.
    s.left = -8;
    s.top = 0;
    s.width = 720;
    s.height = 500;
    s.fontSize = 12;
    s.checkBoxes = {true, false, false, true};
    EXPECT_EQ(FormatSettings(s), "-8\r\n0\r\n720\r\n500\r\n12\r\n1\r\n0\r\n0\r\n1\r\n");
}
