// Shared pieces of the voice tests.
#include "VoiceTestSupport.h"

#include <chrono>
#include <thread>

#include "voice/SpeechSink.h"

namespace yomitor::voice::testing {

const char* const kLongText =
    "It was a bright cold day in April, and the clocks were striking thirteen. "
    "Winston Smith, his chin nuzzled into his breast in an effort to escape the vile wind, "
    "slipped quickly through the glass doors of Victory Mansions, though not quickly enough "
    "to prevent a swirl of gritty dust from entering along with him. The hallway smelt of "
    "boiled cabbage and old rag mats. At one end of it a coloured poster, too large for "
    "indoor display, had been tacked to the wall.";
const char* const kShortText = "Good morning.";

bool WaitUntilIdle(TTextToSpeech& speech) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (speech.BusyState() != 0) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::vector<std::int16_t> ReadWhole(TTextToSpeech& speech, const std::u16string& text) {
    TakeSinkSamples();
    speech.SpeakText(text);
    WaitUntilIdle(speech);
    return TakeSinkSamples();
}

std::u16string Wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

}  // namespace yomitor::voice::testing
