// The program's command line: nothing, one document, or a refusal.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/StartArguments.h"

namespace yomitor::app {
namespace {

TEST(StartArguments, NoneOneDocumentOrARefusal) {
    const std::string here = std::filesystem::current_path().string();
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> document;
        std::string error;
    };
    const Case kCases[] = {
        {{}, std::nullopt, ""},
        {{"/docs/a book.pdf"}, "/docs/a book.pdf", ""},
        {{"story.epub"}, here + "/story.epub", ""},
        {{"--", "-dash.txt"}, here + "/-dash.txt", ""},
        {{"-"}, here + "/-", ""},  // a lone dash is a name
        {{"--verbose"}, std::nullopt, "unknown option --verbose"},
        {{"-x", "a.txt"}, std::nullopt, "unknown option -x"},
        {{"a.txt", "b.txt"}, "", "one document at a time"},
        {{""}, std::nullopt, "an empty file name"},
    };
    for (const Case& c : kCases) {
        const StartArguments parsed = ParseStartArguments(c.args);
        EXPECT_EQ(parsed.error, c.error) << testing::PrintToString(c.args);
        if (c.error.empty()) {
            EXPECT_EQ(parsed.document, c.document) << testing::PrintToString(c.args);
        }
    }
}

}  // namespace
}  // namespace yomitor::app
