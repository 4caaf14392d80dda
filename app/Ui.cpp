// Message boxes, the unhandled-error report and the screen's cursor.
#include "app/Ui.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>

#include "files/Hourglass.h"

namespace yomitor::app {
namespace {
// Sends message boxes to a replaceable handler or, when that is empty, to a real modal box, and
// treats Qt's stack of override cursors as one value. The handler sits in a function-local static,
// built on first use. The error report resets the cursor before it asks for its box, so the
// request it makes records no hourglass.
MessageBoxHandler& Handler() {
    static MessageBoxHandler handler;
    return handler;
}

// Qt stacks override cursors, and a single restore would only uncover the one below, so the loop
// pops until none is left.
void SetDefaultCursor() {
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}
}  // namespace

void SetMessageBoxHandler(MessageBoxHandler handler) { Handler() = std::move(handler); }

void ShowMessageBox(QWidget* parent, const QString& text, const QString& title,
                    QMessageBox::Icon icon) {
    MessageBoxRequest request{text, title, icon, HourglassShown()};
    if (Handler()) {
        Handler()(request);
        return;
    }
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

void ReportUnhandledError(const QString& what) {
    SetDefaultCursor();
    ShowMessageBox(QApplication::activeWindow(), what, QApplication::applicationName(),
                   QMessageBox::Critical);
}

files::BusyCursor& ScreenCursor() {
    class Screen : public files::BusyCursor {
      public:
        void ShowHourglass() override {
            // Changing the top cursor instead of pushing another keeps repeated calls from
            // deepening the stack.
            if (QGuiApplication::overrideCursor())
                QGuiApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
            else
                QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        }
        void RestoreDefault() override { SetDefaultCursor(); }
    };
    static Screen screen;
    return screen;
}

bool HourglassShown() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

}  // namespace yomitor::app
