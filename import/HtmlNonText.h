// The parts of an HTML page that are never reading text: the contents of
// <style> and <script> elements and comments. They are dropped before the
// text runs are collected, so a page's CSS and scripts do not show as text.
#pragma once

#include <string>

namespace yomitor::import {

// The page with every comment ("<!--" to the next "-->") removed and the
// contents of every style and script element (from the end of the opening
// tag to the next "</style" or "</script", names in any case) emptied; the
// tags themselves stay. An unterminated comment or element runs to the end
// of the page, as browsers take it. Works on bytes: every byte it looks for
// is below 0x40, so no Shift_JIS trail byte is mistaken for one. Never
// raises.
std::string DropNonTextParts(std::string page);

}  // namespace yomitor::import
