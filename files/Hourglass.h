// The hourglass cursor as plain code sees it: a routine that blocks the
// window is given the cursor to show by its caller. The window layer passes
// the screen's cursor where it builds or calls the code; a caller without a
// display (the command-line tool, a test that does not look) passes
// NoBusyCursor(). There is no cursor of the process to install.
#pragma once

namespace yomitor::files {

class BusyCursor {
  public:
    virtual ~BusyCursor() = default;
    virtual void ShowHourglass() = 0;
    virtual void RestoreDefault() = 0;
};

// Shows nothing.
BusyCursor& NoBusyCursor();

// Shows the hourglass for the life of the object and restores the default
// cursor on every way out of the scope.
class Hourglass {
  public:
    explicit Hourglass(BusyCursor& cursor) : cursor_(cursor) { cursor_.ShowHourglass(); }
    ~Hourglass() { cursor_.RestoreDefault(); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;

  private:
    BusyCursor& cursor_;
};

}  // namespace yomitor::files
