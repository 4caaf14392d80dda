// The program's entry: the application, the main window (whose creation step
// runs as it is built), the hidden popup, the document named on the command
// line if any, and the message loop.
#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <string>
#include <vector>

#include "app/EndSignals.h"
#include "app/StartArguments.h"
#include "app/TForm1.h"
#include "app/TForm2.h"
#include "app/Ui.h"
#include "import/ScratchFolders.h"

namespace {

#ifdef YOMITOR_VOICE
constexpr const char* kProgramName = "yomitor";
constexpr const char* kEdition = "voice edition";
#else
constexpr const char* kProgramName = "yomitor-plain";
constexpr const char* kEdition = "plain edition";
#endif

}  // namespace

int main(int argc, char** argv) {
    // Read before the toolkit starts, so that a refusal or --help needs no display.
    using yomitor::app::StartArguments;
    const StartArguments arguments = yomitor::app::ParseStartArguments({argv + 1, argv + argc});
    switch (arguments.request) {
        case StartArguments::Request::Help:
            std::fputs(yomitor::app::StartUsage(kProgramName, kEdition).c_str(), stdout);
            return 0;
        case StartArguments::Request::Version:
            std::printf("%s %s (%s)\n", kProgramName, YOMITOR_VERSION_TEXT, kEdition);
            return 0;
        case StartArguments::Request::Refused:
            std::fprintf(stderr, "%s: %s\n%s", kProgramName, arguments.error.c_str(),
                         yomitor::app::StartUsage(kProgramName, kEdition).c_str());
            return 2;
        case StartArguments::Request::Run:
            break;
    }
    // The toolkit sees the program's name and its own options only, never
    // the document or what follows "--".
    std::vector<char*> toolkitArgv{argv[0]};
    for (const std::string& option : arguments.toolkitArguments)
        toolkitArgv.push_back(const_cast<char*>(option.c_str()));
    toolkitArgv.push_back(nullptr);
    int toolkitArgc = static_cast<int>(toolkitArgv.size()) - 1;
    QApplication application(toolkitArgc, toolkitArgv.data());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/yomitor.png")));  // every window's
    auto* form1 = new yomitor::app::TForm1();
    auto* form2 = new yomitor::app::TForm2(*form1);
    form1->setAttribute(Qt::WA_DeleteOnClose);
    // The program ends with its main window, also while the popup is showing.
    QObject::connect(form1, &QObject::destroyed, &application, [form2] {
        form2->hide();
        QApplication::quit();
    });
    yomitor::app::CloseOnEndSignals(*form1);
    yomitor::import::RemoveScratchOfDeadInstances();  // of a window killed while converting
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
