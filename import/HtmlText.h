// HtmlToText: the text runs of an HTML page, found by one regular expression,
// joined, and with four character entities decoded.
#pragma once

#include <array>
#include <string>

namespace yomitor::import {

// The seven patterns and their replacements, applied in this order to the
// joined runs: the seams between runs and the outer brackets go, then the
// four entities are decoded, "&amp;" last so "&amp;lt;" ends as "&lt;".
inline constexpr std::array<const char*, 7> kHtmlPatterns = {"<>",   "<",    ">",    "&nbsp;",
                                                             "&lt;", "&gt;", "&amp;"};
inline constexpr std::array<const char*, 7> kHtmlReplacements = {"", "", "", " ", "<", ">", "&"};

// The page's text: style and script contents and comments dropped first
// (HtmlNonText.h), then every run between a ">" and the next "<" in document
// order, glued as it stands, entities decoded without regard to case, then
// trimmed of bytes 0..32 at both ends. The page's bytes are decoded first
// (byte-order mark, system code page, UTF-8 or Shift_JIS; see DocumentText.h).
// A missing, unreadable or empty file gives the empty text. Raises
// ComponentError only when the regular-expression layer fails.
std::string HtmlToText(const std::string& path);

// The same extraction on a page already in memory (system code page).
std::string HtmlSourceToText(std::string source);

}  // namespace yomitor::import
