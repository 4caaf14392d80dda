// Benchmark: adding a user's 100,000-entry StarDict dictionary end to end
// ("yomitor-cli add-dictionary": read, merge, write the sources, rebuild
// both dictionaries) against "yomitor-cli rebuild" of the merged sources
// alone, in the same run, on the program's real built-in sources when the
// dictionary packages are installed (generated ones of the same size
// otherwise). Each round adds (timed), rebuilds (timed) and removes the
// dictionary again; the medians are compared. The two must make the same
// dictionary: the run fails when their row counts differ.
//
//   userdict_bench [--entries N] [--rounds R]      (defaults: 100000, 3)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "BenchLine.h"
#include "Options.h"
#include "Programs.h"
#include "Statistics.h"
#include "TempFolder.h"
#include "dictionaries/DictionaryTable.h"
#include "tests/dictionaries/UserDictionaryWriters.h"

namespace {

namespace fs = std::filesystem;
using yomitor::bench::Fail;

struct Outcome {
    double seconds = 0;
    int status = -1;
    std::string out;
};

// Runs the program with the arguments, its standard output caught in a file
// (its standard error this program's own).
Outcome Run(const std::vector<std::string>& args, const std::string& outPath) {
    yomitor::bench::Streams streams;
    streams.output = outPath;
    streams.error.clear();
    const yomitor::bench::ProgramRun run = yomitor::bench::RunProgram(args, streams);
    return {run.seconds, run.status, yomitor::bench::FileText(outPath)};
}

// The row count the rebuild printed for qmtDICEJ (its line "qmtDICEJ: N
// rows"), or -1.
long EnglishJapaneseRows(const std::string& out) {
    const std::string line = "\nqmtDICEJ: ";
    const size_t at = ("\n" + out).find(line);
    if (at == std::string::npos) return -1;
    return std::atol(out.c_str() + at + line.size() - 1);
}

// Built-in sources of the real packages' size when they are not installed.
void GenerateSources(const std::string& folder) {
    std::mt19937 random(7);
    for (const auto& [name, rows] :
         {std::pair<const char*, int>{"qmtDICEJ.txt", 196600}, {"qmtDICEE.txt", 147306}}) {
        std::vector<yomitor::dictionaries::DictionaryRow> table;
        for (int i = 0; i < rows; ++i) {
            std::string word;
            for (int k = 3 + static_cast<int>(random() % 8); k > 0; --k)
                word += static_cast<char>('a' + random() % 26);
            table.push_back({word, "[n] 見出し " + word + "\r\n1. 訳語の例 " + std::to_string(i)});
        }
        yomitor::dictionaries::SortRows(table);
        yomitor::support::WriteBytes(folder + "/qmtDICDATA/" + name,
                                     yomitor::dictionaries::FormatTable(table));
    }
    yomitor::support::WriteBytes(
        folder + "/qmtDICDATA/schema.ini",
        yomitor::dictionaries::FormatSchemaIni({"qmtDICEJ.txt", "qmtDICEE.txt"}));
}

void WriteUserDictionary(const std::string& base, int entries) {
    std::vector<std::pair<std::string, std::string>> table;
    table.reserve(entries);
    for (int i = 0; i < entries; ++i) {
        std::string word = "u";
        for (int n = i; n > 0 || word.size() == 1; n /= 26) word += static_cast<char>('a' + n % 26);
        table.emplace_back(word, "利用者の辞書の見出し " + word + "\n1. 訳語 " + std::to_string(i) +
                                     "\n2. もう一つの訳 (another sense)");
    }
    std::sort(table.begin(), table.end());
    yomitor::dictionaries::testing::WritePlainStardict(base, table);
}

}  // namespace

int main(int argc, char** argv) {
    const yomitor::bench::Options options(argc, argv,
                                          "usage: userdict_bench [--entries N] [--rounds R]");
    const int entries = static_cast<int>(options.Number("--entries", 100000));
    const int rounds = std::max(1, static_cast<int>(options.Number("--rounds", 3)));
    const yomitor::bench::TempFolder scratch("userdict");
    const fs::path root = scratch / "run";
    const std::string program = (root / "program").string();
    fs::create_directories(program);
    const std::string out = (root / "out.txt").string();

    const bool packages = fs::exists("/usr/share/dictd/freedict-eng-jpn.index") &&
                          fs::exists("/usr/share/edict/edict") &&
                          fs::exists("/usr/share/dictd/wn.index");
    if (packages) {
        if (Run({YOMITOR_DICTBUILD_EXE, "--out", program}, out).status != 0)
            Fail("yomitor-dictbuild failed");
    } else {
        fs::create_directories(program + "/qmtDICDATA");
        GenerateSources(program);
    }
    WriteUserDictionary((root / "mine").string(), entries);
    std::printf("built-in sources: %s; user dictionary: %d-entry StarDict (dictzip)\n",
                packages ? "the installed packages" : "generated", entries);

    std::vector<double> adds, rebuilds;
    for (int round = 0; round < rounds; ++round) {
        const Outcome add =
            Run({YOMITOR_CLI_EXE, "add-dictionary", "--dir", program, (root / "mine.ifo").string()},
                out);
        const Outcome rebuild = Run({YOMITOR_CLI_EXE, "rebuild", program}, out);
        const Outcome remove =
            Run({YOMITOR_CLI_EXE, "remove-dictionary", "--dir", program, "mine"}, out);
        if (add.status != 0 || rebuild.status != 0 || remove.status != 0)
            Fail("a command failed (add " + std::to_string(add.status) + ", rebuild " +
                 std::to_string(rebuild.status) + ", remove " + std::to_string(remove.status) +
                 ")");
        const long added = EnglishJapaneseRows(add.out), rebuilt = EnglishJapaneseRows(rebuild.out);
        if (added < entries || added != rebuilt)
            Fail("add-dictionary made " + std::to_string(added) + " rows, the rebuild " +
                 std::to_string(rebuilt));
        std::printf("round %d: add-dictionary %.2f s, rebuild %.2f s (qmtDICEJ %ld rows)\n",
                    round + 1, add.seconds, rebuild.seconds, added);
        adds.push_back(add.seconds);
        rebuilds.push_back(rebuild.seconds);
    }
    const double add = yomitor::bench::Median(adds), rebuild = yomitor::bench::Median(rebuilds);
    std::printf("median: add-dictionary %.2f s, rebuild of the merged sources %.2f s, ratio %.2f\n",
                add, rebuild, add / rebuild);
    yomitor::bench::PrintBenchLine("add-dictionary, " + std::to_string(entries) + "-entry StarDict",
                                   add, "s", "yomitor-cli rebuild of the merged sources", rebuild,
                                   "<= 2");
    return 0;
}
