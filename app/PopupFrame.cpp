// Moving and sizing the popup by its frame, and keeping its place.
#include "app/PopupFrame.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace yomitor::app {
namespace {

PlaceRect ToPlace(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }
QRect ToRect(const PlaceRect& p) { return {p.left, p.top, p.width, p.height}; }

}  // namespace

QRect WorkAreaFor(const QRect& rect) {
    QScreen* screen = QGuiApplication::screenAt(rect.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : rect;
}

QRect ClampedPopupPlace(const QRect& rect) {
    return ToRect(ClampToWorkArea(ToPlace(rect), ToPlace(WorkAreaFor(rect)), kPopupMinimumWidth,
                                  kPopupMinimumHeight));
}

QRect ReadPopupPlace(const std::string& path) {
    return ClampedPopupPlace(ToRect(ReadPopupPlaceFile(path)));
}

void WritePopupPlace(const std::string& path, const QRect& place) {
    WritePopupPlaceFile(path, ToPlace(place));
}

PopupFrame::PopupFrame(QWidget& popup, QWidget& memo, std::string placePath)
    : QObject(&popup),
      popup_(popup),
      memo_(memo),
      memoRightMargin_(popup.width() - memo.geometry().right() - 1),
      memoBottomMargin_(popup.height() - memo.geometry().bottom() - 1),
      placePath_(std::move(placePath)) {
    popup_.setMouseTracking(true);  // the corner's cursor shows before a press
    popup_.installEventFilter(this);
    popup_.setGeometry(ReadPopupPlace(placePath_));
    FollowSize();  // a hidden window hears of its new size only when shown
}

bool PopupFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &popup_) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            return MousePressed(event);
        case QEvent::MouseMove:
            return MouseMoved(event);
        case QEvent::MouseButtonRelease:
            return MouseReleased(event);
        case QEvent::Resize:
            FollowSize();
            return false;
        case QEvent::Paint:
            PaintGrip();  // over the background, before the popup's own painting
            return false;
        default:
            return false;
    }
}

bool PopupFrame::MousePressed(QEvent* event) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    const QPoint at = mouse->position().toPoint();
    press_ = Press{GestureAt(at.x(), at.y(), popup_.width(), popup_.height()),
                   mouse->globalPosition().toPoint(), ToPlace(popup_.geometry())};
    return false;
}

bool PopupFrame::MouseMoved(QEvent* event) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (!press_ || !(mouse->buttons() & Qt::LeftButton)) {
        const QPoint at = mouse->position().toPoint();
        const bool corner =
            GestureAt(at.x(), at.y(), popup_.width(), popup_.height()) == FrameGesture::Resize;
        if (corner)
            popup_.setCursor(Qt::SizeFDiagCursor);
        else
            popup_.unsetCursor();
        return false;
    }
    const QPoint delta = mouse->globalPosition().toPoint() - press_->globalStart;
    if (!press_->dragging && delta.manhattanLength() < QApplication::startDragDistance())
        return true;  // still a click, unless the pointer goes further
    press_->dragging = true;
    const PlaceRect place = DraggedPlace(press_->gesture, press_->startPlace, delta.x(), delta.y(),
                                         ToPlace(WorkAreaFor(ToRect(press_->startPlace))),
                                         kPopupMinimumWidth, kPopupMinimumHeight);
    popup_.setGeometry(ToRect(place));
    return true;
}

// A release that ends a drag is the drag's own: the frame's click handler
// never sees it. A release without a drag goes on to the popup as a click.
bool PopupFrame::MouseReleased(QEvent* event) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton || !press_) return false;
    const bool dragged = press_->dragging;
    press_.reset();
    if (!dragged) return false;
    WritePopupPlace(placePath_, popup_.geometry());
    return true;
}

void PopupFrame::FollowSize() {
    const QRect memo = memo_.geometry();
    memo_.resize(popup_.width() - memoRightMargin_ - memo.x(),
                 popup_.height() - memoBottomMargin_ - memo.y());
}

// Three short diagonal strokes in the corner say that it can be dragged.
void PopupFrame::PaintGrip() {
    QPainter painter(&popup_);
    painter.setPen(QColor(128, 128, 128));
    const int right = popup_.width() - 2;
    const int bottom = popup_.height() - 2;
    for (int offset : {3, 6, 9}) painter.drawLine(right - offset, bottom, right, bottom - offset);
}

}  // namespace yomitor::app
