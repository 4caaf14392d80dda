// The tagger's costs, each against a baseline measured in the same run:
//  - tagging a sentence of about 30 words (the sentence of a click) against
//    tokenizing the same sentence, which the click needs anyway;
//  - loading the model (read, check, index) against reading its bytes;
//  - the model's size against the voice edition's program.
// Sentences are those of 20 to 40 tokens of the GPL's text.
//
//   bench_sense_tagger [--model PATH] [--rounds N]
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BenchLine.h"
#include "Options.h"
#include "Timing.h"
#include "sense/FileBytes.h"
#include "sense/Tagger.h"
#include "sense/Tokenizer.h"

namespace {

using namespace yomitor::sense;
using yomitor::bench::BestSecondsOf;

// Sentences of the licence text with 20 to 40 tokens, line breaks joined.
std::vector<std::string> Sentences() {
    std::ifstream in("/usr/share/common-licenses/GPL-3", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::vector<std::string> sentences;
    size_t start = 0;
    for (size_t end; (end = text.find(". ", start)) != std::string::npos; start = end + 2) {
        std::string sentence = text.substr(start, end + 1 - start);
        const size_t tokens = Tokenize(sentence).size();
        if (tokens >= 20 && tokens <= 40) sentences.push_back(std::move(sentence));
    }
    if (sentences.empty())
        sentences.push_back(
            "If you convey an object code work under this section in, or with, or specifically "
            "for use in, a User Product, and the conveying occurs as part of a transaction, "
            "the Corresponding Source must be accompanied by the Installation Information.");
    return sentences;
}

long FileSize(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const yomitor::bench::Options options(argc, argv,
                                          "usage: bench_sense_tagger [--model PATH] [--rounds N]");
    const std::string modelPath = options.Text("--model", YOMITOR_TAGGER_MODEL_FILE);
    const int rounds = std::max(1, static_cast<int>(options.Number("--rounds", 20)));
    const std::vector<std::string> sentences = Sentences();
    size_t tokenCount = 0;
    for (const std::string& s : sentences) tokenCount += Tokenize(s).size();
    const double perSentence = static_cast<double>(sentences.size());

    // The model's load: the bytes read, then checked and indexed.
    ReadFileBytes(modelPath);  // warm the page cache for both
    size_t sink = 0;
    const double read = BestSecondsOf(rounds, [&] { sink += ReadFileBytes(modelPath).size(); });
    const double load =
        BestSecondsOf(rounds, [&] { sink += Tagger::Load(modelPath).Model().labels.size(); });

    const Tagger tagger = Tagger::Load(modelPath);
    const double tokenize = BestSecondsOf(rounds, [&] {
        for (const std::string& s : sentences) sink += Tokenize(s).size();
    });
    const double tag = BestSecondsOf(rounds, [&] {
        for (const std::string& s : sentences) {
            std::vector<std::string_view> words;
            for (const Token& t : Tokenize(s))
                words.push_back(std::string_view(s).substr(t.begin, t.end - t.begin));
            sink += tagger.Tag(words).size();
        }
    });

    const double tokenizeUs = tokenize / perSentence * 1e6;
    const double tagUs = tag / perSentence * 1e6;
    std::printf("%zu sentences of %.1f tokens on average (GPL-3), best of %d rounds\n",
                sentences.size(), static_cast<double>(tokenCount) / perSentence, rounds);
    std::printf("%-48s %10.1f us  baseline %10.1f us (tokenizing it)  ratio %.2f\n",
                "tokenize and tag a sentence", tagUs, tokenizeUs, tagUs / tokenizeUs);
    std::printf("%-48s %10.2f ms  baseline %10.2f ms (reading its bytes)  ratio %.2f\n",
                "load the tagger's model", load * 1e3, read * 1e3, load / read);
    const long modelBytes = FileSize(modelPath);
    const long programBytes = FileSize(PROGRAM_FILE);
    std::printf("%-48s %10.0f kB  baseline %10.0f kB (the voice edition's program)  ratio %.2f\n",
                "the tagger's model", modelBytes / 1e3, programBytes / 1e3,
                programBytes ? static_cast<double>(modelBytes) / programBytes : 0.0);
    yomitor::bench::PrintBenchLine("tokenize and tag a sentence of ~30 words", tagUs, "us",
                                   "tokenizing it", tokenizeUs, "<= 30");
    yomitor::bench::PrintBenchLine("load the tagger's model", load * 1e3, "ms", "reading its bytes",
                                   read * 1e3, "<= 60");
    yomitor::bench::PrintBenchLine("the tagger's model", static_cast<double>(modelBytes) / 1e3,
                                   "kB", "the voice edition's program",
                                   static_cast<double>(programBytes) / 1e3, "<= 1");
    return sink == 0;  // keeps the work from being optimised away
}
