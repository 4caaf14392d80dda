// What keeps a small tag placed over the popup's memo: the placer lives as
// the tag's child, and places it again whenever the memo is resized or shown.
#pragma once

#include <QEvent>
#include <QObject>
#include <QPlainTextEdit>
#include <QWidget>

namespace yomitor::app {

class MemoTagPlacer : public QObject {
  public:
    MemoTagPlacer(QPlainTextEdit& memo, QWidget& tag) : QObject(&tag), memo_(memo) {
        memo.installEventFilter(this);
    }
    virtual void Place() = 0;

    // Places the tag now through the placer it holds (after its text changed).
    static void PlaceTag(QWidget& tag) {
        for (QObject* child : tag.children()) {
            if (auto* placer = dynamic_cast<MemoTagPlacer*>(child)) placer->Place();
        }
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &memo_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            Place();
        return false;
    }

    QPlainTextEdit& memo_;
};

}  // namespace yomitor::app
