// espeak-ng's IPA through its program.
#include "wordfacts/SynthesizerIpa.h"

#include <unistd.h>

#include <cassert>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "import/ChildProcess.h"

namespace yomitor::wordfacts {
namespace {

// Long enough for a few thousand words in one run, short enough that a
// hung child cannot hold a click.
constexpr std::chrono::milliseconds kTimeLimit{10000};

// The range is spelled out so that the locale has no say. A word that passes holds no dot, space
// or line end that could split its clause in two.
bool IsPlainWord(const std::string& word) {
    if (word.empty()) return false;
    for (char c : word)
        if (c < 'a' || c > 'z') return false;
    return true;
}

// The search resumes after the inserted text, so a replacement is not scanned again. from must not
// be empty, or the loop would insert for ever.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// A private scratch file for the child's output, removed by its owner.
class ScratchFile {
  public:
    ScratchFile() {
        const char* folder = std::getenv("TMPDIR");
        path_ = std::string(folder && *folder ? folder : "/tmp") + "/yomitor-espeak-XXXXXX";
        // mkstemp writes the chosen name over the X's in path_, so it needs the string's own
        // buffer. Only the name is wanted, so the descriptor is closed at once.
        const int fd = ::mkstemp(path_.data());
        if (fd < 0)
            path_.clear();
        else
            ::close(fd);
    }
    ~ScratchFile() {
        // An empty path means that no file was made, so there is nothing to remove.
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    // A copy would hold the same path and remove the file while the other still used it.
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace

std::string TidySynthesizerIpa(std::string_view line) {
    const size_t begin = line.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos) return {};
    const size_t end = line.find_last_not_of(" \t\r\n");
    std::string ipa(line.substr(begin, end - begin + 1));
    ReplaceAll(ipa, "ɹ", "r");
    ReplaceAll(ipa, "ɐ", "ə");
    ReplaceAll(ipa, "ᵻ", "ɪ");
    return ipa;
}

// Joins the words into one text, runs the program with its output sent to a scratch file, then
// reads that file line by line. Results are matched to words by position alone.
std::optional<std::vector<std::string>> SynthesizerIpaOfWords(
    const std::string& program, const std::vector<std::string>& words) {
    if (program.empty()) return std::nullopt;
    if (words.empty()) return std::vector<std::string>{};
    // One clause a word: espeak-ng writes a line for each.
    std::string text;
    for (const std::string& word : words) {
        assert(IsPlainWord(word));
        text += word + ".\n";
    }
    // Lives until the function returns, so the file is removed on each way out, the early ones
    // included.
    ScratchFile output;
    if (output.Path().empty()) return std::nullopt;
    import::ChildResult result;
    // Whatever RunChild throws ends as nullopt, which keeps the promise to raise nothing.
    try {
        result = import::RunChild({program, "-q", "--ipa", "-v", "en-us", text}, output.Path(),
                                  kTimeLimit);
    } catch (...) {
        return std::nullopt;
    }
    if (result.timedOut || result.abandoned || result.exitCode != 0) return std::nullopt;
    std::ifstream in(output.Path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string all = std::move(bytes).str();
    std::vector<std::string> ipas;
    std::string_view log = all;
    while (!log.empty()) {
        const size_t end = log.find('\n');
        const std::string_view line = log.substr(0, end);
        // The child's errors share the file; a sound library's complaint
        // ("ALSA lib ...: ...") is no word's line.
        if (line.find_first_not_of(" \t\r") != std::string_view::npos &&
            line.find(": ") == std::string_view::npos)
            ipas.push_back(TidySynthesizerIpa(line));
        log = end == std::string_view::npos ? std::string_view() : log.substr(end + 1);
    }
    // One line too few or too many would shift later IPAs onto the wrong words, so three words
    // with two lines give up the whole run.
    if (ipas.size() != words.size()) return std::nullopt;
    return ipas;
}

SynthesizerPronouncer::SynthesizerPronouncer(std::string program) : program_(std::move(program)) {}

std::optional<std::string> SynthesizerPronouncer::Ipa(const std::string& word) {
    if (!IsPlainWord(word)) return std::nullopt;
    if (auto known = known_.find(word); known != known_.end()) return known->second;
    if (!looked_) {
        // The search runs at most once: looked_ is set even when nothing is found, and the empty
        // program_ then makes each later request return nullopt without a child.
        if (program_.empty()) program_ = import::FindExecutable("espeak-ng");
        looked_ = true;
    }
    std::optional<std::string> ipa;
    // front() is there because a successful run returns as many IPAs as words, here one.
    if (auto ipas = SynthesizerIpaOfWords(program_, {word}); ipas && !ipas->front().empty())
        ipa = ipas->front();
    // Failures are kept as well, so a word that timed out does not make a second click wait.
    known_.emplace(word, ipa);
    return ipa;
}

}  // namespace yomitor::wordfacts
