// The program's entry: the application, the main window (whose creation step
// runs as it is built), the hidden popup, the document named on the command
// line if any, and the message loop.
#include <QApplication>

#include <cstdio>

#include "app/StartArguments.h"
#include "app/TForm1.h"
#include "app/TForm2.h"
#include "app/Ui.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);  // takes its own options out of argv
    const yomitor::app::StartArguments arguments =
        yomitor::app::ParseStartArguments({argv + 1, argv + argc});
    if (!arguments.error.empty()) {
        std::fprintf(stderr, "yomitor: %s\n%s", arguments.error.c_str(),
                     yomitor::app::kStartUsage);
        return 2;
    }
    yomitor::app::InstallCursorHooks();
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
