// The window layer's shared seams: message boxes, the standard report of
// unhandled errors, the handler wrapper and the screen's busy cursor. Tests replace
// the message box so that a modal box does not stop them.
#pragma once

#include <QMessageBox>
#include <QString>
#include <exception>
#include <functional>

#include "files/Hourglass.h"

namespace yomitor::app {

struct MessageBoxRequest {
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool hourglassShown = false;  // the cursor as it was when the box opened
};

// Where message boxes go; an empty handler shows the real modal box.
using MessageBoxHandler = std::function<void(const MessageBoxRequest&)>;
void SetMessageBoxHandler(MessageBoxHandler handler);

// A modal box with one OK button.
void ShowMessageBox(QWidget* parent, const QString& text, const QString& title,
                    QMessageBox::Icon icon = QMessageBox::NoIcon);

// The standard report of an error that left a handler: the default cursor is
// set again and a box shows the error's text.
void ReportUnhandledError(const QString& what);

// Runs one event handler; any exception leaving it reaches the standard report.
template <typename Handler>
void RunHandler(Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        ReportUnhandledError(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ReportUnhandledError(QStringLiteral("Unknown error"));
    }
}

// The screen's cursor, as the windows pass it to plain code. The screen
// cursor is one value, as the program expects: showing the hourglass twice
// and restoring once gives the default cursor.
files::BusyCursor& ScreenCursor();
bool HourglassShown();

}  // namespace yomitor::app
