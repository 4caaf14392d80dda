// Benchmark: the dictionary rebuild from a generated source, against the
// sqlite3 shell's ".import" of the same file into the same schema (index
// first), in the same run. Prints the time ratio and our peak memory.
//
//   storage_rebuild_bench [ROWS...]     (default: 100000 1000000)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "BenchLine.h"
#include "Programs.h"
#include "TempFolder.h"
#include "Timing.h"
#include "storage/DictionaryRebuild.h"

namespace {

namespace fs = std::filesystem;
using yomitor::bench::ProgramRun;

// Runs work in a child process: its own time and peak memory, nothing shared.
template <typename Work>
ProgramRun InChild(Work work) {
    const auto start = yomitor::bench::Clock::now();
    std::fflush(stdout);  // or the child would print it again
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(work());
    return yomitor::bench::WaitForProgram(pid, start);
}

void WriteSource(const std::string& path, long rows) {
    std::ofstream out(path, std::ios::binary);
    std::mt19937 random(42);
    out << "fld1,fld2\r\n";
    std::string word, entry;
    for (long i = 0; i < rows; ++i) {
        word.clear();
        const int length = 3 + static_cast<int>(random() % 9);
        for (int k = 0; k < length; ++k) word += static_cast<char>('a' + random() % 26);
        entry = "\"(n) a thing, called " + word + " \"\"" + std::to_string(i) + "\"\"; see also " +
                word + "s\"";
        out << word << ',' << entry << "\r\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<long> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atol(argv[i]));
    if (sizes.empty()) sizes = {100000, 1000000};

    const yomitor::bench::TempFolder scratch("rebuild");
    const fs::path root = scratch / "run";
    std::printf("%10s %12s %14s %8s %14s %16s\n", "rows", "rebuild s", "sqlite3 .import", "ratio",
                "our peak MB", "sqlite3 peak MB");
    for (long rows : sizes) {
        fs::remove_all(root);
        fs::create_directories(root / "app/qmtDICDATA");
        fs::create_directories(root / "shell");
        const std::string source = (root / "app/qmtDICDATA/qmtDICEE.txt").string();
        WriteSource(source, rows);
        const std::string appDir = (root / "app").string() + "/";

        const ProgramRun ours = InChild([&] {
            const auto report = yomitor::storage::RebuildDictionaries(appDir);
            return report.dictionaries[0].filled && report.dictionaries[0].rowCount == rows ? 0 : 1;
        });

        const std::string script = (root / "shell/import.sql").string();
        {
            std::ofstream sql(script);
            sql << "CREATE TABLE tbl00(fld1 TEXT COLLATE NOCASE, fld2 TEXT COLLATE NOCASE);\n"
                << "CREATE INDEX MyIDX ON tbl00(fld1);\n"
                << ".import --csv --skip 1 " << source << " tbl00\n";
        }
        const std::string db = (root / "shell/db").string();
        // The shell from a child of this program too, so that both peaks
        // start from the same process size.
        const ProgramRun shell = InChild([&] {
            yomitor::bench::Streams streams;
            streams.input = script;
            return yomitor::bench::RunProgram({"sqlite3", db}, streams).status;
        });
        if (ours.status != 0 || shell.status != 0) {
            yomitor::bench::Fail("a run failed (ours " + std::to_string(ours.status) +
                                 ", sqlite3 " + std::to_string(shell.status) + ")");
        }
        std::printf("%10ld %12.3f %14.3f %8.2f %14.1f %16.1f\n", rows, ours.seconds, shell.seconds,
                    ours.seconds / shell.seconds, ours.peakKb / 1024.0, shell.peakKb / 1024.0);
        const std::string rowsText = std::to_string(rows) + " rows";
        yomitor::bench::PrintBenchLine("dictionary rebuild, " + rowsText, ours.seconds, "s",
                                       "sqlite3 .import", shell.seconds, "<= 1.5");
        yomitor::bench::PrintBenchLine("rebuild peak memory, " + rowsText, ours.peakKb / 1024.0,
                                       "MB", "sqlite3 .import peak", shell.peakKb / 1024.0,
                                       "<= 1.5");
    }
    return 0;
}
