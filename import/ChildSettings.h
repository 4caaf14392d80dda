// What every kind of child program (LibreOffice, pdftotext) is run with:
// which executable and how long one run may take. Tests set them; every
// run reads them, under the lock, since a conversion may run beside the
// window's thread.
#pragma once

#include <chrono>
#include <mutex>
#include <string>

namespace yomitor::import {

struct ChildSettings {
    std::mutex lock;
    std::string executable;  // empty: the one found on PATH
    std::chrono::milliseconds timeLimit{120000};
};

}  // namespace yomitor::import
