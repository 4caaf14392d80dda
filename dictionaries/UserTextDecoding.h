// The character set of a user's text dictionary ("■" lines, TSV, CSV),
// found from the bytes: a byte-order mark, else UTF-8 when the bytes are
// valid UTF-8, else Shift_JIS (CP932) when they are valid Shift_JIS. The
// text is handed on as UTF-8, the character set of the dictionary sources.
#pragma once

#include <string>
#include <string_view>

namespace yomitor::dictionaries {

struct DecodedText {
    std::string utf8;      // without a byte-order mark
    std::string encoding;  // "UTF-8", "UTF-16LE", "UTF-16BE" or "Shift_JIS"
};

// Decodes the bytes of the file named `name`. Raises ComponentError naming
// it for a binary file (a NUL byte outside UTF-16), for bytes that are
// valid in none of the character sets above, and for a byte-order mark
// followed by bytes that are not in its character set.
DecodedText DecodeUserText(std::string_view bytes, const std::string& name);

}  // namespace yomitor::dictionaries
