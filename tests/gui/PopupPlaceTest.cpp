// The popup moved and sized by its frame, its place kept across restarts and
// clamped to the work area, and hidden with the minimised main window.
#include <QtTest>

#include "GuiFixtures.h"
#include "app/PopupPlace.h"

#ifdef YOMITOR_VOICE
#include "voice/SpeechSink.h"
#endif

using namespace yomitor::app;

namespace {
// A point on the black frame, clear of every control.
const QPoint kOnFrame(60, 12);

// Press on the popup at from, move the pointer by delta, release there.
void Drag(QWidget* popup, QPoint from, QPoint delta) {
    QTest::mousePress(popup, Qt::LeftButton, {}, from);
    QTest::mouseMove(popup, from + delta);
    // The popup has moved under the pointer when it was a move: the
    // release lands where the pointer is, on the popup as it is now.
    const QPoint at = popup->mapFromGlobal(popup->mapToGlobal(from) + delta);
    QTest::mouseRelease(popup, Qt::LeftButton, {}, at);
}

QRect WorkArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// What the voice edition read aloud since the last call; empty in the plain edition.
std::vector<std::string> ReadAloud() {
#ifdef YOMITOR_VOICE
    return yomitor::voice::TakeSinkTexts();
#else
    return {};
#endif
}
}  // namespace

class PopupPlaceTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        gui::RecordMessageBoxes();
#ifdef YOMITOR_VOICE
        yomitor::voice::UseSpeechSinkForTests({{}, 0});
        ReadAloud();
#endif
        program = std::make_unique<gui::Program>();
    }
    void cleanup() { program.reset(); }

    void aDragOnTheFrameMovesThePopupAndAPressWithoutMovementIsAClick();
    void theLowerRightCornerSizesThePopupAndTheMemoFollows();
    void thePlaceIsKeptAcrossARestart();
    void aKeptPlaceIsClampedToTheWorkArea();
    void theDesignedFirstPlaceStandsWithoutAFile();
    void thePopupHidesWhileTheMainWindowIsMinimised();

  private:
    TForm2& Popup() { return *program->form2; }
    void Restart() {
        program->form2.reset();
        program->form1.reset();
        program->Start();
    }
    std::unique_ptr<gui::Program> program;
};

void PopupPlaceTest::aDragOnTheFrameMovesThePopupAndAPressWithoutMovementIsAClick() {
    program->Start();
    program->ShowActive();
    Popup().SetWord("cat");
    Popup().ShowPopup();
    QCOMPARE(Popup().pos(), QPoint(343, 178));

    Drag(&Popup(), kOnFrame, QPoint(40, 30));
    QCOMPARE(Popup().geometry(), QRect(383, 208, 297, 214));
    QVERIFY(ReadAloud().empty());  // a drag is not the frame's click
    QCOMPARE(program->dir.Read(kPopupPlaceFileName), std::string("383\r\n208\r\n297\r\n214\r\n"));

    // A pointer that shakes by less than the drag distance still clicks.
    QTest::mousePress(&Popup(), Qt::LeftButton, {}, kOnFrame);
    QTest::mouseMove(&Popup(), kOnFrame + QPoint(1, 0));
    QTest::mouseRelease(&Popup(), Qt::LeftButton, {}, kOnFrame + QPoint(1, 0));
    QCOMPARE(Popup().pos(), QPoint(383, 208));
#ifdef YOMITOR_VOICE
    QCOMPARE(ReadAloud(), std::vector<std::string>{"cat"});
#endif

    // Past the work area's edge the popup stops at it.
    Drag(&Popup(), kOnFrame, QPoint(5000, 5000));
    const QRect work = WorkArea();
    QCOMPARE(Popup().geometry(), QRect(work.right() + 1 - 297, work.bottom() + 1 - 214, 297, 214));
    // A drag on a control is the control's: the popup stays.
    const QPoint before = Popup().pos();
    Drag(Popup().Edit1, QPoint(5, 5), QPoint(-30, -30));
    QCOMPARE(Popup().pos(), before);
}

void PopupPlaceTest::theLowerRightCornerSizesThePopupAndTheMemoFollows() {
    program->Start();
    program->ShowActive();
    Popup().ShowPopup();
    const QPoint corner(293, 210);  // below and right of the memo

    // The corner shows that it sizes; the rest of the frame does not.
    QMouseEvent hover(QEvent::MouseMove, QPointF(corner), Popup().mapToGlobal(QPointF(corner)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&Popup(), &hover);
    QCOMPARE(Popup().cursor().shape(), Qt::SizeFDiagCursor);
    QMouseEvent away(QEvent::MouseMove, QPointF(kOnFrame), Popup().mapToGlobal(QPointF(kOnFrame)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&Popup(), &away);
    QCOMPARE(Popup().cursor().shape(), Qt::ArrowCursor);

    struct Case {
        QPoint delta;
        QSize popup;
        QSize memo;
    };
    const Case cases[] = {
        {{60, 40}, {357, 254}, {340, 220}},
        {{-500, -500}, {kPopupMinimumWidth, kPopupMinimumHeight}, {280, kPopupMinimumHeight - 34}},
    };
    for (const auto& c : cases) {
        Popup().resize(297, 214);
        Drag(&Popup(), corner, c.delta);
        QCOMPARE(Popup().pos(), QPoint(343, 178));
        QCOMPARE(Popup().size(), c.popup);
        QCOMPARE(Popup().Memo1->geometry(), QRect(QPoint(8, 24), c.memo));
        QCOMPARE(Popup().Button1->geometry(), QRect(248, 2, 40, 20));
    }
    QCOMPARE(program->dir.Read(kPopupPlaceFileName),
             std::string("343\r\n178\r\n") + std::to_string(kPopupMinimumWidth) + "\r\n" +
                 std::to_string(kPopupMinimumHeight) + "\r\n");
    // Sizing stops at the work area's lower-right corner.
    Drag(&Popup(), QPoint(Popup().width() - 4, Popup().height() - 4), QPoint(9000, 9000));
    QCOMPARE(Popup().geometry().bottomRight(), WorkArea().bottomRight());
}

void PopupPlaceTest::thePlaceIsKeptAcrossARestart() {
    program->Start();
    program->ShowActive();
    Popup().ShowPopup();
    Drag(&Popup(), kOnFrame, QPoint(-300, -100));
    Drag(&Popup(), QPoint(293, 210), QPoint(20, 10));
    const QRect moved = Popup().geometry();
    QCOMPARE(moved, QRect(43, 78, 317, 224));
    program->form1->close();
    Restart();
    QVERIFY(!Popup().isVisible());
    QCOMPARE(Popup().geometry(), moved);
    QCOMPARE(Popup().Memo1->size(), QSize(300, 190));
    Popup().ShowPopup();
    QCOMPARE(Popup().geometry(), moved);
    // The settings file keeps its nine designed lines.
    QCOMPARE(QString::fromStdString(program->dir.Read("APPST.txt")).count('\n'), 9);
}

void PopupPlaceTest::aKeptPlaceIsClampedToTheWorkArea() {
    const QRect work = WorkArea();
    const int right = work.right() + 1, bottom = work.bottom() + 1;
    struct Case {
        const char* file;
        QRect place;
    };
    const Case cases[] = {
        {"5000\r\n-300\r\n297\r\n214\r\n", {right - 297, work.top(), 297, 214}},
        // Never the whole screen: the work area less the margin at the most.
        {"-20\n10\n99999\n99999\n",
         {work.left(), 10, work.width() - kPopupScreenMargin, work.height() - kPopupScreenMargin}},
        {"-2147483648\r\n-2147483648\r\n2147483647\r\n2147483647\r\n",
         {work.left(), work.top(), work.width() - kPopupScreenMargin,
          work.height() - kPopupScreenMargin}},
        {"10\r\n20\r\n5\r\n5\r\n", {10, 20, kPopupMinimumWidth, kPopupMinimumHeight}},
        {"12\r\n", {12, 178, 297, 214}},
        {"x\r\n1e3\r\n 300\r\n400.5\r\n", {343, 178, 297, 214}},
        {"99999999999\r\n0\r\n297\r\n214\r\n", {343, 0, 297, 214}},
    };
    for (const auto& c : cases) {
        program->dir.Write(kPopupPlaceFileName, c.file);
        Restart();
        QCOMPARE(Popup().geometry(), c.place);
        QVERIFY(work.contains(Popup().geometry()));
        Popup().ShowPopup();
        QCOMPARE(Popup().geometry(), c.place);
    }
    // A place that became off-screen while the popup was hidden is moved in
    // when it shows again.
    Popup().hide();
    Popup().move(right + 100, bottom + 100);
    Popup().ShowPopup();
    QCOMPARE(Popup().geometry().bottomRight(), work.bottomRight());
}

void PopupPlaceTest::theDesignedFirstPlaceStandsWithoutAFile() {
    program->Start();
    program->ShowActive();
    QCOMPARE(Popup().geometry(), QRect(343, 178, 297, 214));
    Popup().ShowPopup();
    Popup().hide();
    program->form1->close();
    // Nothing moved, nothing written: the folder holds no place file.
    QVERIFY(!QFile::exists(QString::fromStdString(program->dir / kPopupPlaceFileName)));
}

void PopupPlaceTest::thePopupHidesWhileTheMainWindowIsMinimised() {
    program->Start();
    program->ShowActive();
    TForm1& form = *program->form1;
    Popup().ShowPopup();
    Popup().move(100, 120);
    form.showMinimized();
    QVERIFY(!Popup().isVisible());
    form.showNormal();
    QVERIFY(Popup().isVisible());
    QCOMPARE(Popup().pos(), QPoint(100, 120));
    // A popup closed before the main window was minimised stays closed.
    Popup().Button1->click();
    form.showMinimized();
    form.showNormal();
    QVERIFY(!Popup().isVisible());
    // Maximising is not minimising: the popup stays where it is.
    Popup().ShowPopup();
    form.showMaximized();
    QVERIFY(Popup().isVisible());
    form.showMinimized();
    QVERIFY(!Popup().isVisible());
    form.showMaximized();
    QVERIFY(Popup().isVisible());
}

int RunPopupPlaceTest(int argc, char** argv) {
    PopupPlaceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PopupPlaceTest.moc"
