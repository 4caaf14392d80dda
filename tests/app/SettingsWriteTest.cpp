// The settings write and links: a link planted under the scratch name never
// carries the settings elsewhere, a user's own link to settings kept
// elsewhere is written through to its target (and stays a link), and a
// read-only settings file is a failed write, not silently replaced.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/SettingsFile.h"
#include "files/ComponentError.h"
#include "tests/support/TempFolder.h"

namespace yomitor::app {
namespace {

namespace fs = std::filesystem;
using support::TempFolder;

const char* const kOld = "1\r\n2\r\n600\r\n400\r\n12\r\n0\r\n0\r\n0\r\n0\r\n";

WindowSettings Settings() {
    WindowSettings settings;
    settings.left = 7;
    settings.width = 640;
    settings.height = 480;
    settings.fontSize = 14;
    settings.checkBoxes = {true, false, false, true};
    return settings;
}

bool IsLink(const std::string& path) { return fs::is_symlink(fs::symlink_status(path)); }

TEST(SettingsWrite, ALinkAtTheScratchNameIsReplacedNotFollowed) {
    TempFolder dir;
    fs::create_directory(dir / "elsewhere");
    dir.Write("elsewhere/victim", "keep me");
    EXPECT_EQ(::symlink((dir / "elsewhere/victim").c_str(), (dir / "APPST.txt.new").c_str()), 0);
    EXPECT_EQ(::symlink((dir / "elsewhere/new-file").c_str(), (dir / "dangling.new").c_str()), 0);
    WriteSettingsFile(dir / "APPST.txt", Settings());
    WriteSettingsFile(dir / "dangling", Settings());
    EXPECT_EQ(dir.Read("elsewhere/victim"), "keep me");
    EXPECT_FALSE(fs::exists(dir / "elsewhere/new-file"));
    EXPECT_EQ(dir.Read("APPST.txt"), FormatSettings(Settings()));
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "APPST.txt.new")));
}

// The user keeps the settings elsewhere: the link stays, its target takes
// the new settings (and keeps its own mode), whether the link is absolute,
// relative, one of a chain, or leads to a file not made yet.
TEST(SettingsWrite, AUsersLinkIsWrittenThrough) {
    const struct {
        const char* name;
        const char* link;  // where APPST.txt points, "@" standing for the folder
        const char* target;
        bool existing;
    } cases[] = {
        {"absolute", "@kept/settings.txt", "kept/settings.txt", true},
        {"relative", "kept/settings.txt", "kept/settings.txt", true},
        {"chain", "kept/hop", "kept/settings.txt", true},
        {"not made yet", "kept/settings.txt", "kept/settings.txt", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        fs::create_directory(dir / "kept");
        if (c.existing) {
            dir.Write("kept/settings.txt", kOld);
            ::chmod((dir / "kept/settings.txt").c_str(), 0600);
        }
        EXPECT_EQ(::symlink("settings.txt", (dir / "kept/hop").c_str()), 0);
        std::string link = c.link;
        if (link[0] == '@') link = dir.Path() + link.substr(1);
        EXPECT_EQ(::symlink(link.c_str(), (dir / "APPST.txt").c_str()), 0);

        WriteSettingsFile(dir / "APPST.txt", Settings());
        EXPECT_TRUE(IsLink(dir / "APPST.txt"));
        EXPECT_EQ(dir.Read(c.target), FormatSettings(Settings()));
        EXPECT_FALSE(fs::exists(dir / (std::string(c.target) + ".new")));
        if (c.existing) {
            struct stat info {};
            ::stat((dir / c.target).c_str(), &info);
            EXPECT_EQ(info.st_mode & 0777, 0600u);
        }
    }
}

// Read-only also for root, who may write any file: the mode says so.
TEST(SettingsWrite, AReadOnlyFileIsAFailedWrite) {
    TempFolder dir;
    dir.Write("APPST.txt", kOld);
    ::chmod((dir / "APPST.txt").c_str(), 0444);
    EXPECT_THROW(WriteSettingsFile(dir / "APPST.txt", Settings()), ComponentError);
    EXPECT_EQ(dir.Read("APPST.txt"), kOld);
    EXPECT_FALSE(fs::exists(dir / "APPST.txt.new"));
}

}  // namespace
}  // namespace yomitor::app
