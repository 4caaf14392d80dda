// Benchmark of the form rows' cost to a lookup: the real English-Japanese
// and English-English dictionaries built from the installed packages twice,
// without form rows and function words (the baseline) and with them, then
// LookUpWord over the words of the licence texts on both, word by word,
// alternating which goes first. The results differ by design (that is what
// the rows are for), so they are not compared; the figure is the time.
//
// usage: bench_lookup_forms [--words N]
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchLine.h"
#include "LicenceWords.h"
#include "Options.h"
#include "TempFolder.h"
#include "Timing.h"
#include "dictionaries/SourceBuilder.h"
#include "lookup/LookupDriver.h"
#include "storage/DictionaryRebuild.h"

namespace {

namespace lookup = yomitor::lookup;
using yomitor::bench::Fail;

// Builds the sources into folder and rebuilds its two dictionaries.
void MakeDictionaries(const std::string& folder, bool withForms) {
    yomitor::dictionaries::BuildOptions options;
    options.outDir = folder;
    if (!withForms) {
        options.wordnetDictFolder.clear();
        options.functionWords = false;
    }
    const auto built = yomitor::dictionaries::BuildDictionarySources(options);
    const auto report = yomitor::storage::RebuildDictionaries(folder + "/");
    if (report.stoppedEarly) Fail("rebuild stopped: " + report.stopReason);
    std::printf("%s: %zu English-Japanese rows (%zu form rows), %zu English-English rows (%zu)\n",
                withForms ? "with form rows" : "without form rows", built.englishJapaneseRows,
                built.englishJapaneseFormRows, built.englishEnglishRows,
                built.englishEnglishFormRows);
}

void Compare(const char* title, const std::string& without, const std::string& with,
             const std::vector<std::string>& words, bool englishEnglish) {
    double timeWithout = 0, timeWith = 0;
    auto run = [&](const std::string& folder, double& total, const std::string& word) {
        total += yomitor::bench::MicrosOf([&] {
            lookup::LookUpWord(word, folder + "/qmtDICEJ", folder + "/qmtDICEE", englishEnglish,
                               false);
        });
    };
    for (size_t i = 0; i < words.size(); ++i) {
        if (i % 2 == 0) {
            run(without, timeWithout, words[i]);
            run(with, timeWith, words[i]);
        } else {
            run(with, timeWith, words[i]);
            run(without, timeWithout, words[i]);
        }
    }
    std::printf(
        "%s: %zu lookups, without form rows %.1f ms, with %.1f ms, ratio %.3f (target <= 1.10)\n",
        title, words.size(), timeWithout / 1000, timeWith / 1000, timeWith / timeWithout);
    yomitor::bench::PrintBenchLine(std::string("LookUpWord with form rows, ") + title,
                                   timeWith / 1000, "ms", "the same dictionary without them",
                                   timeWithout / 1000, "<= 1.10");
}

}  // namespace

int main(int argc, char** argv) {
    const yomitor::bench::Options options(argc, argv, "usage: bench_lookup_forms [--words N]");
    const auto wordCount = static_cast<size_t>(options.Number("--words", 20000));
    const yomitor::bench::TempFolder scratch("forms");
    const std::string folder = scratch / "dictionaries";
    const std::vector<std::string> words = yomitor::bench::LicenceWords(wordCount);
    if (words.empty()) Fail("no text in /usr/share/common-licenses");
    try {
        MakeDictionaries(folder + "/without", false);
        MakeDictionaries(folder + "/with", true);
    } catch (const std::exception& error) {
        Fail(error.what());
    }
    // Warm the file cache for both alike.
    for (size_t i = 0; i < std::min<size_t>(500, words.size()); ++i) {
        for (const char* side : {"/without", "/with"})
            lookup::LookUpWord(words[i], folder + side + "/qmtDICEJ", "", false, false);
    }
    Compare("English-Japanese, words of the licence texts", folder + "/without", folder + "/with",
            words, false);
    Compare("English-English, words of the licence texts", folder + "/without", folder + "/with",
            words, true);
    return 0;
}
