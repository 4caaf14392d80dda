// The cursor of callers without a display.
#include "files/Hourglass.h"

namespace yomitor::files {

BusyCursor& NoBusyCursor() {
    class None : public BusyCursor {
      public:
        void ShowHourglass() override {}
        void RestoreDefault() override {}
    };
    static None none;
    return none;
}

}  // namespace yomitor::files
