// The voice controls in the real main window and the popup's background
// click, with the speech engine reading into the test sink.
#include <QtTest>

#include "GuiFixtures.h"

#ifdef YOMITOR_VOICE
#include "voice/SpeechSink.h"

using namespace yomitor::app;
namespace voice = yomitor::voice;

namespace {
const char* const kVoiceControls[] = {"Button8",  "Button9", "Button10", "Button11", "Button12",
                                      "Button13", "Label3",  "Label4",   "Label5",   "Label6"};

}  // namespace

class VoiceWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        gui::RecordMessageBoxes();
        voice::MakeSpeechEngineFailForTests(false);
        voice::UseSpeechSinkForTests({{}, 0.5});  // half speed: readings last long enough to see
        voice::TakeSinkTexts();
        program = std::make_unique<gui::Program>();
    }
    void cleanup() {
        program.reset();
        voice::MakeSpeechEngineFailForTests(false);
    }

    void startUpShowsTheEngineValuesAndVoiceTogglesTheControls();
    void startReadsFromTheCaretAndStopEndsIt();
    void popupBackgroundClickReadsItsWordEvenWithVoiceOff();
    void anEngineThatFailsDisablesVoiceAndShowsTheFallbacks();

  private:
    std::unique_ptr<gui::Program> program;
};

void VoiceWindowTest::startUpShowsTheEngineValuesAndVoiceTogglesTheControls() {
    program->Start();
    program->ShowActive();
    TForm1& form = *program->form1;
    QVERIFY(form.CheckBox5->isEnabled());
    QCOMPARE(form.Label4->text(), QStringLiteral("120"));
    QCOMPARE(form.Label6->text(), QStringLiteral("1"));
    for (bool on : {true, false}) {
        form.CheckBox5->click();
        for (const char* name : kVoiceControls)
            QCOMPARE(form.findChild<QWidget*>(QString::fromLatin1(name))->isVisible(), on);
        QVERIFY(form.Edit0->hasFocus());
    }
    form.CheckBox5->click();
    form.Button10->click();
    QCOMPARE(form.Label4->text(), QStringLiteral("130"));
    form.Button13->click();
    QCOMPARE(form.Label6->text(), QStringLiteral("1"));
    form.Button12->click();
    QCOMPARE(form.Label6->text(), QStringLiteral("2"));
}

void VoiceWindowTest::startReadsFromTheCaretAndStopEndsIt() {
    program->Start();
    program->ShowActive();
    TForm1& form = *program->form1;
    form.CheckBox5->click();
    form.Memo1->setPlainText(QStringLiteral("Hello there\nreader  "));
    auto cursor = form.Memo1->textCursor();
    cursor.setPosition(6);
    form.Memo1->setTextCursor(cursor);
    form.Button8->click();
    QCOMPARE(voice::TakeSinkTexts(), std::vector<std::string>{"there\r\nreader"});
    form.Button8->click();  // a reading goes on: no restart
    QVERIFY(voice::TakeSinkTexts().empty());
    form.Button9->click();
    QVERIFY(form.Edit0->hasFocus());
    cursor.setPosition(form.Memo1->characterCount() - 1);
    form.Memo1->setTextCursor(cursor);
    form.Button8->click();  // after the last non-blank character: nothing to read
    QVERIFY(voice::TakeSinkTexts().empty());
}

void VoiceWindowTest::popupBackgroundClickReadsItsWordEvenWithVoiceOff() {
    program->Start();
    program->ShowActive();
    QVERIFY(!program->form1->CheckBox5->isChecked());
    TForm2& popup = *program->form2;
    popup.ShowPopup();
    popup.SetWord("");
    QTest::mouseClick(&popup, Qt::LeftButton, {}, QPoint(60, 12));  // nothing to read
    QVERIFY(voice::TakeSinkTexts().empty());
    popup.SetWord("cat");
    QTest::mouseClick(&popup, Qt::LeftButton, {}, QPoint(60, 12));
    QCOMPARE(voice::TakeSinkTexts(), std::vector<std::string>{"cat"});
}

void VoiceWindowTest::anEngineThatFailsDisablesVoiceAndShowsTheFallbacks() {
    voice::MakeSpeechEngineFailForTests(true);
    program->Start();
    program->ShowActive();
    TForm1& form = *program->form1;
    QVERIFY(!form.CheckBox5->isEnabled());
    QCOMPARE(form.Label4->text(), QStringLiteral("120"));
    QCOMPARE(form.Label6->text(), QStringLiteral("1"));
    // The rest of the program is as usual: the popup click asks and does nothing.
    program->form2->SetWord("cat");
    program->form2->ShowPopup();
    QTest::mouseClick(program->form2.get(), Qt::LeftButton, {}, QPoint(60, 12));
    QVERIFY(gui::Boxes().empty());
    form.Button4->click();
    QCOMPARE(form.Label1->text(), QStringLiteral("13"));
}

int RunVoiceWindowTest(int argc, char** argv) {
    VoiceWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "VoiceWindowTest.moc"
#else
// The plain edition has no voice controls and no speech steps; its checks
// are in the main window test and the symbol check of the binary.
int RunVoiceWindowTest(int, char**) { return 0; }
#endif
