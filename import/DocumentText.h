// Decoding of a document's bytes into the system code page, so that a
// Shift_JIS file on a UTF-8 system, or a UTF-16 file anywhere, reads as text.
#pragma once

#include <string>
#include <string_view>

#include "files/CodePage.h"

namespace yomitor::import {

// The document's text in the system code page:
//   a byte-order mark decides first (UTF-8, UTF-16 LE, UTF-16 BE; the mark
//   is dropped); then English text whose only bytes above ASCII are
//   Windows-1252 quotes, dashes and Latin letters, each alone among ASCII
//   bytes and standing in or beside a word, is read as Windows-1252;
//   otherwise bytes valid in the system code page
//   stay as they are; otherwise they are read as UTF-8 or Shift_JIS
//   (CP932), whichever is valid, in that order. Bytes valid in none of these
//   (a binary file) stay as they are. Characters the system code page lacks
//   become '?', one a character.
// Never raises for any input.
std::string DecodeDocumentText(const std::string& bytes);

// True for English text written in Windows-1252, as DecodeDocumentText tells
// it: at least one byte above ASCII, and each alone among ASCII bytes, a
// Latin letter touching an ASCII letter or digit, or an English quote or
// dash in or beside a word.
bool LooksLikeWindows1252(std::string_view bytes);

// True when the text is valid in the code page (strict UTF-8 for UTF-8).
bool IsValidAs(std::string_view text, files::CodePageKind kind, const std::string& iconvName);

// The text converted from the named character set into the system code
// page; the bytes as they are when iconv lacks the pair.
std::string ToSystem(std::string_view text, const std::string& from);

// The text with every line end (CR LF, a lone LF, a lone CR) written CR LF,
// as a memo's lines are joined.
std::string ToCrLf(const std::string& text);

}  // namespace yomitor::import
