// HtmlToText over the regular-expression object.
#include "HtmlText.h"

#include "DocumentFile.h"
#include "DocumentText.h"
#include "HtmlNonText.h"
#include "RegExp.h"
#include "files/AsciiText.h"

namespace yomitor::import {

// Collects the text between tags with one regular expression, then cleans the joined runs with a
// table of replacements; the path form only reads and decodes a file before passing it here.
std::string HtmlSourceToText(std::string source) {
    RegExp regExp;
    regExp.SetPattern(">[^<>]+<");
    regExp.SetGlobal(true);
    regExp.SetIgnoreCase(true);

    std::string joined;
    {
        const MatchCollection matches = regExp.Execute(DropNonTextParts(std::move(source)));
        std::size_t total = 0;
        for (std::size_t i = 0; i < matches.Count(); ++i) total += matches.Item(i).Length();
        joined.reserve(total);
        for (std::size_t i = 0; i < matches.Count(); ++i) joined += matches.Item(i).Value();
    }
    // Runs joined as ">a<>c<" lose the seam, then the outer brackets, leaving "ac"; brackets
    // decoded from entities in later rows therefore survive.
    for (std::size_t row = 0; row < kHtmlPatterns.size(); ++row) {
        regExp.SetPattern(kHtmlPatterns[row]);
        joined = regExp.Replace(std::move(joined), kHtmlReplacements[row]);
    }
    return std::string(files::TrimControlBytes(joined));
}

std::string HtmlToText(const std::string& path) {
    return HtmlSourceToText(DecodeDocumentText(ReadDocumentIfAny(path)));
}

}  // namespace yomitor::import
