// TMemo, TPanel and the designed font.
#include "app/Controls.h"

#include <QMouseEvent>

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

void TMemo::mouseReleaseEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) emit clicked();
}

void TPanel::mouseDoubleClickEvent(QMouseEvent* event) {
    QFrame::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) emit doubleClicked();
}

}  // namespace yomitor::app
