// Font-size stepping and the resize layout rule.
#include "app/ReaderView.h"

#include <charconv>

#include "app/SettingsFile.h"

namespace yomitor::app {

std::string StepNumericText(const std::string& text, bool up, int step, int maximum, int minimum) {
    if (!IsDigitsOnly(text)) return "0";
    long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc()) value = maximum;  // far beyond any bound: clamps to the maximum
    value = up ? value + step : value - step;
    if (value < minimum) value = minimum;
    if (value > maximum) value = maximum;
    return std::to_string(value);
}

ReaderLayout ComputeReaderLayout(int windowWidth, int windowHeight, int memoLeft, int memoTop,
                                 int panel1Width, int panel2Width) {
    ReaderLayout layout{};
    layout.memoWidth = windowWidth - 28;
    layout.memoHeight = windowHeight - 100;
    layout.panel1Left = memoLeft + (windowWidth - 28) - panel1Width;
    layout.panel2Left = memoLeft + (windowWidth - 28) - panel2Width;
    layout.panel2Top = memoTop + (windowHeight - 100) + 5;
    return layout;
}

}  // namespace yomitor::app
