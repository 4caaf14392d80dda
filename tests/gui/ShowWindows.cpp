// Shows the voice edition's windows as a reader sees them, for screenshots
// of the real window: the voice controls on (speech into the test sink, so
// that no sound device is needed), a text in the memo and the popup with an
// entry beside it. Runs until the main window is closed.
// usage: gui_show_windows FOLDER [--no-speech]
#include <QApplication>
#include <cstring>

#include "app/TForm1.h"
#include "app/TForm2.h"
#include "app/Ui.h"
#include "voice/SpeechSink.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc < 2) return 2;
    const bool noSpeech = argc > 2 && std::strcmp(argv[2], "--no-speech") == 0;
    yomitor::voice::MakeSpeechEngineFailForTests(noSpeech);
    yomitor::voice::UseSpeechSinkForTests({{}, 0});
    std::string folder = argv[1];
    if (folder.back() != '/') folder += '/';
    yomitor::app::TForm1 form1(folder);
    yomitor::app::TForm2 form2(form1);
    form1.Memo1->setPlainText(QStringLiteral(
        "It was the best of times, it was the worst of times, it was the age of wisdom,\n"
        "it was the age of foolishness, it was the epoch of belief, it was the epoch of\n"
        "incredulity, it was the season of Light, it was the season of Darkness."));
    form1.show();
    if (!noSpeech) form1.CheckBox5->click();
    form2.SetWord("wisdom");
    form2.SetResultText("wisdom\r\n賢明、知恵、分別\r\n\r\n");
    form2.ShowPopup();
    QObject::connect(&application, &QApplication::lastWindowClosed, &application,
                     &QApplication::quit);
    return application.exec();
}
