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
// conversion cannot fill the disk. Raises ComponentError only when the child
// cannot be started at all (fork fails, the log cannot be created); an exec
// failure shows as exit 127.
ChildResult RunChild(const std::vector<std::string>& argv, const std::string& logPath,
                     std::chrono::milliseconds timeLimit, unsigned long long fileSizeLimit = 0);

// The full path of an executable: name itself when it holds a '/', else the
// first match on PATH. Empty when there is none.
std::string FindExecutable(const std::string& name);

}  // namespace yomitor::import
