// yomitor-cli text: prints the text that opening a document would put in the
// reading memo, by the same dispatch and conversions, in the system code page.
#include <cstdio>
#include <string>
#include <vector>

#include "files/FileSystemObject.h"
#include "import/DocumentOpening.h"
#include "import/OfficeText.h"
#include "tools/cli/Command.h"

namespace yomitor::cli {
namespace {

void RemoveScratch(const std::string& appDir) {
    files::FileSystemObject fso;
    const std::string scratch = appDir + import::kScratchFileName;
    if (fso.FileExists(scratch)) fso.DeleteFile(scratch);
}

int RunText(const std::vector<std::string>& args) {
    std::string appDir = ProgramFolder();
    std::string path;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--dir" && i + 1 < args.size()) {
            appDir = args[++i];
            if (appDir.empty() || appDir.back() != '/') appDir += '/';
        } else if (path.empty() && args[i] != "--dir") {
            path = args[i];
        } else {
            std::fprintf(stderr, "usage: yomitor-cli text [--dir FOLDER] FILE\n");
            return 2;
        }
    }
    if (path.empty()) {
        std::fprintf(stderr, "usage: yomitor-cli text [--dir FOLDER] FILE\n");
        return 2;
    }
    // The scratch file lives for one open only, as in the window.
    RemoveScratch(appDir);
    const std::string text = import::DocumentToText(path, appDir);
    RemoveScratch(appDir);
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) return 1;
    return std::fflush(stdout) == 0 ? 0 : 1;
}

const Registration kText({"text",
                          "text [--dir FOLDER] FILE   print what opening FILE shows in the memo",
                          RunText});

}  // namespace
}  // namespace yomitor::cli
