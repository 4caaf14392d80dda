// The popup's mark of a guess: when the first entry shown is only a near
// word found by cutting letters off, the word field turns amber and its tool
// tip says "近い語を表示しています". The result text itself is left as it is.
#pragma once

#include <QColor>
#include <QLineEdit>
#include <string>

namespace yomitor::app {

// The word field's background while it marks a guess.
inline const QColor kGuessMarkColour(0xFF, 0xD8, 0x80);

// Marks the field when the result's first entry is a guess for the word,
// and takes the mark off otherwise (the default palette and no tool tip).
void ShowGuessMark(QLineEdit& wordField, const std::string& word, const std::string& result);

}  // namespace yomitor::app
