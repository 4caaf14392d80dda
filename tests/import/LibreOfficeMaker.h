// Making real documents for tests with LibreOffice itself: a text or CSV the
// test writes, converted into the wanted format in a profile of the test's own.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "import/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace yomitor::import::testing {

inline constexpr const char* kTextFilter = "Text (encoded):UTF8";
inline constexpr const char* kCsvFilter = "Text - txt - csv (StarCalc):44,34,76,1";

// Writes text to folder/src/name and converts it into format ("doc", "pdf",
// "epub", "xlsx", or a format with export options) under folder/docs; the
// new file's path, or empty when LibreOffice made none (the log is in
// folder/maker.log).
inline std::string MakeWithLibreOffice(const support::TempFolder& folder, const std::string& name,
                                       const std::string& text, const std::string& format,
                                       const std::string& inFilter = kTextFilter) {
    namespace fs = std::filesystem;
    const std::string source = folder.Write("src/" + name, text);
    const std::vector<std::string> argv = {
        FindExecutable("soffice"),
        "-env:UserInstallation=file://" + folder.Path() + "maker",
        "--headless",
        "--norestore",
        "--infilter=" + inFilter,
        "--convert-to",
        format,
        "--outdir",
        folder.Path() + "docs",
        source};
    RunChild(argv, folder.Path() + "maker.log", std::chrono::seconds(180));
    const std::string extension = format.substr(0, format.find(':'));
    const std::string made =
        folder.Path() + "docs/" + fs::path(name).stem().string() + "." + extension;
    return fs::exists(made) ? made : std::string();
}

}  // namespace yomitor::import::testing
