// The reading place: the line at the top of the reading memo, kept while the
// memo's lines are laid out anew (wrapping switched, font size stepped), so
// that a long text does not jump back to its start.
#pragma once

class QPlainTextEdit;

namespace yomitor::app {

// The position of the first character of the memo's top visual line.
int TopCharacter(const QPlainTextEdit& memo);

// Scrolls the memo so that the visual line holding the character is at the
// top (or as near the top as the end of the text allows).
void ScrollToCharacter(QPlainTextEdit& memo, int character);

// Notes the top line when made and brings it back to the top when it goes.
class KeepReadingPlace {
  public:
    explicit KeepReadingPlace(QPlainTextEdit& memo);
    ~KeepReadingPlace();
    KeepReadingPlace(const KeepReadingPlace&) = delete;
    KeepReadingPlace& operator=(const KeepReadingPlace&) = delete;

  private:
    QPlainTextEdit& memo_;
    int character_;
};

}  // namespace yomitor::app
