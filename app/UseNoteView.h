// The popup's use line: the one short line the sense step returns beside a
// result ("動詞として", "as a verb", "熟語として"), shown as a small tag in
// the top right corner of the popup's memo, over the end of the headword
// line, so that a reader who sees a wrong guess knows the other senses
// follow. Not part of the result text: the history and the word book keep
// the text alone.
#pragma once

#include <QLabel>
#include <QPlainTextEdit>
#include <string>
#include <vector>

namespace yomitor::app {

// Shows the notes (system code page) joined by spaces, or takes the tag
// away when there are none. The tag follows the memo's size.
void ShowUseNote(QPlainTextEdit& memo, const std::vector<std::string>& notes);

// The tag, once a note has been shown; for tests and screenshots.
QLabel* UseNoteLabel(QPlainTextEdit& memo);

}  // namespace yomitor::app
