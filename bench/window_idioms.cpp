// A lookup click with "熟語も検索" (idioms) on against the same click with it
// off, on the shipped dictionaries (made here from the installed dictionary
// packages by yomitor-dictbuild and the rebuild, as scripts/run makes them),
// in a document of real English text: Memo1Click and the events that paint
// the popup, at the same places in turn. The idiom statement is answered
// through the rebuild's word index; each click's result with idioms must
// begin with its result without them, or the run fails.
//
// usage: bench_window_idioms [--clicks N]
#include <QApplication>
#include <QElapsedTimer>
#include <QTextCursor>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "BenchLine.h"
#include "Options.h"
#include "ShippedDictionaries.h"
#include "WindowBench.h"
#include "app/TForm1.h"
#include "app/TForm2.h"

namespace {

using namespace yomitor::bench;

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const Options options(argc, argv, "usage: bench_window_idioms [--clicks N]");
    const int clicks = std::max(1, static_cast<int>(options.Number("--clicks", 400)));
    QApplication application(argc, argv);
    const std::string folder = ShippedDictionaries(DICTBUILD_PROGRAM, "idioms");
    {
        Windows windows(folder);
        windows.Open("/usr/share/common-licenses/GPL-3");
        const std::vector<int> places =
            LetterWordPlaces(windows.form1->Memo1->toPlainText(), clicks, 4, 5);
        if (places.empty()) Fail("no words in the document");

        auto click = [&](int place, bool idioms, std::string& shown) {
            windows.form1->CheckBox2->setChecked(idioms);
            windows.PlaceCaret(place);
            QApplication::processEvents();
            QElapsedTimer timer;
            timer.start();
            windows.form1->Memo1Click();
            QApplication::processEvents();
            const double micros = static_cast<double>(timer.nsecsElapsed()) / 1000;
            shown = windows.form2->Memo1->toPlainText().toStdString();
            return micros;
        };
        std::string warm;
        for (int i = 0; i < 20; ++i) click(places[i % places.size()], i % 2, warm);

        std::vector<double> with, without;
        size_t differing = 0, longer = 0;
        for (size_t i = 0; i < places.size(); ++i) {
            std::string on, off;
            const int boxes = windows.messageBoxes;
            if (i % 2) {
                with.push_back(click(places[i], true, on));
                without.push_back(click(places[i], false, off));
            } else {
                without.push_back(click(places[i], false, off));
                with.push_back(click(places[i], true, on));
            }
            if (windows.messageBoxes != boxes) continue;  // "NoData" both times
            if (on.compare(0, off.size(), off) != 0) ++differing;
            longer += on.size() > off.size();
        }
        const double a = Median(with), b = Median(without);
        std::printf(
            "lookup click to popup shown, %zu clicks on words of 4+ letters (%zu with idioms "
            "listed): idioms on %.1f us, off %.1f us (medians), ratio %.2f (target <= 1.5)\n",
            places.size(), longer, a, b, a / b);
        PrintBenchLine("lookup click with idioms, shipped dictionary", a, "us",
                       "the same click without idioms", b, "<= 1.5");
        if (differing) {
            std::fprintf(stderr,
                         "bench_window_idioms: %zu results with idioms do not begin with "
                         "the result without them\n",
                         differing);
            std::filesystem::remove_all(folder);
            return 1;
        }
    }
    std::filesystem::remove_all(folder);
    return 0;
}
