// Page edges, columns and paragraphs of a PDF's boxes.
#include "PdfFlow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>

namespace yomitor::import {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// A block as it is read: the lines kept of it, and their box.
struct BlockView {
    std::vector<const PdfLine*> lines;
    PdfBox box;
    double measure = 0;  // the width of the column it stands in
    std::size_t LineCount() const { return lines.size(); }
};

// A block whose lines all stay this far short of its column's width holds
// lines meant as lines (a list, an address, verse, code): they keep their
// line ends.
constexpr double kLineListShare = 0.6;

// Each block's column width: with two columns, the widest block of its
// side; with one, the page less its left margin on both sides (the text
// area), or the widest block where the page's width is not known.
void SetMeasures(std::vector<BlockView>& views, double pageWidth, double split) {
    double widest = 0, left = 1e300, leftSide = 0, rightSide = 0;
    for (const BlockView& view : views) {
        widest = std::max(widest, view.box.Width());
        left = std::min(left, view.box.xMin);
        if (split >= 0 && view.box.xMax <= split) leftSide = std::max(leftSide, view.box.Width());
        if (split >= 0 && view.box.xMin >= split) rightSide = std::max(rightSide, view.box.Width());
    }
    const double area = pageWidth > 0 && pageWidth - 2 * left > 0 ? pageWidth - 2 * left : 0;
    for (BlockView& view : views) {
        double measure = std::max(area, widest);
        if (split >= 0 && view.box.xMax <= split) measure = leftSide;
        if (split >= 0 && view.box.xMin >= split) measure = rightSide;
        view.measure = measure;
    }
}

bool IsLineList(const BlockView& block) {
    if (block.lines.size() < 2) return false;
    double widest = 0;
    for (const PdfLine* line : block.lines) widest = std::max(widest, line->box.Width());
    return widest < kLineListShare * block.measure;
}

// More blocks than this on one page (a hostile or a tabular PDF) keep
// Poppler's order: the column search looks at every pair.
constexpr std::size_t kMaxBlocksForColumns = 400;

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// The first or the last code point of UTF-8 text; 0 when empty.
std::uint32_t CodePointAt(std::string_view text, bool last) {
    if (text.empty()) return 0;
    std::size_t at = 0;
    if (last) {
        at = text.size() - 1;
        while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    }
    const auto lead = static_cast<unsigned char>(text[at]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    std::uint32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (int i = 1; i < length && at + i < text.size(); ++i)
        code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    return code;
}

// Japanese and Chinese characters and their punctuation: written without
// spaces, so lines of them join without one.
bool IsIdeographic(std::uint32_t code) { return code >= 0x3000 && code < 0xFF00; }

// The key under which an edge line is counted: its text lower-cased, every
// run of digits one '#', so "Chapter 2 — page 14" repeats as itself.
std::string EdgeKey(std::string_view text) {
    std::string key;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsAsciiDigit(c)) {
            if (key.empty() || key.back() != '#') key += '#';
            continue;
        }
        key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return key;
}

// The lines of a page's top row and of its bottom row, where each lies
// within the edge band (a header may hold a title left and a page number
// right).
struct Edges {
    std::vector<const PdfLine*> top, bottom;
};

Edges EdgesOf(const PdfPage& page) {
    Edges edges;
    if (page.height <= 0) return edges;
    const PdfLine* first = nullptr;
    const PdfLine* last = nullptr;
    for (const PdfBlock& block : page.blocks)
        for (const PdfLine& line : block.lines) {
            if (!first || line.box.yMin < first->box.yMin) first = &line;
            if (!last || line.box.yMax > last->box.yMax) last = &line;
        }
    if (!first) return edges;
    for (const PdfBlock& block : page.blocks)
        for (const PdfLine& line : block.lines) {
            const double height = std::max(1.0, line.box.Height());
            if (line.box.yMax <= kPdfEdgeBand * page.height &&
                line.box.yMin < first->box.yMin + height / 2)
                edges.top.push_back(&line);
            else if (line.box.yMin >= (1 - kPdfEdgeBand) * page.height &&
                     line.box.yMax > last->box.yMax - height / 2)
                edges.bottom.push_back(&line);
        }
    // A running line stands apart from the text: the nearest other line is
    // further off than most of a line's height. Lines of the text that only
    // happen to start a page (and may repeat, numbers aside) do not.
    auto standsApart = [&](const std::vector<const PdfLine*>& row, bool top) {
        if (row.empty()) return false;
        const double height = std::max(1.0, row.front()->box.Height());
        const double edge = top ? row.front()->box.yMax : row.front()->box.yMin;
        double nearest = 1e300;
        for (const PdfBlock& block : page.blocks)
            for (const PdfLine& line : block.lines) {
                if (std::find(row.begin(), row.end(), &line) != row.end()) continue;
                nearest = std::min(nearest, top ? line.box.yMin - edge : edge - line.box.yMax);
            }
        return nearest > 0.8 * height;
    };
    if (!standsApart(edges.top, true)) edges.top.clear();
    if (!standsApart(edges.bottom, false)) edges.bottom.clear();
    return edges;
}

// The edge lines of every page that are running headers, footers or page
// numbers.
std::set<const PdfLine*> RunningLines(const std::vector<PdfPage>& pages) {
    std::vector<Edges> edges;
    edges.reserve(pages.size());
    std::map<std::string, int> topCounts, bottomCounts;
    std::size_t measured = 0;
    for (const PdfPage& page : pages) {
        edges.push_back(EdgesOf(page));
        if (page.height > 0) ++measured;
        // Each text once a page, so a page that repeats a line counts once.
        for (const auto& [lines, counts] : {std::pair{&edges.back().top, &topCounts},
                                            std::pair{&edges.back().bottom, &bottomCounts}}) {
            std::set<std::string> keys;
            for (const PdfLine* line : *lines) keys.insert(EdgeKey(line->text));
            for (const std::string& key : keys) ++(*counts)[key];
        }
    }
    // Three pages (two of a short document) show a running line; a chapter's
    // header repeats only over its own pages.
    const int enough = measured >= 9 ? 3 : 2;
    std::set<const PdfLine*> running;
    auto judge = [&](const std::vector<const PdfLine*>& lines,
                     const std::map<std::string, int>& counts) {
        for (const PdfLine* line : lines) {
            const auto found = counts.find(EdgeKey(line->text));
            if (IsPdfPageNumber(line->text) || (found != counts.end() && found->second >= enough))
                running.insert(line);
        }
    };
    for (const Edges& edge : edges) {
        judge(edge.top, topCounts);
        judge(edge.bottom, bottomCounts);
    }
    return running;
}

std::vector<BlockView> ViewsOf(const PdfPage& page, const std::set<const PdfLine*>& running) {
    std::vector<BlockView> views;
    for (const PdfBlock& block : page.blocks) {
        BlockView view;
        for (const PdfLine& line : block.lines) {
            if (running.contains(&line)) continue;
            if (view.lines.empty()) {
                view.box = line.box;
            } else {
                view.box.xMin = std::min(view.box.xMin, line.box.xMin);
                view.box.yMin = std::min(view.box.yMin, line.box.yMin);
                view.box.xMax = std::max(view.box.xMax, line.box.xMax);
                view.box.yMax = std::max(view.box.yMax, line.box.yMax);
            }
            view.lines.push_back(&line);
        }
        if (!view.lines.empty()) views.push_back(std::move(view));
    }
    return views;
}

bool OverlapVertically(const PdfBox& a, const PdfBox& b) {
    return a.yMin < b.yMax && b.yMin < a.yMax;
}

// The blocks in the order of two columns, when they stand in two: the x of
// a gap with blocks on both sides of it that stand side by side, crossed by
// as few lines as possible (titles, figures that span the page). Poppler's
// order otherwise.
std::vector<BlockView> InColumnOrder(std::vector<BlockView> views, double pageWidth) {
    SetMeasures(views, pageWidth, -1);
    if (views.size() < 2 || views.size() > kMaxBlocksForColumns) return views;
    double width = pageWidth;
    for (const BlockView& view : views) width = std::max(width, view.box.xMax);
    double bestSplit = -1;
    std::size_t bestCrossing = 0;
    for (const BlockView& candidate : views) {
        const double split = candidate.box.xMax + 0.01;
        if (split < 0.2 * width || split > 0.8 * width) continue;
        std::size_t left = 0, right = 0, crossing = 0;
        bool sideBySide = false;
        for (const BlockView& view : views) {
            if (view.box.xMax <= split) {
                left += view.LineCount();
                for (const BlockView& other : views)
                    sideBySide = sideBySide || (other.box.xMin >= split &&
                                                OverlapVertically(view.box, other.box));
            } else if (view.box.xMin >= split) {
                right += view.LineCount();
            } else {
                crossing += view.LineCount();
            }
        }
        if (!sideBySide || left == 0 || right == 0 || crossing >= left + right) continue;
        const bool better = bestSplit < 0 || crossing < bestCrossing ||
                            (crossing == bestCrossing &&
                             std::abs(split - width / 2) < std::abs(bestSplit - width / 2));
        if (better) {
            bestSplit = split;
            bestCrossing = crossing;
        }
    }
    if (bestSplit < 0) return views;
    SetMeasures(views, pageWidth, bestSplit);

    std::vector<BlockView> spanning, sides;
    for (BlockView& view : views)
        (view.box.xMax <= bestSplit || view.box.xMin >= bestSplit ? sides : spanning)
            .push_back(std::move(view));
    auto byTop = [](const BlockView& a, const BlockView& b) { return a.box.yMin < b.box.yMin; };
    std::stable_sort(spanning.begin(), spanning.end(), byTop);
    std::stable_sort(sides.begin(), sides.end(), byTop);
    // Between two spanning blocks: the left column, then the right one.
    std::vector<BlockView> ordered;
    ordered.reserve(spanning.size() + sides.size());
    for (std::size_t band = 0; band <= spanning.size(); ++band) {
        const double top = band == 0 ? -1e300 : spanning[band - 1].box.yMin;
        const double bottom = band == spanning.size() ? 1e300 : spanning[band].box.yMin;
        for (const bool leftSide : {true, false})
            for (const BlockView& view : sides)
                if (view.box.yMin >= top && view.box.yMin < bottom &&
                    (view.box.xMax <= bestSplit) == leftSide)
                    ordered.push_back(view);
        if (band < spanning.size()) ordered.push_back(std::move(spanning[band]));
    }
    return ordered;
}

// How a block's line follows the one before.
enum class LineJoin { SameParagraph, NewLine, NewParagraph };

// A line of a table of contents: dot leaders (before its page number, which
// Poppler may put in a block of its own).
bool IsContentsLine(std::string_view text) {
    return text.find(". . .") != npos || text.find("....") != npos;
}

// A line that ends in a hyphen after a letter, before a line that starts
// with a letter: a word broken at the line end.
bool EndsInBrokenWord(std::string_view line, std::string_view next) {
    return line.size() >= 2 && line.back() == '-' && IsAsciiLetter(line[line.size() - 2]) &&
           !next.empty() && IsAsciiLetter(next.front());
}

LineJoin JoinOf(const PdfLine& previous, const PdfLine& line, double right) {
    const double height = std::max(1e-3, std::min(previous.box.Height(), line.box.Height()));
    if (line.box.yMin - previous.box.yMax > 0.7 * height) return LineJoin::NewParagraph;
    if (EndsInBrokenWord(previous.text, line.text)) return LineJoin::SameParagraph;
    if (IsContentsLine(previous.text)) return LineJoin::NewLine;
    if (IsIdeographic(CodePointAt(line.text, false)))  // a short line ends a paragraph
        return previous.box.xMax < right - 2 * height ? LineJoin::NewParagraph
                                                      : LineJoin::SameParagraph;
    // A soft wrap: the next line's first word did not fit after this line.
    const double space = 0.3 * previous.box.Height();
    const double character =
        previous.box.Width() / static_cast<double>(std::max<std::size_t>(1, previous.characters));
    return previous.box.xMax + space + line.firstWordWidth < right - 0.5 * character
               ? LineJoin::NewParagraph
               : LineJoin::SameParagraph;
}

// Whether a paragraph goes on into the next block: it ends without closing
// punctuation (or in a broken word), and the next one starts in lower case,
// in type of the same size. Below on the same page, the next block must
// also follow closely; above (the next column) or on the next page, the
// words alone decide.
bool GoesOn(std::string_view paragraph, const PdfLine* last, bool samePage, const PdfLine& first) {
    if (paragraph.empty() || !last) return false;
    const std::string_view next = first.text;
    const double height = std::max(1e-3, last->box.Height());
    if (std::abs(first.box.Height() - height) > 0.2 * height) return false;
    if (samePage && first.box.yMin >= last->box.yMax &&
        first.box.yMin - last->box.yMax > 0.7 * height)
        return false;
    if (EndsInBrokenWord(paragraph, next)) return true;
    while (!paragraph.empty() && std::string_view("\"')]").find(paragraph.back()) != npos)
        paragraph.remove_suffix(1);
    if (paragraph.empty() || std::string_view(".!?:;").find(paragraph.back()) != npos) return false;
    const std::uint32_t end = CodePointAt(paragraph, true);
    if (end == 0x3002 || end == 0xFF01 || end == 0xFF1F || end == 0x201D) return false;
    return next.front() >= 'a' && next.front() <= 'z';
}

void Append(std::string& paragraph, std::string_view text) {
    if (paragraph.empty() || paragraph.ends_with("\r\n")) {
        paragraph += text;
        return;
    }
    if (EndsInBrokenWord(paragraph, text)) {
        paragraph.pop_back();  // joined as the memo joins it when clicked
    } else if (!(IsIdeographic(CodePointAt(paragraph, true)) &&
                 IsIdeographic(CodePointAt(text, false)))) {
        paragraph += ' ';
    }
    paragraph += text;
}

// Whether lower-case letters are a Roman numeral as written today (up to
// 399: a front matter's page numbers): the numeral of its own value.
bool IsRomanNumeral(std::string_view letters) {
    static constexpr std::pair<int, std::string_view> kDigits[] = {
        {100, "c"}, {90, "xc"}, {50, "l"}, {40, "xl"}, {10, "x"},
        {9, "ix"},  {5, "v"},   {4, "iv"}, {1, "i"}};
    auto valueOf = [](char c) {
        return c == 'c' ? 100 : c == 'l' ? 50 : c == 'x' ? 10 : c == 'v' ? 5 : 1;
    };
    int value = 0;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const int digit = valueOf(letters[i]);
        value += i + 1 < letters.size() && valueOf(letters[i + 1]) > digit ? -digit : digit;
    }
    if (value <= 0 || value >= 400) return false;
    std::string written;
    for (const auto& [worth, numeral] : kDigits)
        while (value >= worth) {
            written += numeral;
            value -= worth;
        }
    return written == letters;
}

}  // namespace

bool IsPdfPageNumber(std::string_view text) {
    std::string lower;
    for (const char c : Trimmed(text))
        lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    std::string_view rest = lower;
    auto skip = [&](std::string_view chars) {
        while (!rest.empty() && chars.find(rest.front()) != npos) rest.remove_prefix(1);
    };
    auto number = [&] {
        std::size_t length = 0;
        while (length < rest.size() && IsAsciiDigit(rest[length])) ++length;
        if (length == 0)
            while (length < rest.size() && std::string_view("ivxlc").find(rest[length]) != npos)
                ++length;
        if (length == 0 || length > 8) return false;
        if (!IsAsciiDigit(rest.front()) && !IsRomanNumeral(rest.substr(0, length))) return false;
        rest.remove_prefix(length);
        return true;
    };
    skip("-–—[( ");
    if (rest.starts_with("page")) rest.remove_prefix(4);
    if (rest.starts_with("p.")) rest.remove_prefix(2);
    skip(" ");
    if (!number()) return false;
    skip(" ");
    if (rest.starts_with("of") || rest.starts_with("/")) {
        rest.remove_prefix(rest.front() == '/' ? 1 : 2);
        skip(" ");
        if (!number()) return false;
    }
    skip("-–—]) ");
    return rest.empty();
}

std::string PdfPagesToText(const std::vector<PdfPage>& pages) {
    const std::set<const PdfLine*> running = RunningLines(pages);
    std::string out;
    std::string paragraph;
    auto endParagraph = [&] {
        if (paragraph.empty()) return;
        if (!out.empty()) out += "\r\n\r\n";
        out += paragraph;
        paragraph.clear();
    };
    const PdfLine* last = nullptr;  // the line read last
    bool lastInList = false;        // and whether its block holds a list of lines
    for (const PdfPage& page : pages) {
        bool samePage = false;
        for (const BlockView& block : InColumnOrder(ViewsOf(page, running), page.width)) {
            const double right = block.box.xMax;
            const bool lineList = IsLineList(block);
            for (std::size_t i = 0; i < block.lines.size(); ++i) {
                const PdfLine& line = *block.lines[i];
                LineJoin join =
                    i == 0 ? (GoesOn(paragraph, last, samePage, line) ? LineJoin::SameParagraph
                                                                      : LineJoin::NewParagraph)
                           : JoinOf(*block.lines[i - 1], line, right);
                // Lines meant as lines, also where a list goes on over a page.
                if ((lineList || lastInList) && join == LineJoin::SameParagraph &&
                    !(last && EndsInBrokenWord(last->text, line.text)))
                    join = LineJoin::NewLine;
                if (lineList && i > 0 && join == LineJoin::NewParagraph &&
                    line.box.yMin - block.lines[i - 1]->box.yMax <=
                        0.7 * std::max(1e-3, line.box.Height()))
                    join = LineJoin::NewLine;
                lastInList = lineList;
                last = &line;
                samePage = true;
                if (join == LineJoin::NewParagraph) endParagraph();
                if (join == LineJoin::NewLine) paragraph += "\r\n";
                Append(paragraph, line.text);
            }
        }
    }
    endParagraph();
    return out;
}

}  // namespace yomitor::import
