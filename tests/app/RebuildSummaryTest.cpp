// The one line that sums up a rebuild.
#include <gtest/gtest.h>

#include <functional>

#include "app/RebuildSummary.h"

namespace yomitor::app {
namespace {

// Compares whole summary lines, character for character, with what RebuildSummary makes of
// hand-built rebuild reports. Filled gives the outcome of a dictionary that went through without
// trouble, and the failure cases start from it and change only the fields that matter to them.
// What they leave alone, such as the row count, therefore still shows in the expected text. The
// last test checks the digit grouping on its own.
storage::DictionaryOutcome Filled(const std::string& name, long long rows) {
    storage::DictionaryOutcome d;
    d.name = name;
    d.sourcePresent = d.fileCreated = d.tableCreated = d.filled = true;
    d.rowCount = rows;
    return d;
}

TEST(RebuildSummary, NamesEachDictionaryWithItsRowsEnglishJapaneseFirst) {
    storage::RebuildReport report;
    // The report holds qmtDICEE first but the line starts with qmtDICEJ, so the order comes from
    // the names and not from the places in the report.
    report.dictionaries = {Filled("qmtDICEE", 147306), Filled("qmtDICEJ", 196600)};
    EXPECT_EQ(RebuildSummary(report), "英和辞典 196,600 件、英英辞典 147,306 件");
}

TEST(RebuildSummary, SaysWhatWentWrongInTheDictionarysPlace) {
    struct Case {
        const char* situation;
        std::function<void(storage::DictionaryOutcome&)> spoil;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"one row", [](auto& d) { d.rowCount = 1; }, "英和辞典 1 件"},
        {"no source",
         [](auto& d) {
             d.sourcePresent = d.filled = false;
             d.rowCount = 0;
         },
         "英和辞典 0 件 (元データ qmtDICDATA/qmtDICEJ.txt がありません)"},
        {"fill failed",
         [](auto& d) {
             d.filled = false;
             d.rowCount = 0;
             d.error = "Unterminated quoted field";
         },
         "英和辞典 0 件 (元データを読めませんでした: Unterminated quoted field)"},
        {"no table",
         [](auto& d) {
             d.tableCreated = d.filled = false;
             d.error = "disk I/O error";
         },
         "英和辞典の表を作れませんでした (disk I/O error)"},
        {"no file",
         [](auto& d) {
             d.fileCreated = d.tableCreated = d.filled = false;
             d.error = "is a directory";
         },
         "英和辞典を作れませんでした (is a directory)"},
        {"kept without its source",
         [](auto& d) {
             // The row count stays at the 196600 set by Filled, so the line can still give the
             // size of the kept dictionary. The error text is not repeated: a missing source has
             // its own wording.
             d.sourcePresent = d.fileCreated = d.tableCreated = d.filled = false;
             d.kept = true;
             d.error = "no source qmtDICDATA/qmtDICEJ.txt: the dictionary is kept as it was";
         },
         "英和辞典 196,600 件、元のまま (元データ qmtDICDATA/qmtDICEJ.txt がありません)"},
        {"kept when the new one failed",
         [](auto& d) {
             // Here the source is present, so the brackets hold the error itself.
             d.filled = false;
             d.kept = true;
             d.error = "disk I/O error";
         },
         "英和辞典 196,600 件、元のまま (disk I/O error)"},
    };
    for (const auto& c : cases) {
        storage::RebuildReport report;
        report.dictionaries = {Filled("qmtDICEE", 5), Filled("qmtDICEJ", 196600)};
        // Index 1 is qmtDICEJ. The other dictionary stays whole, so its part must follow unchanged
        // after every kind of failure.
        c.spoil(report.dictionaries[1]);
        EXPECT_EQ(RebuildSummary(report), std::string(c.line) + "、英英辞典 5 件") << c.situation;
    }
    // With no dictionaries in the report, the stop reason alone makes the line.
    storage::RebuildReport stopped;
    stopped.stoppedEarly = true;
    stopped.stopReason = "Permission denied: qmtDICEJ";
    EXPECT_EQ(RebuildSummary(stopped), "辞書を作り直せませんでした: Permission denied: qmtDICEJ");
}

TEST(GroupedNumber, PutsACommaBetweenEachThreeDigits) {
    // 999 and 1000 lie on either side of the first comma, and the minus sign does not count as a
    // digit.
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
