// The program's entry: the application, the main window (whose creation step
// runs as it is built), the hidden popup, the document named on the command
// line if any, and the message loop.
#include <QApplication>
#include <cstdio>
#include <cstring>

#include "app/StartArguments.h"
#include "app/TForm1.h"
#include "app/TForm2.h"
#include "app/Ui.h"

namespace {

#ifdef YOMITOR_VOICE
constexpr const char* kProgramName = "yomitor";
constexpr const char* kEdition = "voice edition";
#else
constexpr const char* kProgramName = "yomitor-plain";
constexpr const char* kEdition = "plain edition";
#endif

// --version and --help answer on standard output without opening a window,
// so they work without a display; -1 when neither was asked for.
int AnswerInformationOptions(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s %s (%s)\n", kProgramName, YOMITOR_VERSION_TEXT, kEdition);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf(
                "usage: %s [--version] [--help] [FILE]\n"
                "Yomitor (%s): read English text and click a word to see its entries\n"
                "in the English-Japanese or English-English dictionary. FILE is opened\n"
                "at start-up as the open button would open it.\n"
                "Its settings, history and dictionaries lie beside the program, or in\n"
                "~/.local/share/yomitor/ when the program's folder is not writable.\n",
                kProgramName, kEdition);
            return 0;
        }
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (const int answered = AnswerInformationOptions(argc, argv); answered >= 0) return answered;
    QApplication application(argc, argv);  // takes its own options out of argv
    const yomitor::app::StartArguments arguments =
        yomitor::app::ParseStartArguments({argv + 1, argv + argc});
    if (!arguments.error.empty()) {
        std::fprintf(stderr, "yomitor: %s\n%s", arguments.error.c_str(), yomitor::app::kStartUsage);
        return 2;
    }
    auto* form1 = new yomitor::app::TForm1();
    auto* form2 = new yomitor::app::TForm2(*form1);
    form1->setAttribute(Qt::WA_DeleteOnClose);
    // The program ends with its main window, also while the popup is showing.
    QObject::connect(form1, &QObject::destroyed, &application, [form2] {
        form2->hide();
        QApplication::quit();
    });
    form1->show();
    if (arguments.document) {
        // Once the loop runs, so the window is on screen while it converts.
        QMetaObject::invokeMethod(
            form1, [form1, path = *arguments.document] { form1->OpenDocumentFile(path); },
            Qt::QueuedConnection);
    }
    const int status = application.exec();
    delete form2;
    return status;
}
