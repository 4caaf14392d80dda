// Character set detection for users' text dictionaries.
#include "dictionaries/UserTextDecoding.h"

#include "dictionaries/TextParts.h"
#include "dictionaries/UserDictionary.h"
#include "files/CodePage.h"

namespace yomitor::dictionaries {

namespace {

// Finds the character set of a text by trying candidates in a fixed order and hands the text on as
// UTF-8 with the name of the set. DecodeUserText lets a byte-order mark decide first, and
// FromUtf16 does the checked conversion for the two UTF-16 marks. The first candidate that fits
// wins, so the order of the tests is part of the result.
constexpr const char* kKnownSets = "UTF-8, UTF-16 with a byte-order mark or Shift_JIS";

DecodedText FromUtf16(std::string_view bytes, const std::string& iconvName,
                      const std::string& name) {
    if (!files::IsValidIn(bytes, iconvName))
        RefuseFile(name, "starts with a " + iconvName + " byte-order mark but is not " + iconvName);
    return {files::ConvertText(bytes, iconvName, "UTF-8"), iconvName};
}

}  // namespace

DecodedText DecodeUserText(std::string_view bytes, const std::string& name) {
    if (StartsWith(bytes, "\xFF\xFE")) return FromUtf16(bytes.substr(2), "UTF-16LE", name);
    if (StartsWith(bytes, "\xFE\xFF")) return FromUtf16(bytes.substr(2), "UTF-16BE", name);
    const bool utf8Mark = StartsWith(bytes, "\xEF\xBB\xBF");
    if (utf8Mark) bytes.remove_prefix(3);
    // Must follow the UTF-16 branches, where zero bytes are normal ("A" is 41 00 in UTF-16LE), and
    // precede the UTF-8 test, because NUL is itself valid UTF-8.
    if (bytes.find('\0') != std::string_view::npos)
        RefuseFile(name, "a binary file, not a text dictionary");
    // Tried before CP932 because many UTF-8 sequences are also valid CP932 and would come out as
    // wrong characters. Plain ASCII is reported as UTF-8.
    if (files::IsValidUtf8(bytes)) return {std::string(bytes), "UTF-8"};
    // A file that carries the mark has declared its set, so it is not tried as CP932.
    if (utf8Mark) RefuseFile(name, "starts with a UTF-8 byte-order mark but is not UTF-8");
    if (files::IsValidIn(bytes, "CP932"))
        return {files::ConvertText(bytes, "CP932", "UTF-8"), "Shift_JIS"};
    RefuseFile(name, std::string("in an unknown encoding (this program reads ") + kKnownSets + ")");
}

}  // namespace yomitor::dictionaries
