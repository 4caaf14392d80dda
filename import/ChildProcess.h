// Running an outside program as a child process: an argument vector passed
// straight to exec (never a shell), its own process group, no network (a
// user and network namespace of its own, where the system allows one), a
// time limit, and limits of memory, processor time and file size that hold
// even when the program that started it is gone: its group is killed when
// that program dies.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace yomitor::import {

struct ChildResult {
    bool timedOut = false;      // the limit passed and the child's group was killed
    bool abandoned = false;     // the wait hook gave up and the child's group was killed
    bool fileTooLarge = false;  // it wrote past its file size limit and was stopped
    bool stopped = false;       // another child of the same run passed its file size limit
    int exitCode = -1;          // the exit status, or -1 when killed by a signal
    std::string log;            // the last part of what it wrote to stdout and stderr
};

// The address space a child may take unless its request says otherwise:
// enough for LibreOffice on a large workbook, far from a machine's memory.
// A build under AddressSanitizer sets none: its tests start the program's
// own sanitized tools as children, and the sanitizer reserves terabytes of
// address space before main runs.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr unsigned long long kChildMemoryLimit = 0;
#else
inline constexpr unsigned long long kChildMemoryLimit = 4ull << 30;
#endif

// Runs argv[0] (a path, not looked up on PATH) with argv and the current
// environment, stdin from /dev/null and stdout/stderr into logPath. Waits at
// most timeLimit; past it every process of the child's group is killed and
// reaped. While waiting it runs the wait hook (ChildWait.h); when that gives
// up, the group is killed the same way. fileSizeLimit, when not 0, is the
// largest file the child may write (a write past it stops the child), so a
// conversion cannot fill the disk. environment: "NAME=value" entries that
// the child gets in place of the current environment's variables of those
// names. Raises ComponentError only when the child cannot be started at all
// (fork fails, the log cannot be created); an exec failure shows as exit 127.
//
// The program runs under a small keeper process of ours, the leader of the
// child's group: it is told by the kernel when this thread ends (a crash or
// a kill of the window, PR_SET_PDEATHSIG) and then kills the whole group,
// so no conversion outlives the window. Each process of the group may take
// at most memoryLimit of address space (RLIMIT_AS) and twice timeLimit of
// processor time (RLIMIT_CPU), which also bound a group that is somehow
// left behind. The child must be started and waited for by the same thread.
ChildResult RunChild(const std::vector<std::string>& argv, const std::string& logPath,
                     std::chrono::milliseconds timeLimit, unsigned long long fileSizeLimit = 0,
                     const std::vector<std::string>& environment = {});

// One child of RunChildren, with RunChild's arguments.
struct ChildRequest {
    std::vector<std::string> argv;
    std::string logPath;
    unsigned long long fileSizeLimit = 0;
    std::vector<std::string> environment;
    unsigned long long memoryLimit = kChildMemoryLimit;
};

// Runs every request at the same time, as RunChild runs one: one time limit
// for them all, the wait hook run from this thread only. When the limit
// passes or the hook gives up, every child still running is killed and
// marked so; when one child passes its file size limit, the others are
// stopped at once (marked stopped), since their output would be refused
// with it. So children that share one budget of scratch space each get
// their share as fileSizeLimit. The results are in the order of the
// requests. Raises ComponentError when a child cannot be started; those
// already started are killed and reaped first.
std::vector<ChildResult> RunChildren(const std::vector<ChildRequest>& requests,
                                     std::chrono::milliseconds timeLimit);

// The full path of an executable: name itself when it holds a '/', else the
// first match on PATH. Empty when there is none.
std::string FindExecutable(const std::string& name);

}  // namespace yomitor::import
