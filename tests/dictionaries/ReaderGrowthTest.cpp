// Every dictionary reader given an input of many openers and no closer (a
// '<' with no '>', a "◆" with no example after it, a '(' or a quote never
// closed) takes time in proportion to the input: doubling the input at most
// 2.5 times the time, measured in the same run. A search from each opener
// to the end of the text would make it four times.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "DictbuildFixtures.h"
#include "UserDictionaryWriters.h"
#include "dictionaries/DictdDictionary.h"
#include "dictionaries/EdictReader.h"
#include "dictionaries/FreedictFormat.h"
#include "dictionaries/MarkupText.h"
#include "dictionaries/SquareTextReader.h"
#include "dictionaries/StardictReader.h"
#include "dictionaries/TableMerge.h"
#include "dictionaries/WordTableReader.h"
#include "dictionaries/WordnetFormat.h"
#include "files/ComponentError.h"
#include "tests/support/TimeGrowth.h"

namespace yomitor::dictionaries {
namespace {

using support::TempFolder;

std::string Repeat(std::string_view piece, size_t count) {
    std::string text;
    text.reserve(piece.size() * count);
    for (size_t i = 0; i < count; ++i) text += piece;
    return text;
}

// Refusals are outcomes too: a reader may refuse such an input, in time.
void Quietly(const std::function<void()>& read) {
    try {
        read();
    } catch (const ComponentError&) {
    }
}

struct Case {
    const char* reader;
    std::function<std::string(size_t)> make;       // an input of that many openers
    std::function<void(const std::string&)> read;  // the reader on it
};

TEST(ReaderGrowth, ManyOpenersWithoutACloserTakeLinearTime) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's allocator makes a linear reader's time grow with its
    // memory in steps; the plain build's run measures the growth.
    GTEST_SKIP() << "timing growth is measured in the build without sanitizers";
#endif
    TempFolder folder;
    // The file readers get the input's files; `make` writes them.
    auto stardict = [&](size_t n) {
        testing::StardictOptions options;
        options.sameTypeSequence = "h";
        const std::string base = folder / ("html" + std::to_string(n));
        testing::WriteStardict(base, {{"word", Repeat("<a", n)}}, options);
        return base + ".ifo";
    };
    auto dictd = [&](size_t n) {
        const std::string base = folder / ("d" + std::to_string(n));
        testing::WriteDictd(base, {{"word", "word\n" + Repeat("{<([", n)}});
        return base + ".index";
    };
    auto text = [](std::string head, std::string piece, std::string tail = "") {
        return [=](size_t n) { return head + Repeat(piece, n) + tail; };
    };
    const std::vector<Case> cases = {
        {"StarDict HTML entry", stardict, [](const std::string& p) { ReadStardictDictionary(p); }},
        {"markup: '<' with no '>'", text("", "<b"),
         [](const std::string& t) { MarkupToPlainText(t, Markup::Xdxf); }},
        {"markup: '<script' with no end", text("<script>", "<x"),
         [](const std::string& t) { MarkupToPlainText(t, Markup::Html); }},
        {"markup: '&' with no ';'", text("", "&amp"),
         [](const std::string& t) { MarkupToPlainText(t, Markup::Html); }},
        {"\u25A0 text: notes with no example", text("\u25A0word : x", "\u25C6a"),
         [](const std::string& t) { ParseSquareText(t); }},
        {"\u25A0 text: examples with no note", text("\u25A0word : x", "\u25A0\u30FBa"),
         [](const std::string& t) { ParseSquareText(t); }},
        {"dictd entry of open brackets", dictd,
         [](const std::string& p) { ReadDictdDictionary(p); }},
        {"word table: quotes never closed", text("w\t", "\"a\t"),
         [](const std::string& t) { ParseDelimitedText(t, '\t', "t"); }},
        {"merged table: quotes never closed", text("fld1,fld2\n", "\"a,"),
         [](const std::string& t) { SplitTableRecords(t, "t"); }},
        {"EDICT: tags never closed", text("word [w] /", "(a", "/\n"),
         [](const std::string& t) { ParseEdict(t); }},
        {"FreeDict: pronunciations never closed", text("word /", "/[a <b", "\n1. x\n"),
         [](const std::string& t) { ParseFreedictEntry(t); }},
        {"WordNet: lists and quotes never closed", text("word\n     n 1: x", " [a; \"b", "\n"),
         [](const std::string& t) { FormatWordnetEntry(t); }},
    };
    for (const Case& c : cases) {
        // Two doublings, so that one step across a cache's size cannot pass
        // for the growth; a search from each opener to the end makes both
        // four times.
        auto read = [&](const std::string& input) { Quietly([&] { c.read(input); }); };
        const double first = support::DoublingRatio(c.make, read, 100000);
        const double second = support::DoublingRatio(c.make, read, 200000);
        EXPECT_LE(std::min(first, second), support::kLinearDoublingLimit)
            << c.reader << ": doubling 100,000 openers took " << first
            << " times as long, doubling 200,000 " << second << " times";
    }
}

}  // namespace
}  // namespace yomitor::dictionaries
