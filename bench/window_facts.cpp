// A lookup click with the word's band and IPA worked out and shown beside
// the entries against the same click without them, both with the sense
// step, on the shipped dictionaries, tagger model and word tables, in a
// document of real English text: Memo1Click and the events that paint the
// popup, at the same places, in blocks of ten clicks each way. The first click with the facts,
// which reads the two tables, is measured on its own.
//
// usage: bench_window_facts [--clicks N]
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
#include "app/WordFactsView.h"

namespace {

using namespace yomitor::bench;

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const Options options(argc, argv, "usage: bench_window_facts [--clicks N]");
    const int clicks = std::max(1, static_cast<int>(options.Number("--clicks", 400)));
    QApplication application(argc, argv);
    const std::string folder = ShippedDictionaries(DICTBUILD_PROGRAM, "facts");
    for (const char* file : {TAGGER_MODEL_FILE, FREQUENCY_TABLE_FILE, PRONUNCIATION_TABLE_FILE})
        std::filesystem::copy_file(file, folder + std::filesystem::path(file).filename().string());
    int failed = 0;
    {
        Windows windows(folder);
        windows.Open("/usr/share/common-licenses/GPL-3");
        const std::vector<int> places =
            LetterWordPlaces(windows.form1->Memo1->toPlainText(), clicks, 2, 11);
        if (places.empty()) Fail("no words in the document");
        yomitor::app::ReadingSession& session = windows.form1->Session();
        session.SetContextStep(
            yomitor::app::MakeSenseContextStep(folder, yomitor::app::ShippedAnalysis(folder)));
        const auto facts = std::make_shared<yomitor::wordfacts::WordFactsSource>(folder);

        size_t shownWithFacts = 0;
        auto click = [&](int place, bool withFacts) {
            session.SetWordFacts(withFacts ? facts : nullptr);
            const double micros = windows.TimedClick(place);
            QWidget* tag = yomitor::app::WordFactsTagOf(*windows.form2->Memo1);
            if (withFacts && tag && !tag->isHidden()) ++shownWithFacts;
            return micros;
        };
        // A click before the timing reads the tagger's model for both.
        click(places[0], false);
        const double firstClick = click(places[0], true);
        for (int i = 0; i < 20; ++i) click(places[i % places.size()], i % 2);

        // In blocks of ten clicks at the same places, first with the facts
        // and then without or the other way round, so that the tag is shown
        // and taken away once a block, as a reader who keeps them sees it
        // stay, not at every click.
        constexpr size_t kBlock = 10;
        std::vector<double> with, without;
        shownWithFacts = 0;
        for (size_t from = 0; from < places.size(); from += kBlock) {
            const size_t to = std::min(places.size(), from + kBlock);
            const bool withFirst = (from / kBlock) % 2 == 0;
            for (int pass = 0; pass < 2; ++pass) {
                const bool withFacts = (pass == 0) == withFirst;
                for (size_t i = from; i < to; ++i)
                    (withFacts ? with : without).push_back(click(places[i], withFacts));
            }
        }
        const double a = Median(with), b = Median(without);
        std::printf(
            "lookup click to popup shown, %zu clicks on the words of GPL-3 (sense step on): with "
            "the "
            "band and IPA %.1f us, without %.1f us (medians), ratio %.3f (target <= 1.1); facts "
            "shown "
            "on %zu clicks; the first click with them, reading the word tables, %.1f us\n",
            places.size(), a, b, a / b, shownWithFacts, firstClick);
        PrintBenchLine("lookup click with the band and IPA, shipped dictionaries", a, "us",
                       "the same click without them", b, "<= 1.1");
        PrintBenchLine("first click with the band and IPA (word tables read)", firstClick, "us",
                       "a later click without them", b, "-");
        if (shownWithFacts == 0) {
            std::fprintf(stderr, "bench_window_facts: no click showed a band or an IPA\n");
            failed = 1;
        }
    }
    std::filesystem::remove_all(folder);
    return failed;
}
