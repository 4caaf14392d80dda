// The desktop launcher passes the chosen file and offers the program for
// every kind of document the extension table opens.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "import/AddedFormats.h"
#include "tests/support/TempFolder.h"

namespace yomitor::import {
namespace {

// The MIME type /etc/mime.types gives an extension (without its dot).
std::string MimeTypeOf(const std::string& extension) {
    std::ifstream table("/etc/mime.types");
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream words(line);
        std::string type, word;
        words >> type;
        if (type.empty() || type[0] == '#') continue;
        while (words >> word)
            if (word == extension) return type;
    }
    return {};
}

TEST(ImportLauncher, ListsEveryKindAndPassesTheFile) {
    const std::string launcher = support::ReadBytes(YOMITOR_LAUNCHER_PATH);
    ASSERT_FALSE(launcher.empty());
    EXPECT_NE(launcher.find("\nExec=\"" YOMITOR_EXEC_PATH "\" %f\n"), std::string::npos)
        << launcher;
    const std::size_t start = launcher.find("\nMimeType=");
    ASSERT_NE(start, std::string::npos);
    const std::string types =
        launcher.substr(start + 10, launcher.find('\n', start + 1) - start - 10);
    EXPECT_TRUE(types.ends_with(';')) << types;
    std::vector<std::string> extensions = {"doc", "rtf", "xls", "html", "htm", "txt", "md", "csv"};
    for (const AddedFormat& format : kAddedFormats) {
        extensions.emplace_back(format.extension.substr(1));
        EXPECT_NE(types.find(std::string(format.mimeType) + ";"), std::string::npos)
            << format.mimeType;
    }
    if (MimeTypeOf("txt").empty()) GTEST_SKIP() << "no /etc/mime.types to check against";
    for (const std::string& extension : extensions) {
        const std::string type = MimeTypeOf(extension);
        EXPECT_FALSE(type.empty()) << extension;
        EXPECT_NE((";" + types).find(";" + type + ";"), std::string::npos)
            << "." << extension << " is " << type;
    }
}

}  // namespace
}  // namespace yomitor::import
