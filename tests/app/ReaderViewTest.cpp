// Font-size stepping and the layout rule.
#include <gtest/gtest.h>

#include "app/ReaderView.h"

using yomitor::app::ComputeReaderLayout;
using yomitor::app::StepNumericText;

TEST(StepNumericText, StepsAndClampsAtTheBounds) {
    struct Case {
        const char* text;
        bool up;
        const char* result;
    };
    // Both directions clamp to 6..36, so "40" stepped down lands on 36, not 39, and digits too
    // many for an integer still give 36. Text that is not all digits (empty, signed, with a
    // letter) gives "0", which stays below the lower bound.
    const Case cases[] = {{"12", true, "13"}, {"12", false, "11"},
                          {"36", true, "36"}, {"6", false, "6"},
                          {"5", true, "6"},   {"40", false, "36"},
                          {"", true, "0"},    {"-3", true, "0"},
                          {"1x", false, "0"}, {"99999999999999999999999", true, "36"}};
    for (const auto& c : cases)
        EXPECT_EQ(StepNumericText(c.text, c.up, 1, 36, 6), c.result)
            << c.text << (c.up ? " up" : " down");
}

TEST(ComputeReaderLayout, ReproducesTheDesignedLayoutAndTheMinimum) {
    // Both sizes keep the same margins: the memo is 28 less than the width and 100 less than the
    // height, and the panels follow the right edge, 720 - 430 - 18 = 272.
    auto designed = ComputeReaderLayout(720, 500, 10, 40, 430, 452);
    EXPECT_EQ(designed.memoWidth, 692);
    EXPECT_EQ(designed.memoHeight, 400);
    EXPECT_EQ(designed.panel1Left, 272);
    EXPECT_EQ(designed.panel2Left, 250);
    EXPECT_EQ(designed.panel2Top, 445);
    auto minimum = ComputeReaderLayout(540, 180, 10, 40, 430, 452);
    EXPECT_EQ(minimum.memoWidth, 512);
    EXPECT_EQ(minimum.memoHeight, 80);
    EXPECT_EQ(minimum.panel1Left, 92);
    EXPECT_EQ(minimum.panel2Left, 70);
    EXPECT_EQ(minimum.panel2Top, 125);
}
