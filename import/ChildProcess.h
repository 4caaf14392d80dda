// Running an outside program as a child process: an argument vector passed
// straight to exec (never a shell), its own process group, no network where
// the system lets us take it away, and a time limit.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace yomitor::import {

struct ChildResult {
    bool timedOut = false;   // the limit passed and the child's group was killed
    bool abandoned = false;  // the wait hook gave up and the child's group was killed
    int exitCode = -1;       // the exit status, or -1 when killed by a signal
    std::string log;         // the last part of what it wrote to stdout and stderr
};

// Runs argv[0] (a path, not looked up on PATH) with argv and the current
// environment, stdin from /dev/null and stdout/stderr into logPath. Waits at
// most timeLimit; past it every process of the child's group is killed and
// reaped. While waiting it runs the wait hook (ChildWait.h); when that gives
// up, the group is killed the same way. fileSizeLimit, when not 0, is the
// largest file the child may write (a write past it kills the child), so a
// conversion cannot fill the disk. environment: "NAME=value" entries that
// the child gets in place of the current environment's variables of those
// names. Raises ComponentError only when the child cannot be started at all
// (fork fails, the log cannot be created); an exec failure shows as exit 127.
ChildResult RunChild(const std::vector<std::string>& argv, const std::string& logPath,
                     std::chrono::milliseconds timeLimit, unsigned long long fileSizeLimit = 0,
                     const std::vector<std::string>& environment = {});

// One child of RunChildren, with RunChild's arguments.
struct ChildRequest {
    std::vector<std::string> argv;
    std::string logPath;
    unsigned long long fileSizeLimit = 0;
    std::vector<std::string> environment;
};

// Runs every request at the same time, as RunChild runs one: one time limit
// for them all, the wait hook run from this thread only. When the limit
// passes or the hook gives up, every child still running is killed and
// marked so. The results are in the order of the requests. Raises
// ComponentError when a child cannot be started; those already started are
// killed and reaped first.
std::vector<ChildResult> RunChildren(const std::vector<ChildRequest>& requests,
                                     std::chrono::milliseconds timeLimit);

// The full path of an executable: name itself when it holds a '/', else the
// first match on PATH. Empty when there is none.
std::string FindExecutable(const std::string& name);

}  // namespace yomitor::import
