// States a reader can see: " Voice" greyed with its reason when there is no
// speech output, and the progress and summary of "辞書修復".
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <filesystem>

#include "GuiFixtures.h"
#include "app/RebuildProgress.h"

#ifdef YOMITOR_VOICE
#include "voice/SpeechSink.h"
#endif

using namespace yomitor::app;

namespace {
// What the rebuild's dialog showed at one moment.
struct Sight {
    QString step;
    int bar;
    bool closable;
};

QDialog* FindDialog(QWidget& form) {
    return form.findChild<QDialog*>(QString::fromLatin1(RebuildProgress::kObjectName));
}

Sight Look(QDialog& dialog) {
    return {dialog.findChild<QLabel*>(QStringLiteral("RebuildStep"))->text(),
            dialog.findChild<QProgressBar*>(QStringLiteral("RebuildBar"))->value(),
            dialog.findChild<QPushButton*>(QStringLiteral("RebuildClose"))->isEnabled()};
}

#ifdef YOMITOR_VOICE
// Pure white pixels: the enabled caption's colour on navy.
int WhitePixels(QWidget* widget) {
    const QImage image = widget->grab().toImage();
    int white = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) white += image.pixel(x, y) == qRgb(255, 255, 255);
    return white;
}
#endif
}  // namespace

class StatesTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        gui::RecordMessageBoxes();
#ifdef YOMITOR_VOICE
        yomitor::voice::MakeSpeechEngineFailForTests(false);
        yomitor::voice::UseSpeechSinkForTests({{}, 0});
#endif
        program = std::make_unique<gui::Program>();
    }
    void cleanup() {
        program.reset();
#ifdef YOMITOR_VOICE
        yomitor::voice::MakeSpeechEngineFailForTests(false);
#endif
    }

    void voiceWithoutSpeechLooksDisabledAndSaysWhy();
    void rebuildShowsItsProgressAndThenOneLine();
    void rebuildEndedByAnErrorLeavesOnlyTheStandardReport();

  private:
    void Sources() {
        std::filesystem::create_directories(program->dir / "qmtDICDATA");
        std::string rows = "fld1,fld2\n";
        for (int i = 0; i < 10000; ++i) rows += "w" + std::to_string(i) + ",entry\n";
        program->dir.Write("qmtDICDATA/qmtDICEE.txt", rows);
        program->dir.Write("qmtDICDATA/qmtDICEJ.txt", "fld1,fld2\nrun,走る\ncat,猫\n");
    }
    std::unique_ptr<gui::Program> program;
};

void StatesTest::voiceWithoutSpeechLooksDisabledAndSaysWhy() {
#ifdef YOMITOR_VOICE
    program->Start();
    program->ShowActive();
    QVERIFY(program->form1->CheckBox5->isEnabled());
    QVERIFY(program->form1->CheckBox5->toolTip().isEmpty());
    QVERIFY(WhitePixels(program->form1->CheckBox5) > 0);

    yomitor::voice::MakeSpeechEngineFailForTests(true);
    program = std::make_unique<gui::Program>();
    program->Start();
    program->ShowActive();
    QCheckBox* voice = program->form1->CheckBox5;
    QVERIFY(!voice->isEnabled());
    QVERIFY2(voice->toolTip().contains(QStringLiteral("could not be started")),
             qPrintable(voice->toolTip()));
    QCOMPARE(voice->text(), QStringLiteral(" Voice"));
    QCOMPARE(WhitePixels(voice), 0);  // neither the caption nor the box is drawn as enabled
#else
    QSKIP("the plain edition has no voice check box");
#endif
}

void StatesTest::rebuildShowsItsProgressAndThenOneLine() {
    Sources();
    program->Start();
    program->ShowActive();
    TForm1& form = *program->form1;
    // The rebuild holds the window thread; a zero timer runs whenever the
    // dialog is drawn between its steps, and looks at it.
    std::vector<Sight> seen;
    bool hourglass = true;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QDialog* dialog = FindDialog(form)) {
            seen.push_back(Look(*dialog));
            hourglass = hourglass && HourglassShown();
        }
    });
    watch.start(0);
    form.Button7->click();
    watch.stop();

    QVERIFY(seen.size() >= 4);
    QVERIFY(hourglass);
    for (const Sight& sight : seen) QVERIFY(!sight.closable);
    QCOMPARE(seen.front().bar, 0);
    QStringList steps;
    for (const Sight& sight : seen)
        if (steps.isEmpty() || steps.back() != sight.step) steps << sight.step;
    QVERIFY2(steps.contains(QStringLiteral("英英辞典 (qmtDICEE): 4,096 件")),
             qPrintable(steps.join(" | ")));
    QVERIFY(steps.contains(QStringLiteral("英英辞典 (qmtDICEE): 10,000 件")));
    QCOMPARE(steps.back(), QStringLiteral("英和辞典 (qmtDICEJ): 2 件"));
    QVERIFY(steps.indexOf(QStringLiteral("英英辞典 (qmtDICEE): 10,000 件")) <
            steps.indexOf(QStringLiteral("英和辞典 (qmtDICEJ): 2 件")));

    // At the end: the one line, the bar full, the cursor back, the box closable.
    QDialog* dialog = FindDialog(form);
    QVERIFY(dialog && dialog->isVisible());
    const Sight end = Look(*dialog);
    QCOMPARE(end.step, QStringLiteral("英和辞典 2 件、英英辞典 10,000 件"));
    QCOMPARE(end.bar, 1000);
    QVERIFY(end.closable);
    QVERIFY(!HourglassShown());
    QVERIFY(gui::Boxes().empty());
    QVERIFY(form.Edit0->hasFocus() || form.focusWidget() == form.Edit0);
    dialog->findChild<QPushButton*>(QStringLiteral("RebuildClose"))->click();
    QTRY_VERIFY(FindDialog(form) == nullptr);

    // No sources: the dictionaries are kept as they were, and the line says why.
    std::filesystem::remove_all(program->dir / "qmtDICDATA");
    form.Button7->click();
    QCOMPARE(Look(*FindDialog(form)).step,
             QStringLiteral(
                 "英和辞典 2 件、元のまま (元データ qmtDICDATA/qmtDICEJ.txt がありません)、"
                 "英英辞典 10,000 件、元のまま (元データ qmtDICDATA/qmtDICEE.txt がありません)"));
}

void StatesTest::rebuildEndedByAnErrorLeavesOnlyTheStandardReport() {
    Sources();
    program->Start();
    program->ShowActive();
    TForm1& form = *program->form1;
    // While the first dictionary fills, the second, created already under
    // its scratch name, is spoiled: opening it fails, and that error ends
    // the rebuild.
    QTimer spoil;
    QObject::connect(&spoil, &QTimer::timeout, [&] {
        QDialog* dialog = FindDialog(form);
        if (dialog && Look(*dialog).step.startsWith(QStringLiteral("英英辞典")))
            program->dir.Write("qmtDICEJ.rebuilding", std::string(4096, 'x'));
    });
    spoil.start(0);
    form.Button7->click();
    spoil.stop();
    QCOMPARE(gui::Boxes().size(), size_t(1));
    QCOMPARE(gui::Boxes()[0].icon, QMessageBox::Critical);
    QVERIFY2(gui::Boxes()[0].text.contains(QStringLiteral("qmtDICEJ")),
             qPrintable(gui::Boxes()[0].text));
    QVERIFY(!HourglassShown());
    QTRY_VERIFY(FindDialog(form) == nullptr);
}

int RunStatesTest(int argc, char** argv) {
    StatesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "StatesTest.moc"
