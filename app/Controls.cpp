// TMemo, TPanel and the designed font.
#include "app/Controls.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTextCursor>

namespace yomitor::app {

QFont DesignFont(int pixelSize) {
    QFont font;
    // IPA P Gothic comes closest to the designed font's widths and line
    // height, so the designed control sizes hold its captions.
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"),
                      QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAGothic")});
    font.setPixelSize(pixelSize);
    return font;
}

void TMemo::mousePressEvent(QMouseEvent* event) {
    // Qt's own press handling walks every block of the document looking for
    // list markers, tens of milliseconds in a large document. A left press,
    // plain or with Shift, only places the caret or extends the selection,
    // which the memo does here from the visible lines alone.
    const bool plain = event->button() == Qt::LeftButton &&
                       (event->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier;
    if (!plain) {
        QPlainTextEdit::mousePressEvent(event);
        return;
    }
    const int target = cursorForPosition(event->position().toPoint()).position();
    QTextCursor cursor = textCursor();
    cursor.setPosition(target, (event->modifiers() & Qt::ShiftModifier) ? QTextCursor::KeepAnchor
                                                                        : QTextCursor::MoveAnchor);
    setTextCursor(cursor);
    setFocus(Qt::MouseFocusReason);
    selecting_ = true;
    event->accept();
}

void TMemo::mouseMoveEvent(QMouseEvent* event) {
    if (!selecting_ || !(event->buttons() & Qt::LeftButton)) {
        QPlainTextEdit::mouseMoveEvent(event);
        return;
    }
    QTextCursor cursor = textCursor();
    cursor.setPosition(cursorForPosition(event->position().toPoint()).position(),
                       QTextCursor::KeepAnchor);
    setTextCursor(cursor);  // also scrolls when the drag leaves the view
    event->accept();
}

void TMemo::mouseReleaseEvent(QMouseEvent* event) {
    if (selecting_ && event->button() == Qt::LeftButton) {
        selecting_ = false;
        if (textCursor().hasSelection() && QGuiApplication::clipboard()->supportsSelection())
            QGuiApplication::clipboard()->setText(
                textCursor().selectedText().replace(QChar(0x2029), '\n'), QClipboard::Selection);
        event->accept();
    } else {
        QPlainTextEdit::mouseReleaseEvent(event);
    }
    if (event->button() == Qt::LeftButton) emit clicked();
}

void TPanel::mouseDoubleClickEvent(QMouseEvent* event) {
    QFrame::mouseDoubleClickEvent(event);
    // The panel's own event, not the window's as well: Qt hands an ignored
    // event on to the parent, whose double click would walk the history a
    // second time (or, for a panel without a handler, once).
    event->accept();
    if (event->button() == Qt::LeftButton) emit doubleClicked();
}

}  // namespace yomitor::app
