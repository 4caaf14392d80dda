// The few control classes the windows need beyond Qt's own: a memo that
// reports clicks, a panel that reports double clicks, and the designed fonts.
#pragma once

#include <QFont>
#include <QFrame>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace yomitor::app {

// The designed font, "ＭＳ Ｐゴシック", with the Japanese fonts of these
// systems as fallbacks, at a pixel size.
QFont DesignFont(int pixelSize);

// A multi-line text box whose click (mouse release inside the text, after
// the caret has moved) is an event of its own.
class TMemo : public QPlainTextEdit {
    Q_OBJECT
  public:
    using QPlainTextEdit::QPlainTextEdit;
    // The text line (block) at the top of the view.
    QTextBlock FirstVisibleBlock() const { return firstVisibleBlock(); }
    // A strip of that many pixels above the text, for tags that must not
    // cover it; 0 for none.
    void SetTopStrip(int pixels) { setViewportMargins(0, pixels, 0, 0); }
    int TopStrip() const { return viewportMargins().top(); }
  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    bool selecting_ = false;  // a plain left press is held: moves extend the selection
};

// A flat panel whose double click on its free area is an event of its own;
// it does not reach the window behind the panel.
class TPanel : public QFrame {
    Q_OBJECT
  public:
    using QFrame::QFrame;
  signals:
    void doubleClicked();

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace yomitor::app
