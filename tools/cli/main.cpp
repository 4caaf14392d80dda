// yomitor-cli: the program's routines from the shell, for scripts and tests.
#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <stdexcept>

#include "files/ProgramFolder.h"
#include "tools/cli/Command.h"

namespace yomitor::cli {

std::vector<Command>& Commands() {
    static std::vector<Command> commands;
    return commands;
}

std::string ProgramFolder() {
    char buffer[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return "./";
    std::string path(buffer, static_cast<size_t>(n));
    // The voice edition's folder, as yomitor-cli sat beside it before.
    return files::ProgramFolder(path.substr(0, path.rfind('/') + 1), files::Edition::Voice);
}

void RequireReadableFolder(const std::string& dir) {
    if (::access(dir.c_str(), R_OK | X_OK) == 0 || errno == ENOENT) return;
    throw std::runtime_error("cannot read " + dir + ": " + std::strerror(errno));
}

}  // namespace yomitor::cli

namespace {
int Usage(std::FILE* out) {
    std::fprintf(out, "usage: yomitor-cli COMMAND [ARGS...]   (or --version, --help)\ncommands:\n");
    auto commands = yomitor::cli::Commands();
    std::sort(commands.begin(), commands.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    for (const auto& command : commands) std::fprintf(out, "  %s\n", command.usage.c_str());
    return out == stdout ? 0 : 2;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage(stderr);
    const std::string name = argv[1];
    if (name == "help" || name == "--help" || name == "-h") return Usage(stdout);
    if (name == "--version") {
        std::printf("yomitor-cli %s\n", YOMITOR_VERSION_TEXT);
        return 0;
    }
    for (const auto& command : yomitor::cli::Commands()) {
        if (command.name != name) continue;
        std::vector<std::string> args(argv + 2, argv + argc);
        try {
            return command.run(args);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "yomitor-cli %s: %s\n", name.c_str(), error.what());
            return 1;
        }
    }
    std::fprintf(stderr, "yomitor-cli: unknown command \"%s\"\n", name.c_str());
    return Usage(stderr);
}
