// yomitor-train-tagger: makes the part-of-speech tagger's model from
// annotated sentences (CoNLL-U) and prints how well a model and the
// tokenizer agree with annotated sentences.
//
//   yomitor-train-tagger --train TRAIN --dev DEV --out MODEL [options]
//   yomitor-train-tagger --evaluate MODEL FILE [--vocabulary TRAIN]
//   yomitor-train-tagger --tokenizer FILE
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "files/ComponentError.h"
#include "sense/Conllu.h"
#include "sense/Tagger.h"
#include "sense/TaggerEvaluation.h"
#include "sense/TaggerLexicon.h"
#include "sense/TaggerModel.h"
#include "sense/TaggerTraining.h"
#include "sense/Tokenizer.h"

namespace {

using namespace yomitor::sense;

constexpr const char* kUsage =
    "usage: yomitor-train-tagger --train TRAIN.conllu --dev DEV.conllu --out MODEL\n"
    "                            [--wordnet FOLDER] [--word-list FILE]\n"
    "                            [--iterations N] [--min-count N] [--prune X] [--seed N]\n"
    "                            [--stages 1|2] [--folds N] [--add-dev]\n"
    "       yomitor-train-tagger --evaluate MODEL FILE.conllu [--vocabulary TRAIN.conllu]\n"
    "       yomitor-train-tagger --tokenizer FILE.conllu [--differences]\n"
    "       yomitor-train-tagger --tag MODEL   (tags each line of standard input)\n"
    "\n"
    "--train learns a model from TRAIN, fits its confidence on DEV, writes MODEL\n"
    "and prints its accuracy on DEV (unknown words: forms not in TRAIN). With\n"
    "--add-dev it then learns again from TRAIN and DEV together and writes that\n"
    "model, with the confidence fitted before (the figures printed are those of\n"
    "the model that did not learn from DEV, the honest estimate). The\n"
    "model's word list holds WordNet's forms (FOLDER, default /usr/share/wordnet/)\n"
    "that the word list FILE (first column) also holds, or all of them.\n"
    "--evaluate prints a model's accuracy on FILE (UPOS, XPOS, per tag, unknown\n"
    "words: forms not in the vocabulary file, else forms the model did not learn).\n"
    "--tokenizer prints how closely the tokenizer cuts FILE's texts as FILE does\n"
    "(--differences: and each sentence it cuts otherwise).\n";

int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    if (!out) throw yomitor::ComponentError("cannot write " + path);
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

struct WordListSource {
    std::string wordnet = "/usr/share/wordnet/";
    std::string keep;
};

int Train(const std::string& trainPath, const std::string& devPath, const std::string& outPath,
          const WordListSource& source, const TrainingOptions& options, bool addDev) {
    const auto start = std::chrono::steady_clock::now();
    const auto train = ReadConlluFile(trainPath);
    const auto dev = ReadConlluFile(devPath);
    std::vector<uint32_t> wordKeys;
    std::vector<uint8_t> wordFacts;
    MakeWordList(
        ReadWordNetForms(source.wordnet),
        source.keep.empty() ? std::unordered_set<std::string>{} : ReadWordList(source.keep),
        wordKeys, wordFacts);
    std::printf(
        "training on %zu sentences, %d stage(s), %d passes, features seen %d times or "
        "more, weights from %g, %zu words listed\n",
        train.size(), options.stages, options.iterations, options.minFeatureCount,
        options.pruneBelow, wordKeys.size());
    std::fflush(stdout);
    const auto say = [](const std::string& line) {
        std::printf("  %s\n", line.c_str());
        std::fflush(stdout);
    };
    TaggerModelData model =
        TrainTaggerModel(train, options, std::move(wordKeys), std::move(wordFacts), say);
    Tagger tagger(model);
    model.temperature = FitTemperature(tagger, dev);
    // The model that learnt from the training sentences alone: measured on
    // the development sentences below, whatever is written.
    const Tagger measured(model);
    if (addDev) {
        std::printf("training again on the %zu sentences of both files\n",
                    train.size() + dev.size());
        std::fflush(stdout);
        model = RetrainWithHeldOut(model, train, dev, options, say);
    }
    const std::string bytes = FormatTaggerModel(model);
    WriteFile(outPath, bytes);
    size_t features = 0, weights = 0;
    for (const TaggerWeights& stage : model.stages) {
        features += stage.keys.size();
        weights += stage.weights.size();
    }
    std::printf(
        "wrote %s: %zu bytes, %zu labels, %zu words, %zu features, %zu weights, "
        "temperature %g (%.1f s)\n",
        outPath.c_str(), bytes.size(), model.labels.size(), model.wordKeys.size(), features,
        weights, static_cast<double>(model.temperature), Seconds(start));
    const Tagger written = Tagger::Load(outPath);
    const auto vocabulary = Vocabulary(train);
    std::printf("accuracy on %s (%zu sentences)%s:\n", devPath.c_str(), dev.size(),
                addDev ? " of the model learnt from the training sentences alone" : "");
    std::fputs(
        FormatAccuracy(EvaluateTagger(addDev ? measured : written, dev, &vocabulary)).c_str(),
        stdout);
    return 0;
}

int Evaluate(const std::string& modelPath, const std::string& filePath,
             const std::string& vocabularyPath) {
    const Tagger tagger = Tagger::Load(modelPath);
    const auto sentences = ReadConlluFile(filePath);
    std::unordered_set<std::string> vocabulary;
    if (!vocabularyPath.empty()) vocabulary = Vocabulary(ReadConlluFile(vocabularyPath));
    std::printf("accuracy of %s on %s (%zu sentences; unknown words: %s):\n", modelPath.c_str(),
                filePath.c_str(), sentences.size(),
                vocabularyPath.empty() ? "forms the model did not learn"
                                       : ("forms not in " + vocabularyPath).c_str());
    std::fputs(FormatAccuracy(EvaluateTagger(tagger, sentences,
                                             vocabularyPath.empty() ? nullptr : &vocabulary))
                   .c_str(),
               stdout);
    return 0;
}

// Tags each line of standard input: word/UPOS/XPOS/confidence, one token a word.
int TagLines(const std::string& modelPath) {
    const Tagger tagger = Tagger::Load(modelPath);
    std::string line;
    while (std::getline(std::cin, line)) {
        std::vector<std::string_view> words;
        for (const Token& t : Tokenize(line))
            words.push_back(std::string_view(line).substr(t.begin, t.end - t.begin));
        const auto tags = tagger.Tag(words);
        for (size_t i = 0; i < words.size(); ++i)
            std::printf("%s%.*s/%s/%s/%.2f", i ? " " : "", static_cast<int>(words[i].size()),
                        words[i].data(), std::string(UposName(tags[i].upos)).c_str(),
                        tags[i].xpos.c_str(), static_cast<double>(tags[i].confidence));
        std::printf("\n");
    }
    return 0;
}

int CheckTokenizer(const std::string& filePath, bool showDifferences) {
    const auto sentences = ReadConlluFile(filePath);
    std::printf("tokenizer against %s:\n", filePath.c_str());
    const auto agreement =
        CompareTokenizer(sentences, [&](const std::string& gold, const std::string& ours) {
            if (showDifferences) std::printf("gold %s\nours %s\n\n", gold.c_str(), ours.c_str());
        });
    std::fputs(FormatAgreement(agreement).c_str(), stdout);
    return 0;
}

bool ParseNumber(const char* text, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string train, dev, out, evaluate, file, vocabulary, tokenizer, tag;
    TrainingOptions options;
    WordListSource source;
    bool differences = false;
    bool addDev = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        double number = 0;
        if (a == "--train" && hasValue) {
            train = args[++i];
        } else if (a == "--dev" && hasValue) {
            dev = args[++i];
        } else if (a == "--out" && hasValue) {
            out = args[++i];
        } else if (a == "--evaluate" && i + 2 < args.size()) {
            evaluate = args[++i];
            file = args[++i];
        } else if (a == "--vocabulary" && hasValue) {
            vocabulary = args[++i];
        } else if (a == "--tokenizer" && hasValue) {
            tokenizer = args[++i];
        } else if (a == "--iterations" && hasValue && ParseNumber(args[i + 1].c_str(), number) &&
                   number >= 1 && number <= 1000) {
            options.iterations = static_cast<int>(number);
            ++i;
        } else if (a == "--min-count" && hasValue && ParseNumber(args[i + 1].c_str(), number) &&
                   number >= 1) {
            options.minFeatureCount = static_cast<int>(number);
            ++i;
        } else if (a == "--prune" && hasValue && ParseNumber(args[i + 1].c_str(), number) &&
                   number >= 0) {
            options.pruneBelow = number;
            ++i;
        } else if (a == "--seed" && hasValue && ParseNumber(args[i + 1].c_str(), number) &&
                   number >= 0) {
            options.seed = static_cast<uint64_t>(number);
            ++i;
        } else if (a == "--wordnet" && hasValue) {
            source.wordnet = args[++i];
            if (!source.wordnet.ends_with('/')) source.wordnet += '/';
        } else if (a == "--word-list" && hasValue) {
            source.keep = args[++i];
        } else if (a == "--stages" && hasValue && (args[i + 1] == "1" || args[i + 1] == "2")) {
            options.stages = args[++i] == "1" ? 1 : 2;
        } else if (a == "--folds" && hasValue && ParseNumber(args[i + 1].c_str(), number) &&
                   number >= 2 && number <= 20) {
            options.folds = static_cast<int>(number);
            ++i;
        } else if (a == "--tag" && hasValue) {
            tag = args[++i];
        } else if (a == "--add-dev") {
            addDev = true;
        } else if (a == "--differences") {
            differences = true;
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            return Usage();
        }
    }
    try {
        if (!train.empty() && !dev.empty() && !out.empty() && evaluate.empty() && tokenizer.empty())
            return Train(train, dev, out, source, options, addDev);
        if (!evaluate.empty() && train.empty() && tokenizer.empty())
            return Evaluate(evaluate, file, vocabulary);
        if (!tag.empty() && train.empty() && evaluate.empty() && tokenizer.empty())
            return TagLines(tag);
        if (!tokenizer.empty() && train.empty() && evaluate.empty())
            return CheckTokenizer(tokenizer, differences);
        return Usage();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "yomitor-train-tagger: %s\n", e.what());
        return 1;
    }
}
