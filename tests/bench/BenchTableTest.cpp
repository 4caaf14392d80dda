// The table scripts/bench prints: each row's target judged on the ratio, or
// on the figure itself after "value", with "yes", "MISSED", "-" for no
// target and "?" for a target it cannot read, and the count of each.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace yomitor::bench {
namespace {

// What the command printed on its standard output.
std::string Output(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string text;
    std::array<char, 4096> buffer{};
    while (pipe && std::fgets(buffer.data(), buffer.size(), pipe.get())) text += buffer.data();
    return text;
}

// The target and met columns of the table's line for the figure: the
// columns stand two spaces or more apart (figure, ours, baseline, baseline
// value, ratio, target, met, program).
std::string TargetAndMet(const std::string& table, const std::string& figure) {
    const size_t at = table.find("\n" + figure + "  ");
    if (at == std::string::npos) return "no row " + figure;
    const std::string line = table.substr(at + 1, table.find('\n', at + 1) - at - 1);
    // Cut at every run of two spaces or more; a single space stays inside.
    std::vector<std::string> columns;
    size_t start = 0;
    while (start <= line.size()) {
        size_t gap = line.find("  ", start);
        if (gap == std::string::npos) gap = line.size();
        columns.push_back(line.substr(start, gap - start));
        start = line.find_first_not_of(' ', gap);
        if (start == std::string::npos) break;
    }
    if (columns.size() != 8) return "columns: " + line;
    return columns[5] + " | " + columns[6];
}

TEST(BenchTable, JudgesEachTargetOnTheRatioOrOnTheValue) {
    struct Case {
        const char* figure;
        const char* value;
        const char* ratio;
        const char* target;
        const char* expected;
    };
    const Case kCases[] = {
        {"below", "5", "1.25", "<= 1.3", "<= 1.3 | yes"},
        {"above", "5", "1.25", "< 1", "< 1 | MISSED"},
        {"at-limit", "5", "1.3", "<= 1.3", "<= 1.3 | yes"},
        {"strict-at-limit", "5", "1", "< 1", "< 1 | MISSED"},
        {"at-least", "172", "1030", ">= 1", ">= 1 | yes"},
        {"about", "2.44", "2.44", "~2.5", "~2.5 | yes"},
        {"not-about", "2.3", "2.3", "~2.5", "~2.5 | MISSED"},
        {"value-zero", "0", "0", "value = 0", "value = 0 | yes"},
        {"value-not-zero", "3", "0.12", "value = 0", "value = 0 | MISSED"},
        {"value-all", "240", "1.07", "value = 240", "value = 240 | yes"},
        {"value-short", "239", "1.06", "value = 240", "value = 240 | MISSED"},
        {"value-at-most", "50", "1.01", "value <= 50", "value <= 50 | yes"},
        {"no-target", "1", "1", "-", "- | -"},
        {"unreadable", "1", "1", "all", "all | ?"},
    };
    support::TempFolder folder;
    std::string rows;
    for (const Case& c : kCases)
        rows += std::string("p\t") + c.figure + "\t" + c.value + "\ts\tbaseline\t4\t" + c.ratio +
                "\t" + c.target + "\n";
    const std::string file = folder.Write("table.tsv", rows);
    const std::string table = Output(std::string(BENCH_SCRIPT) + " --table " + file);
    for (const Case& c : kCases) EXPECT_EQ(TargetAndMet(table, c.figure), c.expected) << table;
    EXPECT_NE(table.find("targets: 7 met, 5 missed, 1 rows without a target, 1 of a form not "
                         "understood"),
              std::string::npos)
        << table;
}

}  // namespace
}  // namespace yomitor::bench
