// Benchmark of the form rows' cost to a lookup: the real English-Japanese
// and English-English dictionaries built from the installed packages twice,
// without form rows and function words (the baseline) and with them, then
// LookUpWord over the words of the licence texts on both, word by word,
// alternating which goes first. The results differ by design (that is what
// the rows are for), so they are not compared; the figure is the time.
//
// usage: bench_lookup_forms [--words N]
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchLine.h"
#include "LicenceWords.h"
#include "dictionaries/SourceBuilder.h"
#include "lookup/LookupDriver.h"
#include "storage/DictionaryRebuild.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;
namespace lookup = yomitor::lookup;

[[noreturn]] void Die(const std::string& message) {
    std::fprintf(stderr, "bench_lookup_forms: %s\n", message.c_str());
    std::exit(1);
}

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
    if (report.stoppedEarly) Die("rebuild stopped: " + report.stopReason);
    std::printf("%s: %zu English-Japanese rows (%zu form rows), %zu English-English rows (%zu)\n",
                withForms ? "with form rows" : "without form rows", built.englishJapaneseRows,
                built.englishJapaneseFormRows, built.englishEnglishRows,
                built.englishEnglishFormRows);
}

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void Compare(const char* title, const std::string& without, const std::string& with,
             const std::vector<std::string>& words, bool englishEnglish) {
    double timeWithout = 0, timeWith = 0;
    auto run = [&](const std::string& folder, double& total, const std::string& word) {
        const auto start = Clock::now();
        lookup::LookUpWord(word, folder + "/qmtDICEJ", folder + "/qmtDICEE", englishEnglish, false);
        total += Micros(Clock::now() - start);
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
    size_t wordCount = 20000;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::string(argv[i]) != "--words") Die(std::string("unknown option ") + argv[i]);
        wordCount = std::stoul(argv[i + 1]);
    }
    std::string folder = (fs::temp_directory_path() / "yomitor-bench-forms-XXXXXX").string();
    if (!::mkdtemp(folder.data())) Die("cannot make a temporary folder");
    const std::vector<std::string> words = yomitor::bench::LicenceWords(wordCount);
    if (words.empty()) Die("no text in /usr/share/common-licenses");
    try {
        MakeDictionaries(folder + "/without", false);
        MakeDictionaries(folder + "/with", true);
    } catch (const std::exception& error) {
        Die(error.what());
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
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return 0;
}
