// The word clicks and the popup, offscreen, over real dictionary files.
#include <QCheckBox>
#include <QtTest>

#include "GuiFixtures.h"
#include "app/MemoText.h"
#include "files/Hourglass.h"
#include "tests/support/Dictionaries.h"

using namespace yomitor::app;

namespace {
// Counts the cursor calls plain code and the windows make, passing them on
// to the screen.
struct CursorLog : yomitor::files::BusyCursor {
    // The running counts start again from zero in init(), so a test either expects a total for its
    // own clicks or compares against a value it saved before the click.
    int shows = 0;
    int restores = 0;
    void ShowHourglass() override {
        ++shows;
        // The call is counted and then still passed on, so the real cursor changes too and the
        // tests can check HourglassShown() beside the counts.
        ScreenCursor().ShowHourglass();
    }
    void RestoreDefault() override {
        ++restores;
        ScreenCursor().RestoreDefault();
    }
};

// Clicks the memo on the character at position, as a user would.
template <class Memo>
void ClickAt(Memo* memo, int position) {
    // This cursor only serves to ask for a rectangle and is not handed back to the memo, so it is
    // the click itself that moves the caret.
    auto cursor = memo->textCursor();
    cursor.setPosition(position);
    const QRect rect = memo->cursorRect(cursor);
    // cursorRect() answers in viewport coordinates, so the click goes to the viewport and not to
    // the memo. One pixel to the right of the caret line falls on the character that follows
    // position.
    QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, rect.center() + QPoint(1, 0));
}

// Expected texts are written with "\r\n", while toPlainText() separates lines with "\n";
// ToSystemText bridges the two.
std::string PopupText(const TForm2& popup) { return ToSystemText(popup.Memo1->toPlainText()); }
}  // namespace

// Each test gets a new program over two dictionaries, one for each state of CheckBox3, and clicks
// positions in one fixed sentence. The positions count from zero: "cat" is 2 to 4, "running" 7 to
// 13, "zzzq" 18 to 21 and "broken" 23 to 28, so a change to the sentence moves the numbers in the
// tests.
class PopupTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        gui::RecordMessageBoxes();
        cursor.shows = cursor.restores = 0;
        program = std::make_unique<gui::Program>();
        // The counting cursor and both dictionaries are in place before Start(), so nothing the
        // program does from there on misses them.
        program->cursor = &cursor;
        // The data covers the special cases: "cat" has two entries, the first with blanks at both
        // ends and a line break inside, "run" is reached from "running", and "broken" has a Null
        // text.
        yomitor::support::MakeDictionary(program->dir / "qmtDICEJ",
                                         {{"cat", std::string("  ねこ\r\n猫  ")},
                                          {"cat", std::string("キャット")},
                                          {"run", std::string("走る")},
                                          {"broken", std::nullopt}});
        yomitor::support::MakeDictionary(program->dir / "qmtDICEE",
                                         {{"cat", std::string("a small feline")}});
        program->Start();
        program->ShowActive();
        program->form1->Memo1->setPlainText(QStringLiteral("A cat, running... zzzq broken"));
    }
    // The program holds a pointer to the cursor member, which is declared after it and so
    // destroyed before it. Ending the program here keeps that pointer from outliving its target.
    void cleanup() { program.reset(); }

    void clickOnAWordShowsThePopupWithItsEntries();
    void historyButtonsFollowCheckBox4();
    void clickOffAWordChangesNothingNotEvenTheCursor();
    void wordNotFoundShowsNoDataUnderTheHourglass();
    void popupClickReplacesOnlyItsContent();
    void popupNoDataRestoresTheCursorBeforeTheBox();
    void checkBox3SwitchesTheDictionaryAtTheNextClick();
    void databaseErrorReachesTheReportWithTheCursorRestored();

  private:
    std::unique_ptr<gui::Program> program;
    CursorLog cursor;
};

void PopupTest::clickOnAWordShowsThePopupWithItsEntries() {
    TForm2& popup = *program->form2;
    QVERIFY(!popup.isVisible());
    ClickAt(program->form1->Memo1, 3);  // "cat"
    QVERIFY(popup.isVisible());
    QCOMPARE(popup.pos(), QPoint(343, 178));
    QCOMPARE(popup.Edit1->text(), QStringLiteral("cat"));
    // Each entry appears as headword, text and an empty line, in dictionary order. The blanks
    // around the first text are gone, while its inner line break stays.
    QCOMPARE(PopupText(popup), std::string("cat\r\nねこ\r\n猫\r\n\r\ncat\r\nキャット\r\n\r\n"));
    QVERIFY(gui::Boxes().empty());
    QCOMPARE(cursor.shows, 1);
    QVERIFY(!HourglassShown());
    // "running" is carried back to "run".
    ClickAt(program->form1->Memo1, 9);
    QCOMPARE(popup.Edit1->text(), QStringLiteral("running"));
    QVERIFY(PopupText(popup).find("run\r\n走る\r\n\r\n") != std::string::npos);
}

void PopupTest::historyButtonsFollowCheckBox4() {
    TForm2& popup = *program->form2;
    // Off, on, off again checks the change in both directions and not just the starting state.
    for (bool on : {false, true, false}) {
        program->form2->hide();
        program->form1->CheckBox4->setChecked(on);
        ClickAt(program->form1->Memo1, 3);
        // A child widget reports isVisible() as false while its window is hidden, so the button
        // checks below mean something only once the popup is known to be on screen.
        QVERIFY(popup.isVisible());
        QCOMPARE(popup.Button0->isVisible(), on);
        QCOMPARE(popup.Button2->isVisible(), on);
        QCOMPARE(popup.Button3->isVisible(), on);
    }
}

void PopupTest::clickOffAWordChangesNothingNotEvenTheCursor() {
    // Counting shows catches even an hourglass that is set and taken back at once, which a look at
    // the final cursor would miss.
    const int before = cursor.shows;
    ClickAt(program->form1->Memo1, 6);   // between the comma and the space
    ClickAt(program->form1->Memo1, 15);  // between two dots
    program->form1->Memo1->setPlainText(QString());
    ClickAt(program->form1->Memo1, 0);  // an empty memo
    QCOMPARE(cursor.shows, before);
    QVERIFY(gui::Boxes().empty());
}

void PopupTest::wordNotFoundShowsNoDataUnderTheHourglass() {
    // A successful lookup comes first, so that there is an entry on view which the failed one
    // could wrongly replace.
    ClickAt(program->form1->Memo1, 3);
    const QString shownText = program->form2->Memo1->toPlainText();
    ClickAt(program->form1->Memo1, 19);  // "zzzq"
    QCOMPARE(gui::Boxes().size(), size_t(1));
    const auto& box = gui::Boxes()[0];
    QCOMPARE(box.text, QStringLiteral("NoData"));
    QCOMPARE(box.title, QStringLiteral("zzzq"));
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    // For a click in the main memo the box opens while the hourglass is still on; a click in the
    // popup restores the cursor first, as popupNoDataRestoresTheCursorBeforeTheBox checks.
    QVERIFY(box.hourglassShown);
    QVERIFY(!HourglassShown());
    QCOMPARE(program->form2->Edit1->text(), QStringLiteral("cat"));
    QCOMPARE(program->form2->Memo1->toPlainText(), shownText);
    QVERIFY(program->form2->isVisible());
}

void PopupTest::popupClickReplacesOnlyItsContent() {
    program->form1->CheckBox4->setChecked(false);
    ClickAt(program->form1->Memo1, 3);
    TForm2& popup = *program->form2;
    popup.move(10, 10);  // the user moved it: a popup lookup keeps its place
    popup.Memo1->setPlainText(QStringLiteral("cats run"));
    // In "cats run" position 6 lies between the "r" and the "u" of "run".
    ClickAt(popup.Memo1, 6);
    QCOMPARE(popup.Edit1->text(), QStringLiteral("run"));
    QCOMPARE(PopupText(popup), std::string("run\r\n走る\r\n\r\n"));
    QCOMPARE(popup.pos(), QPoint(10, 10));
    QVERIFY(!popup.Button0->isVisible());
    // No word under the popup's caret: the hourglass is set and taken back.
    const int shows = cursor.shows;
    // The popup sets the hourglass before it knows whether there is a word, so shows rises by one
    // here, unlike a click off a word in the main memo.
    popup.Memo1->setPlainText(QStringLiteral("  "));
    ClickAt(popup.Memo1, 1);
    QCOMPARE(cursor.shows, shows + 1);
    QVERIFY(!HourglassShown());
    QCOMPARE(popup.Edit1->text(), QStringLiteral("run"));
}

void PopupTest::popupNoDataRestoresTheCursorBeforeTheBox() {
    ClickAt(program->form1->Memo1, 3);
    TForm2& popup = *program->form2;
    popup.Memo1->setPlainText(QStringLiteral("zzzq"));
    ClickAt(popup.Memo1, 2);
    QCOMPARE(gui::Boxes().size(), size_t(1));
    QCOMPARE(gui::Boxes()[0].title, QStringLiteral("zzzq"));
    // hourglassShown was recorded when the box opened, so this checks the order of the two steps,
    // not just the state afterwards.
    QVERIFY(!gui::Boxes()[0].hourglassShown);
    QCOMPARE(popup.Edit1->text(), QStringLiteral("cat"));
}

void PopupTest::checkBox3SwitchesTheDictionaryAtTheNextClick() {
    program->form1->CheckBox3->setChecked(true);
    ClickAt(program->form1->Memo1, 3);
    QCOMPARE(PopupText(*program->form2), std::string("cat\r\na small feline\r\n\r\n"));
    ClickAt(program->form1->Memo1, 9);  // "running" is only in the other dictionary
    QCOMPARE(gui::Boxes().size(), size_t(1));
    QCOMPARE(gui::Boxes()[0].title, QStringLiteral("running"));
    program->form1->CheckBox3->setChecked(false);
    ClickAt(program->form1->Memo1, 9);
    // The failed lookup did not put "running" in the field, so finding it there shows that this
    // click used the first dictionary again.
    QCOMPARE(program->form2->Edit1->text(), QStringLiteral("running"));
}

void PopupTest::databaseErrorReachesTheReportWithTheCursorRestored() {
    ClickAt(program->form1->Memo1, 3);
    const QString shown = program->form2->Memo1->toPlainText();
    ClickAt(program->form1->Memo1, 26);  // "broken": its entry text is Null
    QCOMPARE(gui::Boxes().size(), size_t(1));
    QCOMPARE(gui::Boxes()[0].icon, QMessageBox::Critical);
    // A Null text is reported as an error with the critical icon, and must not pass for a word
    // that is simply absent.
    QVERIFY(gui::Boxes()[0].text != QStringLiteral("NoData"));
    QVERIFY(!HourglassShown());
    QCOMPARE(program->form2->Edit1->text(), QStringLiteral("cat"));
    QCOMPARE(program->form2->Memo1->toPlainText(), shown);
}

// Returns the result of qExec, which is zero when no test failed.
int RunPopupTest(int argc, char** argv) {
    PopupTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PopupTest.moc"
