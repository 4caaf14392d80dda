// Parsing, validation and formatting of "APPST.txt".
#include "app/SettingsFile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>

#include "files/ComponentError.h"
#include "files/FileSystemObject.h"
#include "files/ReplacingFile.h"

namespace yomitor::app {
namespace {

// Reading and writing share one order of nine lines: left, top, width, height, font size and four
// check boxes. ParseSettings turns each line into a number and replaces a position, size or font
// size outside its range by a default, so a short or damaged file still gives settings.
// WriteSettingsFile writes to a scratch file and renames it over the target, so the old settings
// stay in place until the new ones are complete.
constexpr int kLineCount = 9;

// Splits off at most kLineCount lines; the rest of the text is never scanned.
std::array<std::string, kLineCount> FirstLines(const std::string& text) {
    std::array<std::string, kLineCount> lines;
    // Lines the text does not reach read as "0".
    lines.fill("0");
    size_t pos = 0;
    for (int k = 0; k < kLineCount && pos < text.size(); ++k) {
        size_t end = text.find_first_of("\r\n", pos);
        // The last line may end without a line break.
        if (end == std::string::npos) end = text.size();
        lines[k] = text.substr(pos, end - pos);
        pos = end;
        // CR LF is stepped over as one break, and a lone CR or LF also counts as one. Taken as
        // two, CR LF would put an empty line between the values and shift them.
        if (pos < text.size())
            pos += (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ? 2 : 1;
    }
    return lines;
}

// The value of a digits-only line; 0 for anything else, overlong digits included.
int64_t ValueOf(const std::string& line) {
    if (!IsDigitsOnly(line)) return 0;
    int32_t value = 0;
    auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
    // Digits too large for 32 bits, such as 3000000000, give -1, which is outside the position and
    // font ranges and leaves a check box off.
    if (error != std::errc() || end != line.data() + line.size()) return -1;  // invalid: default
    return value;
}

// Both ends count. When low is above high nothing passes: a work width of 5 gives the range 0 to
// -5, so left falls back to 0.
bool Within(int64_t value, int64_t low, int64_t high) { return value >= low && value <= high; }

// A bound less ten, in 64 bits so that no work area overflows it.
int64_t LessTen(int bound) { return int64_t{bound} - 10; }

// A default size, as near the bound less ten as an int can hold.
int DefaultSize(int bound) {
    // For a bound near the smallest int, ten less would not fit the cast, so it stops at
    // INT32_MIN.
    return static_cast<int>(std::max<int64_t>(LessTen(bound), INT32_MIN));
}

}  // namespace

WindowSettings ParseSettings(const std::string& text, const SettingsBounds& bounds) {
    const auto lines = FirstLines(text);
    std::array<int64_t, kLineCount> v{};
    for (int k = 0; k < kLineCount; ++k) v[k] = ValueOf(lines[k]);

    WindowSettings s;
    // With a work width of 1920, a left of 1910 is kept and 1911 becomes 0, so at least ten units
    // stay inside.
    s.left = Within(v[0], 0, LessTen(bounds.workWidth)) ? static_cast<int>(v[0]) : 0;
    s.top = Within(v[1], 0, LessTen(bounds.workHeight)) ? static_cast<int>(v[1]) : 0;
    // The full work width is still accepted; outside the range a width of 1920 gives 1910.
    s.width = Within(v[2], bounds.minimumWidth, bounds.workWidth) ? static_cast<int>(v[2])
                                                                  : DefaultSize(bounds.workWidth);
    s.height = Within(v[3], bounds.minimumHeight, bounds.workHeight)
                   ? static_cast<int>(v[3])
                   : DefaultSize(bounds.workHeight);
    s.fontSize = Within(v[4], 6, 36) ? static_cast<int>(v[4]) : 12;
    // The check boxes are lines six to nine, and a value other than 1 means off.
    for (int n = 0; n < 4; ++n) s.checkBoxes[n] = v[5 + n] == 1;
    return s;
}

std::string FormatSettings(const WindowSettings& s) {
    std::string text;
    // Each value ends in CR LF, the last one too, and the loop in WriteSettingsFile relies on
    // that.
    for (int value : {s.left, s.top, s.width, s.height, s.fontSize})
        text += std::to_string(value) + "\r\n";
    for (bool on : s.checkBoxes) text += on ? "1\r\n" : "0\r\n";
    return text;
}

void WriteSettingsFile(const std::string& path, const WindowSettings& settings) {
    // Renaming over a symbolic link would replace the link itself, so the rest works on the path
    // behind it.
    const std::string target = files::FollowLinks(path);
    files::RequireWritable(target);
    // The scratch file lies beside the target because a rename cannot cross file systems.
    const std::string scratch = target + ".new";
    const std::string text = FormatSettings(settings);
    files::FileSystemObject fso;
    auto stream = fso.CreateTextFile(scratch, true);  // nothing made when this fails
    try {
        for (size_t start = 0; start < text.size();) {
            // The search finds a break each time, as FormatSettings ends each line with one. The
            // break is left out of the piece because WriteLine adds its own.
            const size_t end = text.find("\r\n", start);
            stream->WriteLine(text.substr(start, end - start));
            start = end + 2;
        }
        stream->Close();
        files::KeepMode(target, scratch);
        // The contents must reach the disk before the rename, or a crash could leave the target's
        // name on an incomplete file.
        files::SyncFile(scratch);
        if (std::rename(scratch.c_str(), target.c_str()) != 0)
            throw ComponentError("Cannot replace " + target);
    } catch (...) {
        try {
            // The stream may be closed already or fail again; an error here is swallowed so that
            // the first one is rethrown.
            stream->Close();
        } catch (...) {
        }
        std::remove(scratch.c_str());
        throw;
    }
}

}  // namespace yomitor::app
