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
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "BenchLine.h"
#include "dictionaries/DictionaryTable.h"
#include "tests/dictionaries/UserDictionaryWriters.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    double seconds = 0;
    int status = -1;
    std::string out;
};

// Runs the program with the arguments, its standard output caught in a file.
Outcome Run(const std::vector<std::string>& args, const std::string& outPath) {
    std::vector<char*> argv;
    std::vector<std::string> copy = args;
    for (auto& arg : copy) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::fflush(stdout);  // or the child would print it again
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (!std::freopen(outPath.c_str(), "w", stdout)) ::_exit(126);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    Outcome outcome;
    outcome.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(outPath);
    std::stringstream text;
    text << in.rdbuf();
    outcome.out = text.str();
    return outcome;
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

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int entries = 100000;
    int rounds = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--entries") entries = std::atoi(argv[i + 1]);
        if (flag == "--rounds") rounds = std::max(1, std::atoi(argv[i + 1]));
    }
    const fs::path root =
        fs::temp_directory_path() / ("yomitor-userdict-bench-" + std::to_string(::getpid()));
    const std::string program = (root / "program").string();
    fs::create_directories(program);
    const std::string out = (root / "out.txt").string();

    const bool packages = fs::exists("/usr/share/dictd/freedict-eng-jpn.index") &&
                          fs::exists("/usr/share/edict/edict") &&
                          fs::exists("/usr/share/dictd/wn.index");
    if (packages) {
        if (Run({YOMITOR_DICTBUILD_EXE, "--out", program}, out).status != 0) {
            std::fprintf(stderr, "userdict_bench: yomitor-dictbuild failed\n");
            return 1;
        }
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
        if (add.status != 0 || rebuild.status != 0 || remove.status != 0) {
            std::fprintf(stderr,
                         "userdict_bench: a command failed (add %d, rebuild %d, remove %d)\n",
                         add.status, rebuild.status, remove.status);
            return 1;
        }
        const long added = EnglishJapaneseRows(add.out), rebuilt = EnglishJapaneseRows(rebuild.out);
        if (added < entries || added != rebuilt) {
            std::fprintf(stderr, "userdict_bench: add-dictionary made %ld rows, the rebuild %ld\n",
                         added, rebuilt);
            return 1;
        }
        std::printf("round %d: add-dictionary %.2f s, rebuild %.2f s (qmtDICEJ %ld rows)\n",
                    round + 1, add.seconds, rebuild.seconds, added);
        adds.push_back(add.seconds);
        rebuilds.push_back(rebuild.seconds);
    }
    fs::remove_all(root);
    const double add = Median(adds), rebuild = Median(rebuilds);
    std::printf("median: add-dictionary %.2f s, rebuild of the merged sources %.2f s, ratio %.2f\n",
                add, rebuild, add / rebuild);
    yomitor::bench::PrintBenchLine("add-dictionary, " + std::to_string(entries) + "-entry StarDict",
                                   add, "s", "yomitor-cli rebuild of the merged sources", rebuild,
                                   "<= 2");
    return 0;
}
