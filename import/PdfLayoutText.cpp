// Assembling lines of text from pdftotext's word boxes.
#include "PdfLayoutText.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "XmlTags.h"

namespace yomitor::import {
namespace {

// Poppler breaks a word where the gap passes a tenth of the font size; the
// box height stands in for the font size.
constexpr double kSpaceGapPerHeight = 0.1;

struct Box {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// The number in name="number" among a word tag's attributes; 0 without it.
// pdftotext writes the four box attributes as plain decimals, so they are
// read in place instead of through the general attribute reader: a 100-page
// PDF has some 50,000 words.
double NumberAttribute(std::string_view attributes, std::string_view name) {
    std::size_t at = 0;
    while ((at = attributes.find(name, at)) != std::string_view::npos) {
        const std::size_t value = at + name.size();
        const bool whole =
            (at == 0 || attributes[at - 1] == ' ') && attributes.substr(value, 2) == "=\"";
        if (whole) {
            double number = 0;
            std::from_chars(attributes.data() + value + 2, attributes.data() + attributes.size(),
                            number);
            return number;
        }
        at = value;
    }
    return 0;
}

Box BoxOf(std::string_view attributes) {
    return {NumberAttribute(attributes, "xMin"), NumberAttribute(attributes, "yMin"),
            NumberAttribute(attributes, "xMax"), NumberAttribute(attributes, "yMax")};
}

void EndParagraph(std::string& out) {
    if (out.empty() || out.ends_with("\r\n\r\n")) return;
    out += "\r\n";
}

// Whether the tag at text[at] ('<') is <name or </name (with closing),
// followed by white space, '>' or '/'.
bool IsTag(std::string_view text, std::size_t at, std::string_view name, bool closing) {
    std::size_t next = at + 1;
    if (closing) {
        if (next >= text.size() || text[next] != '/') return false;
        ++next;
    }
    if (text.substr(next, name.size()) != name) return false;
    next += name.size();
    if (next >= text.size()) return false;
    const char after = text[next];
    return after == '>' || after == '/' || after == ' ' || after == '\n' || after == '\t' ||
           after == '\r';
}

}  // namespace

// pdftotext's boxes are markup it writes itself (names it chose, values
// escaped), so the four tags that matter are found directly; anything else
// between '<' and '>' is stepped over.
std::string PdfLayoutToText(std::string_view xhtml) {
    std::string out;
    out.reserve(xhtml.size() / 16);
    Box previousWord;     // the last word of the current line
    bool inLine = false;  // a word of the current line has been written
    std::size_t at = 0;
    while ((at = xhtml.find('<', at)) != std::string_view::npos) {
        const std::size_t end = xhtml.find('>', at);
        if (end == std::string_view::npos) break;
        if (IsTag(xhtml, at, "word", false)) {
            if (xhtml[end - 1] == '/') {  // an empty word
                at = end + 1;
                continue;
            }
            const std::size_t close = xhtml.find("</word>", end + 1);
            if (close == std::string_view::npos) break;
            const std::string_view word = xhtml.substr(end + 1, close - end - 1);
            const std::size_t tagStart = at;
            at = close + 7;
            if (word.empty()) continue;  // nothing to show, so no line of its own
            const Box box = BoxOf(xhtml.substr(tagStart + 5, end - tagStart - 5));
            if (inLine) {
                const double height =
                    std::min(box.yMax - box.yMin, previousWord.yMax - previousWord.yMin);
                if (box.xMin - previousWord.xMax > kSpaceGapPerHeight * height) out += ' ';
            }
            if (word.find('&') == std::string_view::npos)
                out += word;
            else
                out += DecodeXmlEntities(word);
            previousWord = box;
            inLine = true;
            continue;
        }
        if (IsTag(xhtml, at, "line", true)) {
            if (inLine) out += "\r\n";
            inLine = false;
        } else if (IsTag(xhtml, at, "line", false)) {
            inLine = false;
        } else if (IsTag(xhtml, at, "flow", true)) {
            EndParagraph(out);
        }
        at = end + 1;
    }
    while (out.ends_with("\r\n\r\n")) out.resize(out.size() - 2);
    return out;
}

std::string JoinPdfPartTexts(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& part : parts) {
        if (part.empty()) continue;
        if (!out.empty()) out += out.ends_with("\r\n") ? "\r\n" : "\r\n\r\n";
        out += part;
    }
    return out;
}

}  // namespace yomitor::import
