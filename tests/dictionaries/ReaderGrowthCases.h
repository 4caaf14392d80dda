// Inputs of many openers and no closer for every dictionary reader (a '<'
// with no '>', a "◆" with no example after it, a '(' or a quote never
// closed), each with the reader that reads it: a reader that searches from
// each opener to the end of its text takes four times as long on twice the
// input, a linear one twice. Shared by the readers' growth test and their
// benchmark.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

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
#include "tests/support/TempFolder.h"

namespace yomitor::dictionaries::testing {

inline std::string Repeat(std::string_view piece, size_t count) {
    std::string text;
    text.reserve(piece.size() * count);
    for (size_t i = 0; i < count; ++i) text += piece;
    return text;
}

struct ReaderGrowthCase {
    const char* reader;
    std::function<std::string(size_t)> make;       // an input of that many openers
    std::function<void(const std::string&)> read;  // the reader on it; a refusal is an outcome
};

// The cases; the file readers' inputs are files that `make` writes into folder.
inline std::vector<ReaderGrowthCase> ReaderGrowthCases(const support::TempFolder& folder) {
    // Refusals are outcomes too: a reader may refuse such an input, in time.
    auto quietly = [](std::function<void(const std::string&)> read) {
        return [read](const std::string& input) {
            try {
                read(input);
            } catch (const ComponentError&) {
            }
        };
    };
    auto stardict = [&folder](size_t n) {
        StardictOptions options;
        options.sameTypeSequence = "h";
        const std::string base = folder / ("html" + std::to_string(n));
        WriteStardict(base, {{"word", Repeat("<a", n)}}, options);
        return base + ".ifo";
    };
    auto dictd = [&folder](size_t n) {
        const std::string base = folder / ("d" + std::to_string(n));
        WriteDictd(base, {{"word", "word\n" + Repeat("{<([", n)}});
        return base + ".index";
    };
    auto text = [](std::string head, std::string piece, std::string tail = "") {
        return [=](size_t n) { return head + Repeat(piece, n) + tail; };
    };
    return {
        {"StarDict HTML entry", stardict,
         quietly([](const std::string& p) { ReadStardictDictionary(p); })},
        {"markup: '<' with no '>'", text("", "<b"),
         quietly([](const std::string& t) { MarkupToPlainText(t, Markup::Xdxf); })},
        {"markup: '<script' with no end", text("<script>", "<x"),
         quietly([](const std::string& t) { MarkupToPlainText(t, Markup::Html); })},
        {"markup: '&' with no ';'", text("", "&amp"),
         quietly([](const std::string& t) { MarkupToPlainText(t, Markup::Html); })},
        {"\u25A0 text: notes with no example", text("\u25A0word : x", "\u25C6a"),
         quietly([](const std::string& t) { ParseSquareText(t); })},
        {"\u25A0 text: examples with no note", text("\u25A0word : x", "\u25A0\u30FBa"),
         quietly([](const std::string& t) { ParseSquareText(t); })},
        {"dictd entry of open brackets", dictd,
         quietly([](const std::string& p) { ReadDictdDictionary(p); })},
        {"word table: quotes never closed", text("w\t", "\"a\t"),
         quietly([](const std::string& t) { ParseDelimitedText(t, '\t', "t"); })},
        {"merged table: quotes never closed", text("fld1,fld2\n", "\"a,"),
         quietly([](const std::string& t) { SplitTableRecords(t, "t"); })},
        {"EDICT: tags never closed", text("word [w] /", "(a", "/\n"),
         quietly([](const std::string& t) { ParseEdict(t); })},
        {"FreeDict: pronunciations never closed", text("word /", "/[a <b", "\n1. x\n"),
         quietly([](const std::string& t) { ParseFreedictEntry(t); })},
        {"WordNet: lists and quotes never closed", text("word\n     n 1: x", " [a; \"b", "\n"),
         quietly([](const std::string& t) { FormatWordnetEntry(t); })},
    };
}

}  // namespace yomitor::dictionaries::testing
