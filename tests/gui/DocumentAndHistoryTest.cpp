// Opening a document through the dialog, and walking the history from the
// popup and the double clicks, in the real windows (offscreen).
#include <QCheckBox>
#include <QtTest>

#include "GuiFixtures.h"
#include "app/MemoText.h"

using namespace yomitor::app;

namespace {
// An open dialog that answers with the path it was given, or cancels.
class AnsweringDialog : public TOpenDialog {
  public:
    explicit AnsweringDialog(std::optional<std::string> answer) : answer_(std::move(answer)) {}
    // Returns at once without opening a window, so the click that asks for a file runs to its end
    // inside the test. The same answer is given however often it is asked.
    std::optional<std::string> Execute(QWidget*, const std::string& initialDir) override {
        asked.push_back(initialDir);
        return answer_;
    }
    // The start folder of each request, in order, for the tests to compare.
    std::vector<std::string> asked;

  private:
    std::optional<std::string> answer_;
};
}  // namespace

// Every test gets its own program folder and windows from init, so files and history entries do
// not carry over from one test to the next.
class DocumentAndHistoryTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        gui::RecordMessageBoxes();
        // Start is left to each test, because settings files and a replacement cursor must be in
        // place before the forms are built.
        program = std::make_unique<gui::Program>();
    }
    // Runs after a failed test too, where a failing QCOMPARE has left the test function early.
    void cleanup() { program.reset(); }

    void openingATextFileShowsItAndRecordsTheFolder();
    void aCancelledDialogChangesNothing();
    void aFailedOpenKeepsTheMemoAndEmptiesTheCaption();
    void popupButtonsWalkAndRemoveHistoryEntries();
    void doubleClickShowsTheNewestEntryWithTheHistoryButtons();
    void aPanelDoubleClickWalksTheHistoryOnceAndPanel2None();
    void turningHistoryOnStoresTheEntryOnViewAndHidesThePopup();

  private:
    // Call it after Start, since it puts the dialog into the main form. The form owns the dialog;
    // the returned pointer is good only until the next Answer or until the program is reset.
    AnsweringDialog* Answer(std::optional<std::string> path) {
        auto dialog = std::make_unique<AnsweringDialog>(std::move(path));
        AnsweringDialog* raw = dialog.get();
        program->form1->OpenDialog1 = std::move(dialog);
        return raw;
    }
    // Writes through the main form without a lookup, so the tests choose both word and text. The
    // order of the calls becomes the order from oldest to newest that the walks below rely on.
    void Store(const char* word, const char* result) {
        program->form1->AddToHistory(word, result);
        QTest::qWait(2);  // distinct times
    }
    std::unique_ptr<gui::Program> program;
};

void DocumentAndHistoryTest::openingATextFileShowsItAndRecordsTheFolder() {
    program->Start();
    program->ShowActive();
    QDir().mkpath(QString::fromStdString(program->dir / "docs"));
    program->dir.Write("docs/story.txt", "First line\r\nSecond line\r\n");
    // A file already lying in the program folder, which opening a document is expected to remove.
    program->dir.Write("tmp00.txt", "leftover");
    AnsweringDialog* dialog = Answer(program->dir / "docs/story.txt");
    // Starts with the focus elsewhere, so that the check on Edit0 below proves the click moved it.
    program->form1->Memo1->setFocus();
    program->form1->Button1->click();
    QCOMPARE(dialog->asked.size(), size_t(1));
    // The dialog gets the folder without its closing slash, while Path() ends in one, hence the
    // slash added for the comparison.
    QCOMPARE(dialog->asked[0] + "/", program->dir.Path());  // the program's folder at first
    QCOMPARE(program->form1->Memo1->toPlainText(), QStringLiteral("First line\nSecond line\n"));
    QCOMPARE(program->form1->windowTitle(), QStringLiteral("story.txt"));
    // The whole file is compared, so it must hold the folder alone, with no line end after it.
    QCOMPARE(program->dir.Read("INIDIR.txt"), program->dir / "docs");
    QVERIFY(!QFile::exists(QString::fromStdString(program->dir / "tmp00.txt")));
    QVERIFY(program->form1->Edit0->hasFocus());
    QVERIFY(!HourglassShown());
    // The next open starts in the recorded folder.
    dialog = Answer(std::nullopt);
    // The second Answer replaced the first dialog, so its list starts empty and entry 0 belongs to
    // this click.
    program->form1->Button1->click();
    QCOMPARE(dialog->asked[0], program->dir / "docs");
}

void DocumentAndHistoryTest::aCancelledDialogChangesNothing() {
    program->Start();
    program->ShowActive();
    program->form1->Memo1->setPlainText(QStringLiteral("kept"));
    program->form1->setWindowTitle(QStringLiteral("kept.txt"));
    Answer(std::nullopt);
    program->form1->Button1->click();
    QCOMPARE(program->form1->Memo1->toPlainText(), QStringLiteral("kept"));
    QCOMPARE(program->form1->windowTitle(), QStringLiteral("kept.txt"));
    // The focus moves to Edit0 even when no file was chosen.
    QVERIFY(program->form1->Edit0->hasFocus());
    QVERIFY(gui::Boxes().empty());
}

void DocumentAndHistoryTest::aFailedOpenKeepsTheMemoAndEmptiesTheCaption() {
    program->Start();
    program->ShowActive();
    program->form1->Memo1->setPlainText(QStringLiteral("kept"));
    // A folder with a text file's name exists as a path but cannot be read as a file, which makes
    // the open fail after the dialog has answered.
    QDir().mkpath(QString::fromStdString(program->dir / "folder.txt"));  // not a readable file
    Answer(program->dir / "folder.txt");
    program->form1->Button1->click();
    QCOMPARE(program->form1->Memo1->toPlainText(), QStringLiteral("kept"));
    QCOMPARE(program->form1->windowTitle(), QString());
    QVERIFY(!HourglassShown());
    // The failure is silent: no message box is asked for.
    QVERIFY(gui::Boxes().empty());
}

void DocumentAndHistoryTest::popupButtonsWalkAndRemoveHistoryEntries() {
    // The settings are read when the forms are built, so this file, which starts the program with
    // the history on, must be written before Start.
    program->dir.Write("APPST.txt", "0\r\n0\r\n720\r\n500\r\n12\r\n0\r\n0\r\n0\r\n1\r\n");
    program->Start();
    program->ShowActive();
    Store("first", "1st\r\n\r\n");
    Store("second", "2nd\r\n\r\n");
    Store("third", "3rd\r\n\r\n");
    TForm2& popup = *program->form2;
    popup.SetWord("second");
    popup.ShowPopup();
    struct Step {
        QPushButton* button;
        const char* word;
        const char* text;
    };
    // Button2 goes to the older entry and Button3 to the newer, and both wrap round. From
    // "second", Button2 gives "first", the oldest, and then "third", the newest; Button3 from
    // "third" wraps back to "first".
    const Step steps[] = {{popup.Button2, "first", "1st\n\n"},
                          {popup.Button2, "third", "3rd\n\n"},
                          {popup.Button3, "first", "1st\n\n"}};
    for (const auto& step : steps) {
        step.button->click();
        QCOMPARE(popup.Edit1->text(), QString::fromLatin1(step.word));
        QCOMPARE(popup.Memo1->toPlainText(), QString::fromLatin1(step.text));
        // Asks the popup for its own focus widget, which holds whether or not the popup is the
        // active window.
        QCOMPARE(popup.focusWidget(), popup.Edit1);
    }
    // Changes the word only, so the memo still shows "first". The button goes by the word in
    // Edit1: "second" is removed and "third" comes up.
    popup.SetWord("second");
    popup.Button0->click();  // "X": removes it, shows the newer neighbour
    QCOMPARE(popup.Edit1->text(), QStringLiteral("third"));
    popup.Button0->click();  // the newest: shows the older neighbour
    QCOMPARE(popup.Edit1->text(), QStringLiteral("first"));
    popup.Button0->click();  // the only one left
    QCOMPARE(popup.Edit1->text(), QString());
    QCOMPARE(popup.Memo1->toPlainText(), QString());
    // Removing the last entry empties the popup but leaves it open.
    QVERIFY(popup.isVisible());
    popup.Button2->click();  // an empty word: nothing
    QCOMPARE(popup.Edit1->text(), QString());
}

void DocumentAndHistoryTest::doubleClickShowsTheNewestEntryWithTheHistoryButtons() {
    program->dir.Write("APPST.txt", "0\r\n0\r\n720\r\n500\r\n12\r\n0\r\n0\r\n0\r\n1\r\n");
    program->Start();
    program->ShowActive();
    QTest::mouseDClick(program->form1.get(), Qt::LeftButton, {}, QPoint(3, 480));
    QVERIFY(!program->form2->isVisible());  // no history file: nothing
    Store("older", "o\r\n\r\n");
    Store("newest", "n\r\n\r\n");
    // Hidden by hand, so that finding it visible after the double click proves the double click
    // brought it back.
    program->form2->Button0->hide();
    QTest::mouseDClick(program->form1->Panel1, Qt::LeftButton, {}, QPoint(200, 20));
    QVERIFY(program->form2->isVisible());
    QCOMPARE(program->form2->Edit1->text(), QStringLiteral("newest"));
    QVERIFY(program->form2->Button0->isVisible());
    // With the history off the double clicks do nothing.
    program->form2->hide();
    program->form1->CheckBox4->setChecked(false);
    QTest::mouseDClick(program->form1.get(), Qt::LeftButton, {}, QPoint(3, 480));
    QVERIFY(!program->form2->isVisible());
}

// Each walk of the history shows the hourglass once, so counting it counts
// the walks: Panel1's double click is one walk (not also the window's), the
// window's background one, and Panel2, which has no double-click handler,
// none.
void DocumentAndHistoryTest::aPanelDoubleClickWalksTheHistoryOnceAndPanel2None() {
    struct WalkCount : yomitor::files::BusyCursor {
        int walks = 0;
        // Counts the starts alone; RestoreDefault stays empty because the end of a walk adds
        // nothing to the count.
        void ShowHourglass() override { ++walks; }
        void RestoreDefault() override {}
    } counter;
    int& walks = counter.walks;
    // Must be set before Start, which hands the cursor to the main form's constructor.
    program->cursor = &counter;
    program->dir.Write("APPST.txt", "0\r\n0\r\n720\r\n500\r\n12\r\n0\r\n0\r\n0\r\n1\r\n");
    program->Start();
    program->ShowActive();
    Store("entry", "e\r\n\r\n");
    const struct {
        QWidget* target;
        QPoint place;
        int walks;
    } cases[] = {
        {program->form1->Panel1, QPoint(200, 20), 1},
        {program->form1->Panel2, QPoint(60, 10), 0},
        {program->form1.get(), QPoint(3, 480), 1},
    };
    for (const auto& c : cases) {
        // Set back for each case, so neither the Store call above nor an earlier double click is
        // counted.
        walks = 0;
        QTest::mouseDClick(c.target, Qt::LeftButton, {}, c.place);
        QCOMPARE(walks, c.walks);
    }
    program.reset();  // before the counter goes
}

void DocumentAndHistoryTest::turningHistoryOnStoresTheEntryOnViewAndHidesThePopup() {
    program->Start();
    program->ShowActive();
    TForm2& popup = *program->form2;
    popup.SetWord("shown");
    popup.SetResultText("shown\r\nentry\r\n\r\n");
    popup.ShowPopup();
    // Showing the popup may have taken the activation, and hasFocus below is true only for a
    // widget in the active window.
    program->form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(program->form1.get()));
    // No settings file was written, so the box starts unchecked and this click turns the history
    // on.
    program->form1->CheckBox4->click();  // on: stores and hides
    QVERIFY(!popup.isVisible());
    QVERIFY(program->form1->Edit0->hasFocus());
    // Puts a word that was never stored into the popup, so that "shown" can come back only from
    // the history.
    popup.SetWord("x");
    program->form1->NavigateHistory(1);
    QCOMPARE(popup.Edit1->text(), QStringLiteral("shown"));
    // The memo holds bare line feeds; ToSystemText turns them back into the CR LF pairs the result
    // was given with.
    QCOMPARE(ToSystemText(popup.Memo1->toPlainText()), std::string("shown\r\nentry\r\n\r\n"));
    QVERIFY(popup.isVisible());
    program->form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(program->form1.get()));
    program->form1->CheckBox4->click();  // off: hides, stores nothing
    QVERIFY(!popup.isVisible());
}

// Needs a QApplication made by the caller and returns 0 when every test passes.
int RunDocumentAndHistoryTest(int argc, char** argv) {
    DocumentAndHistoryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "DocumentAndHistoryTest.moc"
