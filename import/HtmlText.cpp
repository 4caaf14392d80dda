// HtmlToText over the regular-expression object.
#include "HtmlText.h"

#include "DocumentText.h"
#include "HtmlNonText.h"
#include "RegExp.h"
#include "files/TextFiles.h"

namespace yomitor::import {
namespace {

std::string TrimControlBytes(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
    return text.substr(begin, end - begin);
}

}  // namespace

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
    for (std::size_t row = 0; row < kHtmlPatterns.size(); ++row) {
        regExp.SetPattern(kHtmlPatterns[row]);
        joined = regExp.Replace(std::move(joined), kHtmlReplacements[row]);
    }
    return TrimControlBytes(joined);
}

std::string HtmlToText(const std::string& path) {
    return HtmlSourceToText(DecodeDocumentText(files::ReadTextFile(path)));
}

}  // namespace yomitor::import
