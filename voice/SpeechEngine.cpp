// The espeak-ng session: start-up, the two outputs (sound device, test sink),
// reading, halting and the busy state.
//
// Device output uses espeak-ng's own asynchronous playback: Synthesize
// returns at once and espeak_IsPlaying tells whether it still plays.
// The sink uses synchronous synthesis with a sample callback, run in a
// thread of ours so that a reading still returns at once, stays busy while
// its audio "plays" at the sink's pace, and can be halted part-way.
#include "SpeechEngine.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "AudioDevice.h"
#include "SpeechSink.h"
#include "files/ComponentError.h"

namespace yomitor::voice {
namespace {

enum class Output { Device, Sink };

// One reading into the sink, shared by the reading thread and the callback.
struct SinkReading {
    double pace = 1.0;
    int sampleRate = 22050;
    std::int64_t samples = 0;
    std::chrono::steady_clock::time_point start;
    std::vector<std::int16_t> audio;  // this reading only, for the WAV file
};

struct Session {
    std::mutex mutex;  // guards the configuration and start-up state
    Output output = Output::Device;
    SpeechSinkOptions sinkOptions;
    bool forcedFailure = false;
    bool dataLoaded = false;
    bool outputReady = false;
    std::string startFailure;  // why the current output could not start
    int sampleRate = 0;

    // The sink's reading thread and what it shares with the callback.
    std::thread reader;
    std::atomic<bool> sinkBusy{false};
    std::atomic<bool> haltRequested{false};
    std::mutex haltMutex;
    std::condition_variable haltSignal;
    SinkReading* reading = nullptr;  // set only while the reader runs
    std::mutex heardMutex;
    std::vector<std::int16_t> heard;
    std::atomic<int> readingsStarted{0};
    std::vector<std::string> textsRead;  // guarded by heardMutex

    ~Session();
};

Session& TheSession() {
    static Session session;
    return session;
}

std::string StatusText(espeak_ng_STATUS status) {
    char buffer[512] = {};
    espeak_ng_GetStatusCodeMessage(status, buffer, sizeof buffer);
    return buffer;
}

void Check(espeak_ng_STATUS status, const std::string& what) {
    if (status != ENS_OK) throw ComponentError(what + ": " + StatusText(status));
}

void WriteWav(const std::string& path, const std::vector<std::int16_t>& samples, int rate) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return;
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto put16 = [&](std::uint16_t v) {
        out.put(static_cast<char>(v & 0xFF));
        out.put(static_cast<char>(v >> 8));
    };
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    put32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(static_cast<std::uint32_t>(rate));
    put32(static_cast<std::uint32_t>(rate * 2));
    put16(2);
    put16(16);
    out.write("data", 4);
    put32(dataBytes);
    for (std::int16_t s : samples) put16(static_cast<std::uint16_t>(s));
}

// Receives the samples of a sink reading. Keeps them, then waits until they
// would have finished playing at the sink's pace; returns 1 (stop
// synthesising) once a halt was asked for.
int SinkCallback(short* wav, int count, espeak_EVENT*) {
    Session& s = TheSession();
    SinkReading* reading = s.reading;
    if (reading == nullptr) return 1;
    if (wav != nullptr && count > 0) {
        {
            std::lock_guard lock(s.heardMutex);
            s.heard.insert(s.heard.end(), wav, wav + count);
        }
        reading->audio.insert(reading->audio.end(), wav, wav + count);
        reading->samples += count;
    }
    if (reading->pace > 0) {
        const double seconds =
            static_cast<double>(reading->samples) / (reading->sampleRate * reading->pace);
        const auto due = reading->start + std::chrono::duration_cast<std::chrono::nanoseconds>(
                                              std::chrono::duration<double>(seconds));
        std::unique_lock lock(s.haltMutex);
        s.haltSignal.wait_until(lock, due, [&] { return s.haltRequested.load(); });
    }
    return s.haltRequested.load() ? 1 : 0;
}

// Ends the sink's reading thread, if any, asking it to stop first.
void JoinSinkReader(Session& s) {
    if (!s.reader.joinable()) return;
    {
        std::lock_guard lock(s.haltMutex);
        s.haltRequested = true;
    }
    s.haltSignal.notify_all();
    s.reader.join();
    s.haltRequested = false;
}

// Ends whatever reading goes on, on either output, before the output changes.
void HaltAnyReading(Session& s) {
    JoinSinkReader(s);
    if (s.outputReady && s.output == Output::Device) espeak_ng_Cancel();
}

void StartOutput(Session& s) {
    if (s.output == Output::Device) {
        if (!SoundOutputAvailable()) throw ComponentError("No sound output device can be opened");
        Check(espeak_ng_InitializeOutput(ENOUTPUT_MODE_SPEAK_AUDIO, 0, nullptr),
              "Speech output could not be opened");
    } else {
        Check(espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr),
              "Speech output could not be opened");
        espeak_SetSynthCallback(&SinkCallback);
    }
    s.sampleRate = espeak_ng_GetSampleRate();
}

// Ready() with the session's mutex held.
void ReadyLocked(Session& s) {
    if (s.forcedFailure) throw ComponentError("The speech engine could not be started");
    if (s.outputReady) return;
    if (!s.startFailure.empty()) throw ComponentError(s.startFailure);
    try {
        SilenceAudioLibraries();
        if (!s.dataLoaded) {
            espeak_ng_InitializePath(nullptr);
            espeak_ng_ERROR_CONTEXT context = nullptr;
            const espeak_ng_STATUS status = espeak_ng_Initialize(&context);
            espeak_ng_ClearErrorContext(&context);
            Check(status, "The speech engine's data could not be loaded");
            s.dataLoaded = true;
        }
        StartOutput(s);
        s.outputReady = true;
    } catch (const ComponentError& error) {
        s.startFailure = error.what();
        throw;
    }
}

void ConfigureOutput(Output output, const SpeechSinkOptions& options) {
    Session& s = TheSession();
    std::lock_guard lock(s.mutex);
    HaltAnyReading(s);
    s.output = output;
    s.sinkOptions = options;
    s.readingsStarted = 0;
    {
        std::lock_guard heardLock(s.heardMutex);
        s.textsRead.clear();
    }
    s.outputReady = false;
    s.startFailure.clear();
}

void SpeakIntoSink(Session& s, std::string text) {
    auto reading = std::make_unique<SinkReading>();
    reading->pace = s.sinkOptions.pace;
    reading->sampleRate = s.sampleRate > 0 ? s.sampleRate : 22050;
    reading->start = std::chrono::steady_clock::now();
    s.reading = reading.get();
    s.sinkBusy = true;
    ++s.readingsStarted;
    {
        std::lock_guard lock(s.heardMutex);
        s.textsRead.push_back(text);
    }
    const std::string wavPath = s.sinkOptions.wavPath;
    s.reader = std::thread([&s, text = std::move(text), reading = std::move(reading), wavPath] {
        espeak_ng_Synthesize(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
                             nullptr, nullptr);
        if (!wavPath.empty()) WriteWav(wavPath, reading->audio, reading->sampleRate);
        s.reading = nullptr;
        s.sinkBusy = false;
    });
}

Session::~Session() {
    // A reading thread must not outlive the process's static objects.
    JoinSinkReader(*this);
    if (outputReady && output == Output::Device) espeak_ng_Cancel();
}

}  // namespace

namespace engine {

void Ready() {
    Session& s = TheSession();
    std::lock_guard lock(s.mutex);
    ReadyLocked(s);
}

bool IsBusy() {
    Session& s = TheSession();
    std::lock_guard lock(s.mutex);
    ReadyLocked(s);
    if (s.output == Output::Sink) return s.sinkBusy.load();
    return espeak_IsPlaying() != 0;
}

void Speak(const std::string& utf8Text, int wordsPerMinute, const std::string& voiceName) {
    Session& s = TheSession();
    std::lock_guard lock(s.mutex);
    ReadyLocked(s);
    JoinSinkReader(s);
    if (s.output == Output::Device) Check(espeak_ng_Cancel(), "The reading could not be ended");
    Check(espeak_ng_SetVoiceByName(voiceName.c_str()), "The voice " + voiceName + " is missing");
    Check(espeak_ng_SetParameter(espeakRATE, wordsPerMinute, 0), "The speed was refused");
    if (s.output == Output::Sink) {
        SpeakIntoSink(s, utf8Text);
        return;
    }
    Check(espeak_ng_Synthesize(utf8Text.c_str(), utf8Text.size() + 1, 0, POS_CHARACTER, 0,
                               espeakCHARS_UTF8, nullptr, nullptr),
          "The text could not be read");
}

void Halt() {
    Session& s = TheSession();
    std::lock_guard lock(s.mutex);
    ReadyLocked(s);
    if (s.output == Output::Sink) {
        JoinSinkReader(s);
        return;
    }
    Check(espeak_ng_Cancel(), "The reading could not be ended");
}

}  // namespace engine

void UseSpeechSinkForTests(const SpeechSinkOptions& options) {
    ConfigureOutput(Output::Sink, options);
}

void UseSoundDevice() { ConfigureOutput(Output::Device, {}); }

std::vector<std::int16_t> TakeSinkSamples() {
    Session& s = TheSession();
    std::lock_guard lock(s.heardMutex);
    std::vector<std::int16_t> samples;
    samples.swap(s.heard);
    return samples;
}

std::vector<std::string> TakeSinkTexts() {
    Session& s = TheSession();
    std::lock_guard lock(s.heardMutex);
    std::vector<std::string> texts;
    texts.swap(s.textsRead);
    return texts;
}

int SinkReadingsStarted() { return TheSession().readingsStarted.load(); }

int SinkSampleRate() {
    Session& s = TheSession();
    std::lock_guard lock(s.mutex);
    return s.sampleRate;
}

void MakeSpeechEngineFailForTests(bool fail) {
    Session& s = TheSession();
    std::lock_guard lock(s.mutex);
    if (fail) HaltAnyReading(s);
    s.forcedFailure = fail;
}

}  // namespace yomitor::voice
