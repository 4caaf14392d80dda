// The settings file "APPST.txt": nine decimal lines holding the main window's
// place and size, the reading font size and the four option check boxes.
// Plain code: parsing, validation and formatting, free of the window.
#pragma once

#include <array>
#include <string>

#include "files/AsciiText.h"

namespace yomitor::app {

struct WindowSettings {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int fontSize = 12;
    std::array<bool, 4> checkBoxes{};  // CheckBox1 .. CheckBox4
};

// The sizes every value is validated against.
struct SettingsBounds {
    int workWidth = 0;
    int workHeight = 0;
    int minimumWidth = 0;
    int minimumHeight = 0;
};

// True when the text is not empty and every byte is an ASCII digit.
using files::IsDigitsOnly;

// Reads the file's text line by line (CR LF, LF or CR; a last line without an
// end counts) and validates each of the first nine values by itself. A line
// that is not digits only, or too large for a 32-bit integer, counts as 0
// before validation; an out-of-range value takes its default, it is not
// clamped. Lines after the ninth are ignored.
WindowSettings ParseSettings(const std::string& text, const SettingsBounds& bounds);

// The nine lines as written: decimal values, each followed by CR LF.
std::string FormatSettings(const WindowSettings& settings);

// SaveSettings' write: the nine lines through the file system object's
// CreateTextFile, WriteLine and Close, into path + ".new" first (made fresh,
// never through a link left there), which then replaces the file at path in
// one rename. When path is a link (the user keeps the settings elsewhere),
// the file it leads to is the one replaced, beside itself, keeping its
// mode. A failure (a read-only file or folder, a full disk) leaves the old
// file as it was and no ".new" behind, and passes to the caller as
// ComponentError.
void WriteSettingsFile(const std::string& path, const WindowSettings& settings);

}  // namespace yomitor::app
