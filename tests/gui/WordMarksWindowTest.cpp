// Words of the word book marked in the reading memo, as painted: a word
// looked up (and so stored) gets a soft background wherever it stands, the
// text stays as it was; removing its entry, or the popup's menu entry for a
// known word, takes the mark away again.
#include <QMenu>
#include <QtTest>

#include "GuiFixtures.h"
#include "app/WordMarks.h"
#include "tests/support/Dictionaries.h"

using namespace yomitor::app;

namespace {
// Pixels of the mark's colour in the memo's painted view between two text
// positions of its first line.
int MarkPixelsBetween(ReadingMemo* memo, int from, int to) {
    auto cursor = memo->textCursor();
    cursor.setPosition(from);
    const int left = memo->cursorRect(cursor).left();
    cursor.setPosition(to);
    const QRect end = memo->cursorRect(cursor);
    const QImage view = memo->viewport()->grab().toImage();
    const QRgb mark = ReadingMemo::WordMarkColour().rgb();
    int pixels = 0;
    for (int y = end.top(); y <= end.bottom(); ++y)
        for (int x = left; x < end.left(); ++x)
            pixels += (view.pixel(x, y) & 0xFFFFFF) == (mark & 0xFFFFFF);
    return pixels;
}
}  // namespace

class WordMarksWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        gui::RecordMessageBoxes();
        program = std::make_unique<gui::Program>();
        yomitor::support::MakeDictionary(program->dir / "qmtDICEJ",
                                         yomitor::support::RowsFor({"cat", "dog"}));
        // The history kept (CheckBox4 on).
        program->dir.Write("APPST.txt", "0\r\n0\r\n720\r\n500\r\n12\r\n0\r\n0\r\n0\r\n1\r\n");
        program->Start();
        program->ShowActive();
    }
    void cleanup() { program.reset(); }

    void aWordLookedUpIsMarkedWhereverItStands();
    void aKnownWordIsNotMarked();

  private:
    ReadingMemo* Memo() { return program->form1->Memo1; }
    void ClickAt(int position) {
        auto cursor = Memo()->textCursor();
        cursor.setPosition(position);
        QTest::mouseClick(Memo()->viewport(), Qt::LeftButton, {},
                          Memo()->cursorRect(cursor).center() + QPoint(1, 0));
    }
    std::unique_ptr<gui::Program> program;
};

// "Cat dog cat, the CAT." with "cat" at 0, 8 and 17, "dog" at 4.
const QString kText = QStringLiteral("Cat dog cat, the CAT.\nA second line");

void WordMarksWindowTest::aWordLookedUpIsMarkedWhereverItStands() {
    Memo()->setPlainText(kText);
    QCOMPARE(MarkPixelsBetween(Memo(), 0, 21), 0);  // nothing looked up yet
    ClickAt(9);                                     // "cat": stored
    QCOMPARE(program->form2->Edit1->text(), QStringLiteral("cat"));
    for (int start : {0, 8, 17})
        QVERIFY2(MarkPixelsBetween(Memo(), start, start + 3) > 20,
                 qPrintable(QString::number(start)));
    QCOMPARE(MarkPixelsBetween(Memo(), 4, 7), 0);  // "dog" is not in the word book
    QCOMPARE(Memo()->toPlainText(), kText);        // the text is not changed
    // A word looked up in the popup's memo is stored, and marked, too.
    program->form2->Memo1->setPlainText(QStringLiteral("a dog"));
    auto cursor = program->form2->Memo1->textCursor();
    cursor.setPosition(3);
    program->form2->Memo1->setTextCursor(cursor);
    program->form2->Memo1Click();
    QVERIFY(MarkPixelsBetween(Memo(), 4, 7) > 20);
    // "X" removes the entry on view from the history: no longer marked.
    program->form2->Button0->click();
    QCOMPARE(MarkPixelsBetween(Memo(), 4, 7), 0);
    QVERIFY(MarkPixelsBetween(Memo(), 8, 11) > 20);  // "cat" is still in it
}

void WordMarksWindowTest::aKnownWordIsNotMarked() {
    Memo()->setPlainText(kText);
    ClickAt(9);
    QVERIFY(MarkPixelsBetween(Memo(), 8, 11) > 20);
    TForm2& popup = *program->form2;
    {
        std::unique_ptr<QMenu> menu(popup.CreateMemo1Menu());
        QVERIFY(menu->actions().contains(popup.KnownWordAction));
        QVERIFY(popup.KnownWordAction->isEnabled());
        QVERIFY(!popup.KnownWordAction->isChecked());
        popup.KnownWordAction->trigger();  // known
    }
    QCOMPARE(MarkPixelsBetween(Memo(), 0, 21), 0);
    QCOMPARE(program->dir.Read(kKnownWordsFileName), std::string("cat\r\n"));
    // Known still after a restart; the menu shows it, and takes it back.
    program->form1->close();
    program->Start();
    program->ShowActive();
    Memo()->setPlainText(kText);
    QCOMPARE(MarkPixelsBetween(Memo(), 0, 21), 0);
    ClickAt(9);
    std::unique_ptr<QMenu> menu(program->form2->CreateMemo1Menu());
    QVERIFY(program->form2->KnownWordAction->isChecked());
    program->form2->KnownWordAction->trigger();  // no longer known
    QVERIFY(MarkPixelsBetween(Memo(), 8, 11) > 20);
}

int RunWordMarksWindowTest(int argc, char** argv) {
    WordMarksWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WordMarksWindowTest.moc"
