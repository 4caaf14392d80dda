// The voice reading routines against a fake main window and the real engine
// reading into the test sink: steps and bounds, start-up, "Start", "Stop",
// " Voice", and the popup's word.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "VoiceTestSupport.h"
#include "tests/support/CodePageScope.h"
#include "voice/SpeechSink.h"
#include "voice/VoiceRoutines.h"

namespace yomitor::voice {
namespace {

using testing::FakePanel;
using testing::kLongText;
using testing::kShortText;
using testing::WaitUntilIdle;
using testing::Wide;

// The value is stepped first and limited afterwards: 85 down by 10 is 75, which becomes 80, and
// 250 down by 10 is 240, which becomes 200. A value outside the bounds therefore comes back within
// them whichever way it is stepped.
TEST(VoiceStepWithinBounds, Table) {
    struct Case {
        int value;
        bool up;
        int step, lower, upper;
        int expected;
    };
    // The INT_MAX and INT_MIN rows require a sum that does not overflow. If INT_MAX + 10 wrapped
    // to a negative number, the limits would turn it into 80 instead of 200.
    const Case cases[] = {
        {120, true, 10, 80, 200, 130},
        {120, false, 10, 80, 200, 110},
        {200, true, 10, 80, 200, 200},
        {80, false, 10, 80, 200, 80},
        {250, true, 10, 80, 200, 200},
        {250, false, 10, 80, 200, 200},
        {85, false, 10, 80, 200, 80},
        {195, true, 10, 80, 200, 200},
        {7, true, 1, 1, 5, 5},
        {7, false, 1, 1, 5, 5},
        {0, true, 1, 1, 5, 1},
        {-40, false, 1, 1, 5, 1},
        {INT_MAX, true, 10, 80, 200, 200},
        {INT_MIN, false, 10, 80, 200, 80},
        {INT_MAX, true, INT_MAX, INT_MIN, INT_MAX, INT_MAX},
        {INT_MIN, false, INT_MAX, INT_MIN, INT_MAX, INT_MIN},
        // Lower is applied before upper, so crossed bounds give the upper.
        {3, true, 1, 10, 5, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StepWithinBounds(c.value, c.up, c.step, c.lower, c.upper), c.expected)
            << c.value << (c.up ? " up " : " down ") << c.step << " in " << c.lower << ".."
            << c.upper;
}

// The routines get both the control and the panel, so a test can compare what the engine holds
// with what the labels show. Both members are new for each test, while the sink and the failure
// switch are reset by hand.
class VoiceRoutines : public ::testing::Test {
  protected:
    void SetUp() override {
        MakeSpeechEngineFailForTests(false);
        // Pace 1 is the normal case here because many tests need a reading still in progress;
        // those that wait for the end switch to pace 0.
        UsePace(1);
    }
    void TearDown() override {
        MakeSpeechEngineFailForTests(false);
        UsePace(0);
    }
    // Choosing a pace also throws away samples collected so far, so a test that calls this starts
    // with an empty sink.
    static void UsePace(double pace) {
        UseSpeechSinkForTests({.wavPath = {}, .pace = pace});
        TakeSinkSamples();
    }
    // A reading that lasts long enough for the step under test to meet it.
    void StartLongReading() {
        speech.SpeakText(Wide(kLongText));
        // A failed ASSERT leaves only this helper, not the test that called it; the test goes on
        // with the failure recorded.
        ASSERT_NE(speech.BusyState(), 0);
    }
    TTextToSpeech speech;
    FakePanel panel;
};

// The step is taken from the number in the label, not from the control: with 150 in the control
// and "120" in the label, one step up gives 130 in both.
TEST_F(VoiceRoutines, StepsStopTheReadingAndKeepWithinBounds) {
    struct Case {
        const char* what;
        bool speed;  // else mode
        const char* caption;
        bool up;
        const char* expected;
    };
    const Case cases[] = {
        {"speed at the top", true, "200", true, "200"},
        {"speed above the top, up", true, "250", true, "200"},
        {"speed above the top, down", true, "250", false, "200"},
        {"speed just above the bottom", true, "85", false, "80"},
        {"speed up", true, "120", true, "130"},
        {"speed down", true, "120", false, "110"},
        {"mode above the top, up", false, "7", true, "5"},
        {"mode above the top, down", false, "7", false, "5"},
        {"mode at the bottom", false, "1", false, "1"},
        {"mode up", false, "3", true, "4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The control holds something else, so the write shows.
        speech.SetSpeed(150);
        // Neither 150 nor 2 is an expected result in its group of rows, so a step that failed to
        // write to the control could not pass.
        speech.SetCurrentMode(2);
        // A new panel brings the focus count back to 0 and the labels to "120" and "1", which the
        // check of the other label relies on.
        panel = FakePanel{};
        (c.speed ? panel.speedCaption : panel.modeCaption) = c.caption;
        StartLongReading();
        if (c.speed)
            StepVoiceSpeed(speech, panel, c.up);
        else
            StepVoiceMode(speech, panel, c.up);
        EXPECT_EQ(speech.BusyState(), 0) << "the reading is stopped";
        EXPECT_EQ(c.speed ? panel.speedCaption : panel.modeCaption, c.expected);
        // The control must hold the limited value as well, so the label and the engine agree after
        // the step.
        EXPECT_EQ(std::to_string(c.speed ? speech.Speed() : speech.CurrentMode()), c.expected);
        EXPECT_EQ(c.speed ? panel.modeCaption : panel.speedCaption, c.speed ? "1" : "120")
            << "the other label is untouched";
        EXPECT_EQ(panel.focusMoves, 1);
    }
}

// Successful steps would have shown 160 and 2. The engine's exception must stay inside the
// routines, and the focus still moves once for each call.
TEST_F(VoiceRoutines, FailedStepLeavesTheLabel) {
    panel.speedCaption = "150";
    panel.modeCaption = "3";
    MakeSpeechEngineFailForTests(true);
    StepVoiceSpeed(speech, panel, true);
    StepVoiceMode(speech, panel, false);
    EXPECT_EQ(panel.speedCaption, "150");
    EXPECT_EQ(panel.modeCaption, "3");
    EXPECT_EQ(panel.focusMoves, 2);
}

// 250 and 7 are accepted by the control but lie above the 200 and 5 that stepping allows, so they
// show whether start-up limits what it reads.
TEST_F(VoiceRoutines, StartUpShowsTheValuesReadWithoutBounds) {
    speech.SetSpeed(250);
    speech.SetCurrentMode(7);
    // Blank labels prove that the numbers checked below were written by SpeechStartUp.
    panel.speedCaption = panel.modeCaption = "";
    SpeechStartUp(speech, panel);
    EXPECT_EQ(panel.speedCaption, "250");
    EXPECT_EQ(panel.modeCaption, "7");
    EXPECT_TRUE(panel.voiceCheckBoxEnabled);
    // The first step in either direction brings them within bounds.
    FakePanel down = panel;
    // Both panels drive the same control. The first call already brings it to 200, yet the second
    // panel still starts from its own "250": 240 is limited to 200.
    StepVoiceSpeed(speech, panel, true);
    StepVoiceSpeed(speech, down, false);
    StepVoiceMode(speech, panel, true);
    StepVoiceMode(speech, down, false);
    EXPECT_EQ(panel.speedCaption, "200");
    EXPECT_EQ(down.speedCaption, "200");
    EXPECT_EQ(panel.modeCaption, "5");
    EXPECT_EQ(down.modeCaption, "5");
}

// With no values to read, start-up falls back to "120" and "1" in the labels, disables the check
// box and lets no exception out.
TEST_F(VoiceRoutines, StartUpWithTheEngineMadeToFail) {
    MakeSpeechEngineFailForTests(true);
    panel.speedCaption = panel.modeCaption = "";
    SpeechStartUp(speech, panel);
    EXPECT_FALSE(panel.voiceCheckBoxEnabled);
    EXPECT_EQ(panel.speedCaption, "120");
    EXPECT_EQ(panel.modeCaption, "1");
    // The popup still asks, and nothing happens.
    ReadPopupWord(speech, "word");
    EXPECT_EQ(SinkReadingsStarted(), 0);
}

// StopSpeaking returns false only for the failing engine here; having nothing to stop counts as
// success. It takes no panel, so the single focus move comes from StopReading.
TEST_F(VoiceRoutines, StopSpeaking) {
    EXPECT_TRUE(StopSpeaking(speech)) << "nothing to stop";
    StartLongReading();
    EXPECT_TRUE(StopSpeaking(speech));
    EXPECT_EQ(speech.BusyState(), 0);
    StartLongReading();
    StopReading(speech, panel);
    EXPECT_EQ(speech.BusyState(), 0);
    EXPECT_EQ(panel.focusMoves, 1);
    MakeSpeechEngineFailForTests(true);
    EXPECT_FALSE(StopSpeaking(speech));
}

TEST_F(VoiceRoutines, StartReadsTheMemoFromTheCaret) {
    UsePace(0);
    // Blanks at both ends and a line break in the middle: the outer ones must be trimmed before
    // reading, while the inner \r\n stays in the text.
    const std::string text = "  First line.\r\nSecond line, to the end.  \r\n\t \r\n";
    const size_t second = text.find("Second");
    struct Case {
        const char* what;
        size_t caret;
        const char* read;  // nullptr: nothing is read
    };
    // The caret is a byte offset. "Second" starts at 15, so 18 begins the reading at "ond". From
    // the last full stop onwards only blanks remain, and nothing is handed to the engine.
    const Case cases[] = {
        {"caret at 0: the whole text", 0, "First line.\r\nSecond line, to the end."},
        {"caret inside", second, "Second line, to the end."},
        {"caret inside a word", second + 3, "ond line, to the end."},
        {"caret after the last non-blank byte", text.find(".  \r\n\t") + 1, nullptr},
        {"caret at the end", text.size(), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each row, so that a row expecting silence does not find the text or audio of
        // the one before.
        TakeSinkTexts();
        TakeSinkSamples();
        panel = FakePanel{};
        panel.memoText = text;
        panel.caret = c.caret;
        StartReading(speech, panel);
        ASSERT_TRUE(WaitUntilIdle(speech));
        const auto texts = TakeSinkTexts();
        if (c.read) {
            EXPECT_EQ(texts, std::vector<std::string>{c.read});
            EXPECT_FALSE(TakeSinkSamples().empty()) << "and it was heard";
        } else {
            EXPECT_TRUE(texts.empty());
            EXPECT_TRUE(TakeSinkSamples().empty());
        }
        // The memo is read once even when the rest of it is blank, since that is known only after
        // reading it.
        EXPECT_EQ(panel.memoReads, 1);
        EXPECT_EQ(panel.focusMoves, 1);
    }
}

TEST_F(VoiceRoutines, StartConvertsFromTheSystemCodePage) {
    UsePace(0);
    {
        // The code page must be in force while StartReading converts the memo. The sink's texts
        // are UTF-8, so they can be compared after the scope has ended.
        support::CodePageScope shiftJis("CP932");
        panel.memoText = "Tokyo \x93\x8C\x8B\x9E";  // Tokyo in kanji, Shift_JIS
        StartReading(speech, panel);
        ASSERT_TRUE(WaitUntilIdle(speech));
    }
    EXPECT_EQ(TakeSinkTexts(), std::vector<std::string>{"Tokyo \xE6\x9D\xB1\xE4\xBA\xAC"});
}

TEST_F(VoiceRoutines, StartDuringAReadingDoesNotRestartIt) {
    StartLongReading();
    panel.memoText = kShortText;
    StartReading(speech, panel);
    // The busy state is asked for before the memo is touched, so a second "Start" costs no copy of
    // the text.
    EXPECT_EQ(panel.memoReads, 0) << "the memo is not even read";
    EXPECT_EQ(SinkReadingsStarted(), 1);
    EXPECT_NE(speech.BusyState(), 0) << "the reading goes on";
    EXPECT_EQ(panel.focusMoves, 1);
}

TEST_F(VoiceRoutines, StartWithTheEngineFailingOnlyMovesTheFocus) {
    MakeSpeechEngineFailForTests(true);
    panel.memoText = kShortText;
    StartReading(speech, panel);
    // A control that cannot report its state ends the routine before the memo is read, just as a
    // busy one does.
    EXPECT_EQ(panel.memoReads, 0);
    EXPECT_EQ(panel.focusMoves, 1);
    EXPECT_EQ(SinkReadingsStarted(), 0);
}

TEST_F(VoiceRoutines, VoiceCheckBoxShowsAndHidesTheControlsAndStops) {
    const char* const names[] = {"Button8",  "Button9", "Button10", "Button11", "Button12",
                                 "Button13", "Label3",  "Label4",   "Label5",   "Label6"};
    // A reading is started before each change, so switching the controls on is shown to stop it
    // too, not only switching them off.
    for (bool on : {true, false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        panel = FakePanel{};
        StartLongReading();
        ToggleVoiceControls(speech, panel, on);
        // The size catches a control outside the list, and the loop below checks the value of each
        // listed one.
        EXPECT_EQ(panel.visible.size(), std::size(names)) << "no other control is touched";
        for (const char* name : names) EXPECT_EQ(panel.visible[name], on) << name;
        EXPECT_EQ(speech.BusyState(), 0) << "a reading stops either way";
        EXPECT_EQ(panel.focusMoves, 1);
    }
}

TEST_F(VoiceRoutines, PopupClickReadsItsWord) {
    UsePace(0);
    // Nothing here involves CheckBox5: the word is read with " Voice" off.
    ReadPopupWord(speech, "dictionary");
    ASSERT_TRUE(WaitUntilIdle(speech));
    EXPECT_EQ(TakeSinkTexts(), std::vector<std::string>{"dictionary"});
    EXPECT_FALSE(TakeSinkSamples().empty());

    // The texts of the first word were taken above, so an empty list here can only mean that this
    // call started nothing.
    ReadPopupWord(speech, "");
    EXPECT_TRUE(TakeSinkTexts().empty()) << "an empty word reads nothing";
}

// Unlike the step buttons and "Stop", a popup click leaves the current reading alone: the new word
// is dropped, neither replacing the long text nor waiting for its end.
TEST_F(VoiceRoutines, PopupClickDuringAReadingDoesNothing) {
    StartLongReading();
    ReadPopupWord(speech, "word");
    EXPECT_EQ(SinkReadingsStarted(), 1);
    EXPECT_EQ(TakeSinkTexts(), std::vector<std::string>{kLongText});
    EXPECT_NE(speech.BusyState(), 0);
}

}  // namespace
}  // namespace yomitor::voice
