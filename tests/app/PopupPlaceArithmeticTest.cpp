// The popup's place file, the clamp to the work area and the drag arithmetic.
#include <gtest/gtest.h>

#include <climits>

#include "app/PopupPlace.h"

namespace yomitor::app {

// How a place shows in a failure message.
std::ostream& operator<<(std::ostream& out, const PlaceRect& r) {
    return out << r.left << "," << r.top << " " << r.width << "x" << r.height;
}

namespace {

TEST(PopupPlaceFile, EachLineFallsBackToTheDesignedValueByItself) {
    struct Case {
        const char* text;
        PlaceRect place;
    };
    const Case cases[] = {
        {"", kDesignedPopupPlace},
        {"10\r\n20\r\n300\r\n400\r\n", {10, 20, 300, 400}},
        {"10\n20\n300\n400", {10, 20, 300, 400}},  // LF, no end on the last line
        {"10\r20\r300\r400\r", {10, 20, 300, 400}},
        {"-1280\r\n-5\r\n300\r\n400\r\n", {-1280, -5, 300, 400}},
        {"10\r\n\r\n300\r\n", {10, 178, 300, 214}},  // an empty line is a line
        {"+10\r\n 20\r\n3e2\r\n400x\r\n", kDesignedPopupPlace},
        {"2147483648\r\n-2147483649\r\n300\r\n400\r\n", {343, 178, 300, 400}},
        {"1\r\n2\r\n300\r\n400\r\nmore\r\nlines\r\n", {1, 2, 300, 400}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParsePopupPlace(c.text), c.place) << c.text;
}

TEST(PopupPlaceFile, WritesWhatItReads) {
    const PlaceRect place{-40, 7, 320, 250};
    EXPECT_EQ(FormatPopupPlace(place), "-40\r\n7\r\n320\r\n250\r\n");
    EXPECT_EQ(ParsePopupPlace(FormatPopupPlace(place)), place);
}

TEST(ClampToWorkArea, KeepsThePopupWhollyOnTheWorkArea) {
    const PlaceRect work{0, 30, 1280, 994};  // a panel along the top
    struct Case {
        PlaceRect place;
        PlaceRect clamped;
    };
    const Case cases[] = {
        {{343, 178, 297, 214}, {343, 178, 297, 214}},
        {{0, 0, 297, 214}, {0, 30, 297, 214}},
        {{1200, 900, 297, 214}, {983, 810, 297, 214}},
        {{-500, -500, 297, 214}, {0, 30, 297, 214}},
        {{10, 40, 100, 50}, {10, 40, 297, 110}},      // below the minimum
        {{10, 40, 3000, 3000}, {10, 40, 1216, 930}},  // above the work area less the margin
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {0, 30, 1216, 930}},
        {{INT_MAX, INT_MAX, INT_MIN, INT_MIN}, {983, 914, 297, 110}},
        {{983, 810, 297, 214}, {983, 810, 297, 214}},  // exactly in the corner
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClampToWorkArea(c.place, work, 297, 110), c.clamped) << c.place;
    // A work area smaller than the minimum: the work area wins.
    EXPECT_EQ(ClampToWorkArea({50, 50, 297, 214}, {100, 100, 200, 90}, 297, 110),
              (PlaceRect{100, 100, 200, 90}));
    // On a second screen left of the first.
    EXPECT_EQ(ClampToWorkArea({-100, 10, 297, 214}, {-1280, 0, 1280, 1024}, 297, 110),
              (PlaceRect{-297, 10, 297, 214}));
}

TEST(FrameGestures, OnlyTheLowerRightCornerSizes) {
    struct Case {
        int x, y;
        FrameGesture gesture;
    };
    const Case cases[] = {{60, 12, FrameGesture::Move},     {296, 213, FrameGesture::Resize},
                          {281, 198, FrameGesture::Resize}, {280, 213, FrameGesture::Move},
                          {296, 197, FrameGesture::Move},   {2, 210, FrameGesture::Move},
                          {293, 5, FrameGesture::Move}};
    for (const auto& c : cases)
        EXPECT_EQ(GestureAt(c.x, c.y, 297, 214), c.gesture) << c.x << "," << c.y;
}

TEST(FrameGestures, MovingKeepsTheSizeAndSizingKeepsTheCorner) {
    const PlaceRect work{0, 0, 1280, 1024};
    const PlaceRect start{343, 178, 297, 214};
    struct Case {
        FrameGesture gesture;
        int dx, dy;
        PlaceRect place;
    };
    const Case cases[] = {
        {FrameGesture::Move, 40, 30, {383, 208, 297, 214}},
        {FrameGesture::Move, -1000, 2000, {0, 810, 297, 214}},
        {FrameGesture::Resize, 60, 40, {343, 178, 357, 254}},
        {FrameGesture::Resize, -200, -200, {343, 178, 297, 110}},
        {FrameGesture::Resize, 5000, 5000, {343, 178, 937, 846}},  // to the work area's corner
    };
    for (const auto& c : cases)
        EXPECT_EQ(DraggedPlace(c.gesture, start, c.dx, c.dy, work, 297, 110), c.place)
            << c.dx << "," << c.dy;
    // From the work area's corner, sizing stops at the work area less the margin.
    EXPECT_EQ(DraggedPlace(FrameGesture::Resize, {0, 0, 297, 214}, 5000, 5000, work, 297, 110),
              (PlaceRect{0, 0, 1216, 960}));
}

}  // namespace
}  // namespace yomitor::app
