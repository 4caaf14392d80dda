// yomitor-cli subcommands. Each source file of this folder registers one
// command with a static Registration; main() dispatches on the first argument.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace yomitor::cli {

// Runs with the arguments after the command's name; returns the exit status.
using CommandFunction = std::function<int(const std::vector<std::string>& args)>;

struct Command {
    std::string name;
    std::string usage;  // one line, shown by "yomitor-cli help"
    CommandFunction run;
};

std::vector<Command>& Commands();

struct Registration {
    explicit Registration(Command command) { Commands().push_back(std::move(command)); }
};

// The folder the program keeps its files in, with a trailing '/': the
// running executable's folder, or for the installed package the user's own
// folder of the voice edition (see files/ProgramFolder.h).
std::string ProgramFolder();

// Throws std::runtime_error ("cannot read DIR: reason") when dir exists but
// cannot be read, as another user's private folder: its files would look
// missing, and an empty answer would pass for an empty history. A folder
// that does not exist passes (no history yet).
void RequireReadableFolder(const std::string& dir);

}  // namespace yomitor::cli
