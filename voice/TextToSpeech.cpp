// The speech control's properties and methods over the engine session.
#include "TextToSpeech.h"

#include <array>
#include <string>

#include "SpeechEngine.h"
#include "WideText.h"
#include "files/ComponentError.h"

namespace yomitor::voice {
namespace {

constexpr std::array<const char*, TTextToSpeech::kModeCount> kModeVoices = {
    "en-us", "en", "en-us+f3", "en-gb-scotland", "en-029", "en-gb-x-rp", "en-us+m3", "en+f4",
};

}  // namespace

std::string TTextToSpeech::VoiceForMode(int mode) {
    if (mode < 1 || mode > kModeCount) return {};
    return kModeVoices[static_cast<size_t>(mode - 1)];
}

int TTextToSpeech::BusyState() { return engine::IsBusy() ? 1 : 0; }

int TTextToSpeech::Speed() {
    engine::Ready();
    return speed_;
}

void TTextToSpeech::SetSpeed(int wordsPerMinute) {
    engine::Ready();
    if (wordsPerMinute < kMinSpeed || wordsPerMinute > kMaxSpeed)
        throw ComponentError("Speed " + std::to_string(wordsPerMinute) + " is out of range");
    speed_ = wordsPerMinute;
}

int TTextToSpeech::CurrentMode() {
    engine::Ready();
    return mode_;
}

void TTextToSpeech::SetCurrentMode(int mode) {
    engine::Ready();
    if (VoiceForMode(mode).empty())
        throw ComponentError("Voice mode " + std::to_string(mode) + " does not exist");
    mode_ = mode;
}

void TTextToSpeech::SpeakText(const std::u16string& text) {
    engine::Speak(WideToUtf8(text), speed_, VoiceForMode(mode_));
}

void TTextToSpeech::HaltSpeech() { engine::Halt(); }

}  // namespace yomitor::voice
