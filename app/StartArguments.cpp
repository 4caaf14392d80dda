// Reading the program's command line.
#include "app/StartArguments.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace yomitor::app {

namespace {

// The options Qt's application object takes out of its arguments (its
// generic ones, the widgets' and the X11 platform's), without their dashes.
constexpr std::string_view kToolkitOptionsWithValue[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "style",  "stylesheet",
    "display",     "geometry",           "name",          "title"};
// These stand alone: nothing after one of them is taken as its value, so in "-reverse book.txt"
// the second argument is still read as the document.
constexpr std::string_view kToolkitFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// Taking the array by reference lets the compiler deduce its length, so a table can grow without a
// count to update. The match is exact and case-sensitive.
template <std::size_t N>
bool Contains(const std::string_view (&names)[N], std::string_view name) {
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// The option's name without its one or two leading dashes.
std::string_view OptionName(std::string_view arg) {
    // The caller passes only arguments of two or more characters that begin with '-', so there is
    // enough to remove. The result is a view into the argument and must not outlive it.
    arg.remove_prefix(arg.starts_with("--") ? 2 : 1);
    return arg;
}

}  // namespace

StartArguments ParseStartArguments(const std::vector<std::string>& args) {
    using Request = StartArguments::Request;
    StartArguments result;
    // Marks the shared result as refused and returns a copy of it. Toolkit options gathered before
    // the error stay in that copy.
    auto refuse = [&result](std::string error) {
        result.request = Request::Refused;
        result.error = std::move(error);
        return result;
    };
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Only the first "--" ends the options. A second one falls through to the document branch
        // and is read as a file name.
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        // A lone "-" has size 1, so it is treated as a file name and not as an option.
        if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            // Arguments are judged from left to right: "--help --bogus" answers with the help,
            // while "--bogus --help" is refused.
            if (arg == "--help" || arg == "-h") {
                result.request = Request::Help;
                return result;
            }
            if (arg == "--version") {
                result.request = Request::Version;
                return result;
            }
            const std::string_view name = OptionName(arg);
            // A value may be joined on or follow as its own argument. "-style=fusion" gives the
            // name "style=fusion" with '=' at 5, "style" is found, and the argument passes on
            // whole. "-reverse=1" matches no table and is refused.
            const std::size_t equals = name.find('=');
            if (Contains(kToolkitFlags, name)) {
                result.toolkitArguments.push_back(arg);
            } else if (equals != std::string_view::npos &&
                       Contains(kToolkitOptionsWithValue, name.substr(0, equals))) {
                result.toolkitArguments.push_back(arg);
            } else if (Contains(kToolkitOptionsWithValue, name)) {
                // The next argument is the value whatever it looks like: "-title --help" makes
                // "--help" the title. Stepping i here keeps the loop from reading it again.
                if (i + 1 == args.size()) return refuse("option " + arg + " needs a value");
                result.toolkitArguments.push_back(arg);
                result.toolkitArguments.push_back(args[++i]);
            } else {
                return refuse("unknown option " + arg);
            }
            continue;
        }
        if (result.document) return refuse("one document at a time");
        if (arg.empty()) return refuse("an empty file name");
        std::error_code error;
        // The error-code overload reports failure without throwing, and the name is then kept as
        // typed. The file need not exist for this step.
        const std::filesystem::path absolute = std::filesystem::absolute(arg, error);
        result.document = error ? arg : absolute.string();
    }
    return result;
}

std::string StartUsage(const std::string& programName, const std::string& edition) {
    return "usage: " + programName + " [--help] [--version] [TOOLKIT-OPTION...] [--] [FILE]\n" +
           "Yomitor (" + edition +
           "): read English text and click a word to see its entries\n"
           "in the English-Japanese or English-English dictionary. FILE is opened\n"
           "at start-up as the open button would open it; after \"--\" a name may\n"
           "start with '-'. The toolkit's own options (-platform NAME, -display\n"
           "HOST:N, -style NAME, -reverse...) go before \"--\".\n"
           "Run from a build folder or a folder of one's own, the program keeps its\n"
           "settings, history and dictionaries beside itself. Installed, each user's\n"
           "settings and history lie in ~/.local/share/yomitor/EDITION/ (or under\n"
           "$XDG_DATA_HOME), readable by that user only, and the dictionaries are\n"
           "shared in /var/lib/yomitor/. See yomitor(1).\n";
}

}  // namespace yomitor::app
