// A 200 MB text in the voice edition's main window, offscreen: its first
// screen shows before the rest is read, a click looks up the word under it,
// a drag selects across lines, the page buttons page, the last line is
// reached once the rest has arrived, and wrapping deep in the text keeps
// the line at the top.
#include <QScrollBar>
#include <QtTest>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "GuiFixtures.h"
#include "app/MemoText.h"
#include "tests/support/Dictionaries.h"

using namespace yomitor::app;

namespace {

constexpr long long kBytes = 200ll << 20;
constexpr int kLongEvery = 1000;  // every thousandth line is long enough to wrap

// Line i of the document, with its CR LF.
std::string LineOf(long long i) {
    char head[64];
    std::snprintf(head, sizeof head, "Line %08lld: readers click on international words.", i);
    std::string line = head;
    if (i % kLongEvery == kLongEvery - 1)
        for (int k = 0; k < 12; ++k) line += " A long line wraps in the memo when it is wrapping.";
    return line + "\r\n";
}

}  // namespace

class BigDocumentTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        gui::RecordMessageBoxes();
        program = std::make_unique<gui::Program>();
        yomitor::support::MakeDictionary(
            program->dir / "qmtDICEJ",
            yomitor::support::RowsFor({"international", "zebra", "reader", "line"}));
        program->dir.Write("APPST.txt", "0\r\n0\r\n720\r\n500\r\n12\r\n0\r\n0\r\n0\r\n0\r\n");
        path = program->dir / "big.txt";
        std::ofstream out(path, std::ios::binary);
        long long written = 0;
        for (long long i = 0; written < kBytes; ++i) {
            const std::string line = LineOf(i);
            out << line;
            written += static_cast<long long>(line.size());
            lines = i + 1;
        }
        out << "The last word is zebra.";
        out.close();
        QVERIFY(out);
        program->Start();
        program->ShowActive();
    }
    void cleanupTestCase() { program.reset(); }

    void theFirstScreenShowsBeforeTheRestIsRead();
    void aClickLooksUpTheWordUnderIt();
    void aDragSelectsAcrossLines();
    void thePageButtonsPageWhileTheRestArrives();
    void theLastLineIsThereOnceTheRestHasArrived();
    void wrappingDeepInTheTextKeepsTheLineAtTheTop();
    void reopenedItGoesBackToItsPlaceOnceThatHasArrived();

  private:
    TForm1& Form() { return *program->form1; }
    ReadingMemo* Memo() { return program->form1->Memo1; }
    // The position of column `column` of line `row`.
    int At(long long row, int column) {
        return static_cast<int>(Memo()->Buffer().RowAt(row).start + column);
    }
    QPoint PointAt(int position) {
        auto cursor = Memo()->textCursor();
        cursor.setPosition(position);
        return Memo()->cursorRect(cursor).center() + QPoint(1, 0);
    }
    void ClickAt(int position) {
        QTest::mouseClick(Memo()->viewport(), Qt::LeftButton, {}, PointAt(position));
    }

    std::unique_ptr<gui::Program> program;
    std::string path;
    long long lines = 0;
};

void BigDocumentTest::theFirstScreenShowsBeforeTheRestIsRead() {
    Form().OpenDocumentFile(path);
    QVERIFY(Memo()->Loading());
    QVERIFY(Memo()->Buffer().ByteSize() < static_cast<std::size_t>(kBytes / 100));
    Memo()->viewport()->repaint();
    QCOMPARE(Form().windowTitle(), QStringLiteral("big.txt"));
    QCOMPARE(Memo()->TopPosition(), qint64(0));
    QCOMPARE(QString::fromUtf8(Memo()->Buffer().RowAt(7).text.data(),
                               static_cast<int>(Memo()->Buffer().RowAt(7).text.size())),
             QString::fromStdString(LineOf(7)).chopped(2));
    QVERIFY(gui::Boxes().empty());
}

void BigDocumentTest::aClickLooksUpTheWordUnderIt() {
    ClickAt(At(3, 40));  // inside "international"
    QCOMPARE(program->form2->Edit1->text(), QStringLiteral("international"));
    QVERIFY(program->form2->isVisible());
    QCOMPARE(Memo()->textCursor().position(), At(3, 40));
    program->form2->hide();
    program->ShowActive();
}

void BigDocumentTest::aDragSelectsAcrossLines() {
    QTest::mousePress(Memo()->viewport(), Qt::LeftButton, {}, PointAt(At(1, 37)));
    QMouseEvent move(QEvent::MouseMove, PointAt(At(2, 4)),
                     Memo()->viewport()->mapToGlobal(PointAt(At(2, 4))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Memo()->viewport(), &move);
    QTest::mouseRelease(Memo()->viewport(), Qt::LeftButton, {}, PointAt(At(2, 4)));
    QCOMPARE(Memo()->textCursor().selectedText(),
             QStringLiteral("national words.") + QChar(0x2029) + QStringLiteral("Line"));
}

void BigDocumentTest::thePageButtonsPageWhileTheRestArrives() {
    program->form2->hide();  // the drag's release looked "Line" up
    program->ShowActive();
    QScrollBar* bar = Memo()->verticalScrollBar();
    bar->setValue(0);
    const int caret = Memo()->textCursor().position();
    Form().Button6->click();
    const long long paged = Memo()->Buffer().RowOf(Memo()->TopPosition());
    QVERIFY(paged > 10);
    QVERIFY(std::abs(paged - bar->pageStep()) <= 1);
    for (int i = 0; i < 20; ++i) {
        Form().Button6->click();
        QApplication::processEvents();  // the rest goes on arriving meanwhile
    }
    QCOMPARE(Memo()->Buffer().RowOf(Memo()->TopPosition()), 21 * paged);
    for (int i = 0; i < 21; ++i) Form().Button5->click();
    QCOMPARE(Memo()->TopPosition(), qint64(0));
    QCOMPARE(Memo()->textCursor().position(), caret);  // paging leaves the caret
    QVERIFY(Memo()->hasFocus());
}

void BigDocumentTest::theLastLineIsThereOnceTheRestHasArrived() {
    while (Memo()->Loading()) QApplication::processEvents();
    QCOMPARE(Memo()->Buffer().RowCount(), lines + 1);
    // The memo holds LF where the file has CR LF.
    QCOMPARE(static_cast<long long>(Memo()->Buffer().ByteSize()),
             static_cast<long long>(std::filesystem::file_size(path)) - lines);
    QScrollBar* bar = Memo()->verticalScrollBar();
    bar->setValue(bar->maximum());
    const long long last = Memo()->Buffer().RowCount() - 1;
    const int zebra = At(last, 19);
    ClickAt(zebra);
    QCOMPARE(Memo()->textCursor().position(), zebra);
    QCOMPARE(program->form2->Edit1->text(), QStringLiteral("zebra"));
    QCOMPARE(QString::fromStdString(WordAtCaret(*Memo())), QStringLiteral("zebra"));
    QVERIFY(gui::Boxes().empty());
}

void BigDocumentTest::wrappingDeepInTheTextKeepsTheLineAtTheTop() {
    const long long row = 2'000'000 + kLongEvery - 1;  // a long line
    Memo()->verticalScrollBar()->setValue(static_cast<int>(row));
    const qint64 top = Memo()->TopPosition();
    QCOMPARE(top, qint64(At(row, 0)));
    QCOMPARE(Memo()->VisualLinesOfRow(row), 1);
    Form().CheckBox1->click();  // wrap on
    QVERIFY(Memo()->VisualLinesOfRow(row) > 1);
    QCOMPARE(Memo()->TopPosition(), top);
    // The second visual line of the long line at the top; wrap off: its line stays.
    Memo()->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QVERIFY(Memo()->TopPosition() > top);
    QCOMPARE(Memo()->Buffer().RowOf(Memo()->TopPosition()), row);
    Form().CheckBox1->click();  // wrap off
    QCOMPARE(Memo()->TopPosition(), top);
    QCOMPARE(Memo()->VisualLinesOfRow(row), 1);
}

void BigDocumentTest::reopenedItGoesBackToItsPlaceOnceThatHasArrived() {
    const long long row = 3'500'000;
    Memo()->verticalScrollBar()->setValue(static_cast<int>(row));
    auto cursor = Memo()->textCursor();
    cursor.setPosition(At(row + 2, 10));
    Memo()->setTextCursor(cursor);
    const ReadingMemo::Place place = Memo()->CurrentPlace();
    program->dir.Write("note.txt", "A short note.\r\n");
    Form().OpenDocumentFile(program->dir / "note.txt");  // keeps the big text's place
    Form().OpenDocumentFile(path);
    QVERIFY(Memo()->Loading());
    QCOMPARE(Memo()->TopPosition(), qint64(0));  // the place has not arrived yet
    QCOMPARE(Memo()->CurrentPlace().top, place.top);
    while (Memo()->Loading()) QApplication::processEvents();
    QCOMPARE(Memo()->TopPosition(), place.top);
    QCOMPARE(Memo()->textCursor().position(), At(row + 2, 10));
}

QTEST_MAIN(BigDocumentTest)
#include "BigDocumentTest.moc"
