// The desktop launcher: a bare program path that Debian's xdg-open runs,
// the chosen file passed on, and only the kinds a reader opens to read
// offered, so that installing Yomitor never makes it the machine's PDF
// viewer or web browser.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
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

// The value of a key of the launcher's one group; empty when missing.
std::string Field(const std::string& launcher, const std::string& key) {
    const std::size_t start = launcher.find("\n" + key + "=");
    if (start == std::string::npos) return {};
    const std::size_t value = start + key.size() + 2;
    return launcher.substr(value, launcher.find('\n', value) - value);
}

std::set<std::string> Kinds(const std::string& types) {
    std::set<std::string> kinds;
    std::istringstream list(types);
    for (std::string kind; std::getline(list, kind, ';');) kinds.insert(kind);
    return kinds;
}

TEST(ImportLauncher, RunsTheProgramBareAndPassesTheFile) {
    const std::string launcher = support::ReadBytes(YOMITOR_LAUNCHER_PATH);
    ASSERT_FALSE(launcher.empty());
    EXPECT_EQ(Field(launcher, "Exec"), YOMITOR_EXEC_PATH " %f");
    EXPECT_EQ(Field(launcher, "Path"), "") << "the program's folder is not its working folder";
    EXPECT_NE(Field(launcher, "Keywords").find("dictionary;"), std::string::npos);
    EXPECT_EQ(Field(launcher, "Icon"), "yomitor");
}

TEST(ImportLauncher, OffersTextAndOfficeDocumentsOnly) {
    const std::string launcher = support::ReadBytes(YOMITOR_LAUNCHER_PATH);
    const std::string types = Field(launcher, "MimeType");
    EXPECT_TRUE(types.ends_with(';')) << types;
    const std::set<std::string> kinds = Kinds(types);
    // Kinds whose default program is another one: a PDF viewer, a browser,
    // a spreadsheet, an editor, an e-book reader.
    for (const char* other :
         {"application/pdf", "text/html", "text/csv", "text/markdown", "application/epub+zip"})
        EXPECT_EQ(kinds.count(other), 0u) << other;
    // Every office kind the program converts, by the extension table and the added kinds.
    std::vector<std::string> extensions = {"txt", "doc", "rtf", "xls"};
    for (const AddedFormat& format : kAddedFormats) {
        if (format.reader != AddedReader::Word && format.reader != AddedReader::Excel) continue;
        extensions.emplace_back(format.extension.substr(1));
        EXPECT_EQ(kinds.count(std::string(format.mimeType)), 1u) << format.mimeType;
    }
    if (MimeTypeOf("txt").empty()) GTEST_SKIP() << "no /etc/mime.types to check against";
    for (const std::string& extension : extensions) {
        const std::string type = MimeTypeOf(extension);
        EXPECT_FALSE(type.empty()) << extension;
        EXPECT_EQ(kinds.count(type), 1u) << "." << extension << " is " << type;
    }
}

}  // namespace
}  // namespace yomitor::import
