// A child of the start-up benchmark: shows either the real main window with
// its popup over a program folder ("yomitor FOLDER") or a bare Qt window
// ("bare", a folder after it unused), and exits as soon as the window is
// shown.
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QWidget>
#include <cstring>
#include <memory>

#include "app/TForm1.h"
#include "app/TForm2.h"
#include "app/Ui.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const bool bare = argc > 1 && std::strcmp(argv[1], "bare") == 0;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<QWidget> popup;
    if (bare) {
        window = std::make_unique<QWidget>();
        window->resize(720, 500);
    } else {
        const std::string folder = argc > 2 ? argv[2] : QDir::tempPath().toStdString() + "/";
        auto form1 = std::make_unique<yomitor::app::TForm1>(folder);
        popup = std::make_unique<yomitor::app::TForm2>(*form1);
        window = std::move(form1);
    }
    window->show();
    QTimer::singleShot(0, &application, &QApplication::quit);  // after the first paint is queued
    return application.exec();
}
