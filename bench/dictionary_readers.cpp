// The dictionary readers' time on inputs of many openers and no closer (the
// cases of the readers' growth test): each reader on 400,000 openers
// against the same reader on 200,000, and on 200,000 against 100,000, in
// the same run; the row is the doubling with the smaller ratio, as the test
// takes it, so that one step across a cache's size does not pass for the
// growth. A linear reader gives about 2, one that searches from each opener
// to the end of its text about 4.
//
// usage: bench_dictionary_readers [--openers N]   (the smaller size; default 100000)
#include <cstdio>
#include <string>

#include "BenchLine.h"
#include "Options.h"
#include "ReaderGrowthCases.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TimeGrowth.h"

namespace {

using namespace yomitor;

std::string Openers(size_t n) {
    return n % 1000 == 0 ? std::to_string(n / 1000) + ",000" : std::to_string(n);
}

}  // namespace

int main(int argc, char** argv) {
    const bench::Options options(argc, argv, "usage: bench_dictionary_readers [--openers N]");
    const auto size = static_cast<size_t>(options.Number("--openers", 100000));
    support::TempFolder folder;
    for (const dictionaries::testing::ReaderGrowthCase& c :
         dictionaries::testing::ReaderGrowthCases(folder)) {
        const support::DoublingTimes first = support::TimeDoubling(c.make, c.read, size);
        const support::DoublingTimes second = support::TimeDoubling(c.make, c.read, size * 2);
        const support::DoublingTimes& kept = first.Ratio() <= second.Ratio() ? first : second;
        const size_t at = &kept == &first ? size : size * 2;
        const double perRun = 1.0 / kept.repeats;
        std::printf("%-42s %s openers %.3g s, %s %.3g s, ratio %.2f (other doubling %.2f)\n",
                    c.reader, Openers(at).c_str(), kept.small * perRun, Openers(2 * at).c_str(),
                    kept.large * perRun, kept.Ratio(), (&kept == &first ? second : first).Ratio());
        bench::PrintBenchLine(std::string(c.reader) + ", " + Openers(2 * at) + " openers",
                              kept.large * perRun, "s", "the same on " + Openers(at),
                              kept.small * perRun, "<= 2.5");
    }
    return 0;
}
