// The program's command line: "yomitor [FILE]" opens FILE at start-up as the
// open button would; with no argument the program starts as it always has.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace yomitor::app {

struct StartArguments {
    std::optional<std::string> document;  // absolute path of the file to open
    std::string error;                    // not empty: the command line is refused
};

// The arguments after the program's name, once the window toolkit has taken
// its own options. One argument is the document (made absolute against the
// current folder, symbolic links kept); "--" before it lets a name start
// with '-'. Any other option, or a second file, is refused with a message.
StartArguments ParseStartArguments(const std::vector<std::string>& args);

// What the program prints with a refused command line.
inline constexpr const char* kStartUsage = "usage: yomitor [FILE]\n";

}  // namespace yomitor::app
