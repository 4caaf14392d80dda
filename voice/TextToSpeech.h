// TTextToSpeech: the speech control of the voice edition (TextToSpeech1 on
// the main window), over the espeak-ng engine.
//
// Properties and methods have the control's shape: BusyState, Speed,
// CurrentMode, SpeakText, HaltSpeech. The engine is started on the first
// call of any of them; every call throws yomitor::ComponentError when the
// engine cannot be started (no engine data, no sound device) or refuses the
// request, so callers catch exactly where they need to.
//
// Speed is the reading rate in words per minute, from kMinSpeed to
// kMaxSpeed (the engine's own range). CurrentMode picks a voice:
//   1 en-us           American English
//   2 en              British English
//   3 en-us+f3        American English, female variant
//   4 en-gb-scotland  Scottish English
//   5 en-029          Caribbean English
//   6 en-gb-x-rp      Received Pronunciation
//   7 en-us+m3        American English, lower male variant
//   8 en+f4           British English, female variant
// Other mode numbers are refused. The window offers 1 to 5.
// Speed and mode are properties of the control: they take effect at the
// next SpeakText. A new control reads kDefaultSpeed and kDefaultMode.
#pragma once

#include <string>

namespace yomitor::voice {

class TTextToSpeech {
  public:
    static constexpr int kDefaultSpeed = 120;
    static constexpr int kDefaultMode = 1;
    static constexpr int kMinSpeed = 80;
    static constexpr int kMaxSpeed = 450;
    static constexpr int kModeCount = 8;

    // Nonzero exactly while a reading goes on.
    int BusyState();

    int Speed();
    // Throws ComponentError for a rate outside kMinSpeed..kMaxSpeed.
    void SetSpeed(int wordsPerMinute);

    int CurrentMode();
    // Throws ComponentError for a mode without a voice (see the table above).
    void SetCurrentMode(int mode);

    // Starts reading the text aloud and returns at once; the reading goes
    // on while the caller carries on. A reading in progress is ended first.
    void SpeakText(const std::u16string& text);

    // Ends the reading in progress; nothing when there is none.
    void HaltSpeech();

    // The espeak-ng voice name behind a mode number, or empty for none.
    static std::string VoiceForMode(int mode);

  private:
    int speed_ = kDefaultSpeed;
    int mode_ = kDefaultMode;
};

}  // namespace yomitor::voice
