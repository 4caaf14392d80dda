// Captions that fit their designed controls. The designed font is not on
// these systems; with the Japanese fonts that stand in for it a few captions
// are wider than their controls ("VoiceSpeed", "VoiceMode", the voice speed,
// the two-digit font size). Such a caption is drawn slightly condensed, by
// the font's own metrics, so the control keeps its designed size.
#pragma once

#include <QStringList>

class QWidget;

namespace yomitor::app {

class TForm1;

// The room a caption has inside the control: a label's contents, a button's
// contents, a check box's text beside its indicator.
int CaptionRoom(QWidget* control);

// Condenses the control's font, in steps of a few per cent down to
// kNarrowestStretch (then a pixel smaller) until every text given, line by
// line, fits CaptionRoom. Fonts that fit already are left untouched.
inline constexpr int kNarrowestStretch = 70;
void FitCaption(QWidget* control, const QStringList& texts);

// Every caption of the main window, each against its own text; the font size
// and the voice speed against every value they can show.
void FitMainWindowCaptions(TForm1& form);

// True when the text, line by line, fits the control with its current font.
bool CaptionFits(QWidget* control, const QString& text);

}  // namespace yomitor::app
