// Tests of yomitor-cli add-dictionary, dictionaries and remove-dictionary,
// run as child processes on a program folder: what they print, what the
// lookup then finds, and a refused dictionary leaving sources and
// dictionaries as they were.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "DictbuildFixtures.h"
#include "UserDictionaryWriters.h"
#include "dictionaries/DictionaryTable.h"

namespace yomitor::dictionaries {
namespace {

using support::ReadBytes;
using support::TempFolder;
using support::WriteBytes;

// Drives the command-line tool through a shell and judges it by exit status, printed text and the
// files it leaves. Each test builds its own Program, a throwaway folder with a one-row built-in
// table and a two-entry StarDict dictionary beside it that is not yet added. Run hands back an
// Outcome, whose status stays apart from the tool's own codes with -1 when the shell did not exit
// normally. The expectations tell three codes apart: 0 for success, 1 for a refused change or a
// word not found, and 2 for a wrong command line.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

struct Program {
    TempFolder root;
    // Initialized from root, so it must stay declared after it.
    std::string folder = root / "program";
    Program() {
        std::filesystem::create_directories(folder + "/qmtDICDATA");
        WriteBytes(folder + "/qmtDICDATA/qmtDICEJ.txt", FormatTable({{"cat", "猫"}}));
        WriteBytes(folder + "/qmtDICDATA/schema.ini",
                   FormatSchemaIni({"qmtDICEJ.txt", "qmtDICEE.txt"}));
        testing::StardictOptions options;
        options.ifoExtra = "copyright=GNU GPL 2 or later\n";
        // One headword repeats the built-in "cat" and the other is new, so a test can see both the
        // order of rows under a shared headword and a word that only the added dictionary
        // supplies.
        testing::WritePlainStardict(root / "mine", {{"cat", "ねこ"}, {"yomitorword", "読み取り語"}},
                                    options);
    }
    // The tool with the arguments; outputs caught in files.
    Outcome Run(const std::string& arguments) const {
        // Both files lie beside the program folder, not in it, and each run overwrites them. The
        // arguments reach the shell unquoted, so a path with a space would split.
        const std::string out = root / "out.txt", err = root / "err.txt";
        const int status = std::system(
            (std::string(YOMITOR_CLI_PATH) + " " + arguments + " >" + out + " 2>" + err).c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(out), ReadBytes(err)};
    }
};

TEST(CliUserDictionaries, AddListLookUpAndRemove) {
    Program p;
    Outcome add = p.Run("add-dictionary --dir " + p.folder + " " + (p.root / "mine.ifo"));
    ASSERT_EQ(add.status, 0) << add.err;
    EXPECT_NE(
        add.out.find(
            "added mine (StarDict 3.0.0, Test dictionary) to qmtDICEJ: 2 rows, after the built-in "
            "entries of each headword\n"),
        std::string::npos)
        << add.out;
    // One built-in row plus the two added ones.
    EXPECT_NE(add.out.find("qmtDICEJ: 3 rows\n"), std::string::npos) << add.out;
    EXPECT_NE(add.out.find("2 rows added in "), std::string::npos) << add.out;

    Outcome lookup = p.Run("lookup --dir " + p.folder + " yomitorword cat");
    EXPECT_EQ(lookup.status, 0) << lookup.err;
    // Answers follow the order of the arguments, and "cat" comes twice, built-in row first.
    EXPECT_EQ(lookup.out, "yomitorword\r\n読み取り語\r\n\r\ncat\r\n猫\r\n\r\ncat\r\nねこ\r\n\r\n");

    Outcome list = p.Run("dictionaries --dir " + p.folder);
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.out,
              "mine: 2 entries in qmtDICEJ, after the built-in entries (StarDict 3.0.0)\n"
              "  title: Test dictionary\n  licence: GNU GPL 2 or later\n");

    Outcome remove = p.Run("remove-dictionary --dir " + p.folder + " mine");
    EXPECT_EQ(remove.status, 0) << remove.err;
    EXPECT_NE(remove.out.find("removed mine from qmtDICEJ\n"), std::string::npos) << remove.out;
    EXPECT_EQ(p.Run("lookup --dir " + p.folder + " yomitorword").status, 1);
    EXPECT_EQ(p.Run("dictionaries --dir " + p.folder).out,
              "no user dictionaries (yomitor-cli add-dictionary FILE adds one)\n");
}

TEST(CliUserDictionaries, ARefusedDictionaryLeavesSourcesAndDictionariesAlone) {
    Program p;
    // Without this rebuild there might be no dictionary file yet, and ReadBytes would give an
    // empty string before and after, making the later comparison prove nothing.
    ASSERT_EQ(p.Run("rebuild " + p.folder).status, 0);
    // With 32-bit offsets the entry for "cat" takes 12 bytes (3 letters, a NUL, 4 of offset, 4 of
    // size), so 10 bytes end inside it.
    WriteBytes(p.root / "mine.idx", ReadBytes(p.root / "mine.idx").substr(0, 10));
    const std::string table = ReadBytes(p.folder + "/qmtDICDATA/qmtDICEJ.txt");
    const std::string dictionary = ReadBytes(p.folder + "/qmtDICEJ");

    Outcome add = p.Run("add-dictionary --dir " + p.folder + " " + (p.root / "mine.ifo"));
    EXPECT_EQ(add.status, 1);
    // A search from the right starting at 0 can match only at 0, so this demands that the message
    // begin with the text.
    EXPECT_EQ(add.err.rfind("yomitor-cli add-dictionary: " + (p.root / "mine.idx") +
                                ": the .idx holds 10 bytes",
                            0),
              0u)
        << add.err;
    EXPECT_NE(add.err.find("Nothing was changed."), std::string::npos);
    EXPECT_EQ(ReadBytes(p.folder + "/qmtDICDATA/qmtDICEJ.txt"), table);
    EXPECT_EQ(ReadBytes(p.folder + "/qmtDICEJ"), dictionary);
    EXPECT_FALSE(std::filesystem::exists(p.folder + "/qmtDICDATA/user"));
}

TEST(CliUserDictionaries, UsageErrors) {
    Program p;
    for (const char* arguments :
         {"add-dictionary", "add-dictionary --bogus x", "remove-dictionary",
          "remove-dictionary a b", "dictionaries extra", "remove-dictionary --first x"})
        EXPECT_EQ(p.Run(std::string(arguments) + " --dir " + p.folder).status, 2) << arguments;
    // The command line is well formed here but its folder does not exist, hence 1 and not 2.
    EXPECT_EQ(p.Run("add-dictionary --dir " + (p.root / "none") + " x.ifo").status, 1);
}

}  // namespace
}  // namespace yomitor::dictionaries
