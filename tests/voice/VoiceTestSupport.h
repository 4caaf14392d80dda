// Shared pieces of the voice tests: a fake main window, waiting for a
// reading to end, and texts of known length.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "voice/TextToSpeech.h"
#include "voice/VoiceRoutines.h"

namespace yomitor::voice::testing {

// About half a minute of speech at 120 words per minute.
extern const char* const kLongText;
// A second or so.
extern const char* const kShortText;

// The main window as the routines see it: captions, CheckBox5's enabled
// state, the voice controls' visibility, Memo1 with its caret, and focus.
class FakePanel : public VoicePanel {
  public:
    std::string speedCaption = "120";
    std::string modeCaption = "1";
    bool voiceCheckBoxEnabled = true;
    std::map<std::string, bool> visible;
    std::string memoText;
    size_t caret = 0;
    mutable int memoReads = 0;
    int focusMoves = 0;

    std::string SpeedCaption() const override { return speedCaption; }
    void SetSpeedCaption(const std::string& c) override { speedCaption = c; }
    std::string ModeCaption() const override { return modeCaption; }
    void SetModeCaption(const std::string& c) override { modeCaption = c; }
    void SetVoiceCheckBoxEnabled(bool e) override { voiceCheckBoxEnabled = e; }
    void SetVoiceControlVisible(const std::string& name, bool v) override { visible[name] = v; }
    std::string Memo1TextFromCaret() const override {
        ++memoReads;
        return memoText.substr(caret);
    }
    void FocusEdit0() override { ++focusMoves; }
};

// Polls BusyState until it reads 0; false when that takes over a minute.
bool WaitUntilIdle(TTextToSpeech& speech);

// Reads the text to the end (into the sink) and returns the samples heard.
std::vector<std::int16_t> ReadWhole(TTextToSpeech& speech, const std::u16string& text);

std::u16string Wide(const std::string& ascii);

}  // namespace yomitor::voice::testing
