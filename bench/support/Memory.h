// The memory of this process as the kernel counts it: the resident size now
// and its peak (VmRSS and VmHWM of /proc/self/status), and a reset of the
// peak so that it measures one step.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

namespace yomitor::bench {

// A line of /proc/self/status in kB ("VmHWM:", "VmRSS:"); -1 when absent.
inline long StatusKb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string head = key;
    while (std::getline(status, line))
        if (line.rfind(head, 0) == 0) return std::atol(line.c_str() + head.size());
    return -1;
}

inline long ResidentKb() { return StatusKb("VmRSS:"); }
inline long PeakResidentKb() { return StatusKb("VmHWM:"); }

// Sets the peak resident size back to the resident size now, so that the
// peak afterwards is that of the work that follows; false where the kernel
// refuses.
inline bool ResetPeakResident() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return static_cast<bool>(clear.flush());
}

}  // namespace yomitor::bench
