// The scratch folders of conversions (pdftotext's output, LibreOffice's
// private profile), under TMPDIR. Each is named for the process that made
// it, so that a later start can remove those of a process that died without
// cleaning up (a window killed while it converted).
#pragma once

#include <string>
#include <string_view>

namespace yomitor::import {

// A new private folder TMPDIR/yomitor-KIND-PID-XXXXXX (mode 0700), PID this
// process's id; /tmp when TMPDIR is unset or empty. Raises ComponentError
// when it cannot be made. kind: letters only ("pdf", "office").
std::string MakeScratchFolder(std::string_view kind);

// Removes every scratch folder of this user under TMPDIR whose process is
// no longer running (folders of running processes, of other users, and
// anything that is not a folder of ours are left alone; a link is never
// followed). Returns how many were removed. Never raises.
int RemoveScratchOfDeadInstances();

}  // namespace yomitor::import
