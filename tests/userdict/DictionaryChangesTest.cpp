// Changes of a program folder's dictionaries from the outside, against each
// other and against trouble: two yomitor-cli processes at once, a change
// that must wait for the lock another process holds, a kill at each system
// call of a change (strace's injection), a file system filled by another
// process during a change (a real tmpfs, as root), lookups during changes,
// and the package's built-in table gone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

#include "DictbuildFixtures.h"
#include "UserDictionaryWriters.h"
#include "dictionaries/DictionaryTable.h"

namespace yomitor::dictionaries {
namespace {

namespace fs = std::filesystem;
using support::ReadBytes;
using support::TempFolder;
using support::WriteBytes;

struct Outcome {
    int status = -1;  // the shell's: 128 + N for a process ended by signal N
    std::string out;
    std::string err;
};

// Runs a shell command line; its outputs are caught in files.
Outcome Shell(const TempFolder& root, const std::string& line) {
    const std::string out = root / "out.txt", err = root / "err.txt";
    const int status = std::system(("(" + line + ") >" + out + " 2>" + err).c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(out), ReadBytes(err)};
}

const std::string kCli = YOMITOR_CLI_PATH;

// The files of a folder and below, by path, links as their targets' names;
// the scratch names a change may leave before its journal (".part", ".old")
// are left out, as the next change of the same path clears them.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        if (name.ends_with(".part") || name.ends_with(".old") ||
            name.find(".part/") != std::string::npos)
            continue;
        if (entry.is_symlink()) {
            files[name] = "-> " + fs::read_symlink(entry.path()).string();
        } else if (entry.is_regular_file()) {
            files[name] = ReadBytes(entry.path().string());
        }
    }
    return files;
}

// A program folder with a built-in table, one user dictionary ("other")
// joined to it and the dictionaries rebuilt; beside it two more users'
// dictionaries, "mine" and "third", not yet added.
struct Program {
    TempFolder root;
    TempFolder logs;  // the outputs of commands, on a file system that has room
    std::string folder;
    explicit Program(const std::string& base = "") : root(base), folder(root / "program") {
        fs::create_directories(folder + "/qmtDICDATA");
        std::vector<DictionaryRow> builtIn = {{"cat", "猫"}};
        for (int i = 0; i < 300; ++i) builtIn.push_back({"word" + std::to_string(i), "語"});
        WriteBytes(folder + "/qmtDICDATA/qmtDICEJ.txt", FormatTable(builtIn));
        WriteBytes(folder + "/qmtDICDATA/schema.ini",
                   FormatSchemaIni({"qmtDICEJ.txt", "qmtDICEE.txt"}));
        testing::WritePlainStardict(root / "mine", {{"cat", "ねこ"}, {"dog", "いぬ"}});
        testing::WritePlainStardict(root / "other", {{"fox", "きつね"}});
        testing::WritePlainStardict(root / "third", {{"owl", "ふくろう"}});
    }
    Outcome Cli(const std::string& arguments) const { return Shell(logs, kCli + " " + arguments); }
    Outcome Add(const std::string& name) const {
        return Cli("add-dictionary --dir " + folder + " " + (root / (name + ".ifo")));
    }
    bool Finds(const std::string& word) const {
        return Cli("lookup --dir " + folder + " " + word).status == 0;
    }
    std::string Sources() const { return folder + "/qmtDICDATA"; }
};

// The words each state must find and must not find.
struct Expected {
    std::map<std::string, std::string> sources;
    std::vector<std::string> found;
    std::vector<std::string> missing;
};

std::string Describe(const std::map<std::string, std::string>& files) {
    std::string text;
    for (const auto& [name, bytes] : files)
        text += name + " (" + std::to_string(bytes.size()) + ")\n";
    return text;
}

// Kills `command` (run on a copy of the program folder made by `prepare`)
// at the 1st, 2nd, ... call of each system call of a change, until it runs
// to its end; after each kill the next change of the dictionaries (here a
// rebuild) completes or undoes what the killed one began: the sources are
// as before or as after, the dictionaries agree with them, and no journal
// stays. Returns how many kills there were.
int KillAtEverySystemCall(const Program& p, const std::string& command, const Expected& before,
                          const Expected& after) {
    const std::string pristine = p.root / "pristine";
    fs::remove_all(pristine);
    fs::copy(p.folder, pristine, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    int kills = 0;
    for (const char* call : {"rename", "renameat2", "link", "unlink", "fsync", "mkdir", "openat"}) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(std::string(call) + " #" + std::to_string(n));
            fs::remove_all(p.folder);
            fs::copy(pristine, p.folder,
                     fs::copy_options::recursive | fs::copy_options::copy_symlinks);
            const Outcome run =
                // LeakSanitizer cannot work under ptrace: the sanitized build's
                // child would abort at its exit instead of reporting.
                Shell(p.logs, std::string("ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" "
                                          "strace -f -qq -o /dev/null -e trace=") +
                                  call + " -e inject=" + call +
                                  ":signal=KILL:when=" + std::to_string(n) + " " + command);
            if (run.status != 128 + SIGKILL) {
                EXPECT_EQ(run.status, 0) << run.err;
                break;
            }
            ++kills;
            const Outcome recovery = p.Cli("rebuild " + p.folder);
            EXPECT_EQ(recovery.status, 0) << recovery.out << recovery.err;
            EXPECT_FALSE(fs::exists(p.Sources() + "/changes.journal"));
            const auto now = Snapshot(p.Sources());
            const Expected* state = now == before.sources  ? &before
                                    : now == after.sources ? &after
                                                           : nullptr;
            if (state == nullptr) {
                ADD_FAILURE() << "sources neither as before nor as after:\n" << Describe(now);
                return kills;
            }
            for (const std::string& word : state->found) EXPECT_TRUE(p.Finds(word)) << word;
            for (const std::string& word : state->missing) EXPECT_FALSE(p.Finds(word)) << word;
            if (::testing::Test::HasFailure()) return kills;
        }
    }
    return kills;
}

bool HaveStrace() { return std::system("strace -V >/dev/null 2>&1") == 0; }

TEST(DictionaryChanges, AKillAtAnySystemCallOfAChangeLeavesTheStateBeforeOrAfter) {
    if (!HaveStrace()) GTEST_SKIP() << "strace is not installed (scripts/install-deps)";
    Program p;
    ASSERT_EQ(p.Add("other").status, 0);
    const Expected withOther{Snapshot(p.Sources()), {"cat", "fox"}, {"dog"}};
    ASSERT_EQ(p.Add("mine").status, 0);
    const Expected withMine{Snapshot(p.Sources()), {"cat", "fox", "dog"}, {}};
    ASSERT_EQ(p.Cli("remove-dictionary --dir " + p.folder + " mine").status, 0);
    ASSERT_EQ(Snapshot(p.Sources()), withOther.sources);

    const int addKills = KillAtEverySystemCall(
        p, kCli + " add-dictionary --dir " + p.folder + " " + (p.root / "mine.ifo"), withOther,
        withMine);
    ASSERT_EQ(Snapshot(p.Sources()), withMine.sources);  // the run that was not killed
    const int removeKills = KillAtEverySystemCall(
        p, kCli + " remove-dictionary --dir " + p.folder + " mine", withMine, withOther);
    EXPECT_GT(addKills, 20);
    EXPECT_GT(removeKills, 8);
    std::printf("%d kills during add-dictionary, %d during remove-dictionary: 0 inconsistent\n",
                addKills, removeKills);
}

// The copies of an added dictionary's files, filled into the staged folder
// by the caller, are on the disk before the journal that puts them in place
// is: traced on the real program, each copy and its folder are fsynced
// before the journal's rename.
TEST(DictionaryChanges, AnAddedDictionarysCopiesAreSyncedBeforeTheJournal) {
    if (!HaveStrace()) GTEST_SKIP() << "strace is not installed (scripts/install-deps)";
    Program p;
    const std::string trace = p.logs / "trace.txt";
    const Outcome add = Shell(p.logs,
                              "ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" "
                              "strace -f -qq -y -e trace=fsync,rename,renameat2 -o " +
                                  trace + " " + kCli + " add-dictionary --dir " + p.folder + " " +
                                  (p.root / "mine.ifo"));
    ASSERT_EQ(add.status, 0) << add.err;
    const std::string log = ReadBytes(trace);
    const size_t journal = log.find("changes.journal.part\", \"");
    ASSERT_NE(journal, std::string::npos) << log;
    const std::string copies = p.Sources() + "/user/mine";
    ASSERT_TRUE(fs::is_directory(copies));
    std::vector<std::string> synced = {copies + ".part>"};
    for (const auto& entry : fs::directory_iterator(copies))
        synced.push_back(copies + ".part/" + entry.path().filename().string() + ">");
    EXPECT_GE(synced.size(), 4u);  // the folder, .ifo, .idx and .dict
    for (const std::string& path : synced) {
        bool before = false;
        for (size_t at = log.find("fsync("); at != std::string::npos && at < journal;
             at = log.find("fsync(", at + 1)) {
            const size_t end = log.find('\n', at);
            if (log.substr(at, end - at).find("<" + path) != std::string::npos) before = true;
        }
        EXPECT_TRUE(before) << path << " is not fsynced before the journal's rename:\n" << log;
    }
}

TEST(DictionaryChanges, TwoChangesAtOnceNeverInterleave) {
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Program p;
        ASSERT_EQ(p.Add("other").status, 0);
        const std::string builtIn = ReadBytes(p.Sources() + "/builtin/qmtDICEJ.txt");
        const std::string add = kCli + " add-dictionary --dir " + p.folder + " ";
        const Outcome both =
            Shell(p.logs, add + (p.root / "mine.ifo") + " & " + add + (p.root / "third.ifo") +
                              " & " + kCli + " rebuild " + p.folder + " & wait");
        EXPECT_EQ(ReadBytes(p.Sources() + "/builtin/qmtDICEJ.txt"), builtIn);
        const Outcome list = p.Cli("dictionaries --dir " + p.folder);
        for (const char* name : {"other:", "mine:", "third:"})
            EXPECT_NE(list.out.find(name), std::string::npos) << name << "\n" << list.out;
        for (const char* word : {"cat", "fox", "dog", "owl"}) EXPECT_TRUE(p.Finds(word)) << word;
        const std::string table = ReadBytes(p.Sources() + "/qmtDICEJ.txt");
        for (const char* text : {"きつね", "いぬ", "ふくろう"})
            EXPECT_NE(table.find(text), std::string::npos) << text;
        if (HasFailure()) {
            std::printf("%s\n%s\n", both.out.c_str(), both.err.c_str());
            break;
        }
    }
}

TEST(DictionaryChanges, AChangeWaitsForTheLockAnotherProcessHoldsAndSaysSo) {
    Program p;
    const int fd = ::open(p.Sources().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    const std::string err = p.logs / "waiting.txt";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fd);
        const std::string line = kCli + " add-dictionary --dir " + p.folder + " " +
                                 (p.root / "mine.ifo") + " >/dev/null 2>" + err;
        const int status = std::system(line.c_str());
        ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 99);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ReadBytes(err).find("waiting for another change") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_NE(ReadBytes(err).find("yomitor-cli add-dictionary: waiting for another change of the "
                                  "dictionaries"),
              std::string::npos)
        << ReadBytes(err);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(fs::exists(p.Sources() + "/user")) << "changed while another held the lock";
    ::close(fd);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadBytes(err);
    EXPECT_TRUE(p.Finds("dog"));
}

TEST(DictionaryChanges, LookupsDuringAddsAndRemovesNeverMissAWordThatIsThere) {
    Program p;
    ASSERT_EQ(p.Add("other").status, 0);
    const std::string cycles = "for i in 1 2 3 4 5 6; do " + kCli + " add-dictionary --dir " +
                               p.folder + " " + (p.root / "mine.ifo") + " && " + kCli +
                               " remove-dictionary --dir " + p.folder + " mine || exit 1; done";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int status = std::system(("(" + cycles + ") >/dev/null 2>&1").c_str());
        ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 99);
    }
    int lookups = 0, misses = 0, status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        for (const char* word : {"cat", "fox"}) {
            ++lookups;
            const Outcome found = p.Cli("lookup --dir " + p.folder + " " + word);
            if (found.status != 0) ++misses;
        }
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_GT(lookups, 5);
    EXPECT_EQ(misses, 0) << "of " << lookups << " lookups";
}

// The package's built-in table linked into a user's folder and gone: a
// change that cannot find it refuses and changes nothing, instead of
// keeping the removed dictionary's rows or baking them into builtin/.
TEST(DictionaryChanges, AChangeWithTheBuiltInTableGoneRefuses) {
    Program p;
    const std::string installed = p.root / "install/qmtDICEJ.txt";
    fs::create_directories(p.root / "install");
    fs::rename(p.Sources() + "/qmtDICEJ.txt", installed);
    fs::create_symlink(installed, p.Sources() + "/qmtDICEJ.txt");
    ASSERT_EQ(p.Add("other").status, 0);
    ASSERT_TRUE(fs::is_symlink(p.Sources() + "/builtin/qmtDICEJ.txt"));
    fs::remove(installed);  // the package removed
    const auto before = Snapshot(p.Sources());

    const Outcome remove = p.Cli("remove-dictionary --dir " + p.folder + " other");
    EXPECT_EQ(remove.status, 1) << remove.out;
    EXPECT_NE(remove.err.find("the built-in table"), std::string::npos) << remove.err;
    EXPECT_NE(remove.err.find("Nothing was changed."), std::string::npos) << remove.err;
    EXPECT_EQ(Snapshot(p.Sources()), before);

    const Outcome add = p.Add("mine");
    EXPECT_EQ(add.status, 1) << add.out;
    EXPECT_NE(add.err.find("the built-in table"), std::string::npos) << add.err;
    EXPECT_EQ(Snapshot(p.Sources()), before);
}

TEST(DictionaryChanges, ADictionaryNamedLikeAnOptionIsAddedWithoutItsDashes) {
    Program p;
    WriteBytes(p.root / "-rf.tsv", "dog\tいぬ\n");
    const Outcome add = Shell(p.logs, "cd " + p.root.Path() + " && " + kCli +
                                          " add-dictionary --dir " + p.folder + " ./-rf.tsv");
    ASSERT_EQ(add.status, 0) << add.err;
    EXPECT_NE(add.out.find("added rf "), std::string::npos) << add.out;
    const Outcome again = Shell(p.logs, "cd " + p.root.Path() + " && " + kCli +
                                            " add-dictionary --dir " + p.folder + " -- -rf.tsv");
    EXPECT_NE(again.err.find("(yomitor-cli remove-dictionary rf takes it out)"), std::string::npos)
        << again.err;
    EXPECT_EQ(p.Cli("remove-dictionary --dir " + p.folder + " -- rf").status, 0);
    EXPECT_FALSE(p.Finds("dog"));
}

// Another process fills the file system while add-dictionary runs: the
// dictionaries are then the old ones or the new ones, never empty, and a
// lookup of a word that was there still finds it.
TEST(DictionaryChanges, AFileSystemFilledDuringAnAddLeavesWholeDictionaries) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    TempFolder mountPoint;
    if (::mount("tmpfs", mountPoint.Path().c_str(), "tmpfs", 0, "size=6m") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    struct Unmount {
        std::string path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount{mountPoint.Path()};
    int fullSeen = 0;
    for (int trial = 0; trial < 8; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        Program p(mountPoint.Path());
        std::vector<std::pair<std::string, std::string>> big;
        for (int i = 0; i < 6000; ++i)
            big.push_back({"big" + std::to_string(i), std::string(100, 'a' + i % 26)});
        testing::WritePlainStardict(p.root / "big", big);
        ASSERT_EQ(p.Cli("rebuild " + p.folder).status, 0);
        // The filler starts a little later each trial, so that the disk runs
        // full at another step of the change.
        const std::string fill = "sleep 0.0" + std::to_string(trial) +
                                 "; dd if=/dev/zero of=" + (p.root / "fill") +
                                 " bs=16k 2>/dev/null";
        const Outcome run =
            Shell(p.logs, fill + " & " + kCli + " add-dictionary --dir " + p.folder + " " +
                              (p.root / "big.ifo") + "; status=$?; wait; exit $status");
        if (run.status != 0) ++fullSeen;
        EXPECT_TRUE(p.Finds("cat")) << run.out << run.err;
        fs::remove(p.root / "fill");
        const Outcome rebuild = p.Cli("rebuild " + p.folder);
        EXPECT_EQ(rebuild.status, 0) << rebuild.out << rebuild.err;
        EXPECT_TRUE(p.Finds("cat"));
        if (HasFailure()) break;
    }
    EXPECT_GT(fullSeen, 0) << "the file system never ran full during a change";
}

}  // namespace
}  // namespace yomitor::dictionaries
