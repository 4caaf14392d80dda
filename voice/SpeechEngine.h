// The one espeak-ng session of the process, behind the speech control.
// espeak-ng keeps global state, so every TTextToSpeech shares this session.
#pragma once

#include <string>

namespace yomitor::voice::engine {

// Starts the engine and its output on first use (and again after the output
// was switched). Throws ComponentError when the engine's data cannot be
// loaded, when there is no sound device to play on, or when a test made the
// engine fail. A failure to start is remembered until the output changes.
void Ready();

// True from Speak until the reading has ended by itself or was halted.
// Throws ComponentError as Ready does.
bool IsBusy();

// Starts reading the UTF-8 text with the given rate (words per minute) and
// espeak-ng voice name, and returns at once; the reading goes on in the
// engine's (or the sink's) own thread. A reading in progress is ended first.
// Throws ComponentError when the engine refuses the voice, rate or text.
void Speak(const std::string& utf8Text, int wordsPerMinute, const std::string& voiceName);

// Ends the reading in progress; nothing when there is none. Throws
// ComponentError as Ready does, or when the engine cannot cancel.
void Halt();

}  // namespace yomitor::voice::engine
