// The system code page set for one scope: whatever the checks inside it do,
// the code page in force before is back when the scope ends, so a failing
// test leaves no Shift_JIS behind for the tests after it.
#pragma once

#include <string>

#include "files/CodePage.h"

namespace yomitor::support {

class CodePageScope {
  public:
    // Sets the code page by iconv name ("UTF-8", "CP932", "ISO-8859-1", ...).
    explicit CodePageScope(const std::string& iconvName)
        : saved_(files::SystemCodePage().iconvName) {
        files::SetSystemCodePage(iconvName);
    }
    ~CodePageScope() { files::SetSystemCodePage(saved_); }
    CodePageScope(const CodePageScope&) = delete;
    CodePageScope& operator=(const CodePageScope&) = delete;

  private:
    std::string saved_;
};

}  // namespace yomitor::support
