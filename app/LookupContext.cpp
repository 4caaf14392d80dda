// The memo's text around the caret handed to the sentence cutter.
#include "app/LookupContext.h"

#include "app/MemoText.h"
#include "app/ReadingMemo.h"
#include "history/SentenceAtCaret.h"

namespace yomitor::app {

namespace {
template <class Memo>
std::string SentenceOf(const Memo& memo, history::LineBreaks lineBreaks) {
    // One character more than the cutter's reach on each side: it then
    // knows where the text goes on beyond its reach, and marks the cut.
    const CaretText around = TextAroundCaret(memo, static_cast<int>(history::kSentenceReach) + 1);
    return history::SentenceAtCaret(around.text, static_cast<size_t>(around.caret), lineBreaks);
}
}  // namespace

history::WordContext ContextAtCaret(const QPlainTextEdit& memo, const std::string& document) {
    return {SentenceOf(memo, history::LineBreaks::InsideSentences), document};
}

history::WordContext ContextAtCaret(const ReadingMemo& memo, const std::string& document) {
    return {SentenceOf(memo, history::LineBreaks::InsideSentences), document};
}

history::WordContext EntryContextAtCaret(const QPlainTextEdit& memo) {
    return {SentenceOf(memo, history::LineBreaks::EndSentences), {}};
}

}  // namespace yomitor::app
