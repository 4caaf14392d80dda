// The end of a session from outside: TERM (a shutdown, kill's default) and
// HUP (a logout, the terminal gone) close the main window as its close
// button does, so a conversion in progress is abandoned (its children
// killed, its scratch removed) and the designed close step runs. The
// signal handler only writes a byte into a pipe; the window's loop reads it.
#pragma once

#include <QWidget>

namespace yomitor::app {

// Installs the handlers of TERM and HUP for the program's one main window.
// Once only; the window must outlive the loop (it is the program's window).
void CloseOnEndSignals(QWidget& window);

}  // namespace yomitor::app
