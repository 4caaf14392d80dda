// The reading session behind both windows: what a click on a word becomes.
// It owns the program folder, the entry the popup has on view (the word,
// the text shown for it, where the word was met), the lookup of a word with
// the reader's three choices, the walk through the search history and the
// store of lookups. A window hands it what was clicked and shows the value
// it returns; it never reaches into a window. No Qt.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/Hourglass.h"
#include "history/HistoryNavigation.h"
#include "history/HistoryWindow.h"
#include "history/SentenceAtCaret.h"
#include "history/WordBook.h"
#include "wordfacts/WordFacts.h"

namespace yomitor::app {

// The main window's three check boxes, as they are at the moment of a click.
struct LookupChoices {
    bool withIdioms = false;         // CheckBox2 "熟語も検索"
    bool useEnglishEnglish = false;  // CheckBox3 "英英辞典使用"
    bool keepHistory = false;        // CheckBox4 "検索履歴を残す"
    bool operator==(const LookupChoices&) const = default;
};

// What a window hands over for a click in one of its memos: the bytes
// around the caret, enough of them for the word and for its sentence.
struct ClickedText {
    std::string text;  // system code page, CR LF line ends
    size_t caret = 0;  // the caret's byte position in text
    // Whether a line break ends a sentence: in a dictionary entry each
    // line is an item of its own, in a document it is not.
    history::LineBreaks lineBreaks = history::LineBreaks::InsideSentences;
    std::string document;  // the open document's file name; empty when none
};

// What the popup shows: the word in its field, the text in its memo and
// the notes beside it.
struct PopupEntry {
    std::string word;
    std::string text;
    std::vector<std::string> notes;
    // Where the word was met; empty when it was typed or came from the history.
    history::WordContext context;
    // How common the word is and how it sounds, shown beside the entries.
    wordfacts::WordFacts facts;
};

// The text a lookup shows, made from the designed result for the sentence
// the word was met in, and notes shown beside it.
struct ShownResult {
    std::string text;
    std::vector<std::string> notes;
    // The word's Penn tag in its sentence, when the step tagged it: a
    // heteronym's pronunciation follows it.
    std::string wordTag;
};

// The step between the designed lookup and the popup: given LookUpWord's
// result (never empty), the word, where it was met and the choices, the
// text to show. It may order the result for the sentence; it never adds
// an entry that was not found.
using ContextStep =
    std::function<ShownResult(const std::string& result, const std::string& word,
                              const history::WordContext& context, const LookupChoices& choices)>;

// The designed popup: the result as LookUpWord gave it, no notes.
ShownResult ShowAsLookedUp(const std::string& result, const std::string& word,
                           const history::WordContext& context, const LookupChoices& choices);

// What a history walk does to the popup besides its fields.
enum class PopupChange {
    Keep,          // shown or hidden as it was
    ShowIfHidden,  // a hidden popup gets its history buttons and is shown
    Hide,
};

struct HistoryStep {
    PopupEntry entry;
    PopupChange popup = PopupChange::Keep;
};

class ReadingSession {
  public:
    // appDir: the program folder, with its trailing delimiter. boxes: where
    // the history store's message box and error report go; cursor: what the
    // history walk shows its hourglass with. Both outlive the session.
    ReadingSession(std::string appDir, history::HistoryWindow& boxes, files::BusyCursor& cursor,
                   ContextStep contextStep = ShowAsLookedUp);
    // The same for a caller without a display: no hourglass.
    ReadingSession(std::string appDir, history::HistoryWindow& boxes,
                   ContextStep contextStep = ShowAsLookedUp)
        : ReadingSession(std::move(appDir), boxes, files::NoBusyCursor(), std::move(contextStep)) {}

    const std::string& AppDir() const { return appDir_; }
    // Replaces the step between the lookup and the popup.
    void SetContextStep(ContextStep step);
    // Told of each word stored in the history (true) or whose entry a walk
    // removed (false), so a window can follow the word book.
    using HistoryListener = std::function<void(const std::string& word, bool stored)>;
    void SetHistoryListener(HistoryListener listener) { historyListener_ = std::move(listener); }

    // The word a click touches, lower-case a to z; empty when none does
    // (the click then does nothing).
    static std::string WordAt(const ClickedText& click);
    // Where the clicked word was met: its sentence, the word's offset in
    // it, the document.
    static history::WordContext ContextOf(const ClickedText& click);
    // The word at the caret (a byte position) of a text typed into the
    // popup's word field.
    static std::string WordAtTyped(const std::string& typed, size_t caret);

    // Looks the word up in the dictionary the choices pick, with idioms when
    // asked, and orders the result for the context. nullopt when nothing was
    // found ("NoData"): the entry on view and the history stay as they were.
    // Otherwise the lookup is stored when the history is kept (before it is
    // put on view, as the designed click does), and becomes the entry on view.
    // Lets through what LookUpWord lets through (see lookup/LookupDriver.h);
    // the store catches its own failures and reports them through the boxes.
    std::optional<PopupEntry> LookUp(const std::string& word, const history::WordContext& context,
                                     const LookupChoices& choices);

    // Stores one lookup in the history (AddToHistory), whatever the choices.
    void Store(const std::string& word, const std::string& result,
               const history::WordContext& context = {});
    // The history was just turned on while the popup shows an entry: the
    // entry on view is stored with where it was met.
    void StoreEntryOnView();

    // Walks the history from `wordField` (what the popup's word field holds:
    // a typed word is a position too), or, for RemoveEntry, from the entry
    // on view, so that the entry removed is the one shown. nullopt when
    // nothing changes: the history is not kept, or the walk did nothing
    // (see history::NavigateHistory). Otherwise what the popup shows, now
    // also the entry on view.
    std::optional<HistoryStep> WalkHistory(history::HistoryMove move, const std::string& wordField,
                                           const LookupChoices& choices);

    const PopupEntry& EntryOnView() const { return entryOnView_; }
    // An entry put on view by other means than a lookup or a walk (the
    // popup's word and text set directly); its facts are worked out anew
    // for its word and text.
    void PutOnView(PopupEntry entry);

    // Where the facts beside an entry come from: the program folder's
    // tables and espeak-ng unless replaced; null for no facts at all.
    void SetWordFacts(std::shared_ptr<wordfacts::WordFactsSource> facts) {
        facts_ = std::move(facts);
    }
    const std::shared_ptr<wordfacts::WordFactsSource>& WordFacts() const { return facts_; }

  private:
    std::string appDir_;
    history::HistoryWindow& boxes_;
    files::BusyCursor& cursor_;
    ContextStep contextStep_;
    std::shared_ptr<wordfacts::WordFactsSource> facts_;
    HistoryListener historyListener_;
    PopupEntry entryOnView_;

    wordfacts::WordFacts FactsOf(const std::string& word, const std::string& text,
                                 const std::string& tag);
};

}  // namespace yomitor::app
