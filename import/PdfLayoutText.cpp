// Reading pdftotext's word boxes into pages, blocks and lines.
#include "PdfLayoutText.h"

#include <algorithm>
#include <charconv>

#include "PdfFlow.h"
#include "XmlTags.h"

namespace yomitor::import {
namespace {

// Poppler breaks a word where the gap passes a tenth of the font size; the
// box height stands in for the font size.
constexpr double kSpaceGapPerHeight = 0.1;

// The number in name="number" among a tag's attributes; 0 without it.
// pdftotext writes the box attributes as plain decimals, so they are read in
// place instead of through the general attribute reader: a 100-page PDF has
// some 50,000 words.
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

PdfBox BoxOf(std::string_view attributes) {
    return {NumberAttribute(attributes, "xMin"), NumberAttribute(attributes, "yMin"),
            NumberAttribute(attributes, "xMax"), NumberAttribute(attributes, "yMax")};
}

bool IsEmpty(const PdfBox& box) { return box.xMax <= box.xMin && box.yMax <= box.yMin; }

void Widen(PdfBox& box, const PdfBox& part) {
    if (IsEmpty(box)) {
        box = part;
        return;
    }
    box.xMin = std::min(box.xMin, part.xMin);
    box.yMin = std::min(box.yMin, part.yMin);
    box.xMax = std::max(box.xMax, part.xMax);
    box.yMax = std::max(box.yMax, part.yMax);
}

std::size_t CodePoints(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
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

// The pages being read: where the words go and what closes.
class BoxReader {
  public:
    void Page(std::string_view attributes) {
        pages_.emplace_back();
        pages_.back().width = NumberAttribute(attributes, "width");
        pages_.back().height = NumberAttribute(attributes, "height");
    }
    void Block(std::string_view attributes) {
        EndBlock();
        block_ = PdfBlock{BoxOf(attributes), {}};
        inBlock_ = true;
    }
    void Line(std::string_view attributes) {
        EndLine();
        line_ = PdfLine{BoxOf(attributes), {}, 0, 0};
        boxFromWords_ = IsEmpty(line_.box);
        inLine_ = true;
        lastWord_ = {};
    }
    void Word(std::string_view attributes, std::string_view raw) {
        // A character reference may name a control character (a line end
        // among them), which would break the memo's lines: left out.
        std::string text =
            raw.find('&') == std::string_view::npos ? std::string(raw) : DecodeXmlEntities(raw);
        std::erase_if(text, [](char c) { return static_cast<unsigned char>(c) < 0x20; });
        if (text.empty()) return;
        if (!inLine_) Line({});
        const PdfBox box = BoxOf(attributes);
        if (!line_.text.empty()) {
            const double height = std::min(box.Height(), lastWord_.Height());
            if (box.xMin - lastWord_.xMax > kSpaceGapPerHeight * height) line_.text += ' ';
        } else {
            line_.firstWordWidth = box.Width();
        }
        line_.text += text;
        if (boxFromWords_) Widen(line_.box, box);
        lastWord_ = box;
    }
    void EndLine() {
        if (!inLine_) return;
        inLine_ = false;
        if (line_.text.empty()) return;
        line_.characters = CodePoints(line_.text);
        if (!inBlock_) Block({});
        block_.lines.push_back(std::move(line_));
    }
    void EndBlock() {
        EndLine();
        if (!inBlock_) return;
        inBlock_ = false;
        if (block_.lines.empty()) return;
        if (IsEmpty(block_.box))
            for (const PdfLine& line : block_.lines) Widen(block_.box, line.box);
        if (pages_.empty()) pages_.emplace_back();
        pages_.back().blocks.push_back(std::move(block_));
    }
    std::vector<PdfPage> Finish() {
        EndBlock();
        return std::move(pages_);
    }

  private:
    std::vector<PdfPage> pages_;
    PdfBlock block_;
    PdfLine line_;
    PdfBox lastWord_;
    bool inBlock_ = false;
    bool inLine_ = false;
    bool boxFromWords_ = false;  // the line's tag gave no box of its own
};

}  // namespace

// pdftotext's boxes are markup it writes itself (names it chose, values
// escaped), so the tags that matter are found directly; anything else
// between '<' and '>' is stepped over.
std::vector<PdfPage> ParsePdfBoxes(std::string_view xhtml) {
    BoxReader reader;
    std::size_t at = 0;
    while ((at = xhtml.find('<', at)) != std::string_view::npos) {
        const std::size_t end = xhtml.find('>', at);
        if (end == std::string_view::npos) break;
        const auto attributes = [&](std::size_t nameLength) {
            return xhtml.substr(at + 1 + nameLength, end - at - 1 - nameLength);
        };
        if (IsTag(xhtml, at, "word", false)) {
            if (xhtml[end - 1] == '/') {  // an empty word
                at = end + 1;
                continue;
            }
            const std::size_t close = xhtml.find("</word>", end + 1);
            if (close == std::string_view::npos) break;
            const std::string_view word = xhtml.substr(end + 1, close - end - 1);
            if (!word.empty()) reader.Word(attributes(4), word);
            at = close + 7;
            continue;
        }
        if (IsTag(xhtml, at, "page", false)) {
            reader.EndBlock();
            reader.Page(attributes(4));
        } else if (IsTag(xhtml, at, "block", false)) {
            reader.Block(attributes(5));
        } else if (IsTag(xhtml, at, "line", false)) {
            reader.Line(attributes(4));
        } else if (IsTag(xhtml, at, "line", true)) {
            reader.EndLine();
        } else if (IsTag(xhtml, at, "block", true) || IsTag(xhtml, at, "flow", true) ||
                   IsTag(xhtml, at, "page", true)) {
            reader.EndBlock();
        }
        at = end + 1;
    }
    return reader.Finish();
}

std::string PdfLayoutToText(std::string_view xhtml) { return PdfPagesToText(ParsePdfBoxes(xhtml)); }

}  // namespace yomitor::import
