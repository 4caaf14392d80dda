// While a document opens, the window stays alive: it keeps painting, the
// hourglass shows, and closing it abandons a running conversion (the child
// process group is killed, its scratch removed) and then closes the window
// as usual. Clicks and keys meant for the program's windows are dropped
// meanwhile, except on the exit button, so nothing else starts during an
// open, as when the loop was blocked.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "import/ChildWait.h"

namespace yomitor::app {

class ConversionPump : public QObject {
  public:
    // window: the main window, closed at the end when a close was asked for;
    // exitButton: the one control that still takes clicks.
    ConversionPump(QWidget& window, QWidget* exitButton);
    // Puts the wait hook back; then closes the window if a close was asked for.
    ~ConversionPump() override;

    // The pump of the open in progress, or null.
    static ConversionPump* Active();
    // A close of the window arrived: abandon the conversion, close afterwards.
    void RequestClose() { closeRequested_ = true; }
    bool CloseRequested() const { return closeRequested_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPointer<QWidget> window_;
    QPointer<QWidget> exitButton_;
    bool closeRequested_ = false;
    bool pumping_ = false;  // inside the wait for a child: the window's input is dropped
    ConversionPump* outer_;
    import::ChildWaitHook previousHook_;
};

}  // namespace yomitor::app
