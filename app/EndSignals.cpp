// TERM and HUP through a self-pipe into the Qt loop.
#include "app/EndSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <cassert>
#include <cerrno>

namespace yomitor::app {
namespace {

int signalPipe[2] = {-1, -1};

// Only a write: the one thing a handler may safely do here.
void NoteEndSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

// Closes what is open above the window first (a dialog's own loop would
// otherwise hold the close back), then the window.
void CloseEverything(const QPointer<QWidget>& window) {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->close();
        QTimer::singleShot(0, [window] { CloseEverything(window); });
        return;
    }
    if (window) window->close();
}

}  // namespace

void CloseOnEndSignals(QWidget& window) {
    assert(signalPipe[0] < 0);
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;  // no pipe: the default end
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window,
                     [window = QPointer<QWidget>(&window)] {
                         char bytes[16];
                         while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
                         }
                         CloseEverything(window);
                     });
    struct sigaction action {};
    action.sa_handler = NoteEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
}

}  // namespace yomitor::app
