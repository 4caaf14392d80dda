// Reading, writing and clamping the popup's place.
#include "app/PopupPlace.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>

#include "files/ComponentError.h"
#include "files/FileSystemObject.h"
#include "files/TextFiles.h"

namespace yomitor::app {
namespace {

// The text's lines (CR LF, LF or CR); a last line without an end counts.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(pos, end - pos));
        pos = end;
        if (pos == text.size()) break;
        const bool crLf = text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n';
        pos += crLf ? 2 : 1;
    }
    return lines;
}

// A decimal integer that fits 32 bits, the whole line, or the fallback.
int IntegerOr(const std::vector<std::string>& lines, size_t index, int fallback) {
    if (index >= lines.size()) return fallback;
    const std::string& line = lines[index];
    int32_t value = 0;
    const char* first = line.data();
    const char* last = line.data() + line.size();
    auto [end, error] = std::from_chars(first, last, value);
    if (line.empty() || error != std::errc() || end != last) return fallback;
    return value;
}

// Places the span [start, start + length) inside [low, low + room): a span
// that does not fit starts at low.
int MoveInto(int start, int length, int low, int room) {
    const int64_t highest = int64_t{low} + room - length;
    if (highest < low) return low;
    return static_cast<int>(std::clamp<int64_t>(start, low, highest));
}

int SizeWithin(int size, int minimum, int room) {
    return std::max(0, std::min(std::max(size, minimum), room));
}

// The largest size along one side of a work area of `room` pixels.
int LargestSize(int room, int minimum) {
    return std::max(std::min(room, minimum), room - kPopupScreenMargin);
}

}  // namespace

PlaceRect ParsePopupPlace(const std::string& text) {
    const std::vector<std::string> lines = Lines(text);
    const PlaceRect d = kDesignedPopupPlace;
    return {IntegerOr(lines, 0, d.left), IntegerOr(lines, 1, d.top), IntegerOr(lines, 2, d.width),
            IntegerOr(lines, 3, d.height)};
}

PlaceRect ReadPopupPlaceFile(const std::string& path) {
    return ParsePopupPlace(files::ReadTextFile(path));
}

void WritePopupPlaceFile(const std::string& path, const PlaceRect& place) {
    try {
        files::FileSystemObject fso;
        files::WriteTextFile(fso, FormatPopupPlace(place), path);
    } catch (const ComponentError&) {
    }
}

std::string FormatPopupPlace(const PlaceRect& place) {
    std::string text;
    for (int value : {place.left, place.top, place.width, place.height})
        text += std::to_string(value) + "\r\n";
    return text;
}

PlaceRect ClampToWorkArea(const PlaceRect& place, const PlaceRect& workArea, int minimumWidth,
                          int minimumHeight) {
    PlaceRect clamped;
    clamped.width =
        SizeWithin(place.width, minimumWidth, LargestSize(workArea.width, minimumWidth));
    clamped.height =
        SizeWithin(place.height, minimumHeight, LargestSize(workArea.height, minimumHeight));
    clamped.left = MoveInto(place.left, clamped.width, workArea.left, workArea.width);
    clamped.top = MoveInto(place.top, clamped.height, workArea.top, workArea.height);
    return clamped;
}

FrameGesture GestureAt(int x, int y, int width, int height) {
    const bool inCorner = x >= width - kResizeCornerSize && y >= height - kResizeCornerSize;
    return inCorner ? FrameGesture::Resize : FrameGesture::Move;
}

PlaceRect DraggedPlace(FrameGesture gesture, const PlaceRect& start, int dx, int dy,
                       const PlaceRect& workArea, int minimumWidth, int minimumHeight) {
    if (gesture == FrameGesture::Move) {
        PlaceRect moved = start;
        moved.left = start.left + dx;
        moved.top = start.top + dy;
        return ClampToWorkArea(moved, workArea, minimumWidth, minimumHeight);
    }
    PlaceRect sized = start;
    const int roomRight = workArea.left + workArea.width - start.left;
    const int roomBelow = workArea.top + workArea.height - start.top;
    sized.width = SizeWithin(start.width + dx, minimumWidth,
                             std::min(roomRight, LargestSize(workArea.width, minimumWidth)));
    sized.height = SizeWithin(start.height + dy, minimumHeight,
                              std::min(roomBelow, LargestSize(workArea.height, minimumHeight)));
    return sized;
}

}  // namespace yomitor::app
