// The program's entry: the application, the main window (whose creation step
// runs as it is built), the hidden popup, and the message loop.
#include <QApplication>

#include "app/TForm1.h"
#include "app/TForm2.h"
#include "app/Ui.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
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
    const int status = application.exec();
    delete form2;
    return status;
}
