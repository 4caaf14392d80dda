// Reader view arithmetic: the stepped font size and the layout that follows
// the main window's size. Plain code, shared by the window and its tests.
#pragma once

#include <string>

namespace yomitor::app {

// Steps a number held as text by step, then keeps it within minimum and
// maximum (the lower bound is applied first). Text that is not digits only
// gives "0".
std::string StepNumericText(const std::string& text, bool up, int step, int maximum, int minimum);

struct ReaderLayout {
    int memoWidth;
    int memoHeight;
    int panel1Left;
    int panel2Left;
    int panel2Top;
};

// The memo fills the window less fixed margins; Panel1 ends flush with the
// memo's right edge above it, Panel2 five pixels below it.
ReaderLayout ComputeReaderLayout(int windowWidth, int windowHeight, int memoLeft, int memoTop,
                                 int panel1Width, int panel2Width);

}  // namespace yomitor::app
