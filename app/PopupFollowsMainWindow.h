// The popup goes away while the main window is minimised and comes back
// with it: a window that stays on top of all others must not stay over
// other programs once the reader has put the program aside.
#pragma once

#include <QObject>

class QWidget;

namespace yomitor::app {

class PopupFollowsMainWindow : public QObject {
    Q_OBJECT
  public:
    // Lives as long as the popup; watches the main window's state.
    PopupFollowsMainWindow(QWidget& mainWindow, QWidget& popup);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget& mainWindow_;
    QWidget& popup_;
    bool hiddenByMinimise_ = false;  // showing when the main window was minimised
};

}  // namespace yomitor::app
