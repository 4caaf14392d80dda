// " Voice" when this machine cannot speak: the box is greyed out as a
// disabled control should look, and its tooltip says why, so that a reader
// does not take it for a box that fails to react.
#pragma once

#include <string>

class QCheckBox;

namespace yomitor::voice {
class TTextToSpeech;
}

namespace yomitor::app {

// Why the speech engine cannot be used (the engine's own message), or empty
// when it can. Asks the engine for its speed, which is all it costs.
std::string SpeechUnavailableReason(voice::TTextToSpeech& speech);

// The disabled look of the voice check box, set once at creation: the
// caption and the indicator drawn grey while the box is disabled.
void PaintDisabledLook(QCheckBox& box);

// The tooltip of a box that speech cannot work behind; an empty reason
// clears it.
void ExplainVoiceUnavailable(QCheckBox& box, const std::string& reason);

}  // namespace yomitor::app
