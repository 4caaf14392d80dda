// Assembling lines of text from pdftotext's word boxes.
#include "PdfLayoutText.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "XmlTags.h"

namespace yomitor::import {
namespace {

// Poppler breaks a word where the gap passes a tenth of the font size; the
// box height stands in for the font size.
constexpr double kSpaceGapPerHeight = 0.1;

struct Box {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

double NumberAttribute(std::string_view attributes, std::string_view name) {
    const std::optional<std::string> text = XmlAttribute(attributes, name);
    double value = 0;
    if (text) std::from_chars(text->data(), text->data() + text->size(), value);
    return value;
}

Box BoxOf(std::string_view attributes) {
    return {NumberAttribute(attributes, "xMin"), NumberAttribute(attributes, "yMin"),
            NumberAttribute(attributes, "xMax"), NumberAttribute(attributes, "yMax")};
}

void EndParagraph(std::string& out) {
    if (out.empty() || out.ends_with("\r\n\r\n")) return;
    out += "\r\n";
}

}  // namespace

std::string PdfLayoutToText(std::string_view xhtml) {
    std::string out;
    Box previousWord;     // the last word of the current line
    bool inLine = false;  // a word of the current line has been written
    std::size_t at = 0;
    while (const std::optional<XmlTag> tag = NextXmlTag(xhtml, at)) {
        at = tag->end;
        const std::string_view name = tag->name;
        if (name == "line") {
            if (tag->closing && inLine) out += "\r\n";
            inLine = false;
        } else if (name == "flow" && tag->closing) {
            EndParagraph(out);
        } else if (name == "word" && !tag->closing && !tag->empty) {
            const std::size_t close = xhtml.find("</word>", at);
            if (close == std::string_view::npos) break;
            const Box box = BoxOf(tag->attributes);
            if (inLine) {
                const double height =
                    std::min(box.yMax - box.yMin, previousWord.yMax - previousWord.yMin);
                if (box.xMin - previousWord.xMax > kSpaceGapPerHeight * height) out += ' ';
            }
            out += DecodeXmlEntities(xhtml.substr(at, close - at));
            previousWord = box;
            inLine = true;
            at = close + 7;
        }
    }
    while (out.ends_with("\r\n\r\n")) out.resize(out.size() - 2);
    return out;
}

}  // namespace yomitor::import
