// Documents that reach the window without its dialog (named on the command
// line, dropped on it), and the window during a slow conversion: it paints,
// shows the hourglass, ignores clicks, and closing it abandons the
// conversion before the close step runs.
#include <sys/stat.h>

#include <QMimeData>
#include <QUrl>
#include <QtTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "GuiFixtures.h"
#include "import/OfficeApplication.h"

using namespace yomitor::app;

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

bool ProcessGone(const std::string& pidFile) {
    std::ifstream in(pidFile);
    std::string pid;
    in >> pid;
    return !pid.empty() && !std::filesystem::exists("/proc/" + pid + "/cmdline");
}

}  // namespace

class OpenFromOutsideTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        gui::RecordMessageBoxes();
        program = std::make_unique<gui::Program>();
        program->Start();
        program->ShowActive();
        QDir().mkpath(QString::fromStdString(program->dir / "docs"));
    }
    void cleanup() {
        if (savedPath) ::setenv("PATH", savedPath->c_str(), 1);
        savedPath.reset();
        program.reset();
    }

    void aNamedDocumentOpensLikeAChosenOne();
    void aDroppedFileOpensAndDroppedTextStaysTheMemos();
    void aRefusedDocumentIsReportedAndChangesNothing();
    void aSlowConversionKeepsTheWindowAliveAndClosingAbandonsIt();

  private:
    void Drop(QWidget* target, QMimeData* data) {
        const QPoint at(20, 20);
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        lastDragAccepted = enter.isAccepted();
        QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        QCoreApplication::processEvents();  // the open runs on the next turn
    }
    std::unique_ptr<gui::Program> program;
    std::optional<std::string> savedPath;  // PATH before a test put its stand-in first
    bool lastDragAccepted = false;
};

void OpenFromOutsideTest::aNamedDocumentOpensLikeAChosenOne() {
    program->dir.Write("docs/story.txt", "Once upon a time.\r\n");
    program->dir.Write("tmp00.txt", "leftover");
    program->form1->OpenDocumentFile(program->dir / "docs/story.txt");
    QCOMPARE(program->form1->windowTitle(), QStringLiteral("story.txt"));
    QCOMPARE(program->form1->Memo1->toPlainText(), QStringLiteral("Once upon a time.\n"));
    QCOMPARE(program->dir.Read("INIDIR.txt"), program->dir / "docs");
    QVERIFY(!QFile::exists(QString::fromStdString(program->dir / "tmp00.txt")));
    QVERIFY(program->form1->Edit0->hasFocus());
    QVERIFY(!HourglassShown());
    QVERIFY(gui::Boxes().empty());
}

void OpenFromOutsideTest::aDroppedFileOpensAndDroppedTextStaysTheMemos() {
    program->dir.Write("docs/page.html", "<style>p{}</style><p>Dropped &amp; read</p>");
    program->dir.Write("docs/other.txt", "Second");
    auto* page = new QMimeData;
    page->setUrls({QUrl::fromLocalFile(QString::fromStdString(program->dir / "docs/page.html"))});
    Drop(program->form1.get(), page);
    QVERIFY(lastDragAccepted);
    QCOMPARE(program->form1->windowTitle(), QStringLiteral("page.html"));
    QCOMPARE(program->form1->Memo1->toPlainText(), QStringLiteral("Dropped & read"));
    // On the memo too, which would otherwise insert the file's name as text.
    auto* other = new QMimeData;
    other->setUrls({QUrl(QStringLiteral("https://example.org/x.txt")),
                    QUrl::fromLocalFile(QString::fromStdString(program->dir / "docs/other.txt"))});
    other->setText(QStringLiteral("file name as text"));
    Drop(program->form1->Memo1->viewport(), other);
    QCOMPARE(program->form1->windowTitle(), QStringLiteral("other.txt"));
    QCOMPARE(program->form1->Memo1->toPlainText(), QStringLiteral("Second"));
    // A drag of text alone is not a document: the window does not take it.
    auto* text = new QMimeData;
    text->setText(QStringLiteral("just words"));
    Drop(program->form1.get(), text);
    QVERIFY(!lastDragAccepted);
    QCOMPARE(program->form1->windowTitle(), QStringLiteral("other.txt"));
    delete page;
    delete other;
    delete text;
}

void OpenFromOutsideTest::aRefusedDocumentIsReportedAndChangesNothing() {
    program->dir.Write("docs/empty.epub", "");
    program->dir.Write("docs/secret.txt", "hidden");
    ::chmod((program->dir / "docs/secret.txt").c_str(), 0);
    QDir().mkpath(QString::fromStdString(program->dir / "docs/chapters"));
    struct Case {
        const char* name;
        const char* box;
    };
    std::vector<Case> cases = {
        {"empty.epub", "文書を開けません（空のファイルです）: empty.epub"},
        // What a file manager or a launcher may name: the box says why.
        {"nonexistent.txt", "文書を開けません（ファイルがありません）: nonexistent.txt"},
        {"gone/story.txt", "文書を開けません（ファイルがありません）: story.txt"},
        {"chapters", "文書を開けません（フォルダです）: chapters"},
    };
    if (::geteuid() != 0)  // root reads any file
        cases.push_back(
            {"secret.txt", "文書を開けません（読み取りが許可されていません）: secret.txt"});
    for (const Case& c : cases) {
        gui::Boxes().clear();
        program->form1->Memo1->setPlainText(QStringLiteral("kept"));
        program->form1->setWindowTitle(QStringLiteral("kept.txt"));
        program->form1->OpenDocumentFile(program->dir / (std::string("docs/") + c.name));
        QCOMPARE(gui::Boxes().size(), size_t(1));
        QCOMPARE(gui::Boxes()[0].text, QString::fromUtf8(c.box));
        QCOMPARE(program->form1->Memo1->toPlainText(), QStringLiteral("kept"));
        QCOMPARE(program->form1->windowTitle(), QStringLiteral("kept.txt"));
        QVERIFY(!HourglassShown());
    }
}

void OpenFromOutsideTest::aSlowConversionKeepsTheWindowAliveAndClosingAbandonsIt() {
    const std::string pidFile = program->dir / "standin.pid";
    // The window runs the soffice it finds on PATH, as it does for a user.
    QDir().mkpath(QString::fromStdString(program->dir / "bin"));
    program->dir.Write("bin/soffice", "#!/bin/sh\necho $$ > '" + pidFile + "'\nexec sleep 600\n");
    std::filesystem::permissions(program->dir / "bin/soffice", std::filesystem::perms::owner_all);
    savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (program->dir / "bin:" + *savedPath).c_str(), 1);
    program->dir.Write("docs/report.docx", std::string("PK\x03\x04", 4) + "a zip");
    program->form1->Memo1->setPlainText(QStringLiteral("A cat sat."));
    PaintCounter counter;
    program->form1->Memo1->viewport()->installEventFilter(&counter);

    bool hourglassDuring = false;
    int paintsDuring = 0;
    bool converting = false;
    // While the conversion waits: a repaint is asked for and comes, a click
    // on a word looks nothing up, and then the window is closed.
    QTimer::singleShot(300, [&] {
        converting = std::filesystem::exists(pidFile);
        hourglassDuring = HourglassShown();
        counter.paints = 0;
        program->form1->Memo1->viewport()->update();
        QTimer::singleShot(200, [&] {
            paintsDuring = counter.paints;
            QTest::mouseClick(program->form1->Memo1->viewport(), Qt::LeftButton, {}, QPoint(10, 8));
            program->form1->close();
        });
    });
    program->form1->OpenDocumentFile(program->dir / "docs/report.docx");

    QVERIFY(converting);
    QVERIFY(hourglassDuring);
    QVERIFY(paintsDuring > 0);
    QVERIFY(gui::Boxes().empty());  // the click looked nothing up, nothing was reported
    QTRY_VERIFY(ProcessGone(pidFile));
    QCOMPARE(program->form1->Memo1->toPlainText(), QStringLiteral("A cat sat."));
    QVERIFY(!QFile::exists(QString::fromStdString(program->dir / "tmp00.txt")));
    // The close step ran after the open ended: the window is closed, the
    // settings written.
    QVERIFY(!program->form1->isVisible());
    QVERIFY(QFile::exists(QString::fromStdString(program->dir / "APPST.txt")));
    QVERIFY(!HourglassShown());
}

int RunOpenFromOutsideTest(int argc, char** argv) {
    OpenFromOutsideTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "OpenFromOutsideTest.moc"
