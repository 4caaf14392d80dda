// Tests of "yomitor-cli lookup": result bytes on standard output, "NoData" on
// standard error, exit statuses, refused words and the batch mode.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "storage/Database.h"
#include "tests/support/Dictionaries.h"
#include "tests/support/TempFolder.h"

namespace yomitor::lookup {
namespace {

using support::MakeDictionary;
using support::RowsFor;
using support::TempFolder;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Runs the tool with the arguments, standard input from the text, outputs
// caught in files of the folder (no pipes, so nothing can block).
Outcome RunCli(const TempFolder& folder, const std::vector<std::string>& args,
               const std::string& input = "") {
    const std::string inPath = folder.Path() + "stdin.txt";
    const std::string outPath = folder.Path() + "stdout.txt";
    const std::string errPath = folder.Path() + "stderr.txt";
    support::WriteBytes(inPath, input);

    std::vector<std::string> argv{YOMITOR_CLI_PATH, "lookup"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    for (auto& arg : argv) pointers.push_back(arg.data());
    pointers.push_back(nullptr);

    const pid_t child = ::fork();
    if (child == 0) {
        const int in = ::open(inPath.c_str(), O_RDONLY);
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0) ::_exit(126);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::execv(pointers[0], pointers.data());
        ::_exit(127);
    }
    Outcome outcome;
    int wstatus = 0;
    if (child > 0 && ::waitpid(child, &wstatus, 0) == child && WIFEXITED(wstatus)) {
        outcome.status = WEXITSTATUS(wstatus);
    }
    outcome.out = ReadFile(outPath);
    outcome.err = ReadFile(errPath);
    return outcome;
}

class LookupCliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MakeDictionary(folder_.Path() + "qmtDICEJ",
                       {{"cat", "\xe7\x8c\xab"}, {"take", "toru"}, {"take off", "ririku"}});
        MakeDictionary(folder_.Path() + "qmtDICEE", {{"cat", "a small animal"}});
    }
    Outcome Run(std::vector<std::string> args, const std::string& input = "") {
        args.insert(args.begin(), {"--dir", folder_.Path()});
        return RunCli(folder_, args, input);
    }

    TempFolder folder_;
};

TEST_F(LookupCliTest, PrintsTheResultBytes) {
    const Outcome o = Run({"cat"});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "cat\r\n\xe7\x8c\xab\r\n\r\n");
    EXPECT_EQ(o.err, "");
}

TEST_F(LookupCliTest, OptionsChooseDictionaryAndIdioms) {
    EXPECT_EQ(Run({"--english-english", "cat"}).out, "cat\r\na small animal\r\n\r\n");
    EXPECT_EQ(Run({"take"}).out, "take\r\ntoru\r\n\r\n");
    EXPECT_EQ(Run({"--idioms", "take"}).out, "take\r\ntoru\r\n\r\ntake off\r\nririku\r\n\r\n");
}

TEST_F(LookupCliTest, UpperCaseIsLowered) {
    const Outcome o = Run({"CAT", "Take"});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "cat\r\n\xe7\x8c\xab\r\n\r\ntake\r\ntoru\r\n\r\n");
}

TEST_F(LookupCliTest, NoDataAfterTheOtherWords) {
    const Outcome o = Run({"zebra", "cat"});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "cat\r\n\xe7\x8c\xab\r\n\r\n");
    EXPECT_EQ(o.err, "NoData\n");
}

TEST_F(LookupCliTest, RefusesWordsOutsideAToZ) {
    for (const char* bad : {"don't", "cat\"", "c%", "a b", "caf\xc3\xa9", ""}) {
        const Outcome o = Run({"cat", bad});
        EXPECT_EQ(o.status, 2) << bad;
        EXPECT_EQ(o.out, "") << bad;
        EXPECT_NE(o.err.find("refused"), std::string::npos) << bad;
    }
}

TEST_F(LookupCliTest, BadUsage) {
    EXPECT_EQ(Run({}).status, 2);
    EXPECT_EQ(Run({"--batch", "cat"}).status, 2);
    EXPECT_EQ(Run({"--nosuch", "cat"}).status, 2);
    EXPECT_EQ(RunCli(folder_, {"cat", "--dir"}).status, 2);
}

TEST_F(LookupCliTest, BatchReadsOneWordALine) {
    const Outcome o = Run({"--batch"}, "cat\nzebra\r\n\nTAKE\nno way\ncat");
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "cat\r\n\xe7\x8c\xab\r\n\r\ntake\r\ntoru\r\n\r\ncat\r\n\xe7\x8c\xab\r\n\r\n");
    EXPECT_NE(o.err.find("NoData\n"), std::string::npos);
    EXPECT_NE(o.err.find("refused \"no way\""), std::string::npos);

    const Outcome found = Run({"--batch", "--english-english"}, "cat\n");
    EXPECT_EQ(found.status, 0);
    EXPECT_EQ(found.out, "cat\r\na small animal\r\n\r\n");
}

// A dictionary that is not there, or is no dictionary, is a database
// failure (3), as the usage text says, not "NoData" for every word (1).
TEST_F(LookupCliTest, MissingOrDamagedDictionaryIsADatabaseFailure) {
    const struct {
        const char* name;
        const char* bytes;  // of qmtDICEJ; nullptr: no file
    } cases[] = {{"missing", nullptr}, {"empty", ""}, {"not a database", "cat,neko\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        if (c.bytes) support::WriteBytes(folder.Path() + "qmtDICEJ", c.bytes);
        for (const std::string mode : {"", "--batch"}) {
            const Outcome o = mode.empty()
                                  ? RunCli(folder, {"--dir", folder.Path(), "cat"})
                                  : RunCli(folder, {"--dir", folder.Path(), mode}, "cat\n");
            EXPECT_EQ(o.status, 3) << mode;
            EXPECT_EQ(o.out, "");
            EXPECT_NE(o.err.find("qmtDICEJ cannot be used"), std::string::npos) << o.err;
            EXPECT_EQ(o.err.find("NoData"), std::string::npos) << o.err;
        }
    }
    // A database without the table is no dictionary either.
    TempFolder folder;
    MakeDictionary(folder.Path() + "qmtDICEE", {{"cat", "a small animal"}});
    std::filesystem::copy_file(folder.Path() + "qmtDICEE", folder.Path() + "qmtDICEJ");
    {
        storage::Connection connection;
        connection.Open(storage::ConnectionString(folder.Path() + "qmtDICEJ"));
        connection.Execute("DROP TABLE tbl00");
    }
    EXPECT_EQ(RunCli(folder, {"--dir", folder.Path(), "cat"}).status, 3);
    EXPECT_EQ(RunCli(folder, {"--dir", folder.Path(), "--english-english", "cat"}).status, 0);
}

TEST_F(LookupCliTest, DatabaseFailureIsReported) {
    TempFolder folder;
    MakeDictionary(folder.Path() + "qmtDICEJ", {{"cat", std::nullopt}, {"dog", "inu"}});
    const Outcome o = RunCli(folder, {"--dir", folder.Path(), "cat", "dog"});
    EXPECT_EQ(o.status, 3);
    EXPECT_EQ(o.out, "dog\r\ninu\r\n\r\n");
    EXPECT_NE(o.err.find("cat"), std::string::npos);
}

TEST_F(LookupCliTest, AGuessIsNotedOnStandardErrorOnly) {
    // "cats" finds "cat" by a rule, "catx" only by cutting a letter off.
    const Outcome o = Run({"cats", "catx", "cat"});
    EXPECT_EQ(o.status, 0);
    const std::string cat = "cat\r\n\xe7\x8c\xab\r\n\r\n";
    EXPECT_EQ(o.out, cat + cat + cat);
    EXPECT_EQ(o.err, "yomitor-cli lookup: catx: 近い語を表示しています (cat)\n");
}

TEST_F(LookupCliTest, FirstHeadwordsNameWhereTheFirstEntryComesFrom) {
    const Outcome o = Run({"--first-headwords", "--batch"}, "cat\ncats\ncatx\ntak\nzebra\n");
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out,
              "cat\tcat\tword\ncats\tcat\trule\ncatx\tcat\tguess\ntak\ttake\tguess\n"
              "zebra\t\tnone\n");
    EXPECT_EQ(o.err, "");
}

// --context: a click at a byte of a memo holding the text, as the popup
// shows it, framed as --batch frames results.
TEST_F(LookupCliTest, ContextPrintsWhatAClickShows) {
    const std::string cat = "cat\r\n\xe7\x8c\xab\r\n\r\n";
    const Outcome one = Run({"--context", "My cat sleeps.", "4"});
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(one.out, cat);
    // Any letter of the word will do; the flags choose as they do without it.
    EXPECT_EQ(Run({"--context", "My cat sleeps.", "5"}).out, cat);
    EXPECT_EQ(Run({"--context", "--english-english", "My cat sleeps.", "3"}).out,
              "cat\r\na small animal\r\n\r\n");
    EXPECT_EQ(Run({"--context", "--idioms", "I take it.", "2"}).out,
              "take\r\ntoru\r\n\r\ntake off\r\nririku\r\n\r\n");
    // A click on no word prints nothing.
    const Outcome space = Run({"--context", "cat , dog", "4"});
    EXPECT_EQ(space.status, 0);
    EXPECT_EQ(space.out, "");

    // One result after another; NoData and refused lines on standard error.
    const Outcome batch = Run({"--context", "--batch"},
                              "My cat sleeps.\t3\nA zebra runs.\t2\nno offset here\nthe cats\t4\n");
    EXPECT_EQ(batch.status, 2);
    EXPECT_EQ(batch.out, cat + cat);
    EXPECT_NE(batch.err.find("NoData\n"), std::string::npos) << batch.err;
    EXPECT_NE(batch.err.find("refused \"no offset here\""), std::string::npos) << batch.err;
}

TEST_F(LookupCliTest, ContextUsage) {
    EXPECT_EQ(Run({"--context", "My cat sleeps."}).status, 2);          // no offset
    EXPECT_EQ(Run({"--context", "My cat sleeps.", "x"}).status, 2);     // no number
    EXPECT_EQ(Run({"--context", "--batch", "My cat", "3"}).status, 2);  // --batch reads lines
    EXPECT_EQ(Run({"--context", "--first-headwords", "My cat", "3"}).status, 2);
    EXPECT_EQ(Run({"--gold-tags", "x.conllu", "cat"}).status, 2);  // only with --context
    const Outcome usage = Run({});
    EXPECT_NE(usage.err.find("--context"), std::string::npos);
}

}  // namespace
}  // namespace yomitor::lookup
