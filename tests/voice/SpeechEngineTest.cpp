// The speech control over the real espeak-ng engine: speed and mode change
// the audio, halting ends it early, the busy state follows the reading, the
// test sink's WAV file, failures, and the sound-device probe.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <thread>

#include "VoiceTestSupport.h"
#include "files/ComponentError.h"
#include "tests/support/CodePageScope.h"
#include "tests/support/TempFolder.h"
#include "voice/AudioDevice.h"
#include "voice/SpeechSink.h"
#include "voice/WideText.h"

namespace yomitor::voice {
namespace {

using testing::kLongText;
using testing::kShortText;
using testing::ReadWhole;
using testing::WaitUntilIdle;
using testing::Wide;

// How far apart two readings sound: 1 minus the correlation of their
// loudness envelopes (10 ms frames), plus their relative difference in
// length. The engine's audio varies a little between two readings of the same
// text in one voice; another voice or accent moves the envelope much more.
double Distance(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b) {
    // The frame is counted in samples, and a tail shorter than one frame is dropped: 500 samples
    // give two frames and the last 60 are ignored.
    constexpr std::size_t kFrame = 220;
    auto envelope = [](const std::vector<std::int16_t>& s) {
        std::vector<double> e;
        for (std::size_t i = 0; i + kFrame <= s.size(); i += kFrame) {
            double sum = 0;
            for (std::size_t j = i; j < i + kFrame; ++j) sum += std::abs(static_cast<double>(s[j]));
            e.push_back(sum / kFrame);
        }
        return e;
    };
    const auto ea = envelope(a), eb = envelope(b);
    const std::size_t n = std::min(ea.size(), eb.size());
    // A reading shorter than one frame leaves nothing to correlate. The fixed 1 is far above the
    // 0.02 allowed between repeats, so even two empty readings count as different.
    if (n == 0) return 1;
    // The means cover only the n frames that both envelopes have; the extra frames of the longer
    // reading count solely through the length term.
    double ma = 0, mb = 0;
    for (std::size_t i = 0; i < n; ++i) ma += ea[i], mb += eb[i];
    ma /= n, mb /= n;
    double cov = 0, va = 0, vb = 0;
    for (std::size_t i = 0; i < n; ++i) {
        cov += (ea[i] - ma) * (eb[i] - mb);
        va += (ea[i] - ma) * (ea[i] - ma);
        vb += (eb[i] - mb) * (eb[i] - mb);
    }
    // A flat envelope, such as silence, has zero variance. The floor keeps the division finite,
    // and as cov is then 0 too, the correlation comes out as 0.
    const double correlation = cov / std::sqrt(std::max(va * vb, 1e-9));
    // The sizes are unsigned, so they are converted before the subtraction, which could otherwise
    // wrap. Lengths of 22000 and 20000 samples give 2000 / 22000, about 0.09.
    const double length = std::abs(static_cast<double>(a.size()) - static_cast<double>(b.size())) /
                          std::max<double>(static_cast<double>(std::max(a.size(), b.size())), 1.0);
    // Identical readings give 0. Opposite envelopes bring the first part to 2 and the length part
    // stays below 1, so the result stays under 3.
    return (1 - correlation) + length;
}

// Each test gets a new control, but the failure switch and the sink are set through free functions
// and outlive it, so both are put back before and after the test.
class VoiceEngine : public ::testing::Test {
  protected:
    void SetUp() override {
        MakeSpeechEngineFailForTests(false);
        // Pace 0 suits tests that need only the finished audio; a test that must catch a reading
        // in progress switches to pace 1.
        UseSpeechSinkForTests({.wavPath = {}, .pace = 0});
        TakeSinkSamples();
    }
    // This runs before the speech member is destroyed, so the control goes away with the engine
    // restored and the test sink in place, even after a test that chose the sound device.
    void TearDown() override {
        MakeSpeechEngineFailForTests(false);
        UseSpeechSinkForTests({.wavPath = {}, .pace = 0});
    }
    TTextToSpeech speech;
};

TEST_F(VoiceEngine, AudioShrinksAsSpeedRises) {
    speech.SetSpeed(80);
    const auto slow = ReadWhole(speech, Wide(kLongText));
    speech.SetSpeed(200);
    const auto fast = ReadWhole(speech, Wide(kLongText));
    // An empty fast reading would make the ratio below a division by zero, so the test stops here.
    ASSERT_FALSE(fast.empty());
    const double ratio = static_cast<double>(slow.size()) / static_cast<double>(fast.size());
    RecordProperty("length_ratio_80_to_200", std::to_string(ratio));
    std::printf("audio length at 80 / at 200 words per minute: %.2f\n", ratio);
    // 200/80 = 2.5 for the words alone; pauses shrink less, so somewhat under.
    EXPECT_GT(ratio, 1.8);
    // The ceiling leaves room above 2.5; a larger ratio would mean the fast reading lost more
    // audio than the change of speed explains.
    EXPECT_LT(ratio, 3.0);
}

TEST_F(VoiceEngine, EveryModeIsUsableAndSoundsDifferent) {
    const std::u16string sentence = u"Please read this sentence aloud for me.";
    std::vector<std::vector<std::int16_t>> prints;
    // The largest distance between two readings in the same mode. It measures the engine's own
    // variation and sets the scale for telling modes apart.
    double repeatDistance = 0;
    for (int mode = 1; mode <= TTextToSpeech::kModeCount; ++mode) {
        speech.SetCurrentMode(mode);
        EXPECT_EQ(speech.CurrentMode(), mode);
        const auto first = ReadWhole(speech, sentence);
        const auto again = ReadWhole(speech, sentence);
        EXPECT_GT(first.size(), 10000u) << "mode " << mode;
        repeatDistance = std::max(repeatDistance, Distance(first, again));
        prints.push_back(first);
    }
    EXPECT_LT(repeatDistance, 0.02) << "one voice reads the same text alike";
    // Modes count from 1 and prints from 0, hence the + 1 in the message. Starting b at a + 1
    // compares each pair once and no mode with itself.
    for (int a = 0; a < TTextToSpeech::kModeCount; ++a)
        for (int b = a + 1; b < TTextToSpeech::kModeCount; ++b) {
            const double d = Distance(prints[a], prints[b]);
            // The threshold follows the measured variation: repeats 0.01 apart require modes more
            // than 0.03 apart. As repeats must stay under 0.02, the threshold is below 0.06 when
            // that check holds.
            EXPECT_GT(d, 3 * repeatDistance) << "modes " << a + 1 << " and " << b + 1 << ": " << d;
        }
}

// Each limit is tried on both sides, giving 80 to 450 for speed and 1 to 8 for mode. These are the
// control's own limits, wider than the ones the voice buttons step within.
TEST_F(VoiceEngine, PropertiesOutsideTheirRangeAreRefused) {
    struct Case {
        const char* what;
        std::function<void()> call;
        bool accepted;
    };
    const Case cases[] = {
        {"speed 79", [&] { speech.SetSpeed(79); }, false},
        {"speed 80", [&] { speech.SetSpeed(80); }, true},
        {"speed 450", [&] { speech.SetSpeed(450); }, true},
        {"speed 451", [&] { speech.SetSpeed(451); }, false},
        {"mode 0", [&] { speech.SetCurrentMode(0); }, false},
        {"mode 1", [&] { speech.SetCurrentMode(1); }, true},
        {"mode 8", [&] { speech.SetCurrentMode(8); }, true},
        {"mode 9", [&] { speech.SetCurrentMode(9); }, false},
    };
    for (const auto& c : cases) {
        if (c.accepted)
            EXPECT_NO_THROW(c.call()) << c.what;
        else
            EXPECT_THROW(c.call(), ComponentError) << c.what;
    }
    // The table leaves the speed at 450, so a known value is set before the refused one.
    speech.SetSpeed(150);
    EXPECT_THROW(speech.SetSpeed(20), ComponentError);
    EXPECT_EQ(speech.Speed(), 150) << "a refused speed leaves the old one";
}

TEST_F(VoiceEngine, NewControlReadsDefaults) {
    EXPECT_EQ(speech.Speed(), TTextToSpeech::kDefaultSpeed);
    EXPECT_EQ(speech.CurrentMode(), TTextToSpeech::kDefaultMode);
    EXPECT_EQ(speech.BusyState(), 0);
}

TEST_F(VoiceEngine, HaltEndsTheAudioEarly) {
    // The full length is measured first, at pace 0, as the yardstick for the halted reading.
    const auto whole = ReadWhole(speech, Wide(kLongText));
    UseSpeechSinkForTests({.wavPath = {}, .pace = 1});
    speech.SpeakText(Wide(kLongText));
    EXPECT_NE(speech.BusyState(), 0);
    // Long enough for some audio to reach the sink, yet short enough that less than half of the
    // long text has been read.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    speech.HaltSpeech();
    // There is no wait between the halt and this check: HaltSpeech must have ended the reading by
    // the time it returns.
    EXPECT_EQ(speech.BusyState(), 0);
    const auto heard = TakeSinkSamples();
    EXPECT_FALSE(heard.empty());
    EXPECT_LT(heard.size(), whole.size() / 2);
}

TEST_F(VoiceEngine, BusyWhileReadingAndIdleWhenItEndsByItself) {
    UseSpeechSinkForTests({.wavPath = {}, .pace = 1});
    EXPECT_EQ(speech.BusyState(), 0);
    speech.SpeakText(Wide(kShortText));
    EXPECT_NE(speech.BusyState(), 0) << "SpeakText returns while the reading goes on";
    ASSERT_TRUE(WaitUntilIdle(speech));
    EXPECT_FALSE(TakeSinkSamples().empty());
    EXPECT_NO_THROW(speech.HaltSpeech()) << "halting with nothing to halt";
}

TEST_F(VoiceEngine, SpeakWhileReadingStartsTheNewText) {
    UseSpeechSinkForTests({.wavPath = {}, .pace = 1});
    speech.SpeakText(Wide(kLongText));
    speech.SpeakText(Wide(kShortText));
    // Checked straight after the second call, without waiting for the long text to end. Both texts
    // are listed whole, so the list tells what was handed over and not how much was heard.
    EXPECT_EQ(SinkReadingsStarted(), 2);
    EXPECT_EQ(TakeSinkTexts(), (std::vector<std::string>{kLongText, kShortText}));
    ASSERT_TRUE(WaitUntilIdle(speech));
}

// ReadWhole must return only once the file is complete, because the bytes are read right after it.
// The offsets are those of a plain PCM WAV file with a 44-byte header.
TEST_F(VoiceEngine, SinkWritesEachReadingAsWav) {
    support::TempFolder folder;
    const std::string wav = folder / "reading.wav";
    UseSpeechSinkForTests({.wavPath = wav, .pace = 0});
    const auto audio = ReadWhole(speech, Wide(kShortText));
    const std::string bytes = support::ReadBytes(wav);
    // Samples are 16-bit mono, so 1000 of them make 2044 bytes. A failed size check ends the test
    // before the fixed offsets below are used.
    ASSERT_EQ(bytes.size(), 44 + audio.size() * 2);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(bytes.substr(36, 4), "data");
    // The sample rate is stored low byte first from offset 24; three bytes cover rates below 2^24.
    // Without the unsigned casts a byte of 0x80 or more could turn negative and spoil the upper
    // bits.
    const auto rate = static_cast<unsigned char>(bytes[24]) |
                      (static_cast<unsigned char>(bytes[25]) << 8) |
                      (static_cast<unsigned char>(bytes[26]) << 16);
    EXPECT_EQ(static_cast<int>(rate), SinkSampleRate());
    // Copying the two bytes avoids reading a 16-bit value through a char pointer that may not be
    // aligned for it.
    std::int16_t first = 0;
    std::memcpy(&first, bytes.data() + 44, 2);
    EXPECT_EQ(first, audio.front());
}

// The setters get values that are within range, so the exception can only come from the failure
// switch and not from a refused value.
TEST_F(VoiceEngine, EngineMadeToFailFailsEveryCallUntilRestored) {
    MakeSpeechEngineFailForTests(true);
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"BusyState", [&] { speech.BusyState(); }},
        {"Speed", [&] { speech.Speed(); }},
        {"SetSpeed", [&] { speech.SetSpeed(100); }},
        {"CurrentMode", [&] { speech.CurrentMode(); }},
        {"SetCurrentMode", [&] { speech.SetCurrentMode(2); }},
        {"SpeakText", [&] { speech.SpeakText(Wide(kShortText)); }},
        {"HaltSpeech", [&] { speech.HaltSpeech(); }},
    };
    for (const auto& [name, call] : calls) EXPECT_THROW(call(), ComponentError) << name;
    EXPECT_EQ(SinkReadingsStarted(), 0);
    MakeSpeechEngineFailForTests(false);
    // The default is still there, so the SetSpeed(100) that threw above changed nothing.
    EXPECT_EQ(speech.Speed(), TTextToSpeech::kDefaultSpeed);
    EXPECT_FALSE(ReadWhole(speech, Wide(kShortText)).empty());
}

// Runs the call with standard error sent to a file; returns what was written.
std::string CaptureStderr(const std::function<void()>& call) {
    // The process id keeps test programs running at the same time from sharing one file.
    const auto path = std::filesystem::path(::testing::TempDir()) /
                      ("voice-stderr-" + std::to_string(::getpid()));
    // Text already buffered goes to the real standard error first, or it would end up in the
    // capture.
    std::fflush(stderr);
    // The redirection is made on descriptor 2 itself, so it also catches output from libraries
    // that bypass the C++ streams. The duplicate is what brings the original back.
    const int saved = ::dup(2);
    std::FILE* file = std::fopen(path.c_str(), "w");
    ::dup2(::fileno(file), 2);
    call();
    // Flushed while descriptor 2 still points to the file; later, the buffered text would go to
    // the real standard error.
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::fclose(file);
    std::ifstream in(path);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return text;
}

TEST_F(VoiceEngine, DeviceOutputFailsQuietlyWithoutASoundDevice) {
    UseSoundDevice();
    bool available = true;
    std::string noise = CaptureStderr([&] { available = SoundOutputAvailable(); });
    EXPECT_EQ(noise, "") << "the probe must not print";
    // The skip comes after the first noise check, so the silence of the probe is tested on
    // machines with a sound device too.
    if (available) GTEST_SKIP() << "this machine has a sound device";
    // Even the getters must throw here. Failure messages of the expectations go to standard
    // output, so they do not disturb the captured text.
    noise = CaptureStderr([&] {
        EXPECT_THROW(speech.Speed(), ComponentError);
        EXPECT_THROW(speech.BusyState(), ComponentError);
        EXPECT_THROW(speech.SpeakText(Wide(kShortText)), ComponentError);
    });
    EXPECT_EQ(noise, "");
}

TEST(VoiceWideText, ConvertsFromTheSystemCodePage) {
    struct Case {
        const char* codePage;
        std::string system;
        std::u16string wide;
        std::string utf8;
    };
    // Each malformed byte becomes its own U+FFFD: the cut sequence E3 81 gives two and the encoded
    // surrogate ED A0 80 gives three. Literals are split before "b" because a hex escape would
    // take that letter as another digit.
    const Case cases[] = {
        {"UTF-8", "Read me.", u"Read me.", "Read me."},
        {"UTF-8", "\xE8\xAA\xAD\xE3\x82\x80 ok", u"\u8AAD\u3080 ok", "\xE8\xAA\xAD\xE3\x82\x80 ok"},
        {"CP932", "\x82\xA0 a", u"\u3042 a", "\xE3\x81\x82 a"},
        {"UTF-8", "", u"", ""},
        {"UTF-8", "\xF0\x9F\x98\x80!", u"\U0001F600!", "\xF0\x9F\x98\x80!"},
        // Bytes that are not UTF-8: a stray continuation, a cut sequence, an
        // overlong form, an encoded surrogate.
        {"UTF-8",
         "a\x80"
         "b",
         u"a\uFFFDb",
         "a\xEF\xBF\xBD"
         "b"},
        {"UTF-8", "a\xE3\x81", u"a\uFFFD\uFFFD", "a\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"UTF-8", "\xC0\xAF", u"\uFFFD\uFFFD", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"UTF-8", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        support::CodePageScope codePage(c.codePage);
        EXPECT_EQ(SystemToWide(c.system), c.wide) << c.codePage << " " << c.system;
        // The input is the expected wide text, not the result above, so an error in one conversion
        // does not hide in the other. The CP932 row shows that the output is UTF-8 whatever the
        // system code page.
        EXPECT_EQ(WideToUtf8(c.wide), c.utf8) << c.codePage << " " << c.system;
    }
}

TEST(VoiceWideText, SurrogatesToUtf8) {
    EXPECT_EQ(WideToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
    EXPECT_EQ(WideToUtf8(std::u16string(1, char16_t{0xD800}) + u"a"),
              "\xEF\xBF\xBD"
              "a");
    EXPECT_EQ(WideToUtf8(std::u16string(1, char16_t{0xDC00})), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace yomitor::voice
