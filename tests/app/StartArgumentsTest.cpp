// The program's command line: nothing, one document, the answers without a
// window, the toolkit's own options passed on, or a refusal.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

#include "app/StartArguments.h"

namespace yomitor::app {
namespace {

using Request = StartArguments::Request;

// Checks the command line at two levels. The first test gives argument lists straight to
// ParseStartArguments and compares the request, the error and, for a normal run, the document and
// the options left for the toolkit. The second starts the built programs through a shell and
// checks their exit status and printed text.
TEST(StartArguments, NoneOneDocumentTheToolkitsOptionsOrARefusal) {
    // A relative document name is expected back as an absolute path from the current folder, while
    // one that is already absolute stays as given.
    const std::string here = std::filesystem::current_path().string();
    struct Case {
        std::vector<std::string> args;
        Request request;
        std::optional<std::string> document;
        std::vector<std::string> toolkit;
        std::string error;
    };
    // An option such as -platform takes the next argument as its value, so xcb is not mistaken for
    // the document, whereas -reverse stands alone and --style=fusion carries its value with it.
    // Help is answered even when an unknown option follows it, and version even after a document.
    // Once "--" has passed, --help is only a file name.
    const Case kCases[] = {
        {{}, Request::Run, std::nullopt, {}, ""},
        {{"/docs/a book.pdf"}, Request::Run, "/docs/a book.pdf", {}, ""},
        {{"story.epub"}, Request::Run, here + "/story.epub", {}, ""},
        {{"--", "-dash.txt"}, Request::Run, here + "/-dash.txt", {}, ""},
        {{"-"}, Request::Run, here + "/-", {}, ""},  // a lone dash is a name
        // After "--" even the toolkit's option names are a document's name.
        {{"--", "-reverse"}, Request::Run, here + "/-reverse", {}, ""},
        {{"-reverse", "--", "-style"}, Request::Run, here + "/-style", {"-reverse"}, ""},
        {{"-platform", "xcb", "a.txt"}, Request::Run, here + "/a.txt", {"-platform", "xcb"}, ""},
        {{"--style=fusion", "-display", ":7"},
         Request::Run,
         std::nullopt,
         {"--style=fusion", "-display", ":7"},
         ""},
        {{"--help", "--bogus"}, Request::Help, std::nullopt, {}, ""},
        {{"-h"}, Request::Help, std::nullopt, {}, ""},
        {{"a.txt", "--version"}, Request::Version, std::nullopt, {}, ""},
        {{"--", "--help"}, Request::Run, here + "/--help", {}, ""},
        {{"--verbose"}, Request::Refused, std::nullopt, {}, "unknown option --verbose"},
        {{"--bogus"}, Request::Refused, std::nullopt, {}, "unknown option --bogus"},
        {{"-x", "a.txt"}, Request::Refused, std::nullopt, {}, "unknown option -x"},
        {{"-platform"}, Request::Refused, std::nullopt, {}, "option -platform needs a value"},
        {{"a.txt", "b.txt"}, Request::Refused, std::nullopt, {}, "one document at a time"},
        {{""}, Request::Refused, std::nullopt, {}, "an empty file name"},
    };
    for (const Case& c : kCases) {
        const StartArguments parsed = ParseStartArguments(c.args);
        const std::string label = testing::PrintToString(c.args);
        EXPECT_EQ(parsed.request, c.request) << label;
        EXPECT_EQ(parsed.error, c.error) << label;
        // Document and toolkit arguments are compared for a normal run only; in the other rows
        // those two columns are not checked.
        if (c.request != Request::Run) continue;
        EXPECT_EQ(parsed.document, c.document) << label;
        EXPECT_EQ(parsed.toolkitArguments, c.toolkit) << label;
    }
}

// The real programs without a display: a refused command line exits 2
// with the usage that --help prints, before the toolkit could abort.
TEST(StartArguments, TheProgramsAnswerWithoutADisplay) {
    struct Run {
        // Stays at -1 if the shell could not be started, which matches none of the expected
        // values.
        int status;
        std::string out;
    };
    // The command runs with both display variables removed and the xcb platform named, which needs
    // a display, so a program that started the toolkit first would fail here. Standard error is
    // joined to standard output because the pipe carries only the latter.
    auto run = [](const std::string& command) {
        Run result{-1, {}};
        FILE* pipe = ::popen(
            ("env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb " + command + " 2>&1").c_str(),
            "r");
        if (!pipe) return result;
        char buffer[4096];
        // Reads until the program closes its end. Closing the pipe earlier could cut off a program
        // that is still writing.
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            result.out.append(buffer, n);
        const int status = ::pclose(pipe);
        // A program ended by a signal gets 128 plus the signal number, as in a shell: an abort,
        // signal 6, gives 134 and cannot pass for the refusal's 2.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return result;
    };
    for (const std::string program : {YOMITOR_VOICE_PROGRAM, YOMITOR_PLAIN_PROGRAM}) {
        // The expected texts are built from the file name, so each program must print its own
        // name.
        const std::string name = std::filesystem::path(program).filename().string();
        const Run help = run(program + " --help");
        EXPECT_EQ(help.status, 0) << help.out;
        EXPECT_TRUE(help.out.starts_with("usage: " + name + " ")) << help.out;
        const Run bogus = run(program + " --bogus");
        EXPECT_EQ(bogus.status, 2) << bogus.out;
        // The refusal is one error line followed by exactly the text that --help printed, so a
        // change to the usage needs no change here.
        EXPECT_EQ(bogus.out, name + ": unknown option --bogus\n" + help.out);
        const Run version = run(program + " --version");
        EXPECT_EQ(version.status, 0) << version.out;
        // Only the name in front is checked, which leaves the version itself free to change.
        EXPECT_TRUE(version.out.starts_with(name + " ")) << version.out;
    }
}

}  // namespace
}  // namespace yomitor::app
