// What the program does while it waits for a conversion child, or reads a
// long document itself: the window layer installs a hook that lets the
// window paint and reports whether the user still wants the result (closing
// the window abandons the conversion). Without a hook (tests, the
// command-line tool) waiting is plain waiting.
#pragma once

#include <functional>
#include <stdexcept>

namespace yomitor::import {

// Called every few milliseconds while a child runs; returns false to
// abandon the child. Must not start another conversion.
using ChildWaitHook = std::function<bool()>;

// Installs the hook; an empty one turns it off. Returns the one it replaces.
ChildWaitHook SetChildWaitHook(ChildWaitHook hook);

// Runs the hook once; true (go on waiting) when there is none.
bool ChildMayGoOn();

// For long work of this process itself (unpacking and reading a book): runs
// the hook when it has not run for a few milliseconds, and raises
// ConversionAbandoned when it gives the work up. Cheap enough to call in a
// loop.
void CheckAbandoned();

// A conversion the user abandoned. Not a ComponentError on purpose: it is
// no failure of the document, so no fallback to its raw bytes and no report
// may follow it; opening catches it and leaves the window as it was.
class ConversionAbandoned : public std::runtime_error {
  public:
    ConversionAbandoned() : std::runtime_error("The conversion was abandoned") {}
};

}  // namespace yomitor::import
