// The sound device as the speech layer sees it: whether one can be opened,
// and keeping the audio libraries' own error messages off the terminal.
#pragma once

namespace yomitor::voice {

// Installs a silent error handler in ALSA (when ALSA is present), so that a
// missing or broken device does not print to standard error. Safe to call
// more than once; the handler stays for the life of the process.
void SilenceAudioLibraries();

// True when a playback stream can actually be opened through the same audio
// library the speech engine plays with (PulseAudio, then ALSA, then OSS).
// Opening the engine's own output succeeds even without a sound card, so this
// is asked before any reading is started. Never throws; the audio libraries
// are silenced first.
bool SoundOutputAvailable();

}  // namespace yomitor::voice
