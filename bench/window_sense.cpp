// A lookup click with the sense step (the sentence tagged, the phrases
// around the word asked for, the entries ordered for its use) against the
// same click without it (the session showing LookUpWord's result as it is),
// on the shipped dictionaries and the shipped tagger model, in a document
// of real English text: Memo1Click and the events that paint the popup, at
// the same places in turn. The first click, which reads the tagger's model,
// is measured on its own. Every result with the step must hold the same
// lines as the one without it (some moved, a phrase or base form added, the
// headword line of an entry shown twice once), or the run fails.
//
// usage: bench_window_sense [--clicks N]
#include <QApplication>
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
#include "app/ReadingSession.h"
#include "app/SenseContext.h"
#include "app/TForm1.h"
#include "app/TForm2.h"

namespace {

using namespace yomitor::bench;

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const Options options(argc, argv, "usage: bench_window_sense [--clicks N]");
    const int clicks = std::max(1, static_cast<int>(options.Number("--clicks", 400)));
    QApplication application(argc, argv);
    const std::string folder = ShippedDictionaries(DICTBUILD_PROGRAM, "sense");
    std::filesystem::copy_file(TAGGER_MODEL_FILE, folder + "english-ewt.model");
    int failed = 0;
    {
        Windows windows(folder);
        windows.Open("/usr/share/common-licenses/GPL-3");
        const std::vector<int> places =
            LetterWordPlaces(windows.form1->Memo1->toPlainText(), clicks, 2, 7);
        if (places.empty()) Fail("no words in the document");
        yomitor::app::ReadingSession& session = windows.form1->Session();
        const yomitor::app::ContextStep withStep =
            yomitor::app::MakeSenseContextStep(folder, yomitor::app::ShippedAnalysis(folder));

        auto click = [&](int place, bool sense, std::string& shown) {
            if (sense)
                session.SetContextStep(withStep);
            else
                session.SetContextStep(yomitor::app::ShowAsLookedUp);
            const double micros = windows.TimedClick(place);
            shown = windows.form2->Memo1->toPlainText().toStdString();
            return micros;
        };
        std::string first;
        const double firstClick = click(places[0], true, first);
        std::string warm;
        for (int i = 0; i < 20; ++i) click(places[i % places.size()], i % 2, warm);

        std::vector<double> with, without;
        size_t lost = 0;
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
            const std::vector<std::string> kept = ShownLines(on);
            for (const std::string& line : ShownLines(off, false)) {
                if (!std::binary_search(kept.begin(), kept.end(), line)) ++lost;
            }
        }
        const double a = Median(with), b = Median(without);
        std::printf(
            "lookup click to popup shown, %zu clicks on the words of GPL-3: with the sense step "
            "%.1f us, without %.1f us (medians), ratio %.2f (target <= 1.3); the first click, "
            "reading the tagger's model, %.1f us\n",
            places.size(), a, b, a / b, firstClick);
        PrintBenchLine("lookup click with the sense step, shipped dictionaries", a, "us",
                       "the same click without it", b, "<= 1.3");
        PrintBenchLine("first click with the sense step (tagger model read)", firstClick, "us",
                       "a later click without it", b, "<= 20");
        if (lost) {
            std::fprintf(stderr, "bench_window_sense: %zu lines of LookUpWord's results missing\n",
                         lost);
            failed = 1;
        }
    }
    std::filesystem::remove_all(folder);
    return failed;
}
