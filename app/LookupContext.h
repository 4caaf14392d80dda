// What a click in a memo hands the reading session: the memo's bytes around
// the caret, enough for the word and for the sentence it was met in.
#pragma once

#include <string>

#include "app/ReadingSession.h"
#include "history/SentenceAtCaret.h"

class QPlainTextEdit;

namespace yomitor::app {

class ReadingMemo;

// The text is read only within reach of the caret, so the cost does not
// grow with the document. document: the open document's file name, empty
// for the popup's entries, which were met in no document.
ClickedText ClickAtCaret(const QPlainTextEdit& memo, history::LineBreaks lineBreaks,
                         const std::string& document = {});
ClickedText ClickAtCaret(const ReadingMemo& memo, history::LineBreaks lineBreaks,
                         const std::string& document = {});

}  // namespace yomitor::app
