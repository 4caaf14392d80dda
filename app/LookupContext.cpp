// The memo's text around the caret, as a click hands it on.
#include "app/LookupContext.h"

#include "app/MemoText.h"
#include "app/ReadingMemo.h"

namespace yomitor::app {

// One character more than the sentence cutter's reach on each side: it then
// knows where the text goes on beyond its reach, and marks the cut. The word
// at the caret needs fewer.
static_assert(history::kSentenceReach + 1 >= kCaretCharacters);

namespace {
template <class Memo>
ClickedText ClickIn(const Memo& memo, history::LineBreaks lineBreaks, const std::string& document) {
    CaretText around = TextAroundCaret(memo, static_cast<int>(history::kSentenceReach) + 1);
    return {std::move(around.text), static_cast<size_t>(around.caret), lineBreaks, document};
}
}  // namespace

ClickedText ClickAtCaret(const QPlainTextEdit& memo, history::LineBreaks lineBreaks,
                         const std::string& document) {
    return ClickIn(memo, lineBreaks, document);
}

ClickedText ClickAtCaret(const ReadingMemo& memo, history::LineBreaks lineBreaks,
                         const std::string& document) {
    return ClickIn(memo, lineBreaks, document);
}

}  // namespace yomitor::app
