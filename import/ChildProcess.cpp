// Child processes by fork and execve, with a process group and a time limit.
#include "ChildProcess.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>
#include <thread>

#include "ChildWait.h"
#include "files/ComponentError.h"

extern char** environ;

namespace yomitor::import {
namespace {

constexpr std::size_t kLogTail = 2000;

std::string ReadTail(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    return text.size() > kLogTail ? text.substr(text.size() - kLogTail) : text;
}

// In the child between fork and exec: only system calls from here on.
[[noreturn]] void ExecChild(const char* path, char* const* argv, int logFd,
                            unsigned long long fileSizeLimit) {
    // A private network namespace leaves the child only a loopback that is
    // down. Without the right to make one we go on: the profile settings
    // still stop links and macros.
    ::unshare(CLONE_NEWNET);
    ::setpgid(0, 0);
    if (fileSizeLimit != 0) {
        const rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    const int nullFd = ::open("/dev/null", O_RDONLY);
    if (nullFd >= 0) ::dup2(nullFd, 0);
    ::dup2(logFd, 1);
    ::dup2(logFd, 2);
    ::close_range(3, ~0U, 0);
    ::execve(path, argv, environ);
    ::_exit(127);
}

}  // namespace

ChildResult RunChild(const std::vector<std::string>& argv, const std::string& logPath,
                     std::chrono::milliseconds timeLimit, unsigned long long fileSizeLimit) {
    if (argv.empty()) throw ComponentError("RunChild: no program given");
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    const int logFd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (logFd < 0)
        throw ComponentError("Cannot create \"" + logPath + "\": " + std::strerror(errno));
    const pid_t pid = ::fork();
    if (pid < 0) {
        const int error = errno;
        ::close(logFd);
        throw ComponentError(std::string("Cannot start \"") + argv[0] +
                             "\": " + std::strerror(error));
    }
    if (pid == 0) ExecChild(args[0], args.data(), logFd, fileSizeLimit);
    ::close(logFd);
    // Also set from this side, so a kill never misses a group not yet made.
    ::setpgid(pid, pid);

    ChildResult result;
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    auto pause = std::chrono::milliseconds(2);
    for (;;) {
        siginfo_t info{};
        // WNOWAIT keeps the child a zombie, so its group id cannot be reused
        // before the stragglers of the group are killed below.
        const int rc = ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
        if (rc == 0 && info.si_pid == pid) {
            result.exitCode = info.si_code == CLD_EXITED ? info.si_status : -1;
            break;
        }
        if (rc != 0 && errno != EINTR) break;
        if (std::chrono::steady_clock::now() >= deadline) {
            result.timedOut = true;
            break;
        }
        if (!ChildMayGoOn()) {
            result.abandoned = true;
            break;
        }
        std::this_thread::sleep_for(pause);
        if (pause < std::chrono::milliseconds(20)) pause *= 2;
    }
    ::kill(-pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.log = ReadTail(logPath);
    return result;
}

std::string FindExecutable(const std::string& name) {
    auto runnable = [](const std::string& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
               ::access(path.c_str(), X_OK) == 0;
    };
    if (name.empty()) return {};
    if (name.find('/') != std::string::npos) return runnable(name) ? name : std::string();
    const char* pathVariable = std::getenv("PATH");
    std::string folders = pathVariable ? pathVariable : "/usr/local/bin:/usr/bin:/bin";
    const std::string_view all(folders);
    std::size_t start = 0;
    while (start <= all.size()) {
        std::size_t end = all.find(':', start);
        if (end == std::string_view::npos) end = all.size();
        const std::string_view folder = all.substr(start, end - start);
        // An empty entry is the current folder, as the shell takes it.
        std::string candidate(folder.empty() ? std::string_view(".") : folder);
        candidate.push_back('/');
        candidate.append(name);
        if (runnable(candidate)) return candidate;
        start = end + 1;
    }
    return {};
}

}  // namespace yomitor::import
