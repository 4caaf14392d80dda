// Fuzz target: the settings reader on arbitrary file texts and work areas.
// Every value read must be one the window can take, and what is written
// back must read as the same settings.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/SettingsFile.h"

namespace {

using yomitor::app::FormatSettings;
using yomitor::app::ParseSettings;
using yomitor::app::SettingsBounds;
using yomitor::app::WindowSettings;

void Check(bool condition) {
    if (!condition) std::abort();
}

bool Same(const WindowSettings& a, const WindowSettings& b) {
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height &&
           a.fontSize == b.fontSize && a.checkBoxes == b.checkBoxes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    SettingsBounds bounds;
    if (provider.ConsumeBool()) {
        // Any four integers: the reader must not overflow on them.
        bounds.workWidth = provider.ConsumeIntegral<int>();
        bounds.workHeight = provider.ConsumeIntegral<int>();
        bounds.minimumWidth = provider.ConsumeIntegral<int>();
        bounds.minimumHeight = provider.ConsumeIntegral<int>();
    } else {
        bounds.workWidth = provider.ConsumeIntegralInRange<int>(0, 8000);
        bounds.workHeight = provider.ConsumeIntegralInRange<int>(0, 8000);
        bounds.minimumWidth = provider.ConsumeIntegralInRange<int>(0, 400);
        bounds.minimumHeight = provider.ConsumeIntegralInRange<int>(0, 400);
    }
    const std::string text = provider.ConsumeRemainingBytesAsString();
    const WindowSettings s = ParseSettings(text, bounds);

    Check(s.fontSize >= 6 && s.fontSize <= 36);
    const bool sane = bounds.workWidth >= 10 && bounds.workHeight >= 10 &&
                      bounds.minimumWidth <= bounds.workWidth - 10 &&
                      bounds.minimumHeight <= bounds.workHeight - 10 && bounds.minimumWidth >= 0 &&
                      bounds.minimumHeight >= 0;
    if (sane) {
        // A real screen: every place and size lies on it.
        Check(s.left >= 0 && s.left <= bounds.workWidth - 10);
        Check(s.top >= 0 && s.top <= bounds.workHeight - 10);
        Check(s.width >= bounds.minimumWidth && s.width <= bounds.workWidth);
        Check(s.height >= bounds.minimumHeight && s.height <= bounds.workHeight);
        // Written and read again, the settings stay the same.
        Check(Same(ParseSettings(FormatSettings(s), bounds), s));
        // Lines after the ninth are ignored, whatever they hold.
        Check(Same(ParseSettings(FormatSettings(s) + text, bounds), s));
    }
    return 0;
}
