// The program's command line, read before the window toolkit starts, so a
// bad option is refused (exit 2) even without a display: "yomitor [FILE]"
// opens FILE at start-up as the open button would; --help and --version
// answer without a window; the toolkit's own options (-platform, -display,
// -style...) before "--" go to the toolkit, and nothing after "--" does.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace yomitor::app {

struct StartArguments {
    enum class Request { Run, Help, Version, Refused };
    Request request = Request::Run;
    std::optional<std::string> document;  // absolute path of the file to open
    // The toolkit's options with their values, in the order given; the
    // toolkit sees these and the program's name, nothing else.
    std::vector<std::string> toolkitArguments;
    std::string error;  // why the command line is refused
};

// The arguments after the program's name. One argument is the document
// (made absolute against the current folder, symbolic links kept); "--"
// before it lets a name start with '-'. --help (-h) and --version end the
// reading. Any other option, a toolkit option without its value, or a
// second file is refused with a message.
StartArguments ParseStartArguments(const std::vector<std::string>& args);

// The one usage text, for --help and after a refusal: programName is
// "yomitor" or "yomitor-plain", edition "voice edition" or "plain edition".
std::string StartUsage(const std::string& programName, const std::string& edition);

}  // namespace yomitor::app
