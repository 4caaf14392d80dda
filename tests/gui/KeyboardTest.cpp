// The keys: each one does what the control it stands for does, and the
// tooltips name them.
#include <QScrollBar>
#include <QtTest>

#include "GuiFixtures.h"
#include "app/MemoText.h"
#include "tests/support/Dictionaries.h"

using namespace yomitor::app;

namespace {
// An open dialog that answers with one file and counts how often it was asked.
class CountingDialog : public TOpenDialog {
  public:
    explicit CountingDialog(std::string answer) : answer_(std::move(answer)) {}
    // Ignores the parent and the start folder and answers at once, so no real dialog holds up the
    // test.
    std::optional<std::string> Execute(QWidget*, const std::string&) override {
        ++asked;
        return answer_;
    }
    // A count rather than a flag, so a shortcut that fired twice would be noticed.
    int asked = 0;

  private:
    std::string answer_;
};

// A template because the reading memo and the popup's memo are different types.
template <class Memo>
void SetCaret(Memo* memo, int position) {
    // textCursor gives a copy, so moving it changes nothing on screen until setTextCursor puts it
    // back. Moving without keeping the anchor also drops any selection.
    auto cursor = memo->textCursor();
    cursor.setPosition(position);
    memo->setTextCursor(cursor);
}
}  // namespace

class KeyboardTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        gui::RecordMessageBoxes();
        program = std::make_unique<gui::Program>();
        // The dictionary and the settings are written before Start, so the windows find them from
        // the beginning.
        yomitor::support::MakeDictionary(
            program->dir / "qmtDICEJ", {{"cat", std::string("猫")}, {"run", std::string("走る")}});
        // The 12 is the font size from which the stepping tests below count.
        program->dir.Write("APPST.txt", "0\r\n0\r\n720\r\n500\r\n12\r\n0\r\n0\r\n0\r\n0\r\n");
        program->Start();
        program->ShowActive();
    }
    void cleanup() { program.reset(); }

    void pageKeysPageAsTheButtonsDo();
    void ctrlOOpensADocument();
    void ctrlPlusAndMinusStepTheFontSize();
    void ctrlWheelStepsTheFontSize();
    void escapeHidesThePopup();
    void ctrlEnterInAWordLooksItUpAndEnterBreaksTheLine();
    void tooltipsNameTheKeys();

  private:
    TForm1& Form() { return *program->form1; }
    std::unique_ptr<gui::Program> program;
};

// Takes the scroll position after two clicks of Button6 as the measure and expects two key presses
// to reach the same place. The page height depends on the font and window, so no fixed number is
// used.
void KeyboardTest::pageKeysPageAsTheButtonsDo() {
    QStringList lines;
    // Enough lines that two pages down is still short of the end; otherwise the end of the text
    // could hide a wrong step.
    for (int i = 0; i < 500; ++i) lines << QStringLiteral("line %1").arg(i);
    Form().Memo1->setPlainText(lines.join('\n'));
    QScrollBar* bar = Form().Memo1->verticalScrollBar();
    Form().Button6->click();
    Form().Button6->click();
    const int twoPages = bar->value();
    QVERIFY(twoPages > 0);
    bar->setValue(0);
    SetCaret(Form().Memo1, 3);

    // From the memo and from Edit0 alike; the focus ends in the memo.
    QTest::keyClick(Form().Memo1, Qt::Key_PageDown);
    Form().Edit0->setFocus();
    // The second of the two pages, sent from Edit0. Had the key worked only in the memo, the bar
    // would stand one page down.
    QTest::keyClick(Form().Edit0, Qt::Key_PageDown);
    QCOMPARE(bar->value(), twoPages);
    QVERIFY(Form().Memo1->hasFocus());
    // The memo's own handling of Page Down would move the caret along with the page.
    QCOMPARE(Form().Memo1->textCursor().position(), 3);  // the buttons leave the caret
    QTest::keyClick(Form().Memo1, Qt::Key_PageUp);
    QTest::keyClick(Form().Memo1, Qt::Key_PageUp);
    QCOMPARE(bar->value(), 0);
    QTest::keyClick(Form().Memo1, Qt::Key_PageUp);  // at the top: stays
    QCOMPARE(bar->value(), 0);

    // Shift with a page key is still the memo's own selection.
    QTest::keyClick(Form().Memo1, Qt::Key_PageDown, Qt::ShiftModifier);
    // A selection can come only from the editor's own key handling, since paging by the button
    // leaves the caret where it was.
    QVERIFY(Form().Memo1->textCursor().hasSelection());
}

void KeyboardTest::ctrlOOpensADocument() {
    program->dir.Write("story.txt", "Once upon a time\r\n");
    auto dialog = std::make_unique<CountingDialog>(program->dir / "story.txt");
    // The form takes over the dialog on the next line; this pointer is kept to read the count and
    // stays good while the form holds it.
    CountingDialog* asked = dialog.get();
    Form().OpenDialog1 = std::move(dialog);
    QTest::keyClick(Form().Memo1, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(asked->asked, 1);
    QCOMPARE(Form().Memo1->toPlainText(), QStringLiteral("Once upon a time\n"));
    QCOMPARE(Form().windowTitle(), QStringLiteral("story.txt"));
    // The same place the focus goes after a click on Button1.
    QVERIFY(Form().Edit0->hasFocus());
}

void KeyboardTest::ctrlPlusAndMinusStepTheFontSize() {
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int size;
    };
    // Each size follows from the one before: 12 becomes 13, 14, 15, then 14, 13, and the last step
    // leaves 13. The equals key counts as plus because on many keyboards plus is its shifted sign.
    const Step steps[] = {
        {Qt::Key_Plus, Qt::ControlModifier, 13},
        {Qt::Key_Equal, Qt::ControlModifier, 14},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, 15},
        {Qt::Key_Minus, Qt::ControlModifier, 14},
        {Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, 13},
        {Qt::Key_Plus, Qt::NoModifier, 13},  // without Ctrl: typed into the memo
    };
    for (const auto& step : steps) {
        // Needed in each round, because a step of the font size moves the focus to Edit0.
        Form().Memo1->setFocus();
        QTest::keyClick(Form().Memo1, step.key, step.modifiers);
        QCOMPARE(Form().Label1->text(), QString::number(step.size));
        QCOMPARE(Form().Memo1->font().pointSize(), step.size);
    }
    // Just the one plus pressed without Ctrl was typed; the keys pressed with Ctrl left no text
    // behind.
    QCOMPARE(Form().Memo1->toPlainText(), QStringLiteral("+"));
    // As the buttons: the focus goes to Edit0, and the bounds hold.
    QTest::keyClick(Form().Memo1, Qt::Key_Plus, Qt::ControlModifier);
    QVERIFY(Form().Edit0->hasFocus());
    // Forty steps up from 14 would pass 36 by far, so the size must stop there. They are sent to
    // Edit0, which shows the keys work outside the memo too.
    for (int i = 0; i < 40; ++i) QTest::keyClick(Form().Edit0, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(Form().Label1->text(), QStringLiteral("36"));
}

void KeyboardTest::ctrlWheelStepsTheFontSize() {
    ReadingMemo* memo = Form().Memo1;
    QString text;
    for (int i = 0; i < 500; ++i) text += QStringLiteral("line %1\n").arg(i);
    memo->setPlainText(text);
    // Sends the wheel event straight to the viewport, where Qt delivers wheel turns over the text.
    // The turn is given as an angle, with 120 for one notch, and the pixel distance is left empty.
    auto turn = [&](int delta, Qt::KeyboardModifiers modifiers) {
        const QPointF at(20, 20);
        QWheelEvent wheel(at, memo->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(memo->viewport(), &wheel);
    };
    struct Turn {
        int delta;
        Qt::KeyboardModifiers modifiers;
        int size;
    };
    // Starting from 12: one notch up gives 13 and two notches down give 11. The first 60 is kept
    // until the second completes a notch and gives 12, and the turn without Ctrl leaves 12.
    const Turn turns[] = {
        {120, Qt::ControlModifier, 13}, {-240, Qt::ControlModifier, 11},
        {60, Qt::ControlModifier, 11},  // half a notch: nothing yet
        {60, Qt::ControlModifier, 12},  // the other half
        {-120, Qt::NoModifier, 12},     // without Ctrl: the wheel scrolls
    };
    for (const Turn& t : turns) {
        turn(t.delta, t.modifiers);
        QCOMPARE(Form().Label1->text(), QString::number(t.size));
        QCOMPARE(memo->font().pointSize(), t.size);
    }
    // The last turn of the table, without Ctrl, must have moved the text instead of the size.
    QVERIFY(memo->verticalScrollBar()->value() > 0);
    // Forty notches down from 12 would go below zero; the size must stop at 6.
    for (int i = 0; i < 40; ++i) turn(-120, Qt::ControlModifier);
    QCOMPARE(Form().Label1->text(), QStringLiteral("6"));
    QCOMPARE(memo->font().pointSize(), 6);
}

void KeyboardTest::escapeHidesThePopup() {
    TForm2& popup = *program->form2;
    popup.ShowPopup();
    // Makes the main window active again, so the first half tests Escape pressed there while the
    // popup is open.
    Form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&Form()));
    QTest::keyClick(Form().Memo1, Qt::Key_Escape);
    QVERIFY(!popup.isVisible());
    QTest::keyClick(Form().Memo1, Qt::Key_Escape);  // already hidden: nothing
    QVERIFY(!popup.isVisible());

    popup.ShowPopup();
    popup.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&popup));
    for (QWidget* focus :
         {static_cast<QWidget*>(popup.Edit1), static_cast<QWidget*>(popup.Memo1)}) {
        // Escape hid the popup in the round before, so it has to be shown again each time.
        popup.ShowPopup();
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Escape);
        QVERIFY(!popup.isVisible());
        // In the second round the focus starts in Memo1, so this shows that closing moves it back
        // to Edit1.
        QCOMPARE(popup.focusWidget(), popup.Edit1);  // as "閉じる" leaves it
    }
}

// The memo is an editor: Enter breaks the line wherever the caret is, and
// the keyboard's lookup is Ctrl+Enter, which edits nothing.
void KeyboardTest::ctrlEnterInAWordLooksItUpAndEnterBreaksTheLine() {
    TForm2& popup = *program->form2;
    auto* memo = Form().Memo1;
    memo->setPlainText(QString());
    // Typed key by key rather than set as text, so the memo's own key handling is what gets
    // tested.
    QTest::keyClicks(memo, QStringLiteral("first"));
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("second"));
    QCOMPARE(memo->toPlainText(), QStringLiteral("first\nsecond"));
    QVERIFY(!popup.isVisible());

    memo->setPlainText(QStringLiteral("A cat runs"));
    // Position 4 in "A cat runs" lies between the "a" and the "t", so a line break there splits
    // the word.
    SetCaret(memo, 4);
    QTest::keyClick(memo, Qt::Key_Return);
    QCOMPARE(memo->toPlainText(), QStringLiteral("A ca\nt runs"));
    QVERIFY(!popup.isVisible());

    memo->setPlainText(QStringLiteral("A cat runs"));
    SetCaret(memo, 4);
    // Same text and caret as for plain Enter above, so Ctrl alone makes the difference between
    // breaking the line and looking up the whole word.
    QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(popup.isVisible());
    QCOMPARE(popup.Edit1->text(), QStringLiteral("cat"));
    QCOMPARE(memo->toPlainText(), QStringLiteral("A cat runs"));

    // The keypad's Enter, on a word not found: the "NoData" box, as a click gives.
    memo->setPlainText(QStringLiteral("zzzq"));
    SetCaret(memo, 2);
    QTest::keyClick(memo, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    // Boxes are gathered over the whole test, so this is the first one, and the same count further
    // down means no other was asked for.
    QCOMPARE(gui::Boxes().size(), size_t(1));
    QCOMPARE(gui::Boxes()[0].title, QStringLiteral("zzzq"));
    QCOMPARE(memo->toPlainText(), QStringLiteral("zzzq"));

    // Between words Ctrl+Enter does nothing at all.
    memo->setPlainText(QStringLiteral("A cat, runs"));
    // Position 6 is between the comma and the space, so no word touches the caret on either side.
    SetCaret(memo, 6);
    QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(memo->toPlainText(), QStringLiteral("A cat, runs"));
    QCOMPARE(gui::Boxes().size(), size_t(1));

    // In the popup's memo, the popup's lookup; Enter there breaks the line too.
    popup.Memo1->setPlainText(QStringLiteral("cats run"));
    // Position 6 is inside "run", between the "r" and the "u". The lookup then replaces the memo's
    // text with the entry found.
    SetCaret(popup.Memo1, 6);
    QTest::keyClick(popup.Memo1, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(popup.Edit1->text(), QStringLiteral("run"));
    QCOMPARE(ToSystemText(popup.Memo1->toPlainText()), std::string("run\r\n走る\r\n\r\n"));
    // The caret now stands after the "r" of the new text, so Enter splits "run" into "r" and "un".
    SetCaret(popup.Memo1, 1);
    QTest::keyClick(popup.Memo1, Qt::Key_Return);
    QCOMPARE(ToSystemText(popup.Memo1->toPlainText()), std::string("r\r\nun\r\n走る\r\n\r\n"));
}

void KeyboardTest::tooltipsNameTheKeys() {
    struct Case {
        QWidget* control;
        const char* key;
    };
    // Edit1 appears twice because its tooltip has to name two keys.
    const Case cases[] = {{Form().Button1, "Ctrl+O"},       {Form().Button4, "Ctrl++"},
                          {Form().Button3, "Ctrl+-"},       {Form().Button5, "PgUp"},
                          {Form().Button6, "PgDown"},       {program->form2->Button1, "Esc"},
                          {program->form2->Edit1, "Enter"}, {program->form2->Edit1, "Ctrl+Return"}};
    // Looks for the key's name anywhere in the tooltip, so the rest of the wording is free to
    // change.
    for (const auto& c : cases)
        QVERIFY2(c.control->toolTip().contains(QString::fromLatin1(c.key)),
                 qPrintable(c.control->objectName() + ": " + c.control->toolTip()));
    // The designed captions stay as they are.
    QCOMPARE(Form().Button5->text(), QStringLiteral("↑前頁"));
    QCOMPARE(program->form2->Button1->text(), QStringLiteral("閉じる"));
}

// The caller must already have made the QApplication; the result is 0 when all tests pass.
int RunKeyboardTest(int argc, char** argv) {
    KeyboardTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "KeyboardTest.moc"
