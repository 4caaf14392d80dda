// Where a clicked word was met, taken from a memo for the word book.
#pragma once

#include <string>

#include "history/WordBook.h"

class QPlainTextEdit;

namespace yomitor::app {

class ReadingMemo;

// The sentence around the memo's caret, with the given document name. The
// text is read only within reach of the caret, so the cost does not grow
// with the document.
history::WordContext ContextAtCaret(const QPlainTextEdit& memo, const std::string& document);
history::WordContext ContextAtCaret(const ReadingMemo& memo, const std::string& document);

// The line of the popup's entries around the caret: a word met in a
// dictionary entry, which has no document.
history::WordContext EntryContextAtCaret(const QPlainTextEdit& memo);

}  // namespace yomitor::app
