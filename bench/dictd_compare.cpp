// Against the programs a reader might use instead: the same words of real
// English text looked up in the same FreeDict English-Japanese data through
// yomitor-cli, through sdcv (StarDict's console program) and through dictd,
// whole processes on this machine, in one run. The dictd server is started
// here on loopback, on a port free at run time, and stopped before the
// program ends; the StarDict dictionary is converted here from the dictd
// files twice: by bench/StarDictWriter.h (a plain .dict) and by
// stardict-tools' tabfile (a dictzipped .dict.dz, the form users have).
//
// The dictionary: qmtDICEJ built from FreeDict alone (yomitor-dictbuild with
// an empty EDICT file), filled by "yomitor-cli rebuild".
//
// Figures, each per word over the same words:
//  - yomitor-cli lookup --batch against "sdcv -e" given the words on
//    standard input, on each of the two StarDict dictionaries;
//  - yomitor-cli lookup --batch against dictd at its best: one persistent
//    connection speaking the DICT protocol (bench/DictClient.h);
//  - one process a word on both sides (yomitor-cli lookup WORD against
//    dict WORD), word by word in turn so that load on the machine falls on
//    both alike, and --batch against that dict figure;
// The batch runs, sdcv's runs and the persistent connection's passes are
// repeated in turn (--rounds) and their medians compared.
// dict runs with its defaults (spelling suggestions for a word it cannot
// find), as a reader would run it; yomitor-cli does its inflection search,
// the others look words up exactly.
//
// Results are compared where they are comparable: sdcv and dictd must find
// the same words (sdcv shows one entry of a headword that has several,
// dictd all of them), dict the same words as the persistent connection, and
// yomitor-cli every word they find (it finds more, through the
// inflections). A difference fails the benchmark.
//
// usage: bench_dictd [--words N] [--dict-words N] [--rounds N]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchLine.h"
#include "DictClient.h"
#include "LicenceWords.h"
#include "Options.h"
#include "Programs.h"
#include "StarDictWriter.h"
#include "Statistics.h"
#include "TempFolder.h"
#include "dictionaries/DictdReader.h"

namespace {

namespace fs = std::filesystem;
using yomitor::bench::Clock;
using yomitor::bench::DictClient;
using yomitor::bench::Fail;
using yomitor::bench::Median;
using yomitor::bench::PrintBenchLine;
using yomitor::bench::ProgramRun;
using yomitor::bench::StarDictEntry;
using yomitor::bench::Streams;
using yomitor::bench::WriteStarDict;

constexpr const char* kFreedict = "/usr/share/dictd/freedict-eng-jpn";
constexpr const char* kDatabaseName = "fdej";
// stardict-tools' converter of a tab-separated text to a dictzipped StarDict.
constexpr const char* kTabfile = "/usr/lib/stardict-tools/tabfile";

pid_t server = -1;  // the dictd started here, stopped on every way out

void StopServer() {
    if (server <= 0) return;
    ::kill(server, SIGTERM);
    int status = 0;
    for (int i = 0; i < 200 && ::waitpid(server, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (::waitpid(server, &status, WNOHANG) == 0) {
        ::kill(server, SIGKILL);
        ::waitpid(server, &status, 0);
    }
    server = -1;
}

// Runs a program to its end with its standard streams from and to files.
ProgramRun Run(const std::vector<std::string>& args, const std::string& in = "/dev/null",
               const std::string& out = "/dev/null", const std::string& err = "/dev/null") {
    Streams streams;
    streams.input = in;
    streams.output = out;
    streams.error = err;
    return yomitor::bench::RunProgram(args, streams);
}

void WriteWords(const std::string& path, const std::vector<std::string>& words, size_t count) {
    std::ofstream out(path, std::ios::binary);
    for (size_t i = 0; i < count && i < words.size(); ++i) out << words[i] << '\n';
}

size_t CountLinesStarting(const std::string& path, const std::string& head) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    size_t count = 0;
    while (std::getline(in, line))
        if (line.rfind(head, 0) == 0) ++count;
    return count;
}

// A TCP port on 127.0.0.1 that nothing listens on now.
int FreePort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (probe < 0 || ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        Fail("no free port on 127.0.0.1");
    }
    ::close(probe);
    return ntohs(address.sin_port);
}

bool Accepts(int port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(s);
    return ok;
}

// Starts dictd in the foreground as our child. It drops its privileges, so
// its configuration lies in a folder everyone can read.
void StartServer(const std::string& serverDir, int port) {
    const std::string config = serverDir + "/dictd.conf";
    {
        std::ofstream out(config);
        // dictd closes a connection after 2000 queries unless told otherwise.
        out << "global {\n  listen_to 127.0.0.1\n  port " << port << "\n  limit_queries 0\n}\n"
            << "access { allow 127.0.0.1 }\n"
            << "database " << kDatabaseName << " {\n  data \"" << kFreedict
            << ".dict.dz\"\n  index \"" << kFreedict << ".index\"\n}\n";
    }
    Streams streams;
    streams.output = serverDir + "/dictd.out";
    streams.errorToOutput = true;
    server = yomitor::bench::StartProgram(
        {"dictd", "-c", config, "--pid-file", serverDir + "/dictd.pid", "-d", "nodetach"}, streams);
    static const bool stopped = std::atexit(StopServer) == 0;  // also when the run fails
    if (!stopped) Fail("cannot register the server's stop");
    const std::string log = streams.output;
    for (int i = 0; i < 500; ++i) {  // at most 5 s
        if (Accepts(port)) return;
        int status = 0;
        if (::waitpid(server, &status, WNOHANG) == server) {
            server = -1;
            Fail("dictd ended at start; see its output in " + log);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Fail("dictd does not answer on port " + std::to_string(port));
}

// The number of entries sdcv -j printed for each word: its answers follow
// its prompts, one JSON array a word.
std::vector<int> SdcvCounts(const std::string& path, size_t words) {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    const std::string prompt = "Enter word or phrase: ";
    std::vector<int> counts;
    for (size_t at = text.find(prompt); at != std::string::npos && counts.size() < words;) {
        const size_t next = text.find(prompt, at + prompt.size());
        const std::string answer =
            text.substr(at, next == std::string::npos ? std::string::npos : next - at);
        int count = 0;
        for (size_t d = answer.find("\"definition\":"); d != std::string::npos;
             d = answer.find("\"definition\":", d + 1))
            ++count;
        counts.push_back(count);
        at = next;
    }
    if (counts.size() != words)
        Fail("sdcv answered " + std::to_string(counts.size()) + " of " + std::to_string(words) +
             " words");
    return counts;
}

struct Settings {
    size_t words = 10000;
    size_t dictWords = 2000;
    int rounds = 5;
};

Settings ParseSettings(int argc, char** argv) {
    const yomitor::bench::Options options(
        argc, argv, "usage: bench_dictd [--words N] [--dict-words N] [--rounds N]");
    Settings settings;
    settings.words = static_cast<size_t>(options.Number("--words", 10000));
    settings.dictWords = static_cast<size_t>(options.Number("--dict-words", 2000));
    settings.rounds = std::max(1, static_cast<int>(options.Number("--rounds", 5)));
    return settings;
}

// Writes the entries as stardict-tools' tab-separated text (headword, TAB,
// the text with its line breaks as "\n" and its backslashes doubled) and
// converts it with tabfile into base.ifo, .idx and .dict.dz.
void WriteZippedStarDict(const std::string& base,
                         const std::vector<yomitor::bench::StarDictEntry>& entries,
                         const std::string& log) {
    {
        std::ofstream tab(base + ".tab", std::ios::binary);
        for (const auto& entry : entries) {
            std::string text;
            for (const char c : entry.text) {
                if (c == '\\')
                    text += "\\\\";
                else if (c == '\n')
                    text += "\\n";
                else if (c != '\r' && c != '\t')
                    text += c;
            }
            tab << entry.headword << '\t' << text << '\n';
        }
        if (!tab) Fail("cannot write " + base + ".tab");
    }
    if (!fs::exists(kTabfile)) Fail(std::string(kTabfile) + " is missing (package stardict-tools)");
    if (Run({kTabfile, base + ".tab"}, "/dev/null", log, log).status != 0 ||
        !fs::exists(base + ".dict.dz"))
        Fail("stardict-tools' tabfile made no dictionary; see " + log);
    fs::remove(base + ".tab");
}

}  // namespace

int main(int argc, char** argv) {
    Settings options = ParseSettings(argc, argv);
    const std::vector<std::string> words = yomitor::bench::LicenceWords(options.words, 3);
    if (words.size() < 10) Fail("no text in /usr/share/common-licenses");
    options.dictWords = std::min(options.dictWords, words.size());

    const yomitor::bench::TempFolder scratch("dictd");
    const std::string folder = scratch.Path();
    ::chmod(folder.c_str(), 0755);
    const std::string dir = folder + "program/";
    const std::string serverDir = folder + "server";
    fs::create_directories(dir);
    fs::create_directories(serverDir);
    ::chmod(serverDir.c_str(), 0755);

    // The dictionary: FreeDict only, and no English-English source at all.
    const std::string emptyEdict = folder + "empty.edict";
    { std::ofstream touch(emptyEdict); }
    if (Run({DICTBUILD_PROGRAM, "--out", dir, "--freedict", kFreedict, "--edict", emptyEdict},
            "/dev/null", folder + "dictbuild.out", folder + "dictbuild.err")
            .status != 0) {
        Fail("yomitor-dictbuild failed; see " + folder + "dictbuild.err");
    }
    fs::remove(dir + "qmtDICDATA/qmtDICEE.txt");
    if (Run({CLI_PROGRAM, "rebuild", dir}, "/dev/null", folder + "rebuild.out").status != 0)
        Fail("yomitor-cli rebuild failed");

    const int port = FreePort();
    StartServer(serverDir, port);
    const std::string portText = std::to_string(port);
    auto dictArgs = [&](size_t from, size_t to) {
        std::vector<std::string> args = {"dict",   "-h", "127.0.0.1",  "-p",
                                         portText, "-d", kDatabaseName};
        for (size_t i = from; i < to; ++i) args.push_back(words[i]);
        return args;
    };
    auto isDictFailure = [](int status) { return status != 0 && status != 20 && status != 21; };

    // Warm both sides: the page cache, the server's index, the programs.
    for (size_t i = 0; i < 20 && i < words.size(); ++i) {
        if (isDictFailure(Run(dictArgs(i, i + 1)).status)) Fail("dict failed (package dict)");
        if (Run({CLI_PROGRAM, "lookup", "--dir", dir, words[i]}).status > 1)
            Fail("yomitor-cli lookup failed");
    }

    // One process a word on both sides, in turn.
    double oursEach = 0, dictEach = 0;
    std::vector<int> oursFound(words.size(), -1), dictFound(words.size(), -1);
    for (size_t i = 0; i < options.dictWords; ++i) {
        const ProgramRun dict = Run(dictArgs(i, i + 1));
        const ProgramRun ours = Run({CLI_PROGRAM, "lookup", "--dir", dir, words[i]});
        if (isDictFailure(dict.status)) Fail("dict failed on " + words[i]);
        if (ours.status > 1) Fail("yomitor-cli lookup failed on " + words[i]);
        dictEach += dict.seconds;
        oursEach += ours.seconds;
        dictFound[i] = dict.status == 0;
        oursFound[i] = ours.status == 0;
    }

    // dictd at its best: one connection, one DEFINE after another, the
    // whole list a pass.
    std::vector<int> dictdCounts(words.size(), -1);
    std::vector<double> dictdPasses;
    {
        DictClient client;
        if (!client.Connect(port)) Fail("cannot connect to dictd");
        for (size_t i = 0; i < 20 && i < words.size(); ++i) client.Define(kDatabaseName, words[i]);
        for (int round = 0; round < options.rounds; ++round) {
            dictdPasses.push_back(yomitor::bench::SecondsOf([&] {
                for (size_t i = 0; i < words.size(); ++i) {
                    const auto definitions = client.Define(kDatabaseName, words[i]);
                    if (!definitions) Fail("dictd refused DEFINE " + words[i]);
                    dictdCounts[i] = static_cast<int>(definitions->size());
                }
            }));
        }
    }
    StopServer();

    // The same data for sdcv, converted from the dictd files: by our writer
    // (plain .dict) and by stardict-tools (.dict.dz).
    const std::string stardict = folder + "stardict";
    const std::string zipped = folder + "stardict-dz";
    fs::create_directories(stardict);
    fs::create_directories(zipped);
    {
        std::vector<StarDictEntry> entries;
        for (auto& entry : yomitor::dictionaries::ReadDictdDatabase(kFreedict))
            entries.push_back({std::move(entry.indexHeadword), std::move(entry.text)});
        WriteZippedStarDict(zipped + "/" + kDatabaseName, entries, folder + "tabfile.log");
        if (!WriteStarDict(stardict + "/" + kDatabaseName, kDatabaseName, std::move(entries)))
            Fail("cannot write the StarDict dictionary");
    }
    const std::string list = folder + "words.txt";
    WriteWords(list, words, words.size());
    auto sdcvOn = [](const std::string& data) {
        return std::vector<std::string>{"sdcv", "-e", "-x", "-2", data};
    };
    auto sdcvCountsOn = [&](const std::string& data, const std::string& name) {
        std::vector<std::string> json = sdcvOn(data);
        json.insert(json.begin() + 1, "-j");
        if (Run(json, list, folder + name + ".json").status != 0)
            Fail("sdcv failed (package sdcv)");
        return SdcvCounts(folder + name + ".json", words.size());
    };
    const std::vector<int> sdcvCounts = sdcvCountsOn(stardict, "sdcv");
    const std::vector<int> zippedCounts = sdcvCountsOn(zipped, "sdcv-dz");

    // yomitor-cli --batch over all the words, and sdcv on each dictionary,
    // in turn, a round at a time.
    size_t allFound = 0;
    std::vector<double> batchRuns, sdcvRuns, zippedRuns;
    for (int round = 0; round < options.rounds; ++round) {
        const ProgramRun ours = Run({CLI_PROGRAM, "lookup", "--dir", dir, "--batch"}, list,
                                    folder + "batch.out", folder + "batch.err");
        if (ours.status > 1) Fail("yomitor-cli lookup --batch failed");
        allFound = words.size() - CountLinesStarting(folder + "batch.err", "NoData");
        const ProgramRun plain = Run(sdcvOn(stardict), list, folder + "sdcv.out");
        const ProgramRun dz = Run(sdcvOn(zipped), list, folder + "sdcv-dz.out");
        if (plain.status != 0 || dz.status != 0) Fail("sdcv failed");
        batchRuns.push_back(ours.seconds);
        sdcvRuns.push_back(plain.seconds);
        zippedRuns.push_back(dz.seconds);
    }

    // The results, where they are comparable.
    size_t differences = 0;
    auto differ = [&](size_t i, const std::string& what) {
        if (++differences <= 5)
            std::fprintf(stderr, "bench_dictd: \"%s\": %s\n", words[i].c_str(), what.c_str());
    };
    size_t exactFound = 0;
    for (size_t i = 0; i < words.size(); ++i) {
        exactFound += dictdCounts[i] > 0;
        if ((sdcvCounts[i] > 0) != (dictdCounts[i] > 0))
            differ(i, "sdcv finds " + std::to_string(sdcvCounts[i]) + " entries, dictd " +
                          std::to_string(dictdCounts[i]));
        if ((zippedCounts[i] > 0) != (dictdCounts[i] > 0))
            differ(i, "sdcv on the .dict.dz finds " + std::to_string(zippedCounts[i]) +
                          " entries, dictd " + std::to_string(dictdCounts[i]));
        if (i >= options.dictWords) continue;
        if (dictFound[i] != (dictdCounts[i] > 0))
            differ(i, "dict and the DICT connection disagree");
        if (dictdCounts[i] > 0 && !oursFound[i]) differ(i, "dictd finds it, yomitor-cli does not");
    }

    const double n = static_cast<double>(options.dictWords);
    const double all = static_cast<double>(words.size());
    const double oursAll = Median(batchRuns) * 1000 / all;
    const double sdcvAll = Median(sdcvRuns) * 1000 / all;
    const double zippedAll = Median(zippedRuns) * 1000 / all;
    const double dictdAll = Median(dictdPasses) * 1000 / all;
    std::printf(
        "dictionary: FreeDict English-Japanese only; words of the licence texts, 3+ letters\n");
    std::printf(
        "one process a word, %zu words: yomitor-cli %.3f ms a word, dict %.3f ms a word, "
        "ratio %.2f\n",
        options.dictWords, oursEach * 1000 / n, dictEach * 1000 / n, oursEach / dictEach);
    std::printf(
        "%zu words, medians of %d runs: yomitor-cli --batch %.4f ms a word (%zu found), sdcv -e "
        "%.4f ms a word (.dict), %.4f ms a word (.dict.dz of stardict-tools), dictd persistent "
        "connection %.4f ms a word (%zu found exactly by both)\n",
        words.size(), options.rounds, oursAll, allFound, sdcvAll, zippedAll, dictdAll, exactFound);

    const std::string batchFigure = "lookup --batch (" + std::to_string(words.size()) +
                                    " words, median of " + std::to_string(options.rounds) + ")";
    PrintBenchLine(batchFigure, oursAll, "ms/word", "sdcv -e, words on standard input (.dict)",
                   sdcvAll, "<= 1");
    PrintBenchLine(batchFigure, oursAll, "ms/word", "sdcv -e on a .dict.dz made by stardict-tools",
                   zippedAll, "<= 1");
    PrintBenchLine(batchFigure, oursAll, "ms/word",
                   "dictd persistent connection (DICT, TCP_NODELAY, TCP_QUICKACK)", dictdAll,
                   "<= 0.5");
    PrintBenchLine(batchFigure, oursAll, "ms/word", "dict + dictd, one process a word",
                   dictEach * 1000 / n, "< 1");
    PrintBenchLine("lookup, one process a word (" + std::to_string(options.dictWords) + " words)",
                   oursEach * 1000 / n, "ms/word", "dict + dictd, one process a word",
                   dictEach * 1000 / n, "< 1");

    if (differences) Fail(std::to_string(differences) + " results differ");
    return 0;
}
