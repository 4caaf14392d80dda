// Wide (UTF-16) text for the speech control, to and from the system code page.
#pragma once

#include <string>
#include <string_view>

namespace yomitor::voice {

// The bytes of the system code page as UTF-16. Bytes that do not convert
// become '?' (U+FFFD when the code page is UTF-8). Throws ComponentError
// when the code page is unknown to iconv.
std::u16string SystemToWide(std::string_view text);

// UTF-16 as UTF-8. An unpaired surrogate becomes U+FFFD; never throws.
std::string WideToUtf8(std::u16string_view text);

}  // namespace yomitor::voice
