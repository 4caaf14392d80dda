// The program's folder: a build folder or a folder of one's own is its own
// whatever its modes; the installed programs, recognised by their folder,
// run on a private folder of the user's with the shared dictionaries linked
// in. Users are made real by running the checks in a child as "nobody" (or
// another uid), with an installed layout of temporary folders.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "files/ProgramFolder.h"
#include "tests/support/TempFolder.h"

namespace yomitor::files {
namespace {

namespace fs = std::filesystem;
using support::TempFolder;
constexpr uid_t kNobody = 65534;
constexpr uid_t kSomeoneElse = 65533;

// Runs `check` in a child process as `uid` (unless it is root's) with HOME
// set and XDG_DATA_HOME unset; its exit status is the result, 100 when the
// child could not become that user.
int RunAs(uid_t uid, const std::string& home, const std::function<int()>& check) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (uid != 0 && (::setgid(uid) != 0 || ::setuid(uid) != 0)) ::_exit(100);
        ::unsetenv("XDG_DATA_HOME");
        ::setenv("HOME", home.c_str(), 1);
        ::_exit(check());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

mode_t ModeOf(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// An installed layout of temporary folders: programs, data with the
// samples, and the shared dictionaries with their sources, all root's and
// readable by everyone, as the package leaves them.
struct FakeInstall {
    TempFolder root;
    InstalledLayout layout;
    FakeInstall() {
        for (const char* folder : {"bin", "lib/yomitor", "share", "var/qmtDICDATA"})
            fs::create_directories(root / folder);
        root.Write("var/qmtDICEJ", "ej");
        root.Write("var/qmtDICEE", "ee");
        root.Write("var/qmtDICDATA/qmtDICEJ.txt", "fld1,fld2\n");
        root.Write("var/qmtDICDATA/schema.ini", "[qmtDICEJ.txt]\n");
        root.Write("share/sample.txt", "The cat.\n");
        root.Write("share/model.bin", "installed model");
        for (const auto& entry : fs::recursive_directory_iterator(root.Path()))
            ::chmod(entry.path().c_str(), entry.is_directory() ? 0755 : 0644);
        ::chmod(root.Path().c_str(), 0755);
        layout = {{root / "bin/", root / "lib/yomitor/"}, root / "share/", root / "var/"};
    }
};

TEST(ProgramFolder, AFolderOutsideTheInstallIsTheProgramFolderWhateverItsModes) {
    FakeInstall install;
    for (const mode_t mode : {0755, 0555}) {
        TempFolder own;
        ::chmod(own.Path().c_str(), mode);
        EXPECT_EQ(ProgramFolder(own.Path(), Edition::Voice, install.layout), own.Path()) << mode;
        const std::string withoutSlash = own.Path().substr(0, own.Path().size() - 1);
        EXPECT_EQ(ProgramFolder(withoutSlash, Edition::Plain, install.layout), own.Path());
        ::chmod(own.Path().c_str(), 0755);
        EXPECT_TRUE(fs::is_empty(own.Path())) << "nothing is seeded into one's own folder";
    }
    EXPECT_TRUE(IsInstalledProgramFolder(install.root / "bin/", install.layout));
    EXPECT_TRUE(IsInstalledProgramFolder(install.root / "lib/yomitor", install.layout));
    EXPECT_TRUE(IsInstalledProgramFolder(install.root / "lib/../bin/", install.layout));
    EXPECT_FALSE(IsInstalledProgramFolder(install.root / "share/", install.layout));
}

TEST(ProgramFolder, UserFolderFollowsXdgDataHomeThenHomePerEdition) {
    const int status = RunAs(0, "/home/reader/", [] {
        ::setenv("XDG_DATA_HOME", "/data/x", 1);
        if (UserProgramFolder(Edition::Voice) != "/data/x/yomitor/voice-edition/") return 1;
        ::setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored, as XDG says
        if (UserProgramFolder(Edition::Plain) != "/home/reader/.local/share/yomitor/plain-edition/")
            return 2;
        ::unsetenv("XDG_DATA_HOME");
        ::unsetenv("HOME");  // the password database's home folder then
        const std::string fallback = UserProgramFolder(Edition::Plain);
        if (fallback.empty() || fallback[0] != '/' ||
            !fallback.ends_with("/.local/share/yomitor/plain-edition/"))
            return 3;
        return 0;
    });
    EXPECT_EQ(status, 0);
}

// Root running the installed program gets a folder of root's own and
// writes nothing into the installed folders, although it could.
TEST(ProgramFolder, RootRunningTheInstallWritesNothingIntoIt) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root";
    FakeInstall install;
    TempFolder home;
    const std::string user = home.Path() + ".local/share/yomitor/voice-edition/";
    const int status = RunAs(0, home.Path(), [&] {
        const std::string folder =
            ProgramFolder(install.root / "bin/", Edition::Voice, install.layout);
        if (folder != user) return 1;
        std::ofstream(folder + "APPST.txt") << "settings";
        return 0;
    });
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(fs::exists(user + "APPST.txt"));
    for (const char* folder : {"bin", "lib/yomitor", "share", "var"})
        EXPECT_FALSE(fs::exists(install.root / folder + "/APPST.txt")) << folder;
}

// An ordinary user's folder: private (0700, files 0600, also for older
// files with wider modes), links to the shared dictionaries for both
// editions, a rebuilt dictionary kept, a link left by an older install
// replaced, and closed to another user.
TEST(ProgramFolder, AnInstalledProgramGivesTheUserAPrivateFolderLinkedToTheSharedDictionaries) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as other users";
    FakeInstall install;
    TempFolder home;
    ::chmod(home.Path().c_str(), 0755);  // Debian's default for a home folder
    ASSERT_EQ(::chown(home.Path().c_str(), kNobody, kNobody), 0);
    const std::string base = home.Path() + ".local/share/yomitor/";
    const std::string voice = base + "voice-edition/";
    const std::string plain = base + "plain-edition/";

    for (int start = 1; start <= 2; ++start) {
        const int status = RunAs(kNobody, home.Path(), [&] {
            if (::access(install.root.Path().c_str(), R_OK | X_OK) != 0) return 50;
            if (ProgramFolder(install.root / "bin/", Edition::Voice, install.layout) != voice)
                return 1;
            if (ProgramFolder(install.root / "lib/yomitor/", Edition::Plain, install.layout) !=
                plain)
                return 2;
            for (const std::string& folder : {voice, plain}) {
                if (fs::read_symlink(folder + "qmtDICEE") != install.root / "var/qmtDICEE")
                    return 3;  // one copy of the dictionaries for both editions
                if (!fs::is_symlink(folder + "qmtDICDATA/schema.ini")) return 4;
                if (fs::is_symlink(folder + "qmtDICDATA")) return 5;  // user sources go there
                if (!fs::is_symlink(folder + "sample.txt")) return 6;
            }
            if (support::ReadBytes(voice + "qmtDICEJ") != (start == 1 ? "ej" : "mine")) return 7;
            if (start == 1) {
                // What a rebuild does: the link goes, a file of the user's own comes.
                fs::remove(voice + "qmtDICEJ");
                std::ofstream(voice + "qmtDICEJ") << "mine";
                // Files left by an older version, world-readable, and a link
                // into an install that is gone.
                ::umask(022);
                std::ofstream(voice + "shdic") << "history";
                fs::create_directories(voice + "qmtDICDATA/user/mine");
                std::ofstream(voice + "qmtDICDATA/user/mine/mine.tsv") << "cat\tねこ\n";
                ::chmod(voice.c_str(), 0755);
                ::chmod(base.c_str(), 0755);
                fs::remove(plain + "qmtDICEE");
                fs::create_symlink("/opt/yomitor/plain-edition/qmtDICEE", plain + "qmtDICEE");
            } else {
                // Files made from now on are the user's alone.
                std::ofstream(voice + "APPST.txt") << "settings";
                fs::create_directory(voice + "new-folder");
            }
            return 0;
        });
        if (status == 50) GTEST_SKIP() << "nobody cannot reach " << install.root.Path();
        ASSERT_NE(status, 100) << "could not become nobody";
        ASSERT_EQ(status, 0) << "start " << start;
    }
    struct Expected {
        std::string path;
        mode_t mode;
    };
    const Expected kModes[] = {
        {base, 0700},
        {voice, 0700},
        {plain, 0700},
        {voice + "shdic", 0600},
        {voice + "qmtDICEJ", 0600},
        {voice + "APPST.txt", 0600},
        {voice + "new-folder", 0700},
        {voice + "qmtDICDATA", 0700},
        {voice + "qmtDICDATA/user/mine", 0700},
        {voice + "qmtDICDATA/user/mine/mine.tsv", 0600},
        {install.root / "var/qmtDICEJ", 0644},  // the shared ones stay readable by all
        {install.root / "var/qmtDICDATA", 0755},
    };
    for (const Expected& expected : kModes)
        EXPECT_EQ(ModeOf(expected.path), expected.mode) << expected.path;
    EXPECT_EQ(fs::read_symlink(plain + "qmtDICEE"), install.root / "var/qmtDICEE")
        << "a link into an older install is replaced";
    EXPECT_EQ(install.root.Read("var/qmtDICEJ"), "ej") << "the install is never written";

    const int other = RunAs(kSomeoneElse, "/nonexistent", [&] {
        std::ifstream history(voice + "shdic");
        return history.is_open() ? 1 : 0;
    });
    EXPECT_EQ(other, 0) << "another user reads the history";
}

TEST(ProgramFolder, DataFilesComeFromTheProgramFolderThenTheInstalledDataFolder) {
    FakeInstall install;
    TempFolder app;
    app.Write("own.bin", "own model");
    app.Write("model.bin", "build model");
    EXPECT_EQ(DataFile(app.Path(), "own.bin", install.layout), app / "own.bin");
    EXPECT_EQ(DataFile(app.Path(), "model.bin", install.layout), app / "model.bin");
    fs::remove(app / "model.bin");
    EXPECT_EQ(DataFile(app.Path(), "model.bin", install.layout), install.root / "share/model.bin");
    EXPECT_EQ(DataFile(app.Path(), "missing.bin", install.layout), app / "missing.bin");
}

}  // namespace
}  // namespace yomitor::files
