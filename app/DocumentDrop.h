// Files dropped onto the main window open like a document picked in the open
// dialog. Only drags that carry a local file are taken; text dragged within
// the memo stays the memo's.
#pragma once

#include <QObject>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

class QMimeData;

namespace yomitor::app {

// The first local file a drag carries, as the file system spells it; nullopt
// when it carries none.
std::optional<std::string> DroppedFile(const QMimeData* data);

class DocumentDrop : public QObject {
  public:
    // open is called with the dropped file's path once the drop is over, on
    // the next turn of the event loop, so the dragging program is not kept
    // waiting while the document converts.
    DocumentDrop(QObject* parent, std::function<void(const std::string&)> open);
    // Takes drops on target (the window, and the memo's viewport, which
    // otherwise takes a file's name as text).
    void Watch(QWidget* target);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<void(const std::string&)> open_;
};

}  // namespace yomitor::app
