// Reading the program's command line.
#include "app/StartArguments.h"

#include <filesystem>
#include <system_error>

namespace yomitor::app {

StartArguments ParseStartArguments(const std::vector<std::string>& args) {
    StartArguments result;
    bool optionsEnded = false;
    for (const std::string& arg : args) {
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            result.error = "unknown option " + arg;
            return result;
        }
        if (result.document) {
            result.error = "one document at a time";
            return result;
        }
        if (arg.empty()) {
            result.error = "an empty file name";
            return result;
        }
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(arg, error);
        result.document = error ? arg : absolute.string();
    }
    return result;
}

}  // namespace yomitor::app
