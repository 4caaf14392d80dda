// Taking file drops on the main window.
#include "app/DocumentDrop.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

namespace yomitor::app {

std::optional<std::string> DroppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls()) return std::nullopt;
    // Links that are not local are passed over rather than ending the search: a web link followed
    // by a file still gives the file.
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) continue;
        const QString path = url.toLocalFile();
        if (!path.isEmpty()) return QFile::encodeName(path).toStdString();
    }
    return std::nullopt;
}

DocumentDrop::DocumentDrop(QObject* parent, std::function<void(const std::string&)> open)
    : QObject(parent), open_(std::move(open)) {}

void DocumentDrop::Watch(QWidget* target) {
    target->setAcceptDrops(true);
    target->installEventFilter(this);
}

bool DocumentDrop::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QObject::eventFilter(watched, event);
    // Qt derives the drag enter and drag move events from QDropEvent, so one cast serves the three
    // types let through above.
    auto* drop = static_cast<QDropEvent*>(event);
    const std::optional<std::string> file = DroppedFile(drop->mimeData());
    if (!file) return false;  // not ours: the memo may take text
    // Needed on enter and move as well, since Qt delivers no drop to a target that refused the
    // drag.
    drop->acceptProposedAction();
    if (type == QEvent::Drop) {
        // The path is copied into the call because the event's data does not outlast the drop.
        QMetaObject::invokeMethod(
            this, [this, path = *file] { open_(path); }, Qt::QueuedConnection);
    }
    return true;
}

}  // namespace yomitor::app
