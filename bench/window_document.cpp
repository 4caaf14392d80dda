// The windows with a large document, against Qt alone:
//  - opening a 50 MB plain text file, from the click on Button1 (the dialog
//    answering at once) until the memo's setPlainText has returned, against
//    a bare QPlainTextEdit of the same size given the same text by
//    setPlainText (best of several rounds, taken in turn);
//  - a lookup click on the memo (Memo1Click, then the events that paint the
//    popup) in the 50 MB document against the same in a 1 KB document
//    (medians; the caret is placed before each timing, as the press does).
//
// usage: bench_window_document [--megabytes N] [--rounds N] [--clicks N]
#include <stdlib.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchLine.h"
#include "Options.h"
#include "WindowBench.h"

namespace {

using namespace yomitor::bench;

// Microseconds of each lookup click at word places of the memo's document.
std::vector<double> ClickTimes(Windows& windows, int clicks, unsigned seed) {
    std::vector<double> times;
    for (int place :
         WordPlaces(static_cast<int>(windows.form1->Memo1->Buffer().RowCount()), clicks, seed)) {
        times.push_back(windows.TimedClick(place));
    }
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const Options options(argc, argv,
                          "usage: bench_window_document [--megabytes N] [--rounds N] [--clicks N]");
    const long megabytes = options.Number("--megabytes", 50);
    const int rounds = std::max(1, static_cast<int>(options.Number("--rounds", 3)));
    const int clicks = std::max(1, static_cast<int>(options.Number("--clicks", 300)));
    QApplication application(argc, argv);
    ProgramFolder folder;
    const std::string large = folder.Path() + "book.txt";
    const std::string small = folder.Path() + "note.txt";
    WriteDocument(large, static_cast<size_t>(megabytes) << 20);
    WriteDocument(small, 1024);
    Windows windows(folder.Path());

    // The bare widget: as big as Memo1, with its font and wrapping, shown.
    QPlainTextEdit bare;
    bare.resize(windows.form1->Memo1->size());
    bare.setFont(windows.form1->Memo1->font());
    bare.setLineWrapMode(windows.form1->Memo1->lineWrapMode());
    bare.show();
    QApplication::processEvents();

    double ours = 1e30, baseline = 1e30;
    QString text;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        windows.Open(large);
        ours = std::min(ours, timer.nsecsElapsed() / 1e9);
        QApplication::processEvents();
        if (text.isEmpty()) text = windows.form1->Memo1->toPlainText();
        timer.restart();
        bare.setPlainText(text);
        baseline = std::min(baseline, timer.nsecsElapsed() / 1e9);
        QApplication::processEvents();
    }
    if (text.size() < (megabytes << 20) / 2) Fail("the document was not opened");
    std::printf(
        "open %ld MB plain text, click to text shown: %.3f s; bare setPlainText: %.3f s; "
        "ratio %.2f (target <= 1.3)\n",
        megabytes, ours, baseline, ours / baseline);
    PrintBenchLine("open " + std::to_string(megabytes) + " MB text, click to text shown", ours, "s",
                   "bare QPlainTextEdit::setPlainText", baseline, "<= 1.3");
    bare.clear();
    text.clear();

    // Lookup clicks: the small document before and after the large one.
    windows.Open(small);
    ClickTimes(windows, 20, 1);  // the first click shows the popup; warm both
    std::vector<double> smallTimes = ClickTimes(windows, clicks / 2, 2);
    windows.Open(large);
    ClickTimes(windows, 20, 3);
    const std::vector<double> largeTimes = ClickTimes(windows, clicks, 4);
    windows.Open(small);
    const std::vector<double> again = ClickTimes(windows, clicks - clicks / 2, 5);
    smallTimes.insert(smallTimes.end(), again.begin(), again.end());
    if (windows.messageBoxes != 0 || !windows.form2->isVisible())
        Fail("a lookup click did not show its entry");
    const double inLarge = Median(largeTimes), inSmall = Median(smallTimes);
    std::printf(
        "lookup click to popup shown: %.1f us in %ld MB, %.1f us in 1 KB (medians of %d); "
        "ratio %.2f (target <= 1.5)\n",
        inLarge, megabytes, inSmall, clicks, inLarge / inSmall);
    PrintBenchLine("lookup click to popup shown, " + std::to_string(megabytes) + " MB document",
                   inLarge, "us", "the same in a 1 KB document", inSmall, "<= 1.5");
    return 0;
}
