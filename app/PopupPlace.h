// The popup's place and size on the screen: kept between runs in its own
// file beside the settings file, clamped to the work area, and the
// arithmetic of moving it by its frame and sizing it by its lower-right
// corner. Plain code, shared by the popup and its tests.
#pragma once

#include <string>

namespace yomitor::app {

// A screen rectangle in pixels.
struct PlaceRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PlaceRect&) const = default;
};

// Where the popup first appears, and its designed size.
inline constexpr PlaceRect kDesignedPopupPlace{343, 178, 297, 214};
// The popup is never narrower than its row of buttons, nor lower than a few
// lines of its memo.
inline constexpr int kPopupMinimumWidth = 297;
inline constexpr int kPopupMinimumHeight = 110;

// The file beside "APPST.txt". The settings file keeps its nine designed
// lines; the popup's place lives apart, so that either file can be lost or
// edited without the other.
inline constexpr const char* kPopupPlaceFileName = "POPUPST.txt";

// Four lines, left, top, width and height, each a decimal integer (a minus
// sign allowed: screens left of or above the first one have negative
// places). A missing or malformed line gives the designed value for it.
PlaceRect ParsePopupPlace(const std::string& text);
std::string FormatPopupPlace(const PlaceRect& place);

// The place kept in the file at path, parsed as above (not clamped); the
// designed place when the file is missing or cannot be read.
PlaceRect ReadPopupPlaceFile(const std::string& path);
// Writes the place. A failure (a read-only folder, a full disk) is ignored:
// the popup then starts at its old place next time, and nothing else is lost.
void WritePopupPlaceFile(const std::string& path, const PlaceRect& place);

// A popup that stays on top must never cover the whole screen: however large
// a kept size, it is at most the work area less this margin in each
// direction (but never less than its minimum for that), so a strip of the
// screen with the main window behind stays in reach.
inline constexpr int kPopupScreenMargin = 64;

// The place inside the work area: the size between the minimum and the work
// area's size less the margin (the work area wins when it is smaller than
// the minimum), then the place moved in so that the whole popup is on the
// work area.
PlaceRect ClampToWorkArea(const PlaceRect& place, const PlaceRect& workArea, int minimumWidth,
                          int minimumHeight);

// Which gesture a press on the popup's frame starts: the square of
// kResizeCornerSize pixels at the lower-right corner sizes, the rest moves.
enum class FrameGesture { Move, Resize };
inline constexpr int kResizeCornerSize = 16;
FrameGesture GestureAt(int x, int y, int width, int height);

// The popup's place after the pointer moved by dx, dy since the press, from
// the place it had then. Moving keeps the size and stays on the work area;
// sizing keeps the upper-left corner, stays at least the minimum and ends at
// the work area's right and lower edges, and at the largest size of
// ClampToWorkArea.
PlaceRect DraggedPlace(FrameGesture gesture, const PlaceRect& start, int dx, int dy,
                       const PlaceRect& workArea, int minimumWidth, int minimumHeight);

}  // namespace yomitor::app
