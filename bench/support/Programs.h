// Other programs run by a benchmark, as whole processes without a shell:
// started with their standard streams from and to files, waited for, and
// measured as the kernel counts them (wall time, processor time, peak
// resident memory through wait4).
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Fail.h"
#include "Timing.h"

extern char** environ;

namespace yomitor::bench {

// Where a program's standard streams go: a file each, or this process's own
// stream when empty; errorToOutput sends its standard error to the file of
// its standard output.
struct Streams {
    std::string input = "/dev/null";
    std::string output = "/dev/null";
    std::string error = "/dev/null";
    bool errorToOutput = false;
};

// Starts the program (args[0], found on PATH when it holds no '/') and
// returns its process id; stops the run when it cannot be started.
inline pid_t StartProgram(const std::vector<std::string>& args, const Streams& streams = {}) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!streams.input.empty())
        posix_spawn_file_actions_addopen(&actions, 0, streams.input.c_str(), O_RDONLY, 0);
    if (!streams.output.empty())
        posix_spawn_file_actions_addopen(&actions, 1, streams.output.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (streams.errorToOutput)
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    else if (!streams.error.empty())
        posix_spawn_file_actions_addopen(&actions, 2, streams.error.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::fflush(stdout);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) Fail("cannot start " + args[0]);
    return pid;
}

// What a finished program did: its exit status (-1 when a signal ended
// it), its wall time from the start, and its own processor time and peak
// resident memory (with those of the children it waited for).
struct ProgramRun {
    int status = -1;
    double seconds = 0;
    double cpuSeconds = 0;
    long peakKb = 0;
};

// Waits for a program started at `start`.
inline ProgramRun WaitForProgram(pid_t pid, Clock::time_point start) {
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    ProgramRun run;
    run.seconds = SecondsSince(start);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.peakKb = usage.ru_maxrss;
    return run;
}

// Runs the program to its end.
inline ProgramRun RunProgram(const std::vector<std::string>& args, const Streams& streams = {}) {
    const auto start = Clock::now();
    return WaitForProgram(StartProgram(args, streams), start);
}

// The whole file at path; empty when it cannot be read.
inline std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs this program again as `PROGRAM --child WHAT PATH`, which makes one
// measurement in a process of its own (a fresh heap, its own peak memory)
// and prints its figures, caught in PATH.WHAT.out; their text. Stops the
// run when the child fails.
inline std::string RunMeasurementChild(const std::string& what, const std::string& path) {
    Streams streams;
    streams.output = path + "." + what + ".out";
    streams.error.clear();
    const ProgramRun run = RunProgram({"/proc/self/exe", "--child", what, path}, streams);
    if (run.status != 0) Fail(what + " failed on " + path);
    std::string figures = FileText(streams.output);
    std::remove(streams.output.c_str());
    return figures;
}

}  // namespace yomitor::bench
