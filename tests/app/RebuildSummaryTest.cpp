// The one line that sums up a rebuild.
#include <gtest/gtest.h>

#include <functional>

#include "app/RebuildSummary.h"

namespace yomitor::app {
namespace {

storage::DictionaryOutcome Filled(const std::string& name, long long rows) {
    storage::DictionaryOutcome d;
    d.name = name;
    d.sourcePresent = d.fileCreated = d.tableCreated = d.filled = true;
    d.rowCount = rows;
    return d;
}

TEST(RebuildSummary, NamesEachDictionaryWithItsRowsEnglishJapaneseFirst) {
    storage::RebuildReport report;
    report.dictionaries = {Filled("qmtDICEE", 147306), Filled("qmtDICEJ", 196600)};
    EXPECT_EQ(RebuildSummary(report),
              "English-Japanese 196,600 rows, English-English 147,306 rows");
}

TEST(RebuildSummary, SaysWhatWentWrongInTheDictionarysPlace) {
    struct Case {
        const char* situation;
        std::function<void(storage::DictionaryOutcome&)> spoil;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"one row", [](auto& d) { d.rowCount = 1; }, "English-Japanese 1 row"},
        {"no source",
         [](auto& d) {
             d.sourcePresent = d.filled = false;
             d.rowCount = 0;
         },
         "English-Japanese 0 rows (no source qmtDICDATA/qmtDICEJ.txt)"},
        {"fill failed",
         [](auto& d) {
             d.filled = false;
             d.rowCount = 0;
             d.error = "Unterminated quoted field";
         },
         "English-Japanese 0 rows (the source could not be read: Unterminated quoted field)"},
        {"no table",
         [](auto& d) {
             d.tableCreated = d.filled = false;
             d.error = "disk I/O error";
         },
         "English-Japanese created without its table (disk I/O error)"},
        {"no file",
         [](auto& d) {
             d.fileCreated = d.tableCreated = d.filled = false;
             d.error = "is a directory";
         },
         "English-Japanese not created (is a directory)"},
    };
    for (const auto& c : cases) {
        storage::RebuildReport report;
        report.dictionaries = {Filled("qmtDICEE", 5), Filled("qmtDICEJ", 196600)};
        c.spoil(report.dictionaries[1]);
        EXPECT_EQ(RebuildSummary(report), std::string(c.line) + ", English-English 5 rows")
            << c.situation;
    }
    storage::RebuildReport stopped;
    stopped.stoppedEarly = true;
    stopped.stopReason = "Permission denied: qmtDICEJ";
    EXPECT_EQ(RebuildSummary(stopped), "Nothing was rebuilt: Permission denied: qmtDICEJ");
}

TEST(GroupedNumber, PutsACommaBetweenEachThreeDigits) {
    const std::pair<long long, const char*> cases[] = {{0, "0"},
                                                       {999, "999"},
                                                       {1000, "1,000"},
                                                       {196600, "196,600"},
                                                       {1234567, "1,234,567"},
                                                       {-4096, "-4,096"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(GroupedNumber(value), text);
}

}  // namespace
}  // namespace yomitor::app
