// Plain text from the markup that StarDict entries may hold: HTML ('h'),
// XDXF ('x') and Pango markup ('g'). The popup shows plain text, so tags go,
// entities become their characters, and the tags that break lines in a
// dictionary program's view break the line here.
#pragma once

#include <string>
#include <string_view>

namespace yomitor::dictionaries {

enum class Markup {
    Html,   // white space runs are one space; <br>, <p>, <div>, <li>, <tr>, <hr> break lines
    Xdxf,   // line breaks as written; <br> breaks too; a transcription <tr> is shown in [ ]
    Pango,  // line breaks as written
};

// The text of UTF-8 markup. Never fails: a '<' that opens no tag, an
// unknown entity and a tag left open are kept or dropped as a browser
// would, never read past the text's end. Comments, <script> and <style>
// content are dropped.
std::string MarkupToPlainText(std::string_view markup, Markup kind);

// The character an entity names ("amp", "#x263A", "#9731"), as UTF-8; empty
// for a name this reader does not know or a number that is no character.
std::string DecodeEntity(std::string_view name);

}  // namespace yomitor::dictionaries
