// The reading session: the click's steps, the entry on view, the history.
#include "app/ReadingSession.h"

#include <cassert>
#include <utility>

#include "files/DictionaryNames.h"
#include "history/HistoryStore.h"
#include "lookup/LookupDriver.h"
#include "lookup/WordAtCaret.h"

namespace yomitor::app {

// A lookup runs from the dictionaries through the replaceable context step, into the history when
// that is kept, and ends in entryOnView_, which lookups, history walks and PutOnView all
// overwrite. WordAt and ContextOf read the same click, one for the word and one for its sentence,
// and LookUp takes both results. The function here is the step used when a session is given no
// other: it passes the result on unchanged and leaves the notes and the tag empty.
ShownResult ShowAsLookedUp(const std::string& result, const std::string&,
                           const history::WordContext&, const LookupChoices&) {
    return {result, {}, {}};
}

ReadingSession::ReadingSession(std::string appDir, history::HistoryWindow& boxes,
                               files::BusyCursor& cursor, ContextStep contextStep)
    : appDir_(std::move(appDir)),
      boxes_(boxes),
      cursor_(cursor),
      contextStep_(std::move(contextStep)),
      facts_(std::make_shared<wordfacts::WordFactsSource>(appDir_)) {
    // LookUp calls the step without testing it, so an empty std::function must not get in here or
    // through SetContextStep.
    assert(contextStep_);
}

void ReadingSession::SetContextStep(ContextStep step) {
    assert(step);
    contextStep_ = std::move(step);
}

std::string ReadingSession::WordAt(const ClickedText& click) {
    // A caret equal to the size is allowed: it stands just after the last byte.
    assert(click.caret <= click.text.size());
    return lookup::ExtractWordAt(click.text, static_cast<std::ptrdiff_t>(click.caret));
}

history::WordContext ReadingSession::ContextOf(const ClickedText& click) {
    assert(click.caret <= click.text.size());
    history::SentenceCut cut =
        history::CutSentenceAtCaret(click.text, click.caret, click.lineBreaks);
    return {std::move(cut.sentence), click.document, cut.wordOffset};
}

std::string ReadingSession::WordAtTyped(const std::string& typed, size_t caret) {
    assert(caret <= typed.size());
    return lookup::ExtractWordAt(typed, static_cast<std::ptrdiff_t>(caret));
}

std::optional<PopupEntry> ReadingSession::LookUp(const std::string& word,
                                                 const history::WordContext& context,
                                                 const LookupChoices& choices) {
    // The file names are appended with nothing between, which is why appDir_ must end in its
    // delimiter.
    const std::string result = lookup::LookUpWord(word, appDir_ + files::kEnglishJapaneseDictionary,
                                                  appDir_ + files::kEnglishEnglishDictionary,
                                                  choices.useEnglishEnglish, choices.withIdioms);
    // Leaving here also keeps the promise that the context step is never given an empty result.
    if (result.empty()) return std::nullopt;
    ShownResult shown = contextStep_(result, word, context, choices);
    // The history keeps the text the popup shows, so that walking back to
    // the word shows it as the click did.
    if (choices.keepHistory) Store(word, shown.text, context);
    // This must come before the entry is built, because shown.text is moved away there. The tag
    // serves only the facts and is not kept in the entry.
    wordfacts::WordFacts facts = FactsOf(word, shown.text, shown.wordTag);
    entryOnView_ = {word, std::move(shown.text), std::move(shown.notes), context, std::move(facts)};
    return entryOnView_;
}

void ReadingSession::PutOnView(PopupEntry entry) {
    // Facts that came with the entry are overwritten. They are worked out before the move, and
    // with an empty tag, since no sentence was analysed here.
    entry.facts = FactsOf(entry.word, entry.text, {});
    entryOnView_ = std::move(entry);
}

wordfacts::WordFacts ReadingSession::FactsOf(const std::string& word, const std::string& text,
                                             const std::string& tag) {
    // A walk can end with no entry to show, and its empty word then gets empty facts without
    // asking the source.
    if (!facts_ || word.empty()) return {};
    return facts_->FactsOf(word, text, tag);
}

void ReadingSession::Store(const std::string& word, const std::string& result,
                           const history::WordContext& context) {
    history::AddToHistory(boxes_, appDir_, word, result, context);
    // The listener is optional, and calling an empty std::function would throw.
    if (historyListener_) historyListener_(word, true);
}

void ReadingSession::StoreEntryOnView() {
    Store(entryOnView_.word, entryOnView_.text, entryOnView_.context);
}

std::optional<HistoryStep> ReadingSession::WalkHistory(history::HistoryMove move,
                                                       const std::string& wordField,
                                                       const LookupChoices& choices) {
    if (!choices.keepHistory) return std::nullopt;
    // If the field holds a typed "cat" while the popup shows "dog", RemoveEntry starts from "dog"
    // and the other moves start from "cat".
    const std::string position =
        move == history::HistoryMove::RemoveEntry ? entryOnView_.word : wordField;
    std::optional<history::HistoryEntryShown> shown =
        history::NavigateHistory(appDir_, position, move, cursor_);
    if (!shown) return std::nullopt;
    // The listener gets the word the removal started from, because shown already describes what
    // the popup displays next.
    if (move == history::HistoryMove::RemoveEntry && historyListener_)
        historyListener_(position, false);
    wordfacts::WordFacts facts = FactsOf(shown->word, shown->result, {});
    // Notes and context stay empty for an entry from the history. The facts were taken first
    // because the word and the text are moved here.
    entryOnView_ = {std::move(shown->word), std::move(shown->result), {}, {}, std::move(facts)};
    HistoryStep step{entryOnView_, PopupChange::Keep};
    // The double click shows the newest entry, or hides a popup with
    // nothing to show; a walk cut short by an error does neither.
    if (move == history::HistoryMove::ShowNewest && shown->complete)
        step.popup = entryOnView_.word.empty() ? PopupChange::Hide : PopupChange::ShowIfHidden;
    return step;
}

}  // namespace yomitor::app
