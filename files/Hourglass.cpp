// Cursor hooks shared by every subsystem that blocks the window.
#include "Hourglass.h"

#include <utility>

namespace yomitor::files {
namespace {
CursorHooks& Hooks() {
    static CursorHooks hooks;
    return hooks;
}
}  // namespace

void SetCursorHooks(CursorHooks hooks) { Hooks() = std::move(hooks); }

void ShowHourglass() {
    if (Hooks().showHourglass) Hooks().showHourglass();
}

void RestoreDefaultCursor() {
    if (Hooks().restoreDefault) Hooks().restoreDefault();
}

}  // namespace yomitor::files
