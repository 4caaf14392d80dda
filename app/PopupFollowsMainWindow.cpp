// Hiding the popup with the minimised main window, and showing it again.
#include "app/PopupFollowsMainWindow.h"

#include <QEvent>
#include <QWidget>

namespace yomitor::app {

// Watches the main window's state changes and passes minimising on to the popup, with
// hiddenByMinimise_ carrying over whether to show it again.
PopupFollowsMainWindow::PopupFollowsMainWindow(QWidget& mainWindow, QWidget& popup)
    : QObject(&popup), mainWindow_(mainWindow), popup_(popup) {
    mainWindow_.installEventFilter(this);
}

bool PopupFollowsMainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &mainWindow_ || event->type() != QEvent::WindowStateChange) return false;
    if (mainWindow_.isMinimized()) {
        // A popup already hidden leaves the flag unset, so restoring the main window does not
        // bring it up.
        if (popup_.isVisible()) {
            hiddenByMinimise_ = true;
            popup_.hide();
        }
    } else if (hiddenByMinimise_) {
        hiddenByMinimise_ = false;
        popup_.show();
    }
    return false;
}

}  // namespace yomitor::app
