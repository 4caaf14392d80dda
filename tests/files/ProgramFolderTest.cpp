// The program's folder: its own when writable, else the user's folder with
// the installed dictionaries linked in. The read-only install is made real
// by running the check as "nobody" in a folder that only root may write.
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

TEST(ProgramFolder, AWritableExecutableFolderIsTheProgramFolder) {
    TempFolder install;
    EXPECT_EQ(ProgramFolder(install.Path()), install.Path());
    EXPECT_TRUE(fs::is_empty(install.Path())) << "nothing is seeded into a writable folder";
}

TEST(ProgramFolder, UserFolderFollowsXdgDataHomeThenHome) {
    ::setenv("XDG_DATA_HOME", "/data/x", 1);
    EXPECT_EQ(UserProgramFolder("/opt/yomitor/voice-edition/"), "/data/x/yomitor/voice-edition/");
    ::setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored, as XDG says
    ::setenv("HOME", "/home/reader/", 1);
    EXPECT_EQ(UserProgramFolder("/opt/yomitor/plain-edition/"),
              "/home/reader/.local/share/yomitor/plain-edition/");
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("HOME");
    EXPECT_EQ(UserProgramFolder("/opt/yomitor/plain-edition/"), "");
}

// Runs `check` as nobody with HOME set; its exit status is the result.
int RunAsNobody(const std::string& home, const std::function<int()>& check) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(100);
        ::unsetenv("XDG_DATA_HOME");
        ::setenv("HOME", home.c_str(), 1);
        ::_exit(check());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

TEST(ProgramFolder, AReadOnlyInstallGivesTheUserAFolderLinkedToItsDictionaries) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    TempFolder install;  // root's, 0755: nobody may read but not write
    install.Write("qmtDICEJ", "ej");
    install.Write("qmtDICEE", "ee");
    fs::create_directory(install / "qmtDICDATA");
    install.Write("qmtDICDATA/qmtDICEJ.txt", "fld1,fld2\n");
    install.Write("qmtDICDATA/schema.ini", "[qmtDICEJ.txt]\n");
    ASSERT_EQ(::chmod(install.Path().c_str(), 0755), 0);
    TempFolder home;
    ASSERT_EQ(::chown(home.Path().c_str(), kNobody, kNobody), 0);
    // A user who rebuilt their dictionary keeps it on the next start.
    const std::string user = home.Path() + ".local/share/yomitor/" +
                             fs::path(install.Path()).parent_path().filename().string() + "/";

    for (int start = 1; start <= 2; ++start) {
        const int status = RunAsNobody(home.Path(), [&] {
            if (::access(install.Path().c_str(), R_OK | X_OK) != 0) return 50;  // unreachable
            const std::string folder = ProgramFolder(install.Path());
            if (folder != user) return 1;
            std::ifstream ej(folder + "qmtDICEJ");
            std::string text((std::istreambuf_iterator<char>(ej)), {});
            if (text != (start == 1 ? "ej" : "mine")) return 2;
            if (!fs::is_symlink(folder + "qmtDICDATA/schema.ini")) return 3;
            if (fs::is_symlink(folder + "qmtDICDATA"))
                return 4;  // a real folder: user sources go there
            if (start == 1) {
                // What a rebuild does: the link goes, a file of the user's own comes.
                fs::remove(folder + "qmtDICEJ");
                std::ofstream(folder + "qmtDICEJ") << "mine";
            }
            return 0;
        });
        if (status == 50) GTEST_SKIP() << "nobody cannot reach " << install.Path();
        ASSERT_NE(status, 100) << "could not become nobody";
        ASSERT_EQ(status, 0) << "start " << start;
    }
    EXPECT_EQ(install.Read("qmtDICEJ"), "ej") << "the install is never written";
    EXPECT_TRUE(fs::is_symlink(user + "qmtDICEE"));
    EXPECT_FALSE(fs::exists(install / "APPST.txt"));
}

}  // namespace
}  // namespace yomitor::files
