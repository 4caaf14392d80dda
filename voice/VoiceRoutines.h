// The voice reading routines behind the main window's voice controls and the
// popup's background click. The window implements VoicePanel; each routine
// carries out one handler's steps and catches every failure of the speech
// control itself, as the handlers need.
#pragma once

#include <string>

#include "voice/TextToSpeech.h"

namespace yomitor::voice {

// What the routines need of the main window.
class VoicePanel {
  public:
    virtual ~VoicePanel() = default;
    // Label4's caption, the only record of the speed.
    virtual std::string SpeedCaption() const = 0;
    virtual void SetSpeedCaption(const std::string& caption) = 0;
    // Label6's caption, the only record of the voice mode.
    virtual std::string ModeCaption() const = 0;
    virtual void SetModeCaption(const std::string& caption) = 0;
    // CheckBox5 " Voice".
    virtual void SetVoiceCheckBoxEnabled(bool enabled) = 0;
    // The control of that name: "Button8".."Button13", "Label3".."Label6".
    virtual void SetVoiceControlVisible(const std::string& controlName, bool visible) = 0;
    // Memo1's text from its selection start to the end, in the system code
    // page with CR LF between lines; the whole text when the selection
    // starts at 0. Asked only when a reading is about to start.
    virtual std::string Memo1TextFromCaret() const = 0;
    virtual void FocusEdit0() = 0;
};

// Speed and mode: step sizes, bounds, and the values shown when the
// control cannot be read at start-up.
inline constexpr int kSpeedStep = 10;
inline constexpr int kSpeedLower = 80;
inline constexpr int kSpeedUpper = 200;
inline constexpr int kFallbackSpeed = 120;
inline constexpr int kModeStep = 1;
inline constexpr int kModeLower = 1;
inline constexpr int kModeUpper = 5;
inline constexpr int kFallbackMode = 1;

// Ends a reading in progress. True when no reading goes on afterwards;
// false when BusyState or HaltSpeech failed. Never throws.
bool StopSpeaking(TTextToSpeech& speech);

// value +/- step, raised to lower, then lowered to upper. Works in 64 bits,
// so no overflow whatever the 32-bit arguments.
int StepWithinBounds(int value, bool up, int step, int lower, int upper);

// Button10Click / Button11Click: the speed in Label4 one step up or down
// within 80..200. Stops a reading, writes Speed, then the caption; when the
// stop or the write fails the caption stays. Focus to Edit0. Never throws.
void StepVoiceSpeed(TTextToSpeech& speech, VoicePanel& panel, bool up);

// Button12Click / Button13Click: the same for the mode in Label6 within 1..5.
void StepVoiceMode(TTextToSpeech& speech, VoicePanel& panel, bool up);

// The last step of the main window's creation: Label4 and Label6 show the
// control's Speed and CurrentMode as read, without bounds. When either read
// fails, CheckBox5 is disabled and the labels show 120 and 1. Never throws.
void SpeechStartUp(TTextToSpeech& speech, VoicePanel& panel);

// Button8Click "Start": unless a reading goes on (or BusyState fails),
// reads Memo1 from the caret, without leading and trailing bytes of 32 or
// less; nothing when that leaves no text. A failed SpeakText is ignored.
// Focus to Edit0. Never throws (but lets through what the panel throws).
void StartReading(TTextToSpeech& speech, VoicePanel& panel);

// Button9Click "Stop": StopSpeaking, focus to Edit0.
void StopReading(TTextToSpeech& speech, VoicePanel& panel);

// CheckBox5Click: shows (on) or hides the six voice buttons and four
// labels, stops a reading either way, focus to Edit0.
void ToggleVoiceControls(TTextToSpeech& speech, VoicePanel& panel, bool on);

// FormClick of the popup: reads the popup's word (Edit1, system code page)
// when it is not empty and no reading goes on. Does not look at CheckBox5
// and does not move the focus. Never throws.
void ReadPopupWord(TTextToSpeech& speech, const std::string& word);

}  // namespace yomitor::voice
