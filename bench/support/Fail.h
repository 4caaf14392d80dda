// How a benchmark stops when it cannot measure: the reason on standard
// error after the program's name, and exit status 1, which scripts/bench
// reports as a benchmark that did not run. The run's temporary folders go
// with the exit (TempFolder.h).
#pragma once

#include <errno.h>  // program_invocation_short_name

#include <cstdio>
#include <cstdlib>
#include <string>

namespace yomitor::bench {

[[noreturn]] inline void Fail(const std::string& message) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, message.c_str());
    std::exit(1);
}

}  // namespace yomitor::bench
