// The window's life during a conversion.
#include "app/ConversionPump.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>

namespace yomitor::app {
namespace {

ConversionPump*& ActivePump() {
    static ConversionPump* pump = nullptr;
    return pump;
}

bool IsUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
            return true;
        default:
            return false;
    }
}

bool IsMouseButtonEvent(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
           type == QEvent::MouseButtonDblClick;
}

}  // namespace

ConversionPump::ConversionPump(QWidget& window, QWidget* exitButton)
    : window_(&window), exitButton_(exitButton), outer_(ActivePump()) {
    ActivePump() = this;
    QCoreApplication::instance()->installEventFilter(this);
    previousHook_ = import::SetChildWaitHook([this] {
        pumping_ = true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        pumping_ = false;
        return !closeRequested_;
    });
}

ConversionPump::~ConversionPump() {
    import::SetChildWaitHook(std::move(previousHook_));
    QCoreApplication::instance()->removeEventFilter(this);
    ActivePump() = outer_;
    if (closeRequested_ && window_) window_->close();
}

ConversionPump* ConversionPump::Active() { return ActivePump(); }

// Only input that arrives while a child runs is dropped: the open dialog and
// the boxes of the open (with their completer popups) run their own loops and
// keep every key and click.
bool ConversionPump::eventFilter(QObject* watched, QEvent* event) {
    if (!pumping_ || !IsUserInput(event->type())) return false;
    if (exitButton_ && watched == exitButton_.data()) return false;
    // A click reaches the button through its window, which sees it first:
    // the window's mouse events over the exit button go on to the button.
    if (exitButton_ && watched->isWindowType() && IsMouseButtonEvent(event->type())) {
        const QPoint where = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (QApplication::widgetAt(where) == exitButton_.data()) return false;
    }
    return watched->isWidgetType() || watched->isWindowType();
}

}  // namespace yomitor::app
