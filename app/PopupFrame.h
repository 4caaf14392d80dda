// The popup's black frame as a handle: dragging it moves the popup, dragging
// its lower-right corner sizes it with the memo following, and a press and
// release without movement stays the frame's own click. The place is written
// to the popup's place file when a drag ends and read from it at start.
#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <optional>
#include <string>

#include "app/PopupPlace.h"

class QWidget;

namespace yomitor::app {

// The work area of the screen under the rectangle's centre, or of the
// primary screen when no screen is there.
QRect WorkAreaFor(const QRect& rect);

// The rectangle clamped to the work area of its screen, at least the popup's
// minimum size.
QRect ClampedPopupPlace(const QRect& rect);

// The place kept in the file, clamped; the designed first place when the
// file is missing or unreadable.
QRect ReadPopupPlace(const std::string& path);

// Writes the place (WritePopupPlaceFile: a failure is ignored).
void WritePopupPlace(const std::string& path, const QRect& place);

class PopupFrame : public QObject {
    Q_OBJECT
  public:
    // Puts the popup at the place kept in placePath and watches its own
    // mouse events and size; memo is the control that keeps its margins to
    // the popup's right and lower edges as the popup is sized.
    PopupFrame(QWidget& popup, QWidget& memo, std::string placePath);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Press {
        FrameGesture gesture;
        QPoint globalStart;
        PlaceRect startPlace;
        bool dragging = false;
    };
    bool MousePressed(QEvent* event);
    bool MouseMoved(QEvent* event);
    bool MouseReleased(QEvent* event);
    void PaintGrip();
    void FollowSize();

    QWidget& popup_;
    QWidget& memo_;
    const int memoRightMargin_;
    const int memoBottomMargin_;
    std::string placePath_;
    std::optional<Press> press_;
};

}  // namespace yomitor::app
