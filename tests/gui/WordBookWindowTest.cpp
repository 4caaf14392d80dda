// The word book in the real windows (offscreen): clicks keep the sentence,
// the clicked word's place in it and the document with the lookup, and the
// popup's context menu saves the export to the file chosen in the dialog,
// replacing an earlier one only when the new one is written whole.
#include <QCheckBox>
#include <QMenu>
#include <QtTest>
#include <filesystem>

#include "GuiFixtures.h"
#include "app/MemoText.h"
#include "history/WordBook.h"
#include "tests/support/Dictionaries.h"
#include "tests/support/SmallTmpfs.h"

using namespace yomitor::app;
namespace history = yomitor::history;

namespace {

// An open dialog that answers with a path; a save dialog that answers with
// a path or cancels, and records what it proposed.
class OpenAnswer : public TOpenDialog {
  public:
    explicit OpenAnswer(std::string path) : path_(std::move(path)) {}
    std::optional<std::string> Execute(QWidget*, const std::string&) override { return path_; }

  private:
    std::string path_;
};

class SaveAnswer : public TSaveDialog {
  public:
    explicit SaveAnswer(std::optional<std::string> path) : path_(std::move(path)) {}
    std::optional<std::string> Execute(QWidget*, const std::string& suggested) override {
        // The proposal is recorded before the answer, so a cancelled dialog still shows what it
        // was offered.
        proposed.push_back(suggested);
        return path_;
    }
    std::vector<std::string> proposed;

  private:
    std::optional<std::string> path_;
};

// Clicks the character to the right of the given position. textCursor() hands out a copy, so
// moving it leaves the memo's own caret alone, and the click itself does the work. cursorRect() is
// in viewport coordinates, hence the viewport as target. The extra pixel moves the point off the
// boundary between two characters. The position must be in view, as nothing here scrolls.
template <class Memo>
void ClickAt(Memo* memo, int position) {
    auto cursor = memo->textCursor();
    cursor.setPosition(position);
    const QRect rect = memo->cursorRect(cursor);
    QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, rect.center() + QPoint(1, 0));
}

// The first occurrence, as a cursor position: toPlainText() has one character for each line break,
// as the cursor counts them. Text that is absent gives -1, which the callers' + 1 would turn into
// a click at the very start.
template <class Memo>
int PositionOf(Memo* memo, const QString& text) {
    return static_cast<int>(memo->toPlainText().indexOf(text));
}

// Nine settings, one to a line; the last is the history's. The tests write it before Start(), and
// one that leaves it out begins with the history off.
constexpr const char* kHistoryOn = "0\r\n0\r\n720\r\n500\r\n12\r\n0\r\n0\r\n0\r\n1\r\n";

}  // namespace

// The tests drive the real windows and then read the word book back from the program's folder with
// ReadWordBook(), while the program still runs. A lookup must therefore be on disk by the time the
// click returns.
class WordBookWindowTest : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test runs this before each test and cleanup() after it, so a test starts with a folder
    // and a word book of its own. Start() is left to the tests, which may first write settings or
    // replace a dictionary.
    void init() {
        gui::RecordMessageBoxes();
        program = std::make_unique<gui::Program>();
        yomitor::support::MakeDictionary(
            program->dir / "qmtDICEJ",
            {{"cat", "ねこ"}, {"mat", "マット"}, {"took", "took → take（過去形）\r\n取る"}});
        yomitor::support::MakeDictionary(program->dir / "qmtDICEE", {{"cat", "a small feline"}});
    }
    void cleanup() { program.reset(); }

    void aClickKeepsTheSentenceAndTheDocument();
    void aClickInThePopupKeepsThePopupsSentence();
    void turningTheHistoryOnKeepsTheShownWordsContext();
    void theContextMenuSavesTheWordBook();
    void onlyTheClickedOccurrenceIsMarked();
    void aSaveOntoAFullDiskKeepsTheEarlierFile();

  private:
    // The answering dialog must be in place before the click, because Button1 asks it for the
    // path. Needs a started program, since it works on form1.
    void OpenDocument(const std::string& name, const std::string& bytes) {
        program->dir.Write(name, bytes);
        program->form1->OpenDialog1 = std::make_unique<OpenAnswer>(program->dir / name);
        program->form1->Button1->click();
    }
    std::unique_ptr<gui::Program> program;
};

void WordBookWindowTest::aClickKeepsTheSentenceAndTheDocument() {
    program->dir.Write("APPST.txt", kHistoryOn);
    program->Start();
    program->ShowActive();
    // The second sentence runs over a line break, which has to become one space in the book; the
    // first line ends with a full stop and must stay out.
    OpenDocument("story.txt", "A first line.\r\nThe cat sat\r\non the mat. She took it.\r\n");
    QCOMPARE(program->form1->windowTitle(), QStringLiteral("story.txt"));
    ReadingMemo* memo = program->form1->Memo1;
    // "cat" begins at 18 (13 characters, the line break, then "The "), so the click is at 19, on
    // its second letter and well inside the word.
    ClickAt(memo, PositionOf(memo, QStringLiteral("cat")) + 1);
    ClickAt(memo, PositionOf(memo, QStringLiteral("took")) + 1);
    QCOMPARE(program->form2->Edit1->text(), QStringLiteral("took"));

    const auto entries = history::ReadWordBook(program->dir.Path());
    QCOMPARE(entries.size(), size_t(2));
    QCOMPARE(entries[0].word, std::string("cat"));
    QCOMPARE(entries[0].sentence, std::string("The cat sat on the mat."));
    QCOMPARE(entries[0].document, std::string("story.txt"));
    QCOMPARE(entries[1].sentence, std::string("She took it."));
    // The base form comes from the arrow line of the entry for "took" that init() put into the
    // dictionary.
    QCOMPARE(entries[1].baseForm, std::string("take"));
    QVERIFY(gui::Boxes().empty());
}

void WordBookWindowTest::aClickInThePopupKeepsThePopupsSentence() {
    program->dir.Write("APPST.txt", kHistoryOn);
    program->Start();
    program->ShowActive();
    OpenDocument("story.txt", "The mat.");
    TForm2& popup = *program->form2;
    popup.SetWord("mat");
    // Neither numbered line ends in a full stop, so here the line break has to end the sentence,
    // unlike in a document, where it joins two lines.
    popup.SetResultText("mat\r\n1. A cat sleeps on it\r\n2. Soft\r\n\r\n");
    popup.ShowPopup();
    ClickAt(popup.Memo1, PositionOf(popup.Memo1, QStringLiteral("cat")) + 1);
    QCOMPARE(popup.Edit1->text(), QStringLiteral("cat"));
    const auto entries = history::ReadWordBook(program->dir.Path());
    QCOMPARE(entries.size(), size_t(1));
    QCOMPARE(entries[0].sentence, std::string("1. A cat sleeps on it"));  // the entry's line
    QCOMPARE(entries[0].document, std::string());  // met in the popup, not in the document
}

void WordBookWindowTest::turningTheHistoryOnKeepsTheShownWordsContext() {
    program->Start();
    program->ShowActive();
    OpenDocument("story.txt", "One. The cat sat. Two.");
    ReadingMemo* memo = program->form1->Memo1;
    ClickAt(memo, PositionOf(memo, QStringLiteral("cat")) + 1);  // history off: nothing stored
    QVERIFY(program->form2->isVisible());
    QVERIFY(history::ReadWordBook(program->dir.Path()).empty());
    program->form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(program->form1.get()));
    program->form1->CheckBox4->click();  // on: the word on view is stored with its context
    auto entries = history::ReadWordBook(program->dir.Path());
    QCOMPARE(entries.size(), size_t(1));
    QCOMPARE(entries[0].sentence, std::string("The cat sat."));
    QCOMPARE(entries[0].document, std::string("story.txt"));

    // A word typed into the popup was met nowhere: no context for it.
    program->form1->CheckBox4->click();
    program->form2->SetWord("typed");
    program->form2->SetResultText("typed\r\nr\r\n\r\n");
    program->form2->ShowPopup();
    program->form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(program->form1.get()));
    program->form1->CheckBox4->click();
    entries = history::ReadWordBook(program->dir.Path());
    QCOMPARE(entries.size(), size_t(2));
    QCOMPARE(entries[1].word, std::string("typed"));
    QCOMPARE(entries[1].sentence, std::string());
}

void WordBookWindowTest::theContextMenuSavesTheWordBook() {
    program->dir.Write("APPST.txt", kHistoryOn);
    program->Start();
    program->ShowActive();
    OpenDocument("story.txt", "The cat sat.");
    ReadingMemo* memo = program->form1->Memo1;
    ClickAt(memo, PositionOf(memo, QStringLiteral("cat")) + 1);
    TForm2& popup = *program->form2;

    // The popup's text keeps its standard menu, with the word book after it.
    std::unique_ptr<QMenu> menu(popup.CreateMemo1Menu());
    // The list belongs to the menu, and the unique_ptr keeps that alive to the end of the test.
    const QList<QAction*> actions = menu->actions();
    QVERIFY(actions.size() > 2);
    QCOMPARE(actions.last(), popup.WordBookAction);
    QCOMPARE(popup.WordBookAction->text(), QStringLiteral("単語帳を保存…"));

    struct Case {
        std::string name;
        const char* firstLine;
    };
    // The extension of the chosen file decides the separator, and "CSV" in capitals checks that
    // its case does not matter.
    for (const Case& c :
         {Case{"book.txt", "#separator:tab"}, Case{"book.CSV", "#separator:comma"}}) {
        auto dialog = std::make_unique<SaveAnswer>(program->dir / c.name);
        // The form takes over the dialog, so a plain pointer is kept to read its record. It stays
        // good until SaveDialog1 is replaced in the next round.
        SaveAnswer* answer = dialog.get();
        program->form1->SaveDialog1 = std::move(dialog);
        popup.WordBookAction->trigger();
        QCOMPARE(answer->proposed.size(), size_t(1));
        // The proposal is the same in the second round, although the first was saved as book.txt.
        QVERIFY(answer->proposed[0].ends_with("/wordbook.txt"));
        const std::string saved = program->dir.Read(c.name);
        QVERIFY2(saved.starts_with(c.firstLine), saved.c_str());
        QVERIFY(saved.find("The <b>cat</b> sat.") != std::string::npos);
        QVERIFY(saved.find("story.txt") != std::string::npos);
        QCOMPARE(popup.focusWidget(), popup.Edit1);
    }
    QVERIFY(gui::Boxes().empty());

    // Cancelled: nothing written. A file that cannot be written: the standard report.
    program->form1->SaveDialog1 = std::make_unique<SaveAnswer>(std::nullopt);
    popup.WordBookAction->trigger();
    QVERIFY(gui::Boxes().empty());
    program->form1->SaveDialog1 =
        std::make_unique<SaveAnswer>(program->dir / "no/such/folder/book.txt");
    popup.WordBookAction->trigger();
    QCOMPARE(gui::Boxes().size(), size_t(1));
    QVERIFY(!HourglassShown());
}

void WordBookWindowTest::onlyTheClickedOccurrenceIsMarked() {
    program->dir.Write("APPST.txt", kHistoryOn);
    // init() has already made a dictionary of this name; it is removed so that the new one holds
    // "rights" alone.
    std::filesystem::remove(program->dir / "qmtDICEJ");
    yomitor::support::MakeDictionary(program->dir / "qmtDICEJ", {{"rights", "権利"}});
    program->Start();
    program->ShowActive();
    OpenDocument("charter.txt",
                 "Of rights and duties: the rights\r\nof men are rights of all.\r\n");
    ReadingMemo* memo = program->form1->Memo1;
    // The word stands at 3, 26 and 44. Searching from 10 passes over the first and finds 26, the
    // middle one, so marking the first or the last match would show up.
    const int second = static_cast<int>(memo->toPlainText().indexOf(QStringLiteral("rights"), 10));
    ClickAt(memo, second + 2);
    QCOMPARE(program->form2->Edit1->text(), QStringLiteral("rights"));
    const auto entries = history::ReadWordBook(program->dir.Path());
    QCOMPARE(entries.size(), size_t(1));
    const std::string& sentence = entries[0].sentence;
    QCOMPARE(sentence, std::string("Of rights and duties: the rights of men are rights of all."));
    // The sentence starts the document and its line break became one space, so the offset is 26
    // here as well.
    QCOMPARE(entries[0].wordOffset, sentence.find("rights", 10));

    program->form1->SaveDialog1 = std::make_unique<SaveAnswer>(program->dir / "book.txt");
    program->form2->WordBookAction->trigger();
    const std::string saved = program->dir.Read("book.txt");
    // The tabs on both sides make this the whole field, so a second marked occurrence or a cut
    // sentence would not match.
    QVERIFY2(saved.find("\tOf rights and duties: the <b>rights</b> of men are rights of all.\t") !=
                 std::string::npos,
             saved.c_str());
    QVERIFY(gui::Boxes().empty());
}

void WordBookWindowTest::aSaveOntoAFullDiskKeepsTheEarlierFile() {
    yomitor::support::SmallTmpfs disk(64 * 1024);
    // Where the small disk cannot be mounted the test is skipped with the reason, not failed.
    if (!disk.Mounted()) QSKIP(disk.Why().c_str());
    program->dir.Write("APPST.txt", kHistoryOn);
    program->Start();
    program->ShowActive();
    OpenDocument("story.txt", "The cat sat on the mat.");
    ReadingMemo* memo = program->form1->Memo1;
    ClickAt(memo, PositionOf(memo, QStringLiteral("cat")) + 1);
    program->form1->SaveDialog1 = std::make_unique<SaveAnswer>(disk / "wordbook.txt");
    program->form2->WordBookAction->trigger();
    // Kept for the comparison at the end, and its size sets the filler's. With pages of 4096 bytes
    // and this file within one of them, the filler of 61,440 bytes less that size rounds up to 15
    // pages; together they take all 16 pages of the 64 KiB.
    const std::string earlier = yomitor::support::ReadBytes(disk / "wordbook.txt");
    QVERIFY(earlier.find("The <b>cat</b> sat") != std::string::npos);
    QVERIFY(gui::Boxes().empty());

    // The disk fills up; the next save cannot be written whole.
    disk.Folder().Write("filler", std::string(64 * 1024 - 4096 - earlier.size(), 'f'));
    // A second word makes the next export differ from the first. Without it, a save that did
    // replace the file could leave the same bytes and pass unnoticed.
    ClickAt(memo, PositionOf(memo, QStringLiteral("mat")) + 1);
    program->form1->SaveDialog1 = std::make_unique<SaveAnswer>(disk / "wordbook.txt");
    program->form2->WordBookAction->trigger();
    QCOMPARE(gui::Boxes().size(), size_t(1));  // the standard report
    QVERIFY(!HourglassShown());
    QCOMPARE(yomitor::support::ReadBytes(disk / "wordbook.txt"), earlier);
    // The names show that the failed save left no partly written file beside the earlier one.
    QStringList names = QDir(QString::fromStdString(disk.Path())).entryList(QDir::Files);
    names.sort();
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(names, (QStringList{QStringLiteral("filler"), QStringLiteral("wordbook.txt")}));
}

// Returns what qExec() gives: 0 when no test failed.
int RunWordBookWindowTest(int argc, char** argv) {
    WordBookWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WordBookWindowTest.moc"
