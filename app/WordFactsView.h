// The word's facts beside its entries: how common it is (★★★★★ to ☆, its
// Zipf value in the tool tip) and how it sounds (/teɪk/), as a small tag on
// the first line of the popup's memo, the headword's line, left of the use
// line's tag. Not part of the result text: the history keeps the text alone
// and the word book works the facts out again.
#pragma once

#include <QPlainTextEdit>
#include <QStaticText>
#include <QWidget>

#include "wordfacts/WordFacts.h"

namespace yomitor::app {

// Shows the facts, or takes the tag away when there are none. The tag
// follows the memo's size.
void ShowWordFacts(QPlainTextEdit& memo, const wordfacts::WordFacts& facts);

// The tag: its text laid out once, when it changes, and painted by hand.
// The memo under it is painted again at every click, and the tag with it; a
// label shaped the IPA anew each time (a fallback font per symbol) and,
// changing its text, asked the memo to lay itself out again: a click cost
// a tenth more. Not a layout's child: its placer sizes and moves it.
class WordFactsTag : public QWidget {
    Q_OBJECT
  public:
    explicit WordFactsTag(QWidget* parent);
    const QString& Text() const { return text_; }
    void SetText(const QString& text);
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString text_;
    QStaticText staticText_;
};

// The tag, once facts have been shown; for tests and screenshots.
WordFactsTag* WordFactsTagOf(QPlainTextEdit& memo);

// The tag's text, UTF-8: the band, then the IPA between slashes.
std::string WordFactsText(const wordfacts::WordFacts& facts);
// Its tool tip, UTF-8: the band's note, then where the IPA comes from.
std::string WordFactsToolTip(const wordfacts::WordFacts& facts);

}  // namespace yomitor::app
