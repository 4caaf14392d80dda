// Child processes by fork and execve: a keeper process leading the group,
// namespaces, limits, and the wait with a time limit.
#include "ChildProcess.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

// The current environment with the given entries in place of the
// variables of their names; the strings live in the two vectors.
std::vector<char*> ChildEnvironment(const std::vector<std::string>& entries) {
    std::vector<char*> env;
    for (char** variable = environ; variable && *variable; ++variable) {
        const std::string_view current(*variable);
        const std::string_view name = current.substr(0, current.find('='));
        bool replaced = false;
        for (const std::string& entry : entries)
            replaced = replaced || std::string_view(entry).substr(0, entry.find('=')) == name;
        if (!replaced) env.push_back(*variable);
    }
    for (const std::string& entry : entries) env.push_back(const_cast<char*>(entry.c_str()));
    env.push_back(nullptr);
    return env;
}

// What the child does between fork and exec, prepared before the fork so
// that the child itself makes only system calls (it is the copy of a
// process that may run other threads, whose locks it cannot use).
struct ChildPlan {
    const char* path;
    char* const* argv;
    char* const* env;
    int logFd;
    unsigned long long fileSizeLimit;
    unsigned long long memoryLimit;
    unsigned long long cpuSeconds;
    pid_t parent;
    std::string uidMap;  // "uid uid 1": the caller's own ids, kept in the new namespace
    std::string gidMap;
};

void SetLimit(int resource, unsigned long long value) {
    const rlimit limit{static_cast<rlim_t>(value), static_cast<rlim_t>(value)};
    ::setrlimit(resource, &limit);
}

void WriteProcFile(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return;
    [[maybe_unused]] const ssize_t written = ::write(fd, text.data(), text.size());
    ::close(fd);
}

// A user namespace of its own lets an ordinary user take a network
// namespace, which leaves the child only a loopback that is down; its own
// ids are mapped to themselves, so its files are still made as the user.
// Without either right (a kernel that forbids user namespaces) the child
// goes on: the profile settings still stop links and macros.
void IsolateNetwork(const ChildPlan& plan) {
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0) {
        WriteProcFile("/proc/self/uid_map", plan.uidMap);
        WriteProcFile("/proc/self/setgroups", "deny");
        WriteProcFile("/proc/self/gid_map", plan.gidMap);
        return;
    }
    ::unshare(CLONE_NEWNET);
}

// The keeper's answer to the death of the thread that started it: the
// whole group goes, the keeper with it.
void KillOwnGroup(int) { ::kill(0, SIGKILL); }

// In the child between fork and exec: only system calls from here on. The
// child becomes the keeper of its group (see RunChild) and runs the program
// in a process of its own, whose end it passes on as its own.
[[noreturn]] void StartInChild(const ChildPlan& plan) {
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);  // a mask of the window's thread is no child's
    ::setpgid(0, 0);
    IsolateNetwork(plan);
    if (plan.fileSizeLimit != 0) SetLimit(RLIMIT_FSIZE, plan.fileSizeLimit);
    if (plan.memoryLimit != 0) SetLimit(RLIMIT_AS, plan.memoryLimit);
    SetLimit(RLIMIT_CPU, plan.cpuSeconds);
    SetLimit(RLIMIT_CORE, 0);  // a crashing converter leaves no core file behind
    const int nullFd = ::open("/dev/null", O_RDONLY);
    if (nullFd >= 0) ::dup2(nullFd, 0);
    ::dup2(plan.logFd, 1);
    ::dup2(plan.logFd, 2);
    ::close_range(3, ~0U, 0);

    // Set after the namespace is made: a change of credentials clears it.
    struct sigaction onEnd {};
    onEnd.sa_handler = KillOwnGroup;
    ::sigaction(SIGTERM, &onEnd, nullptr);
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != plan.parent) KillOwnGroup(0);  // the starter died before the line above

    const pid_t program = ::fork();
    if (program == 0) {
        struct sigaction plain {};
        plain.sa_handler = SIG_DFL;
        ::sigaction(SIGTERM, &plain, nullptr);
        ::sigaction(SIGPIPE, &plain, nullptr);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // and should the keeper go first
        ::execve(plan.path, plan.argv, plan.env);
        ::_exit(127);
    }
    if (program < 0) ::_exit(127);
    int status = 0;
    while (::waitpid(program, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) ::_exit(WEXITSTATUS(status));
    // Ended by a signal: end by the same one, so the starter sees why.
    const int signal = WIFSIGNALED(status) ? WTERMSIG(status) : SIGKILL;
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    ::sigaction(signal, &plain, nullptr);
    ::kill(::getpid(), signal);
    ::_exit(128 + signal);
}

// A started child: its process (also its group) and where its output goes.
struct StartedChild {
    pid_t pid = -1;
    std::string logPath;
    bool running = true;
    ChildResult result;
};

StartedChild StartChild(const ChildRequest& request, std::chrono::milliseconds timeLimit) {
    if (request.argv.empty()) throw ComponentError("RunChild: no program given");
    std::vector<char*> args;
    args.reserve(request.argv.size() + 1);
    for (const std::string& arg : request.argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const std::vector<char*> env = ChildEnvironment(request.environment);

    const int logFd =
        ::open(request.logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (logFd < 0)
        throw ComponentError("Cannot create \"" + request.logPath + "\": " + std::strerror(errno));
    const auto seconds =
        static_cast<unsigned long long>(std::chrono::ceil<std::chrono::seconds>(timeLimit).count());
    const ChildPlan plan{args[0],
                         args.data(),
                         env.data(),
                         logFd,
                         request.fileSizeLimit,
                         request.memoryLimit,
                         2 * std::max(seconds, 1ull) + 1,
                         ::getpid(),
                         std::to_string(::getuid()) + " " + std::to_string(::getuid()) + " 1",
                         std::to_string(::getgid()) + " " + std::to_string(::getgid()) + " 1"};
    const pid_t pid = ::fork();
    if (pid < 0) {
        const int error = errno;
        ::close(logFd);
        throw ComponentError(std::string("Cannot start \"") + request.argv[0] +
                             "\": " + std::strerror(error));
    }
    if (pid == 0) StartInChild(plan);
    ::close(logFd);
    // Also set from this side, so a kill never misses a group not yet made.
    ::setpgid(pid, pid);
    return {pid, request.logPath, true, {}};
}

// True once the child has ended (its exit code taken) or cannot be waited
// for. WNOWAIT keeps it a zombie, so its group id cannot be reused before
// the stragglers of the group are killed in FinishChild.
bool ChildEnded(StartedChild& child) {
    siginfo_t info{};
    const int rc =
        ::waitid(P_PID, static_cast<id_t>(child.pid), &info, WEXITED | WNOHANG | WNOWAIT);
    if (rc == 0 && info.si_pid == child.pid) {
        child.result.exitCode = info.si_code == CLD_EXITED ? info.si_status : -1;
        child.result.fileTooLarge = info.si_code != CLD_EXITED && info.si_status == SIGXFSZ;
        return true;
    }
    return rc != 0 && errno != EINTR;
}

// Kills the child's whole group and reaps every process of it: the keeper,
// and those of its descendants that its death handed to us (this process
// is their subreaper), so none of them still runs once the run is over.
void FinishChild(StartedChild& child) {
    ::kill(-child.pid, SIGKILL);
    int status = 0;
    for (;;) {
        if (::waitpid(-child.pid, &status, 0) >= 0) continue;
        if (errno != EINTR) break;  // ECHILD: no process of the group is left to us
    }
    child.result.log = ReadTail(child.logPath);
}

// The descendants of a killed keeper are handed to this process rather than
// to init, so that FinishChild can wait for their end.
void BecomeSubreaper() {
    static const bool done = ::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0 || true;
    (void)done;
}

}  // namespace

std::vector<ChildResult> RunChildren(const std::vector<ChildRequest>& requests,
                                     std::chrono::milliseconds timeLimit) {
    BecomeSubreaper();
    std::vector<StartedChild> children;
    children.reserve(requests.size());
    try {
        for (const ChildRequest& request : requests)
            children.push_back(StartChild(request, timeLimit));
    } catch (...) {
        for (StartedChild& child : children) FinishChild(child);
        throw;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    auto pause = std::chrono::milliseconds(2);
    std::size_t running = children.size();
    while (running > 0) {
        bool overLimit = false;
        for (StartedChild& child : children)
            if (child.running && ChildEnded(child)) {
                child.running = false;
                --running;
                overLimit = overLimit || child.result.fileTooLarge;
            }
        if (running == 0) break;
        if (overLimit) {
            for (StartedChild& child : children) child.result.stopped = child.running;
            break;
        }
        bool timedOut = std::chrono::steady_clock::now() >= deadline;
        bool abandoned = !timedOut && !ChildMayGoOn();
        if (timedOut || abandoned) {
            for (StartedChild& child : children)
                if (child.running) {
                    child.result.timedOut = timedOut;
                    child.result.abandoned = abandoned;
                }
            break;
        }
        std::this_thread::sleep_for(pause);
        if (pause < std::chrono::milliseconds(20)) pause *= 2;
    }
    std::vector<ChildResult> results;
    results.reserve(children.size());
    for (StartedChild& child : children) {
        FinishChild(child);
        results.push_back(std::move(child.result));
    }
    return results;
}

ChildResult RunChild(const std::vector<std::string>& argv, const std::string& logPath,
                     std::chrono::milliseconds timeLimit, unsigned long long fileSizeLimit,
                     const std::vector<std::string>& environment) {
    return RunChildren({{argv, logPath, fileSizeLimit, environment}}, timeLimit).front();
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
