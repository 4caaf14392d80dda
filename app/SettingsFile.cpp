// Parsing, validation and formatting of "APPST.txt".
#include "app/SettingsFile.h"

#include <array>
#include <charconv>
#include <cstdint>

namespace yomitor::app {
namespace {

constexpr int kLineCount = 9;

// Splits off at most kLineCount lines; the rest of the text is never scanned.
std::array<std::string, kLineCount> FirstLines(const std::string& text) {
    std::array<std::string, kLineCount> lines;
    lines.fill("0");
    size_t pos = 0;
    for (int k = 0; k < kLineCount && pos < text.size(); ++k) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        lines[k] = text.substr(pos, end - pos);
        pos = end;
        if (pos < text.size()) pos += (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ? 2 : 1;
    }
    return lines;
}

// The value of a digits-only line; 0 for anything else, overlong digits included.
int64_t ValueOf(const std::string& line) {
    if (!IsDigitsOnly(line)) return 0;
    int32_t value = 0;
    auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
    if (error != std::errc() || end != line.data() + line.size()) return -1;  // invalid: default
    return value;
}

bool Within(int64_t value, int64_t low, int64_t high) { return value >= low && value <= high; }

}  // namespace

bool IsDigitsOnly(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

WindowSettings ParseSettings(const std::string& text, const SettingsBounds& bounds) {
    const auto lines = FirstLines(text);
    std::array<int64_t, kLineCount> v{};
    for (int k = 0; k < kLineCount; ++k) v[k] = ValueOf(lines[k]);

    WindowSettings s;
    s.left = Within(v[0], 0, bounds.workWidth - 10) ? static_cast<int>(v[0]) : 0;
    s.top = Within(v[1], 0, bounds.workHeight - 10) ? static_cast<int>(v[1]) : 0;
    s.width = Within(v[2], bounds.minimumWidth, bounds.workWidth) ? static_cast<int>(v[2])
                                                                   : bounds.workWidth - 10;
    s.height = Within(v[3], bounds.minimumHeight, bounds.workHeight) ? static_cast<int>(v[3])
                                                                      : bounds.workHeight - 10;
    s.fontSize = Within(v[4], 6, 36) ? static_cast<int>(v[4]) : 12;
    for (int n = 0; n < 4; ++n) s.checkBoxes[n] = v[5 + n] == 1;
    return s;
}

std::string FormatSettings(const WindowSettings& s) {
    std::string text;
    for (int value : {s.left, s.top, s.width, s.height, s.fontSize}) text += std::to_string(value) + "\r\n";
    for (bool on : s.checkBoxes) text += on ? "1\r\n" : "0\r\n";
    return text;
}

}  // namespace yomitor::app
