// The hourglass cursor as plain code sees it. The window layer installs the
// real cursor calls; without them (tests, the command-line tool) nothing shows.
#pragma once

#include <functional>

namespace yomitor::files {

struct CursorHooks {
    std::function<void()> showHourglass;
    std::function<void()> restoreDefault;
};

// Installs the cursor calls used by Hourglass; an empty hook does nothing.
void SetCursorHooks(CursorHooks hooks);

void ShowHourglass();
void RestoreDefaultCursor();

// Shows the hourglass for the life of the object and restores the default
// cursor on every way out of the scope.
class Hourglass {
  public:
    Hourglass() { ShowHourglass(); }
    ~Hourglass() { RestoreDefaultCursor(); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

// Restores the default cursor when the scope ends, however it ends; for
// handlers that show the hourglass themselves at a chosen moment.
class DefaultCursorOnExit {
  public:
    DefaultCursorOnExit() = default;
    ~DefaultCursorOnExit() { RestoreDefaultCursor(); }
    DefaultCursorOnExit(const DefaultCursorOnExit&) = delete;
    DefaultCursorOnExit& operator=(const DefaultCursorOnExit&) = delete;
};

}  // namespace yomitor::files
