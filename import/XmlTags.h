// A small reader of the XML that the added formats carry (an EPUB's
// container and package documents, pdftotext's word boxes): tags one after
// another with their attributes, and the predefined and numeric entities.
// It checks no well-formedness; a malformed text yields fewer tags, never an
// error or a read past its end.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace yomitor::import {

struct XmlTag {
    std::string_view name;        // as written, prefix included ("opf:item")
    std::string_view attributes;  // the text between the name and the closing '>'
    bool closing = false;         // "</name>"
    bool empty = false;           // "<name/>"
    std::size_t begin = 0;        // offset of '<'
    std::size_t end = 0;          // offset just past '>'
};

// The next element tag that starts at or after from; comments, processing
// instructions, CDATA sections and declarations are stepped over. nullopt
// when there is none (also for a tag that never closes).
std::optional<XmlTag> NextXmlTag(std::string_view text, std::size_t from);

// The name without its namespace prefix: "opf:item" -> "item".
std::string_view LocalName(std::string_view name);

// The value of the attribute (matched by local name, so "opf:href" answers
// "href"), entities decoded; nullopt when the tag has none.
std::optional<std::string> XmlAttribute(std::string_view attributes, std::string_view name);

// The text with &amp; &lt; &gt; &quot; &apos; and numeric references
// (&#38; &#x26;) decoded, numeric ones written as UTF-8. A reference that is
// none of these, or names no valid character, stays as written. With
// keepMarkup, references to '<', '>' and '&' become "&lt;", "&gt;" and
// "&amp;" instead, so the text is still markup that says the same.
std::string DecodeXmlEntities(std::string_view text, bool keepMarkup = false);

}  // namespace yomitor::import
