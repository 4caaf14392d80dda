// The reading memo as an editor, offscreen: typing, line breaks, deleting,
// replacing a selection, undo and redo, the clipboard, and the caret keys
// by characters, words and visual lines of wrapped text.
#include <QClipboard>
#include <QScrollBar>
#include <QtTest>

#include "app/ReadingMemo.h"

using yomitor::app::ReadingMemo;

namespace {
// Sets the caret and, if anchor is given, a selection from anchor to position. The first
// setPosition drops any old selection and places both ends; the second moves only the caret.
// SetCaret(memo, 7, 4) thus selects characters 4 to 6 with the caret at 7. The default is -1
// because 0 is a valid anchor.
void SetCaret(ReadingMemo& memo, int position, int anchor = -1) {
    auto cursor = memo.textCursor();
    cursor.setPosition(anchor < 0 ? position : anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    memo.setTextCursor(cursor);
}
}  // namespace

class ReadingMemoTest : public QObject {
    Q_OBJECT
  private slots:
    // A new memo for each test keeps text, undo steps and wrap mode from leaking into the next
    // one.
    void init() {
        memo = std::make_unique<ReadingMemo>();
        // The fixed width decides where text wraps, which upAndDownMoveByVisualLinesOfAWrappedLine
        // relies on.
        memo->resize(400, 200);
        memo->show();
        memo->activateWindow();
        // Activation is asynchronous on many platforms, so the test waits for it before giving the
        // memo the focus. If it fails, init() fails and the test function is not run.
        QVERIFY(QTest::qWaitForWindowActive(memo.get()));
        memo->setFocus();
    }
    void cleanup() { memo.reset(); }

    void typingEnterAndDeletingEditTheText();
    void aSelectionIsReplacedAndUndoneAndRedone();
    void theClipboardCopiesAndPastesWithLineBreaks();
    void theCaretKeysMoveByCharactersWordsAndLines();
    void upAndDownMoveByVisualLinesOfAWrappedLine();

  private:
    QString Text() { return memo->toPlainText(); }
    std::unique_ptr<ReadingMemo> memo;
};

void ReadingMemoTest::typingEnterAndDeletingEditTheText() {
    QTest::keyClicks(memo.get(), QStringLiteral("first"));
    QTest::keyClick(memo.get(), Qt::Key_Return);
    QTest::keyClicks(memo.get(), QStringLiteral("second"));
    QCOMPARE(Text(), QStringLiteral("first\nsecond"));
    QCOMPARE(memo->Buffer().RowCount(), 2);
    QTest::keyClick(memo.get(), Qt::Key_Backspace);
    QCOMPARE(Text(), QStringLiteral("first\nsecon"));
    SetCaret(*memo, 6);                              // the start of the second line
    QTest::keyClick(memo.get(), Qt::Key_Backspace);  // joins the lines
    QCOMPARE(Text(), QStringLiteral("firstsecon"));
    // Joining the lines left the caret at 5, between "first" and "secon", so Delete takes the "s".
    QTest::keyClick(memo.get(), Qt::Key_Delete);
    QCOMPARE(Text(), QStringLiteral("firstecon"));
    // A character beyond the first plane goes whole.
    memo->setPlainText(QStringLiteral("a") + QString::fromUcs4(U"\U0001F600") +
                       QStringLiteral("b"));
    // The emoji is a surrogate pair in UTF-16 and fills positions 1 and 2, so 3 is just after it.
    // Backspace must remove both units, which leaves the caret at 1; removing one would leave half
    // a character.
    SetCaret(*memo, 3);
    QTest::keyClick(memo.get(), Qt::Key_Backspace);
    QCOMPARE(Text(), QStringLiteral("ab"));
    QCOMPARE(memo->textCursor().position(), 1);
}

void ReadingMemoTest::aSelectionIsReplacedAndUndoneAndRedone() {
    memo->setPlainText(QStringLiteral("The cat sat."));
    SetCaret(*memo, 7, 4);  // "cat"
    QCOMPARE(memo->textCursor().selectedText(), QStringLiteral("cat"));
    QTest::keyClicks(memo.get(), QStringLiteral("dog"));
    QCOMPARE(Text(), QStringLiteral("The dog sat."));
    // Three typed letters and the removal of "cat" come back with a single undo, so they form one
    // step.
    QTest::keyClick(memo.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Text(), QStringLiteral("The cat sat."));
    QCOMPARE(memo->textCursor().selectedText(), QStringLiteral("cat"));  // as it was
    QTest::keyClick(memo.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Text(), QStringLiteral("The dog sat."));
    QTest::keyClick(memo.get(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(memo.get(), Qt::Key_Delete);
    QCOMPARE(Text(), QString());
    // Deleting the whole text is a step of its own: undoing it brings back "dog", not the earlier
    // "cat".
    QTest::keyClick(memo.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Text(), QStringLiteral("The dog sat."));
}

void ReadingMemoTest::theClipboardCopiesAndPastesWithLineBreaks() {
    memo->setPlainText(QStringLiteral("one\ntwo\nthree"));
    SetCaret(*memo, 7, 2);  // "e\ntwo"
    QTest::keyClick(memo.get(), Qt::Key_C, Qt::ControlModifier);
    // The copied line break is a plain "\n", not the paragraph separator that
    // QTextCursor::selectedText() gives for a QTextDocument.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("e\ntwo"));
    // Both "\r\n" and a lone "\r" must arrive as one line break. Pasted at 13, the end of the
    // text, the three pieces add two rows to the three there, which makes five.
    QGuiApplication::clipboard()->setText(QStringLiteral("A\r\nB\rC"));
    SetCaret(*memo, 13);
    QTest::keyClick(memo.get(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Text(), QStringLiteral("one\ntwo\nthreeA\nB\nC"));
    QCOMPARE(memo->Buffer().RowCount(), 5);
    // The selection ends before the line break, so cutting "one" leaves an empty first line.
    SetCaret(*memo, 3, 0);
    QTest::keyClick(memo.get(), Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(Text(), QStringLiteral("\ntwo\nthreeA\nB\nC"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("one"));
}

// Runs a chain of keys in which each step starts from the caret and anchor the one before it left,
// so steps cannot be reordered or removed alone. "alpha beta" is 0 to 9, its line break 10, and
// "gamma" 11 to 15, with 16 the end of the text.
void ReadingMemoTest::theCaretKeysMoveByCharactersWordsAndLines() {
    memo->setPlainText(QStringLiteral("alpha beta\ngamma"));
    SetCaret(*memo, 0);
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int position;
        int anchor;
    };
    // Equal position and anchor mean no selection. After Shift+Left they are 10 and 11; the plain
    // Left that follows only collapses this to 10 and does not go on to 9. Down then starts from
    // column 10, and as "gamma" has five characters it stops at 16.
    const Step steps[] = {
        {Qt::Key_Right, {}, 1, 1},
        {Qt::Key_Right, Qt::ControlModifier, 6, 6},  // the next word
        {Qt::Key_End, {}, 10, 10},
        {Qt::Key_Right, {}, 11, 11},  // over the line break
        {Qt::Key_Left, Qt::ShiftModifier, 10, 11},
        {Qt::Key_Left, {}, 10, 10},  // a selection collapses to its start
        {Qt::Key_Down, {}, 16, 16},  // below, as far as the shorter line goes
        {Qt::Key_Home, {}, 11, 11},
        {Qt::Key_Up, {}, 0, 0},
        {Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, 16, 0},
    };
    for (const Step& step : steps) {
        QTest::keyClick(memo.get(), step.key, step.modifiers);
        QCOMPARE(memo->textCursor().position(), step.position);
        QCOMPARE(memo->textCursor().anchor(), step.anchor);
    }
}

void ReadingMemoTest::upAndDownMoveByVisualLinesOfAWrappedLine() {
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QString line;
    // Each word takes eight characters with its zero-padded number and blank, so the line is 1200
    // characters long without a break.
    for (int i = 0; i < 150; ++i) line += QStringLiteral("word%1 ").arg(i, 3, 10, QChar('0'));
    memo->setPlainText(line + QStringLiteral("\nlast"));
    const int visual = memo->VisualLinesOfRow(0);
    // How many visual lines there are depends on the font, so the test asks only for enough of
    // them to move through and takes the count from the memo.
    QVERIFY(visual > 3);
    SetCaret(*memo, 0);
    // From the first visual line, visual - 1 presses reach the last one of the same row. The caret
    // starts at column 0, so it must land on the start of each visual line.
    for (int i = 1; i < visual; ++i) {
        QTest::keyClick(memo.get(), Qt::Key_Down);
        QCOMPARE(memo->Buffer().RowOf(memo->textCursor().position()), 0);  // still the first line
        QCOMPARE(memo->VisualLineStart(memo->textCursor().position()),
                 static_cast<qint64>(memo->textCursor().position()));  // at a visual line's start
    }
    QTest::keyClick(memo.get(), Qt::Key_Down);
    // The line fills 0 to 1199 and its break is 1200, so "last" starts at 1201.
    QCOMPARE(memo->textCursor().position(), static_cast<int>(line.size()) + 1);  // "last"
    // The wheel scrolls a wrapped line by visual lines, too.
    memo->verticalScrollBar()->setValue(0);
    // An angle delta of -120 is one wheel notch downwards. Afterwards the top must be past 0 but
    // still in row 0; scrolling by whole rows would have jumped to "last".
    QWheelEvent wheel(QPointF(20, 20), memo->viewport()->mapToGlobal(QPointF(20, 20)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(memo->viewport(), &wheel);
    QCOMPARE(memo->Buffer().RowOf(memo->TopPosition()), 0);
    QVERIFY(memo->TopPosition() > 0);
}

int RunReadingMemoTest(int argc, char** argv) {
    ReadingMemoTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ReadingMemoTest.moc"
