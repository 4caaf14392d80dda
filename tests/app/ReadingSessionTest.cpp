// The reading session without a window: the click's word and context, the
// lookup with each of the three choices, the context step, the history
// store and the walk, on real dictionary and history files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/ReadingSession.h"
#include "history/HistoryStore.h"
#include "history/WordBook.h"
#include "tests/support/Dictionaries.h"
#include "tests/support/TempFolder.h"

namespace yomitor::app {
namespace {

using history::HistoryMove;
using support::MakeDictionary;
using support::TempFolder;

// The boxes the history store would show, recorded.
class RecordedBoxes : public history::HistoryWindow {
  public:
    // Messages and errors go into one list, so an empty list proves that neither kind of box came
    // up.
    std::vector<std::string> shown;
    void ShowMessage(const std::string& text, const std::string&) override {
        shown.push_back(text);
    }
    void ReportError(const std::string& text) override { shown.push_back(text); }
};

// The hourglass calls the session passes on.
struct CountedCursor : files::BusyCursor {
    // Counted apart, so a test can check that each hourglass shown was also taken down.
    int shown = 0, restored = 0;
    void ShowHourglass() override { ++shown; }
    void RestoreDefault() override { ++restored; }
};

// The flags in order: add the idioms that begin with the word, read qmtDICEE instead of qmtDICEJ,
// and keep the history. kKeep sets only the last.
constexpr LookupChoices kPlain{};
constexpr LookupChoices kKeep{false, false, true};

class ReadingSessionTest : public ::testing::Test {
  protected:
    // "take" is in both dictionaries with different texts, so a result tells which one was read,
    // and "take off" gives the idiom flag something to add. No history file is made here; several
    // tests rely on its absence.
    void SetUp() override {
        MakeDictionary(dir.Path() + "qmtDICEJ", {{"cat", "ねこ"},
                                                 {"take", "取る"},
                                                 {"take off", "離陸する"},
                                                 {"dog", "いぬ"},
                                                 {"sun", "太陽"}});
        MakeDictionary(dir.Path() + "qmtDICEE", {{"take", "to get hold of"}});
    }
    // Reads the file anew on each call, so the checks see what reached the disk and not what the
    // session remembers.
    std::vector<history::WordBookEntry> Stored() const { return history::ReadWordBook(dir.Path()); }
    bool HistoryExists() const { return std::filesystem::exists(history::HistoryPath(dir.Path())); }

    // The order of these members matters: the session is built from the three above it and
    // destroyed before them. It is also built before SetUp writes the dictionaries, so its
    // constructor cannot depend on those files.
    TempFolder dir;
    RecordedBoxes boxes;
    CountedCursor cursor;
    ReadingSession session{dir.Path(), boxes, cursor};
};

TEST_F(ReadingSessionTest, EachChoicePicksTheDictionaryAndTheIdioms) {
    struct Case {
        LookupChoices choices;
        const char* text;
    };
    // The last two cases agree because qmtDICEE holds "take" alone: the idiom flag finds nothing
    // to add there.
    const Case kCases[] = {
        {{false, false, false}, "take\r\n取る\r\n\r\n"},
        {{true, false, false}, "take\r\n取る\r\n\r\ntake off\r\n離陸する\r\n\r\n"},
        {{false, true, false}, "take\r\nto get hold of\r\n\r\n"},
        {{true, true, false}, "take\r\nto get hold of\r\n\r\n"},
    };
    // One session serves all cases, so a choice that stuck from one lookup to the next would show
    // as a wrong text.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        const auto entry = session.LookUp("take", {}, c.choices);
        ASSERT_TRUE(entry.has_value());
        EXPECT_EQ(entry->word, "take");
        EXPECT_EQ(entry->text, c.text);
        EXPECT_TRUE(entry->notes.empty());
    }
    EXPECT_FALSE(HistoryExists());  // the history is not kept: nothing stored
}

TEST_F(ReadingSessionTest, AFoundWordIsStoredWithItsContextAndPutOnView) {
    const history::WordContext context{"The cat sat.", "story.txt", 4};
    const auto entry = session.LookUp("cat", context, kKeep);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(session.EntryOnView().word, "cat");
    EXPECT_EQ(session.EntryOnView().context.sentence, "The cat sat.");
    EXPECT_EQ(session.EntryOnView().context.wordOffset, 4u);
    const auto stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].word, "cat");
    EXPECT_EQ(stored[0].result, entry->text);
    EXPECT_EQ(stored[0].sentence, "The cat sat.");
    EXPECT_EQ(stored[0].document, "story.txt");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ReadingSessionTest, NothingFoundLeavesTheEntryOnViewAndTheHistory) {
    ASSERT_TRUE(session.LookUp("dog", {}, kKeep).has_value());
    // The miss brings its own word and context with the history on, so replacing the entry on view
    // or storing the word would both be noticed.
    EXPECT_FALSE(session.LookUp("zzzq", {"A zzzq.", "a.txt", 2}, kKeep).has_value());
    EXPECT_EQ(session.EntryOnView().word, "dog");
    EXPECT_EQ(session.EntryOnView().text, "dog\r\nいぬ\r\n\r\n");
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_EQ(Stored()[0].word, "dog");
}

// The step between the lookup and the popup gets what it needs and what it
// returns is what the popup shows and the history keeps.
TEST_F(ReadingSessionTest, TheContextStepOrdersWhatIsShownAndStored) {
    struct Seen {
        std::string result, word, sentence;
        LookupChoices choices;
    } seen;
    // The step's arguments are copied into seen, to be compared after LookUp has returned. The
    // "ordered:" mark tells the step's text from the dictionary's raw one.
    session.SetContextStep([&seen](const std::string& result, const std::string& word,
                                   const history::WordContext& context,
                                   const LookupChoices& choices) {
        seen = {result, word, context.sentence, choices};
        return ShownResult{"ordered:" + result, {"a note"}, {}};
    });
    // Idioms on, so the step receives two entries to order; history on, so the stored text can be
    // compared with the shown one.
    const LookupChoices choices{true, false, true};
    const auto entry = session.LookUp("take", {"Planes take off.", "", 7}, choices);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(seen.result, "take\r\n取る\r\n\r\ntake off\r\n離陸する\r\n\r\n");
    EXPECT_EQ(seen.word, "take");
    EXPECT_EQ(seen.sentence, "Planes take off.");
    EXPECT_EQ(seen.choices, choices);
    EXPECT_EQ(entry->text, "ordered:" + seen.result);
    EXPECT_EQ(entry->notes, std::vector<std::string>{"a note"});
    EXPECT_EQ(Stored().at(0).result, entry->text);
}

TEST(ReadingSessionClick, TheWordAndItsSentenceComeFromTheClickedBytes) {
    struct Case {
        const char* text;
        size_t caret;
        history::LineBreaks lineBreaks;
        const char* word;
        const char* sentence;
    };
    using history::LineBreaks;
    // The word comes back in lower case while the sentence keeps its letters. A line break inside
    // a sentence turns into one space, but after a hyphen both vanish and the halves join: caret
    // 10 is in "national", yet the word is "international". A caret on a lone period gives no word
    // but still a sentence.
    const Case kCases[] = {
        {"One. The Cat sat. Two.", 9, LineBreaks::InsideSentences, "cat", "The Cat sat."},
        {"a long\r\nline", 9, LineBreaks::InsideSentences, "line", "a long line"},
        {"a long\r\nline", 9, LineBreaks::EndSentences, "line", "line"},
        {"Inter-\r\nnational law.", 10, LineBreaks::InsideSentences, "international",
         "International law."},
        {"  .  ", 2, LineBreaks::InsideSentences, "", "."},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        const ClickedText click{c.text, c.caret, c.lineBreaks, "doc.txt"};
        const std::string word = ReadingSession::WordAt(click);
        EXPECT_EQ(word, c.word);
        const history::WordContext context = ReadingSession::ContextOf(click);
        EXPECT_EQ(context.sentence, c.sentence);
        EXPECT_EQ(context.document, "doc.txt");
        // Without a word the offset has nothing to point at.
        if (word.empty()) continue;
        // Must stop the test here, since substr throws when the offset lies beyond the end. The
        // offset counts in the cleaned sentence, not in the clicked text: "line" starts at byte 8
        // of "a long\r\nline" but at 7 of "a long line".
        ASSERT_LT(context.wordOffset, context.sentence.size());
        // The offset points at the clicked word, whatever its letter case.
        std::string at = context.sentence.substr(context.wordOffset, word.size());
        // The cast is needed because tolower is undefined for negative values, which a plain char
        // above 0x7F can have.
        for (char& ch : at) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(at, word);
    }
}

TEST(ReadingSessionClick, TheTypedWordIsTheOneAtTheCaret) {
    EXPECT_EQ(ReadingSession::WordAtTyped("cats, run", 2), "cats");
    // Caret 9 is the length of the text: a caret right after the last letter still belongs to that
    // word.
    EXPECT_EQ(ReadingSession::WordAtTyped("cats, run", 9), "run");
    EXPECT_EQ(ReadingSession::WordAtTyped("Running", 0), "running");
    EXPECT_EQ(ReadingSession::WordAtTyped("", 0), "");
}

TEST_F(ReadingSessionTest, TurningTheHistoryOnStoresTheEntryOnViewWithItsContext) {
    ASSERT_TRUE(session.LookUp("cat", {"A cat.", "a.txt", 2}, kPlain).has_value());
    EXPECT_FALSE(HistoryExists());
    // Takes no arguments: the word, text and context come from the lookup above, which the session
    // keeps on view even with the history off.
    session.StoreEntryOnView();
    const auto stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].word, "cat");
    EXPECT_EQ(stored[0].result, "cat\r\nねこ\r\n\r\n");
    EXPECT_EQ(stored[0].sentence, "A cat.");
}

class ReadingSessionWalk : public ReadingSessionTest {
  protected:
    void SetUp() override {
        // The dictionaries must exist before the lookups below, which store only words they find.
        ReadingSessionTest::SetUp();
        // The order sets the ages: "cat" is the oldest entry, "sun" the newest and also the one on
        // view when each test starts.
        for (const char* word : {"cat", "dog", "sun"})
            ASSERT_TRUE(session.LookUp(word, {std::string("A ") + word + ".", "d.txt", 2}, kKeep));
    }
};

TEST_F(ReadingSessionWalk, TheHistoryOffMakesEveryMoveInert) {
    // "dog" has a neighbour on both sides, so with the history on each of these moves would have
    // an entry to act on.
    for (HistoryMove move : {HistoryMove::RemoveEntry, HistoryMove::ShowNewest,
                             HistoryMove::ShowOlder, HistoryMove::ShowNewer})
        EXPECT_FALSE(session.WalkHistory(move, "dog", kPlain).has_value());
    EXPECT_EQ(cursor.shown, 0);  // not even the cursor
    EXPECT_EQ(session.EntryOnView().word, "sun");
    EXPECT_EQ(Stored().size(), 3u);
}

TEST_F(ReadingSessionWalk, AStepShowsTheEntryAndPutsItOnViewWithoutAContext) {
    // The step starts from the word passed in, not from the entry on view: older than "dog" is
    // "cat", whereas from "sun" it would be "dog".
    const auto step = session.WalkHistory(HistoryMove::ShowOlder, "dog", kKeep);
    ASSERT_TRUE(step.has_value());
    EXPECT_EQ(cursor.shown, 1);  // the walk's hourglass, on the cursor given
    EXPECT_EQ(cursor.restored, 1);
    EXPECT_EQ(step->entry.word, "cat");
    EXPECT_EQ(step->entry.text, "cat\r\nねこ\r\n\r\n");
    EXPECT_EQ(step->popup, PopupChange::Keep);
    EXPECT_EQ(session.EntryOnView().word, "cat");
    // The stored entry has the sentence "A cat.", but a walk does not bring it back into view.
    EXPECT_TRUE(session.EntryOnView().context.sentence.empty());
    // A typed word that is not stored is a position too: both fields empty.
    const auto typed = session.WalkHistory(HistoryMove::ShowNewer, "typed", kKeep);
    ASSERT_TRUE(typed.has_value());
    EXPECT_EQ(typed->entry.word, "");
    EXPECT_EQ(typed->entry.text, "");
}

TEST_F(ReadingSessionWalk, RemovalTakesTheEntryOnViewNotTheWordField) {
    ASSERT_TRUE(session.WalkHistory(HistoryMove::ShowOlder, "sun", kKeep));  // "dog" on view
    // "cat" is passed to mislead: were the word field used, "cat" would go and "dog" would stay.
    const auto step = session.WalkHistory(HistoryMove::RemoveEntry, "cat", kKeep);
    ASSERT_TRUE(step.has_value());
    EXPECT_EQ(step->entry.word, "sun");  // dog's newer neighbour
    std::vector<std::string> words;
    for (const auto& entry : Stored()) words.push_back(entry.word);
    EXPECT_EQ(words, (std::vector<std::string>{"cat", "sun"}));
}

TEST_F(ReadingSessionWalk, TheNewestShowsAHiddenPopupOrHidesItWhenNothingIsLeft) {
    const auto newest = session.WalkHistory(HistoryMove::ShowNewest, "", kKeep);
    ASSERT_TRUE(newest.has_value());
    EXPECT_EQ(newest->entry.word, "sun");
    EXPECT_EQ(newest->popup, PopupChange::ShowIfHidden);
    // Each removal puts a neighbour on view for the next one to take, so three of them empty the
    // history, beginning with "sun".
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(session.WalkHistory(HistoryMove::RemoveEntry, "", kKeep));
    EXPECT_EQ(session.EntryOnView().word, "");
    // An emptied history still answers ShowNewest with a step, so that the caller learns to hide
    // the popup; the other moves return nothing.
    const auto empty = session.WalkHistory(HistoryMove::ShowNewest, "", kKeep);
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->popup, PopupChange::Hide);
    // With the entry on view gone, the popup's buttons do nothing.
    EXPECT_FALSE(session.WalkHistory(HistoryMove::RemoveEntry, "", kKeep).has_value());
    EXPECT_FALSE(session.WalkHistory(HistoryMove::ShowOlder, "", kKeep).has_value());
}

TEST(ReadingSessionNoFiles, AMissingDictionaryFindsNothingAndStoresNothing) {
    TempFolder dir;
    RecordedBoxes boxes;
    ReadingSession session(dir.Path(), boxes, files::NoBusyCursor());
    // The history is on, so only the failed lookup can be the reason that no file appears.
    EXPECT_FALSE(session.LookUp("cat", {}, kKeep).has_value());
    // Here, where no history was ever stored, ShowNewest returns nothing at all, unlike after the
    // last entry has been removed.
    EXPECT_FALSE(session.WalkHistory(HistoryMove::ShowNewest, "", kKeep).has_value());
    EXPECT_FALSE(std::filesystem::exists(history::HistoryPath(dir.Path())));
    EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
}  // namespace yomitor::app
