// Voice reading benchmark. Prints three ratios, each against a baseline
// measured in the same run:
//  - "Start" on a memo of 50 MB (text handed over from the caret, trimmed,
//    converted to wide text and given to the engine, then halted) against
//    one plain copy of the same text;
//  - the engine's synthesis speed against real time (audio seconds made per
//    second of work, read into the test sink unpaced);
//  - the length of the same text's audio at 80 words per minute against 200.
#include <cstdio>
#include <string>

#include "BenchLine.h"
#include "Timing.h"
#include "voice/SpeechSink.h"
#include "voice/TextToSpeech.h"
#include "voice/VoiceRoutines.h"

namespace {

using yomitor::bench::Clock;
using yomitor::voice::TTextToSpeech;

class BenchPanel : public yomitor::voice::VoicePanel {
  public:
    explicit BenchPanel(const std::string& memo) : memo_(memo) {}
    std::string SpeedCaption() const override { return "120"; }
    void SetSpeedCaption(const std::string&) override {}
    std::string ModeCaption() const override { return "1"; }
    void SetModeCaption(const std::string&) override {}
    void SetVoiceCheckBoxEnabled(bool) override {}
    void SetVoiceControlVisible(const std::string&, bool) override {}
    std::string Memo1TextFromCaret() const override { return memo_.substr(0); }
    void FocusEdit0() override {}

  private:
    const std::string& memo_;
};

void WaitIdle(TTextToSpeech& speech) {
    while (speech.BusyState() != 0) {
    }
}

}  // namespace

int main() {
    const std::string line = "The quick brown fox jumps over the lazy dog, again and again.\r\n";
    std::string memo;
    while (memo.size() < 50u * 1024 * 1024) memo += line;

    TTextToSpeech speech;
    yomitor::voice::UseSpeechSinkForTests({.wavPath = {}, .pace = 1});
    speech.BusyState();  // start the engine outside the measurements

    // Baseline: one copy of the text, what the window must hand over anyway.
    auto start = Clock::now();
    std::string copy = memo.substr(0);
    const double copySeconds = yomitor::bench::SecondsSince(start);
    BenchPanel panel(memo);
    start = Clock::now();
    yomitor::voice::StartReading(speech, panel);
    const double startSeconds = yomitor::bench::SecondsSince(start);
    speech.HaltSpeech();
    std::printf("Start on a %zu MB memo: %.3f s; one copy of the text: %.3f s; ratio %.1f\n",
                memo.size() >> 20, startSeconds, copySeconds, startSeconds / copySeconds);
    yomitor::bench::PrintBenchLine("voice Start on a 50 MB memo", startSeconds, "s",
                                   "one copy of the text", copySeconds, "<= 18");

    yomitor::voice::UseSpeechSinkForTests({.wavPath = {}, .pace = 0});
    std::u16string text;
    for (int i = 0; i < 40; ++i) text += u"The quick brown fox jumps over the lazy dog. ";
    yomitor::voice::TakeSinkSamples();
    start = Clock::now();
    speech.SpeakText(text);
    WaitIdle(speech);
    const double workSeconds = yomitor::bench::SecondsSince(start);
    const double audioSeconds = static_cast<double>(yomitor::voice::TakeSinkSamples().size()) /
                                yomitor::voice::SinkSampleRate();
    std::printf("synthesis: %.1f s of audio in %.3f s; %.0f times real time\n", audioSeconds,
                workSeconds, audioSeconds / workSeconds);
    yomitor::bench::PrintBenchLine("speech synthesis, audio made", audioSeconds, "s",
                                   "time it took", workSeconds, ">= 1");

    auto lengthAt = [&](int wordsPerMinute) {
        speech.SetSpeed(wordsPerMinute);
        speech.SpeakText(text);
        WaitIdle(speech);
        return static_cast<double>(yomitor::voice::TakeSinkSamples().size());
    };
    const double slow = lengthAt(80);
    const double fast = lengthAt(200);
    std::printf("audio length at 80 wpm / at 200 wpm: %.2f (words alone would give 2.50)\n",
                slow / fast);
    yomitor::bench::PrintBenchLine("audio length at 80 wpm", slow, "samples", "at 200 wpm", fast,
                                   "~2.5");
    return copy.size() == memo.size() ? 0 : 1;
}
