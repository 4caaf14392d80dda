// A lookup click with "熟語も検索" (idioms) on against the same click with it
// off, on the shipped dictionaries (made here from the installed dictionary
// packages by yomitor-dictbuild and the rebuild, as scripts/run makes them),
// in a document of real English text: Memo1Click and the events that paint
// the popup, at the same places in turn; and each against its floor, a bare
// Qt window with the same dictionaries taking the same word and showing
// LookUpWord's result in a bare popup. The idiom statement is answered
// through the rebuild's word index; every line of a click's result without
// idioms must be among the lines with them (the sense step may move a
// phrase first), or the run fails.
//
// usage: bench_window_idioms [--clicks N]
#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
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
#include "app/MemoText.h"
#include "app/TForm1.h"
#include "app/TForm2.h"
#include "lookup/LookupDriver.h"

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
            const double micros = windows.TimedClick(place);
            shown = windows.form2->Memo1->toPlainText().toStdString();
            return micros;
        };
        // The floor: a bare Qt window with the same text and a bare popup,
        // as big as ours, a click on it the same word taken and looked up
        // in the same dictionaries, the result shown as it is.
        QPlainTextEdit bareMemo, barePopup;
        bareMemo.resize(windows.form1->Memo1->size());
        bareMemo.setPlainText(windows.form1->Memo1->toPlainText());
        barePopup.resize(windows.form2->Memo1->size());
        bareMemo.show();
        barePopup.show();
        auto bareClick = [&](int place, bool idioms) {
            QTextCursor cursor = bareMemo.textCursor();
            cursor.setPosition(place);
            bareMemo.setTextCursor(cursor);
            QApplication::processEvents();
            QElapsedTimer timer;
            timer.start();
            const std::string word = yomitor::app::WordAtCaret(bareMemo);
            const std::string result = yomitor::lookup::LookUpWord(
                word, folder + "qmtDICEJ", folder + "qmtDICEE", false, idioms);
            barePopup.setPlainText(yomitor::app::FromSystemText(result));
            QApplication::processEvents();
            return static_cast<double>(timer.nsecsElapsed()) / 1000;
        };
        std::string warm;
        for (int i = 0; i < 20; ++i) {
            click(places[i % places.size()], i % 2, warm);
            bareClick(places[i % places.size()], i % 2);
        }

        std::vector<double> with, without, bareWith, bareWithout;
        size_t lost = 0, longer = 0;
        for (size_t i = 0; i < places.size(); ++i) {
            std::string on, off;
            const int boxes = windows.messageBoxes;
            if (i % 2) {
                with.push_back(click(places[i], true, on));
                bareWith.push_back(bareClick(places[i], true));
                without.push_back(click(places[i], false, off));
                bareWithout.push_back(bareClick(places[i], false));
            } else {
                bareWithout.push_back(bareClick(places[i], false));
                without.push_back(click(places[i], false, off));
                bareWith.push_back(bareClick(places[i], true));
                with.push_back(click(places[i], true, on));
            }
            if (windows.messageBoxes != boxes) continue;  // "NoData" both times
            const std::vector<std::string> kept = ShownLines(on);
            for (const std::string& line : ShownLines(off, false))
                if (!std::binary_search(kept.begin(), kept.end(), line)) ++lost;
            longer += on.size() > off.size();
        }
        const double a = Median(with), b = Median(without);
        const double floorOn = Median(bareWith), floorOff = Median(bareWithout);
        std::printf(
            "lookup click to popup shown, %zu clicks on words of 4+ letters (%zu with idioms "
            "listed): idioms on %.1f us, off %.1f us (medians), ratio %.2f (target <= 1.5); "
            "a bare Qt window with the same lookups: %.1f us and %.1f us\n",
            places.size(), longer, a, b, a / b, floorOn, floorOff);
        PrintBenchLine("lookup click with idioms, shipped dictionary", a, "us",
                       "the same click without idioms", b, "<= 1.5");
        PrintBenchLine("lookup click with idioms, shipped dictionary", a, "us",
                       "bare Qt window, same lookup with idioms (floor)", floorOn, "<= 1.5");
        PrintBenchLine("lookup click without idioms, shipped dictionary", b, "us",
                       "bare Qt window, same lookup (floor)", floorOff, "<= 1.5");
        if (lost) {
            std::fprintf(stderr,
                         "bench_window_idioms: %zu lines of the results without idioms missing "
                         "with them\n",
                         lost);
            std::filesystem::remove_all(folder);
            return 1;
        }
    }
    std::filesystem::remove_all(folder);
    return 0;
}
