// Voice reading routines: stop, speed and mode steps, start-up, "Start",
// the " Voice" check box and the popup's word.
#include "VoiceRoutines.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>

#include "WideText.h"
#include "files/AsciiText.h"
#include "files/ComponentError.h"

namespace yomitor::voice {
namespace {

// The number a label shows. The labels hold only what the routines wrote,
// so text that is not a number cannot occur; it would count as the lower
// bound, which the step then keeps within bounds.
int CaptionValue(const std::string& caption, int fallback) {
    int value = 0;
    const char* end = caption.data() + caption.size();
    const auto result = std::from_chars(caption.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end) return fallback;
    return value;
}

// BusyState as 0 (idle) or 1 (reading), or -1 when it cannot be read.
int ReadBusyState(TTextToSpeech& speech) {
    try {
        return speech.BusyState() != 0 ? 1 : 0;
    } catch (const ComponentError&) {
        return -1;
    }
}

void SpeakGuarded(TTextToSpeech& speech, std::string_view systemText) {
    try {
        speech.SpeakText(SystemToWide(systemText));
    } catch (const ComponentError&) {
        // A failed reading leaves everything as it was; the next try may work.
    }
}

// The shared steps of StepVoiceSpeed and StepVoiceMode.
template <typename ReadCaption, typename WriteCaption, typename WriteProperty>
void StepValue(TTextToSpeech& speech, VoicePanel& panel, bool up, int step, int lower, int upper,
               ReadCaption readCaption, WriteCaption writeCaption, WriteProperty writeProperty) {
    const int current = CaptionValue(readCaption(), lower);
    const int next = StepWithinBounds(current, up, step, lower, upper);
    if (StopSpeaking(speech)) {
        try {
            writeProperty(next);
            writeCaption(std::to_string(next));
        } catch (const ComponentError&) {
            // The caption keeps the value the control still has.
        }
    }
    panel.FocusEdit0();
}

}  // namespace

bool StopSpeaking(TTextToSpeech& speech) {
    try {
        if (speech.BusyState() == 0) return true;
        speech.HaltSpeech();
        return true;
    } catch (const ComponentError&) {
        return false;
    }
}

int StepWithinBounds(int value, bool up, int step, int lower, int upper) {
    std::int64_t next =
        static_cast<std::int64_t>(value) + (up ? step : -static_cast<std::int64_t>(step));
    if (next < lower) next = lower;
    if (next > upper) next = upper;
    return static_cast<int>(next);
}

void StepVoiceSpeed(TTextToSpeech& speech, VoicePanel& panel, bool up) {
    StepValue(
        speech, panel, up, kSpeedStep, kSpeedLower, kSpeedUpper,
        [&] { return panel.SpeedCaption(); },
        [&](const std::string& caption) { panel.SetSpeedCaption(caption); },
        [&](int value) { speech.SetSpeed(value); });
}

void StepVoiceMode(TTextToSpeech& speech, VoicePanel& panel, bool up) {
    StepValue(
        speech, panel, up, kModeStep, kModeLower, kModeUpper, [&] { return panel.ModeCaption(); },
        [&](const std::string& caption) { panel.SetModeCaption(caption); },
        [&](int value) { speech.SetCurrentMode(value); });
}

void SpeechStartUp(TTextToSpeech& speech, VoicePanel& panel) {
    int speed = kFallbackSpeed;
    int mode = kFallbackMode;
    try {
        speed = speech.Speed();
        mode = speech.CurrentMode();
    } catch (const ComponentError&) {
        panel.SetVoiceCheckBoxEnabled(false);
        speed = kFallbackSpeed;
        mode = kFallbackMode;
    }
    panel.SetSpeedCaption(std::to_string(speed));
    panel.SetModeCaption(std::to_string(mode));
}

void StartReading(TTextToSpeech& speech, VoicePanel& panel) {
    if (ReadBusyState(speech) == 0) {
        const std::string fromCaret = panel.Memo1TextFromCaret();
        const std::string_view text = files::TrimControlBytes(fromCaret);
        if (!text.empty()) SpeakGuarded(speech, text);
    }
    panel.FocusEdit0();
}

void StopReading(TTextToSpeech& speech, VoicePanel& panel) {
    StopSpeaking(speech);
    panel.FocusEdit0();
}

void ToggleVoiceControls(TTextToSpeech& speech, VoicePanel& panel, bool on) {
    for (int n = 8; n <= 13; ++n) panel.SetVoiceControlVisible("Button" + std::to_string(n), on);
    for (int n = 3; n <= 6; ++n) panel.SetVoiceControlVisible("Label" + std::to_string(n), on);
    StopSpeaking(speech);
    panel.FocusEdit0();
}

void ReadPopupWord(TTextToSpeech& speech, const std::string& word) {
    if (word.empty()) return;
    if (ReadBusyState(speech) != 0) return;
    SpeakGuarded(speech, word);
}

}  // namespace yomitor::voice
