// The reading place in a long text survives turning "右端折返し" on and off
// and stepping the font size: the first visible line stays at the top.
#include <QScrollBar>
#include <QtTest>
#include <fstream>

#include "GuiFixtures.h"
#include "app/DocumentPlaces.h"

using namespace yomitor::app;

namespace {
// About 5 MB: 50,000 lines of about 100 characters, each long enough to wrap
// in the designed memo, and each naming its own number.
QString LongText() {
    QString text;
    text.reserve(5'200'000);
    for (int i = 0; i < 50'000; ++i) {
        text += QStringLiteral("line %1 ").arg(i, 5, 10, QChar('0'));
        for (int word = 0; word < 12; ++word) text += QStringLiteral("reading ");
        text += '\n';
    }
    return text;
}

// The top of the memo shows the visual line holding that character.
void ExpectTopLineHolds(ReadingMemo* memo, qint64 character, const char* when) {
    const qint64 top = memo->TopPosition();
    QVERIFY2(top == memo->VisualLineStart(character),
             qPrintable(QStringLiteral("%1: the top line starts at %2, not at the line of %3")
                            .arg(QLatin1String(when))
                            .arg(top)
                            .arg(character)));
}
}  // namespace

class ReadingPlaceTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        gui::RecordMessageBoxes();
        program = std::make_unique<gui::Program>();
        program->dir.Write("APPST.txt", "0\r\n0\r\n720\r\n500\r\n12\r\n0\r\n0\r\n0\r\n0\r\n");
        program->Start();
        program->ShowActive();
        program->form1->Memo1->setPlainText(LongText());
    }
    void cleanupTestCase() { program.reset(); }

    void turningWrapOnAndOffKeepsTheFirstVisibleLine();
    void aFontStepKeepsTheFirstVisibleLine();
    void aDocumentReturnsToItsPlaceAcrossASecondDocumentAndARestart();
    void aChangedDocumentStartsAtTheTop();

  private:
    TForm1& Form() { return *program->form1; }
    std::unique_ptr<gui::Program> program;
};

void ReadingPlaceTest::turningWrapOnAndOffKeepsTheFirstVisibleLine() {
    ReadingMemo* memo = Form().Memo1;
    QVERIFY(!Form().CheckBox1->isChecked());
    memo->verticalScrollBar()->setValue(30'000);
    const qint64 top = memo->TopPosition();
    QCOMPARE(memo->Buffer().RowOf(top), 30'000);
    Form().CheckBox1->click();  // on: lines wrap
    QVERIFY(memo->VisualLinesOfRow(30'000) > 1);
    ExpectTopLineHolds(memo, top, "wrap on");
    // The second visual line of a wrapped line at the top, then wrap off:
    // its line is at the top.
    memo->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    const qint64 second = memo->TopPosition();
    QVERIFY(second > top);
    QCOMPARE(memo->Buffer().RowOf(second), 30'000);
    Form().CheckBox1->click();  // off
    ExpectTopLineHolds(memo, second, "wrap off");
    QCOMPARE(memo->Buffer().RowOf(memo->TopPosition()), 30'000);
    // Near the end, and at the very top, too.
    for (int row : {49'990, 0}) {
        memo->verticalScrollBar()->setValue(row);
        const qint64 place = memo->TopPosition();
        Form().CheckBox1->click();
        ExpectTopLineHolds(memo, place, "wrap switched");
        Form().CheckBox1->click();
        ExpectTopLineHolds(memo, place, "wrap switched back");
    }
}

void ReadingPlaceTest::aFontStepKeepsTheFirstVisibleLine() {
    ReadingMemo* memo = Form().Memo1;
    for (bool wrapped : {false, true}) {
        if (Form().CheckBox1->isChecked() != wrapped) Form().CheckBox1->click();
        memo->verticalScrollBar()->setValue(20'001);
        if (wrapped) memo->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        const qint64 row = memo->Buffer().RowOf(memo->TopPosition());
        for (QPushButton* step : {Form().Button4, Form().Button4, Form().Button3}) {
            const qint64 top = memo->TopPosition();
            step->click();
            ExpectTopLineHolds(memo, top, wrapped ? "font step, wrapped" : "font step");
            QCOMPARE(memo->Buffer().RowOf(memo->TopPosition()), row);
        }
    }
}

namespace {
// A program of its own with two documents of numbered lines.
struct TwoDocuments {
    gui::Program program;
    std::string a, b;
    TwoDocuments() {
        program.dir.Write("APPST.txt", "0\r\n0\r\n720\r\n500\r\n12\r\n0\r\n0\r\n0\r\n0\r\n");
        for (const char* name : {"a.txt", "b.txt"}) {
            std::string text;
            for (int i = 0; i < 3000; ++i)
                text += std::string(name) + " line " + std::to_string(i) + " of the book\r\n";
            program.dir.Write(name, text);
        }
        a = program.dir / "a.txt";
        b = program.dir / "b.txt";
        program.Start();
        program.ShowActive();
    }
    ReadingMemo* Memo() { return program.form1->Memo1; }
    // Scrolls the document on view to a line at the top and puts the caret
    // a few lines below it; the place it left.
    ReadingMemo::Place GoTo(int row) {
        Memo()->verticalScrollBar()->setValue(row);
        auto cursor = Memo()->textCursor();
        cursor.setPosition(static_cast<int>(Memo()->Buffer().RowAt(row + 3).start + 5));
        Memo()->setTextCursor(cursor);
        return Memo()->CurrentPlace();
    }
};

void ExpectPlace(ReadingMemo* memo, const ReadingMemo::Place& place, const char* when) {
    QVERIFY2(memo->TopPosition() == place.top && memo->textCursor().position() == place.caret &&
                 memo->textCursor().anchor() == place.anchor,
             qPrintable(QStringLiteral("%1: top %2, caret %3; not %4, %5")
                            .arg(QLatin1String(when))
                            .arg(memo->TopPosition())
                            .arg(memo->textCursor().position())
                            .arg(place.top)
                            .arg(place.caret)));
}
}  // namespace

void ReadingPlaceTest::aDocumentReturnsToItsPlaceAcrossASecondDocumentAndARestart() {
    TwoDocuments documents;
    TForm1* form = documents.program.form1.get();
    form->OpenDocumentFile(documents.a);
    const ReadingMemo::Place inA = documents.GoTo(1700);
    QVERIFY(inA.top > 0);
    form->OpenDocumentFile(documents.b);  // a second document starts at the top
    ExpectPlace(documents.Memo(), {}, "b at first");
    const ReadingMemo::Place inB = documents.GoTo(250);
    form->OpenDocumentFile(documents.a);
    ExpectPlace(documents.Memo(), inA, "a again");
    // The program closes and starts again on each document.
    form->close();
    documents.program.Start();
    documents.program.ShowActive();
    form = documents.program.form1.get();
    form->OpenDocumentFile(documents.b);
    ExpectPlace(documents.Memo(), inB, "b after a restart");
    form->OpenDocumentFile(documents.a);
    ExpectPlace(documents.Memo(), inA, "a after a restart");
    QVERIFY(documents.program.dir.Read(kReadingPlacesFileName).find("a.txt") != std::string::npos);
}

void ReadingPlaceTest::aChangedDocumentStartsAtTheTop() {
    TwoDocuments documents;
    TForm1* form = documents.program.form1.get();
    form->OpenDocumentFile(documents.a);
    documents.GoTo(1200);
    form->OpenDocumentFile(documents.b);
    std::ofstream(documents.a, std::ios::app) << "one line more\r\n";
    form->OpenDocumentFile(documents.a);
    ExpectPlace(documents.Memo(), {}, "a changed");
}

int RunReadingPlaceTest(int argc, char** argv) {
    ReadingPlaceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ReadingPlaceTest.moc"
