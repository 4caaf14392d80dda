// Collapsing an EPUB chapter's source white space and breaking its blocks.
#include "EpubLayout.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "XmlTags.h"

namespace yomitor::import {
namespace {

enum class Break { None, Space, Line, Paragraph };

// What an element's start or end does to the reading text.
Break BreakOf(std::string_view name) {
    static constexpr std::string_view kParagraphs[] = {
        "p",      "div",        "h1",     "h2",    "h3",      "h4",        "h5",
        "h6",     "blockquote", "table",  "pre",   "section", "article",   "hr",
        "figure", "header",     "footer", "aside", "nav",     "figcaption"};
    // A list's items one a line, nested lists too; the paragraphs around a
    // list give it its blank lines.
    static constexpr std::string_view kLines[] = {"li", "dt", "dd", "tr", "br", "ul", "ol", "dl"};
    static constexpr std::string_view kSpaces[] = {"td", "th"};
    const std::string_view local = LocalName(name);
    auto among = [&](const auto& names) {
        return std::find(std::begin(names), std::end(names), local) != std::end(names);
    };
    if (among(kParagraphs)) return Break::Paragraph;
    if (among(kLines)) return Break::Line;
    if (among(kSpaces)) return Break::Space;
    return Break::None;
}

bool IsSourceSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == kPreformattedSpace;
}

// The markup being written, and whether its current line has text yet:
// line ends do not pile up where lists nest, so no blank line appears
// between their items.
struct Markup {
    std::string out;
    bool lineHasText = false;

    void AppendBreak(Break kind) {
        if (kind == Break::Paragraph) out += "\n\n";
        if (kind == Break::Line && lineHasText) out += '\n';
        if (kind == Break::Space) out += ' ';
        if (kind == Break::Paragraph || kind == Break::Line) lineHasText = false;
    }

    // A text run between tags: outside <pre> each run of white space one
    // space; inside, spaces and tabs marked and line ends kept.
    void AppendText(std::string_view text, bool preformatted) {
        bool inSpace = false;
        for (const char c : text) {
            if (preformatted) {
                out += c == ' ' || c == '\t' ? kPreformattedSpace : c;
                lineHasText = true;
                continue;
            }
            if (IsSourceSpace(c)) {
                if (!inSpace) out += ' ';
                inSpace = true;
                continue;
            }
            out += c;
            inSpace = false;
            lineHasText = true;
        }
    }
};

bool IsLineSpace(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

}  // namespace

std::string ChapterReadingMarkup(std::string_view xhtml) {
    std::size_t start = 0;
    for (std::size_t at = 0; const std::optional<XmlTag> tag = NextXmlTag(xhtml, at);) {
        at = tag->end;
        if (!tag->closing && LocalName(tag->name) == "body") {
            start = tag->begin;
            break;
        }
    }
    Markup markup;
    markup.out.reserve(xhtml.size() - start + xhtml.size() / 16);
    int preDepth = 0;
    std::size_t at = start;
    while (const std::optional<XmlTag> tag = NextXmlTag(xhtml, at)) {
        markup.AppendText(xhtml.substr(at, tag->begin - at), preDepth > 0);
        const Break kind = BreakOf(tag->name);
        const std::string_view name = LocalName(tag->name);
        // A paragraph starts on a line of its own, and so does a list
        // (nested in an item, it starts below the item's own text).
        const bool list = name == "ul" || name == "ol" || name == "dl";
        if (!tag->closing && (kind == Break::Paragraph || list)) markup.AppendBreak(kind);
        markup.out.append(xhtml.substr(tag->begin, tag->end - tag->begin));
        if (tag->closing || tag->empty) markup.AppendBreak(kind);
        if (name == "pre" && !tag->empty)
            preDepth = std::max(0, preDepth + (tag->closing ? -1 : 1));
        at = tag->end;
    }
    markup.AppendText(xhtml.substr(at), preDepth > 0);
    return std::move(markup.out);
}

std::string CleanChapterLines(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool blankPending = false;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        while (!line.empty() && IsLineSpace(line.front())) line.remove_prefix(1);
        while (!line.empty() && IsLineSpace(line.back())) line.remove_suffix(1);
        const bool spacesOnly =
            std::all_of(line.begin(), line.end(), [](char c) { return c == kPreformattedSpace; });
        if (spacesOnly) {
            blankPending = true;
        } else {
            if (!out.empty()) out += blankPending ? "\r\n\r\n" : "\r\n";
            blankPending = false;
            for (const char c : line) out += c == kPreformattedSpace ? ' ' : c;
        }
        at = end + 2;
    }
    return out;
}

}  // namespace yomitor::import
