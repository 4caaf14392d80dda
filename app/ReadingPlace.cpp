// Keeping the reading memo's top line through a new layout.
#include "app/ReadingPlace.h"

namespace yomitor::app {

KeepReadingPlace::KeepReadingPlace(ReadingMemo& memo)
    : memo_(memo), character_(memo.TopPosition()) {}

KeepReadingPlace::~KeepReadingPlace() { memo_.ScrollToPosition(character_); }

}  // namespace yomitor::app
