// The memo's text as the program's routines see it: bytes in the system code
// page with CR LF between lines, and caret positions counted in those bytes.
#pragma once

#include <QString>
#include <string>

#include "lookup/WordAtCaret.h"

class QPlainTextEdit;

namespace yomitor::app {

class ReadingMemo;

// Widget text -> system code page with CR LF line ends, and back.
std::string ToSystemText(const QString& text);
QString FromSystemText(const std::string& text);

// Characters taken each side of the caret for the word at it. Every
// character gives at least one byte of the system code page, so a slice of
// at least as many characters as the lookup's window has bytes holds that
// whole window, and the word found in the slice is the one the whole text
// gives.
constexpr int kCaretCharacters = 16;
static_assert(kCaretCharacters >= lookup::kCaretWindowSide,
              "the text around the caret must hold the lookup's whole window");

// A few characters each side of the caret (selection start), as system code
// page bytes, with the caret's byte position inside them. Enough bytes are
// taken that the word at the caret comes out exactly as from the whole text,
// and the cost does not grow with the document.
struct CaretText {
    std::string text;
    int caret = 0;
};
CaretText TextAroundCaret(const QPlainTextEdit& memo, int characters = kCaretCharacters);
CaretText TextAroundCaret(const ReadingMemo& memo, int characters = kCaretCharacters);

// The word at the memo's caret; empty when no letter touches it.
std::string WordAtCaret(const QPlainTextEdit& memo);
std::string WordAtCaret(const ReadingMemo& memo);

// The memo's text from the caret (selection start) to its end, the whole
// text when the caret is at 0. A document still arriving is taken whole first.
std::string TextFromCaret(ReadingMemo& memo);

}  // namespace yomitor::app
