// Test-only controls of the speech engine: synthesise into memory (and a WAV
// file) instead of the sound device, and make the engine fail on purpose.
// The program itself never calls these; it always reads to the device.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace yomitor::voice {

struct SpeechSinkOptions {
    // When not empty, the audio of each reading (up to its end or halt) is
    // written to this file as 16-bit mono PCM WAV when the reading ends.
    std::string wavPath;
    // How fast the sink "plays": 1 is real time, 4 four times as fast, 0 as
    // fast as the engine synthesises. A reading stays busy, and can be
    // halted, for as long as its audio takes to play at this pace.
    double pace = 1.0;
};

// Sends every later reading to the sink. A reading in progress is halted.
void UseSpeechSinkForTests(const SpeechSinkOptions& options);

// Back to the sound device, the default. A reading in progress is halted.
void UseSoundDevice();

// The samples the sink has received since it was set or last taken:
// 16-bit mono at SinkSampleRate(). Complete for a reading once it has ended
// or HaltSpeech has returned.
std::vector<std::int16_t> TakeSinkSamples();

// The texts (UTF-8, as the engine was given them) of the readings the sink
// has begun since it was set or they were last taken, oldest first. The
// engine's audio varies slightly from one reading to the next, so this is
// how a test tells exactly what was read.
std::vector<std::string> TakeSinkTexts();

// How many readings the sink has begun since it was set.
int SinkReadingsStarted();

// The engine's sample rate; 0 before the engine has been started.
int SinkSampleRate();

// While on, every call of the speech control fails with ComponentError, as
// when the engine cannot be started on this machine.
void MakeSpeechEngineFailForTests(bool fail);

}  // namespace yomitor::voice
