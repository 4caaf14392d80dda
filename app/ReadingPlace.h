// The reading place: the line at the top of the reading memo, kept while the
// memo's lines are laid out anew (wrapping switched, font size stepped), so
// that a long text does not jump back to its start.
#pragma once

#include "app/ReadingMemo.h"

namespace yomitor::app {

// Notes the first character of the memo's top visual line when made, and
// brings the visual line holding it back to the top when it goes.
class KeepReadingPlace {
  public:
    explicit KeepReadingPlace(ReadingMemo& memo);
    ~KeepReadingPlace();
    KeepReadingPlace(const KeepReadingPlace&) = delete;
    KeepReadingPlace& operator=(const KeepReadingPlace&) = delete;

  private:
    ReadingMemo& memo_;
    ReadingMemo::Position character_;
};

}  // namespace yomitor::app
