// The main window and the popup, offscreen: layout, start-up and close,
// settings, reader view, word at the caret, and the word clicks.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

#include "GuiFixtures.h"
#include "app/MemoText.h"
#include "lookup/WordAtCaret.h"
#include "tests/support/CodePageScope.h"

using namespace yomitor::app;

// Drives the main window and the popup as a user would and compares widget state, geometry, focus,
// recorded message boxes and the settings file with fixed expectations. Each test builds its own
// gui::Program as a local, so no window or folder passes from one test to the next. A test that
// needs settings writes APPST.txt into the program's folder before Start(), because the windows
// take their settings while starting. Tests that depend on focus or on a visible window then call
// ShowActive(), since the focus rule does nothing in an inactive window. The caret tests compare
// WordAtCaret() with fixed words and with the same lookup over the whole text in bytes.
class MainWindowTest : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test runs init() before each test function, so message boxes raised during a test can be
    // read from gui::Boxes() afterwards.
    void init() { gui::RecordMessageBoxes(); }

    void controlsHaveTheirDesignedNamesPlacesAndCaptions();
    void editionsDifferOnlyInTheVoiceControls();
    void popupIsBorderlessOnTopAndHidden();
    void firstStartWithoutSettingsFile();
    void settingsAreAppliedThroughTheCheckBoxHandlers();
    void closeWritesTheNineLinesAndCompactsNothingWithoutHistory();
    void closeReportsAFailedSettingsWriteAndStillCloses();
    void layoutFollowsTheWindowSize();
    void fontStepsClampAndFocusEdit0();
    void wrappingSwitchesTheScrollBarAndKeepsTheText();
    void pagingMovesTheViewAndFocusesTheMemo();
    void focusRuleNeedsTheActiveWindow();
    void memoMousePlacesTheCaretAndSelects();
    void wordAtCaretCountsBytesWithCrLf();
    void wordAtCaretUnderShiftJis();
    void wordAtCaretInAHugeDocumentOnlyLooksNearTheCaret();

  private:
    // Positions count characters of the document, with a line break as one character, not bytes of
    // the system text.
    template <class Memo>
    static void SetCaret(Memo* memo, int position) {
        auto cursor = memo->textCursor();
        cursor.setPosition(position);
        // textCursor() hands out a copy, so moving it changes nothing in the memo until it is set
        // back.
        memo->setTextCursor(cursor);
    }
};

namespace {
// One expected control. The place is relative to the parent, and an empty parent name means the
// form itself. The popup test reuses the type but compares just the name, place and caption.
struct Designed {
    const char* name;
    const char* parent;
    int left, top, width, height;
    const char* caption;  // nullptr: not checked
    bool visible;
};

// Because places are relative to the parent, a control on a panel is offset by the panel:
// CheckBox1 at 68 on Panel1 at 272 appears at 340 in the window. Moving a panel therefore changes
// one row here and not the rows of its children.
const Designed kMainWindowControls[] = {
    {"Memo1", "", 10, 40, 692, 400, nullptr, true},
    {"Button1", "", 10, 7, 60, 27, "何か文書\nを開く", true},
    {"Panel1", "", 272, 6, 430, 29, nullptr, true},
    {"Label2", "Panel1", 1, 1, 53, 11, "文字サイズ", true},
    {"Edit0", "Panel1", 1, 12, 6, 15, nullptr, true},
    {"Label1", "Panel1", 7, 12, 16, 15, "12", true},
    {"Button4", "Panel1", 23, 12, 15, 16, "↑", true},
    {"Button3", "Panel1", 38, 12, 15, 16, "↓", true},
    {"CheckBox1", "Panel1", 68, 2, 50, 24, "右端\n折返し", true},
    {"Button2", "Panel1", 389, 1, 40, 27, "終了", true},
    {"Panel2", "", 250, 445, 452, 22, nullptr, true},
    {"Button7", "Panel2", 0, 2, 53, 19, "辞書修復", true},
    {"CheckBox4", "Panel2", 76, 2, 98, 17, "検索履歴を残す", true},
    {"CheckBox2", "Panel2", 180, 2, 75, 17, "熟語も検索", true},
    {"CheckBox3", "Panel2", 260, 2, 94, 17, "英英辞典使用", true},
    {"Button5", "Panel2", 358, 2, 44, 19, "↑前頁", true},
    {"Button6", "Panel2", 408, 2, 44, 19, "次頁↓", true},
#ifdef YOMITOR_VOICE
    {"CheckBox5", "Panel1", 132, 2, 55, 25, " Voice", true},
    {"Button8", "Panel1", 190, 1, 35, 27, "Start", false},
    {"Button9", "Panel1", 225, 1, 30, 27, "Stop", false},
    {"Label3", "Panel1", 256, 1, 57, 11, "VoiceSpeed", false},
    {"Label4", "Panel1", 256, 12, 21, 15, nullptr, false},
    {"Button10", "Panel1", 277, 12, 18, 16, "↑", false},
    {"Button11", "Panel1", 295, 12, 18, 16, "↓", false},
    {"Label5", "Panel1", 317, 1, 52, 11, "VoiceMode", false},
    {"Label6", "Panel1", 317, 12, 16, 16, nullptr, false},
    {"Button12", "Panel1", 333, 12, 18, 16, "↑", false},
    {"Button13", "Panel1", 351, 12, 18, 16, "↓", false},
    {"TextToSpeech1", "", 70, 8, 30, 30, nullptr, false},
#endif
};

// Stays outside the #ifdef, because the edition without voice needs the names too, to prove that
// the controls are absent.
const char* const kVoiceOnly[] = {"CheckBox5", "Button8",  "Button9",  "Button10",
                                  "Button11",  "Button12", "Button13", "Label3",
                                  "Label4",    "Label5",   "Label6",   "TextToSpeech1"};

// Check boxes and push buttons share QAbstractButton, so one cast serves both. Any widget that is
// neither button nor label gives an empty string, so rows for edits and memos carry nullptr and
// skip the comparison.
QString CaptionOf(QWidget* widget) {
    if (auto* b = qobject_cast<QAbstractButton*>(widget)) return b->text();
    if (auto* l = qobject_cast<QLabel*>(widget)) return l->text();
    return {};
}
}  // namespace

void MainWindowTest::controlsHaveTheirDesignedNamesPlacesAndCaptions() {
    gui::Program program;
    // A settings file that keeps the designed size, so the layout rule leaves the places alone.
    program.dir.Write("APPST.txt", "0\r\n0\r\n720\r\n500\r\n12\r\n0\r\n0\r\n0\r\n0\r\n");
    // Start() has to come after the settings file is written; otherwise the window would take the
    // first-start size and the places in the table would not match.
    program.Start();
    QCOMPARE(program.form1->windowTitle(), QStringLiteral("Form1"));
    QCOMPARE(program.form1->minimumSize(), QSize(540, 180));
    for (const auto& d : kMainWindowControls) {
        auto* control = program.form1->findChild<QWidget*>(QString::fromLatin1(d.name));
        QVERIFY2(control, d.name);
        // A control directly on the form is reported with an empty parent name, to match the
        // table, whatever object name the form has.
        const QString parent = control->parentWidget() == program.form1.get()
                                   ? QString()
                                   : control->parentWidget()->objectName();
        QCOMPARE(parent, QString::fromLatin1(d.parent));
        QCOMPARE(control->geometry(), QRect(d.left, d.top, d.width, d.height));
        if (d.caption) QCOMPARE(CaptionOf(control), QString::fromUtf8(d.caption));
        // isVisibleTo() tells whether the control would show if the form did, so hidden voice
        // controls can be told apart without the window being on screen.
        QCOMPARE(control->isVisibleTo(program.form1.get()), d.visible);
    }
    const QColor navy(0, 0, 128);
    QCOMPARE(program.form1->palette().color(QPalette::Window), navy);
    QCOMPARE(program.form1->Panel1->palette().color(QPalette::Window), navy);
    QCOMPARE(program.form1->Label1->palette().color(QPalette::Window), QColor(128, 128, 128));
    QCOMPARE(program.form1->Memo1->palette().color(QPalette::Base), QColor(Qt::white));
    // hasFocus() is true only in the active window. In an inactive one focusWidget() still names
    // the child that will get the focus, so either answer is accepted.
    QVERIFY(program.form1->Memo1->hasFocus() ||
            program.form1->focusWidget() == program.form1->Memo1);
}

void MainWindowTest::editionsDifferOnlyInTheVoiceControls() {
    gui::Program program;
    program.Start();
    // The same list is checked in both editions: every name must be found with voice and none
    // without it. A voice control created outside its #ifdef therefore fails the plain edition.
    for (const char* name : kVoiceOnly) {
        QObject* control = program.form1->findChild<QObject*>(QString::fromLatin1(name));
#ifdef YOMITOR_VOICE
        QVERIFY2(control != nullptr, name);
#else
        QVERIFY2(control == nullptr, name);
#endif
    }
}

void MainWindowTest::popupIsBorderlessOnTopAndHidden() {
    gui::Program program;
    program.Start();
    // Both forms exist once Start() has returned, so the popup can be inspected although no word
    // has been looked up yet.
    TForm2& popup = *program.form2;
    QVERIFY(!popup.isVisible());
    QVERIFY(popup.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(popup.windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(popup.geometry(), QRect(343, 178, 297, 214));
    QCOMPARE(popup.palette().color(QPalette::Window), QColor(Qt::black));
    const Designed controls[] = {{"Button2", "", 8, 2, 20, 20, "←", true},
                                 {"Button3", "", 28, 2, 20, 20, "→", true},
                                 {"Button0", "", 74, 6, 13, 13, "X", true},
                                 {"Edit1", "", 88, 2, 130, 20, nullptr, true},
                                 {"Button1", "", 248, 2, 40, 20, "閉じる", true},
                                 {"Memo1", "", 8, 24, 280, 180, nullptr, true}};
    for (const auto& d : controls) {
        auto* control = popup.findChild<QWidget*>(QString::fromLatin1(d.name));
        QVERIFY2(control, d.name);
        QCOMPARE(control->geometry(), QRect(d.left, d.top, d.width, d.height));
        if (d.caption) QCOMPARE(CaptionOf(control), QString::fromUtf8(d.caption));
    }
}

void MainWindowTest::firstStartWithoutSettingsFile() {
    gui::Program program;
    program.Start();
    // The expected size is derived from the screen the test runs on, not fixed: a work area of
    // 1280 by 800 must give a window of 1270 by 790 at the top left corner.
    const QSize work = QGuiApplication::primaryScreen()->availableGeometry().size();
    QCOMPARE(program.form1->WorkArea(), work);
    QCOMPARE(program.form1->pos(), QPoint(0, 0));
    QCOMPARE(program.form1->size(), QSize(work.width() - 10, work.height() - 10));
    QCOMPARE(program.form1->Memo1->font().pointSize(), 12);
    QCOMPARE(program.form1->Label1->text(), QStringLiteral("12"));
    // CheckBox1 to CheckBox4 exist in both editions; CheckBox5 belongs to the voice edition and is
    // left out.
    for (int n = 1; n <= 4; ++n)
        QVERIFY(!program.form1->findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(n))
                     ->isChecked());
    QVERIFY(program.form1->Memo1->toPlainText().isEmpty());
}

void MainWindowTest::settingsAreAppliedThroughTheCheckBoxHandlers() {
    gui::Program program;
    // The lines are left, top, width, height, font size and then CheckBox1 to CheckBox4, 1 meaning
    // checked. Here 1, 1, 0, 1 leaves CheckBox3 alone unchecked, so a shifted line would show up
    // in the checks below.
    program.dir.Write("APPST.txt", "5\r\n6\r\n600\r\n400\r\n20\r\n1\r\n1\r\n0\r\n1\r\n");
    program.Start();  // the popup does not exist yet when CheckBox4 is set
    QCOMPARE(program.form1->pos(), QPoint(5, 6));
    QCOMPARE(program.form1->size(), QSize(600, 400));
    QCOMPARE(program.form1->Memo1->font().pointSize(), 20);
    QCOMPARE(program.form1->Label1->text(), QStringLiteral("20"));
    QVERIFY(program.form1->CheckBox1->isChecked());
    QVERIFY(program.form1->CheckBox2->isChecked());
    QVERIFY(!program.form1->CheckBox3->isChecked());
    QVERIFY(program.form1->CheckBox4->isChecked());
    // CheckBox1's handler switched the wrapping.
    QCOMPARE(program.form1->Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(program.form1->Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    // The resize rule ran for the first sizing.
    QCOMPARE(program.form1->Memo1->size(), QSize(572, 300));
    // The CheckBox1 handler also moves the focus to Edit0, but not while the window is inactive,
    // so applying the settings must not take the focus there.
    QVERIFY(!program.form1->Edit0->hasFocus());
}

void MainWindowTest::closeWritesTheNineLinesAndCompactsNothingWithoutHistory() {
    gui::Program program;
    program.Start();
    program.ShowActive();
    // Every value changed from here on differs from its first-start value, so the file can only
    // match if the current state was written: one click on Button4 turns 12 into 13, and CheckBox3
    // puts the 1 on the eighth line.
    program.form1->move(30, 40);
    program.form1->resize(700, 480);
    program.form1->Button4->click();
    program.form1->CheckBox3->setChecked(true);
    program.form1->Button2->click();  // "終了"
    QVERIFY(!program.form1->isVisible());
    QCOMPARE(program.dir.Read("APPST.txt"),
             std::string("30\r\n40\r\n700\r\n480\r\n13\r\n0\r\n0\r\n1\r\n0\r\n"));
    // CheckBox4 was never checked, so closing must not create either history file.
    QVERIFY(!QFile::exists(QString::fromStdString(program.dir / "shdic000")));
    QVERIFY(!QFile::exists(QString::fromStdString(program.dir / "shdic")));
    QVERIFY(gui::Boxes().empty());
}

void MainWindowTest::closeReportsAFailedSettingsWriteAndStillCloses() {
    gui::Program program;
    program.Start();
    program.ShowActive();
    // A folder in the settings file's place makes the write fail.
    QVERIFY(QDir().mkdir(QString::fromStdString(program.dir / "APPST.txt")));
    program.form1->close();
    QVERIFY(!program.form1->isVisible());
    // Exactly one box, so the failure is neither swallowed nor reported twice, and the window is
    // already hidden despite it.
    QCOMPARE(gui::Boxes().size(), size_t(1));
    QCOMPARE(gui::Boxes()[0].icon, QMessageBox::Critical);
    QVERIFY(gui::Boxes()[0].text.contains(QStringLiteral("APPST.txt")));
    QVERIFY(!HourglassShown());
}

void MainWindowTest::layoutFollowsTheWindowSize() {
    gui::Program program;
    program.Start();
    // Qt may hold back the resize event of a hidden widget until it is shown. With the window
    // visible, the geometry can be compared straight after resize().
    program.ShowActive();
    struct Case {
        QSize size;
        QSize memo;
        int panel1Left;
        QPoint panel2;
    };
    // The memo takes the window's width less 28 and height less 100: 720 by 500 gives 692 by 400,
    // and 540 by 180, the minimum size, gives 512 by 80. The panels keep their size and follow the
    // edges: Panel1 starts at width less 448 (272, then 92), Panel2 at width less 470 and height
    // less 55 (250, 445, then 70, 125).
    const Case cases[] = {{{720, 500}, {692, 400}, 272, {250, 445}},
                          {{540, 180}, {512, 80}, 92, {70, 125}}};
    for (const auto& c : cases) {
        program.form1->resize(c.size);
        QCOMPARE(program.form1->Memo1->geometry(), QRect(QPoint(10, 40), c.memo));
        QCOMPARE(program.form1->Panel1->geometry(), QRect(c.panel1Left, 6, 430, 29));
        QCOMPARE(program.form1->Panel2->geometry(), QRect(c.panel2, QSize(452, 22)));
        QCOMPARE(program.form1->Button1->pos(), QPoint(10, 7));
    }
}

void MainWindowTest::fontStepsClampAndFocusEdit0() {
    gui::Program program;
    // Five lines are enough to set the font size. Starting at 35, the first click reaches the
    // upper limit of 36 and the second must stay there.
    program.dir.Write("APPST.txt", "0\r\n0\r\n720\r\n500\r\n35\r\n");
    program.Start();
    program.ShowActive();
    TForm1& form = *program.form1;
    const int expected[] = {36, 36};
    for (int size : expected) {
        // click() does not move the focus by itself, so putting it on the memo first proves that
        // the button's handler moved it to Edit0.
        form.Memo1->setFocus();
        form.Button4->click();
        QCOMPARE(form.Label1->text().toInt(), size);
        QCOMPARE(form.Memo1->font().pointSize(), size);
        QVERIFY(form.Edit0->hasFocus());
    }
    // Thirty clicks walk from 36 down to the lower limit of 6, one point at a time; the click
    // after the loop must change nothing but the focus.
    for (int size = 35; size >= 6; --size) {
        form.Button3->click();
        QCOMPARE(form.Memo1->font().pointSize(), size);
    }
    form.Memo1->setFocus();
    form.Button3->click();
    QCOMPARE(form.Label1->text(), QStringLiteral("6"));
    QCOMPARE(form.Memo1->font().pointSize(), 6);
    QVERIFY(form.Edit0->hasFocus());
}

void MainWindowTest::wrappingSwitchesTheScrollBarAndKeepsTheText() {
    gui::Program program;
    program.Start();
    program.ShowActive();
    TForm1& form = *program.form1;
    // 400 letters in a row are wider than the memo, so row 0 must fold when wrapping is on and be
    // one visual line when it is off. The second line keeps a real line break in the text, which
    // wrapping must not alter.
    const QString text = QString(400, QChar('w')) + QStringLiteral(" end\nsecond line");
    form.Memo1->setPlainText(text);
    QCOMPARE(form.Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    form.CheckBox1->click();
    QCOMPARE(form.Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(form.Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QVERIFY(form.Memo1->VisualLinesOfRow(0) > 1);
    QVERIFY(form.Edit0->hasFocus());
    form.CheckBox1->click();
    QCOMPARE(form.Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(form.Memo1->VisualLinesOfRow(0), 1);
    QCOMPARE(form.Memo1->toPlainText(), text);
}

void MainWindowTest::pagingMovesTheViewAndFocusesTheMemo() {
    gui::Program program;
    program.Start();
    program.ShowActive();
    TForm1& form = *program.form1;
    QStringList lines;
    for (int i = 0; i < 500; ++i) lines << QStringLiteral("line %1").arg(i);
    form.Memo1->setPlainText(lines.join('\n'));
    QScrollBar* bar = form.Memo1->verticalScrollBar();
    bar->setValue(0);
    form.Button5->click();  // at the top: stays
    QCOMPARE(bar->value(), 0);
    QVERIFY(form.Memo1->hasFocus());
    // Takes the focus away from the memo, so that finding it there after the click is the work of
    // Button6.
    form.Edit0->setFocus();
    form.Button6->click();  // one page: about a screenful of lines
    QVERIFY(bar->value() > 0);
    // The vertical bar of a QPlainTextEdit counts lines, and pageStep() is about the number in
    // view. One line of difference is allowed: a step of 30 accepts 29 to 31.
    QVERIFY(std::abs(bar->value() - bar->pageStep()) <= 1);
    QVERIFY(form.Memo1->hasFocus());
    form.Button5->click();
    QCOMPARE(bar->value(), 0);
    bar->setValue(bar->maximum());
    form.Button6->click();  // at the end: stays
    QCOMPARE(bar->value(), bar->maximum());
}

void MainWindowTest::focusRuleNeedsTheActiveWindow() {
    gui::Program program;
    program.Start();
    TForm1& form = *program.form1;
    form.show();  // shown but not activated
    form.Memo1->setFocus();
    form.CheckBox2->setChecked(true);  // RtnToEdt0: nothing while inactive
    QVERIFY(!form.Edit0->hasFocus());
    program.ShowActive();
    form.Memo1->setFocus();
    form.CheckBox3->click();
    QVERIFY(form.Edit0->hasFocus());
    form.Memo1->setFocus();
    // The memo starts at x = 10, so x = 3 falls in the bare margin and the click belongs to the
    // form, not to a child.
    QTest::mouseClick(&form, Qt::LeftButton, {}, QPoint(3, 480));  // the background: FormClick
    QVERIFY(form.Edit0->hasFocus());
}

void MainWindowTest::memoMousePlacesTheCaretAndSelects() {
    gui::Program program;
    program.Start();
    program.ShowActive();
    ReadingMemo* memo = program.form1->Memo1;
    memo->setPlainText(QStringLiteral("alpha beta gamma\ndelta epsilon"));
    // Turns a text position into a point in the viewport. The extra pixel to the right keeps the
    // point on the near side of the following character, so a click there resolves to the same
    // position.
    auto pointAt = [memo](int position) {
        auto cursor = memo->textCursor();
        cursor.setPosition(position);
        return memo->cursorRect(cursor).center() + QPoint(1, 0);
    };
    QSignalSpy clicks(memo, &ReadingMemo::clicked);
    QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, pointAt(7));
    QCOMPARE(memo->textCursor().position(), 7);
    QVERIFY(!memo->textCursor().hasSelection());
    QCOMPARE(clicks.count(), 1);
    // Shift extends the selection from the caret left at 7 by the first click. Position 19 is two
    // letters into the second line: the first line has 16 characters and its break is one more.
    // selectedText() gives that break as U+2029, not as a newline.
    QTest::mouseClick(memo->viewport(), Qt::LeftButton, Qt::ShiftModifier, pointAt(19));
    QCOMPARE(memo->textCursor().selectedText(),
             QStringLiteral("eta gamma") + QChar(0x2029) + QStringLiteral("de"));
    // A drag selects from the press to the release.
    QTest::mousePress(memo->viewport(), Qt::LeftButton, {}, pointAt(0));
    // Built by hand as a drag needs it: no button changes during the move, while the left one is
    // held down.
    QMouseEvent move(QEvent::MouseMove, pointAt(5), memo->viewport()->mapToGlobal(pointAt(5)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(memo->viewport(), &move);
    QTest::mouseRelease(memo->viewport(), Qt::LeftButton, {}, pointAt(5));
    QCOMPARE(memo->textCursor().selectedText(), QStringLiteral("alpha"));
    // The plain click, the Shift click and the drag's release each emit clicked(), so a listener
    // has to check for a selection itself if a drag should not count as a click.
    QCOMPARE(clicks.count(), 3);
    QVERIFY(memo->hasFocus());
}

void MainWindowTest::wordAtCaretCountsBytesWithCrLf() {
    gui::Program program;
    program.Start();
    ReadingMemo* memo = program.form1->Memo1;
    const QString text =
        QStringLiteral("The cat sat\ninter-\nnational don't\n\nco-\nop is 日本 word");
    memo->setPlainText(text);
    struct Case {
        int caret;
        const char* word;
    };
    // A joined line break moves the split three bytes right: a click on
    // "op" of "co-" / "op is" gives "is", a click on "co" gives "coop".
    const Case cases[] = {
        {0, "the"},   {4, "cat"}, {3, "the"}, {12, "internationa"} /* window end */,
        {36, "coop"}, {40, "is"}, {41, "is"}};
    // Traced for "co-" / "op": caret 36 is before the join and gives "coop". Caret 40 has five
    // line breaks before it, so it is byte 45; with three bytes dropped by the join, byte 45 falls
    // between the "i" and "s" of "is". Words come back in lower case, and a caret just after a
    // word, as at 3, still finds it.
    for (const auto& c : cases) {
        SetCaret(memo, c.caret);
        // The caret is appended to both sides so that a failed comparison shows which case it was.
        QCOMPARE(QString::fromStdString(WordAtCaret(*memo)) + QString::number(c.caret),
                 QString::fromLatin1(c.word) + QString::number(c.caret));
    }
    // At every caret position the memo's few characters give the word that
    // the whole text in bytes, CR LF between lines, gives.
    const std::string whole = ToSystemText(text);
    // The upper bound is included because the caret can also stand after the last character.
    for (int caret = 0; caret <= text.size(); ++caret) {
        SetCaret(memo, caret);
        // Converting the text before the caret gives its byte offset, with two bytes for each line
        // break: caret 12, the start of "inter-", is byte 13.
        const int bytesBefore = static_cast<int>(ToSystemText(text.left(caret)).size());
        QCOMPARE(WordAtCaret(*memo), yomitor::lookup::ExtractWordAt(whole, bytesBefore));
    }
}

void MainWindowTest::wordAtCaretUnderShiftJis() {
    gui::Program program;
    program.Start();
    ReadingMemo* memo = program.form1->Memo1;
    // ア is 0x83 0x41 in Shift_JIS: its trail byte is an 'A' that joins the word.
    memo->setPlainText(QStringLiteral("アbc 日本word"));
    {
        // The inner block ends the Shift_JIS scope before the UTF-8 one begins, so the same memo
        // text is read under each code page in turn.
        yomitor::support::CodePageScope shiftJis("CP932");
        SetCaret(memo, 2);
        // Caret 2 stands between "b" and "c". Going left in bytes, the word takes in "b" and then
        // the trail byte 0x41, which comes back in lower case as "a".
        QCOMPARE(WordAtCaret(*memo), std::string("abc"));
        SetCaret(memo, 7);  // 本 is 0x96 0x7B: its trail byte is no letter
        QCOMPARE(WordAtCaret(*memo), std::string("word"));
    }
    yomitor::support::CodePageScope utf8("UTF-8");
    SetCaret(memo, 2);
    // In UTF-8 the bytes of ア are all above 0x7F, so none can pass for a letter and the word
    // starts at "b".
    QCOMPARE(WordAtCaret(*memo), std::string("bc"));
}

void MainWindowTest::wordAtCaretInAHugeDocumentOnlyLooksNearTheCaret() {
    gui::Program program;
    program.Start();
    ReadingMemo* memo = program.form1->Memo1;
    QString line = QStringLiteral("Readers click on words such as international trade.\n");
    QString text;
    text.reserve(line.size() * 100000);
    for (int i = 0; i < 100000; ++i) text += line;  // about 5 MB
    memo->setPlainText(text);
    // A line has 52 characters with its break, and "international" starts at offset 31, so offset
    // 36 is five letters into the word, about 2.6 million characters into the document.
    const int middle = line.size() * 50000 + 36;  // inside "international"
    SetCaret(memo, middle);
    QCOMPARE(WordAtCaret(*memo), std::string("international"));
    const CaretText around = TextAroundCaret(*memo, 16);
    // The fixed bound, set against a document of 5.2 million characters, fails if the helper ever
    // starts copying the whole text for one click.
    QVERIFY(around.text.size() <= 40);
}

int RunMainWindowTest(int argc, char** argv) {
    MainWindowTest test;
    // qExec() returns 0 when no test failed, so the caller can use the result as an exit status.
    return QTest::qExec(&test, argc, argv);
}

#include "MainWindowTest.moc"
