// Against the programs a reader might use instead: the same words of real
// English text looked up in the same FreeDict English-Japanese data through
// yomitor-cli, through sdcv (StarDict's console program) and through dictd,
// whole processes on this machine, in one run. The dictd server is started
// here on loopback, on a port free at run time, and stopped before the
// program ends; the StarDict dictionary is converted here from the dictd
// files (bench/StarDictWriter.h).
//
// The dictionary: qmtDICEJ built from FreeDict alone (yomitor-dictbuild with
// an empty EDICT file), filled by "yomitor-cli rebuild".
//
// Figures, each per word over the same words:
//  - yomitor-cli lookup --batch against "sdcv -e" given the words on
//    standard input;
//  - yomitor-cli lookup --batch against dictd at its best: one persistent
//    connection speaking the DICT protocol (bench/DictClient.h);
//  - one process a word on both sides (yomitor-cli lookup WORD against
//    dict WORD), word by word in turn so that load on the machine falls on
//    both alike, and --batch against that dict figure;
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
// usage: bench_dictd [--words N] [--dict-words N]
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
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
#include "StarDictWriter.h"
#include "dictionaries/DictdReader.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using yomitor::bench::DictClient;
using yomitor::bench::PrintBenchLine;
using yomitor::bench::StarDictEntry;
using yomitor::bench::WriteStarDict;

constexpr const char* kFreedict = "/usr/share/dictd/freedict-eng-jpn";
constexpr const char* kDatabaseName = "fdej";

std::string folder;  // removed on every way out
pid_t server = -1;   // the dictd started here, stopped on every way out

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

[[noreturn]] void Die(const std::string& message) {
    std::fprintf(stderr, "bench_dictd: %s\n", message.c_str());
    StopServer();
    if (!folder.empty()) {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    std::exit(1);
}

struct Outcome {
    int status = -1;  // exit status, -1 when killed by a signal
    double seconds = 0;
};

// Runs a program (no shell) with its standard streams sent to files or
// /dev/null, and waits for it.
Outcome Run(const std::vector<std::string>& args, const std::string& in = "/dev/null",
            const std::string& out = "/dev/null", const std::string& err = "/dev/null") {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) Die("cannot start " + args[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    Outcome outcome;
    outcome.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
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
        Die("no free port on 127.0.0.1");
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
    std::vector<std::string> args = {
        "dictd", "-c", config, "--pid-file", serverDir + "/dictd.pid", "-d", "nodetach"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = folder + "/dictd.out";
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const int spawned = posix_spawnp(&server, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        server = -1;
        Die("cannot start dictd (package dictd)");
    }
    for (int i = 0; i < 500; ++i) {  // at most 5 s
        if (Accepts(port)) return;
        int status = 0;
        if (::waitpid(server, &status, WNOHANG) == server) {
            server = -1;
            Die("dictd ended at start; see its output in " + log);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Die("dictd does not answer on port " + std::to_string(port));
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
        Die("sdcv answered " + std::to_string(counts.size()) + " of " + std::to_string(words) +
            " words");
    return counts;
}

struct Options {
    size_t words = 10000;
    size_t dictWords = 2000;
};

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const size_t value = std::stoul(argv[i + 1]);
        if (flag == "--words")
            options.words = value;
        else if (flag == "--dict-words")
            options.dictWords = value;
        else
            Die("unknown option " + flag);
    }
    if (argc % 2 == 0) Die(std::string("missing value for ") + argv[argc - 1]);
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    Options options = ParseOptions(argc, argv);
    const std::vector<std::string> words = yomitor::bench::LicenceWords(options.words, 3);
    if (words.size() < 10) Die("no text in /usr/share/common-licenses");
    options.dictWords = std::min(options.dictWords, words.size());

    std::string pattern = (fs::temp_directory_path() / "yomitor-bench-dictd-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) Die("cannot make a temporary folder");
    folder = pattern;
    ::chmod(folder.c_str(), 0755);
    const std::string dir = folder + "/program/";
    const std::string serverDir = folder + "/server";
    fs::create_directories(dir);
    fs::create_directories(serverDir);
    ::chmod(serverDir.c_str(), 0755);

    // The dictionary: FreeDict only, and no English-English source at all.
    const std::string emptyEdict = folder + "/empty.edict";
    { std::ofstream touch(emptyEdict); }
    if (Run({DICTBUILD_PROGRAM, "--out", dir, "--freedict", kFreedict, "--edict", emptyEdict},
            "/dev/null", folder + "/dictbuild.out", folder + "/dictbuild.err")
            .status != 0) {
        Die("yomitor-dictbuild failed; see " + folder + "/dictbuild.err");
    }
    fs::remove(dir + "qmtDICDATA/qmtDICEE.txt");
    if (Run({CLI_PROGRAM, "rebuild", dir}, "/dev/null", folder + "/rebuild.out").status != 0)
        Die("yomitor-cli rebuild failed");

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
        if (isDictFailure(Run(dictArgs(i, i + 1)).status)) Die("dict failed (package dict)");
        if (Run({CLI_PROGRAM, "lookup", "--dir", dir, words[i]}).status > 1)
            Die("yomitor-cli lookup failed");
    }

    // One process a word on both sides, in turn.
    double oursEach = 0, dictEach = 0;
    std::vector<int> oursFound(words.size(), -1), dictFound(words.size(), -1);
    for (size_t i = 0; i < options.dictWords; ++i) {
        const Outcome dict = Run(dictArgs(i, i + 1));
        const Outcome ours = Run({CLI_PROGRAM, "lookup", "--dir", dir, words[i]});
        if (isDictFailure(dict.status)) Die("dict failed on " + words[i]);
        if (ours.status > 1) Die("yomitor-cli lookup failed on " + words[i]);
        dictEach += dict.seconds;
        oursEach += ours.seconds;
        dictFound[i] = dict.status == 0;
        oursFound[i] = ours.status == 0;
    }

    // dictd at its best: one connection, one DEFINE after another.
    std::vector<int> dictdCounts(words.size(), -1);
    double dictdSeconds = 0;
    {
        DictClient client;
        if (!client.Connect(port)) Die("cannot connect to dictd");
        for (size_t i = 0; i < 20 && i < words.size(); ++i) client.Define(kDatabaseName, words[i]);
        const auto start = Clock::now();
        for (size_t i = 0; i < words.size(); ++i) {
            const auto definitions = client.Define(kDatabaseName, words[i]);
            if (!definitions) Die("dictd refused DEFINE " + words[i]);
            dictdCounts[i] = static_cast<int>(definitions->size());
        }
        dictdSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
    StopServer();

    // The same data for sdcv, converted from the dictd files.
    const std::string stardict = folder + "/stardict";
    fs::create_directories(stardict);
    {
        std::vector<StarDictEntry> entries;
        for (auto& entry : yomitor::dictionaries::ReadDictdDatabase(kFreedict))
            entries.push_back({std::move(entry.indexHeadword), std::move(entry.text)});
        if (!WriteStarDict(stardict + "/" + kDatabaseName, kDatabaseName, std::move(entries)))
            Die("cannot write the StarDict dictionary");
    }
    const std::string list = folder + "/words.txt";
    WriteWords(list, words, words.size());
    const std::vector<std::string> sdcv = {"sdcv", "-e", "-x", "-2", stardict};
    std::vector<std::string> sdcvJson = sdcv;
    sdcvJson.insert(sdcvJson.begin() + 1, "-j");
    if (Run(sdcvJson, list, folder + "/sdcv.json").status != 0) Die("sdcv failed (package sdcv)");
    const Outcome sdcvRun = Run(sdcv, list, folder + "/sdcv.out", folder + "/sdcv.err");
    if (sdcvRun.status != 0) Die("sdcv failed");
    const std::vector<int> sdcvCounts = SdcvCounts(folder + "/sdcv.json", words.size());

    // yomitor-cli --batch: all the words.
    auto batch = [&](size_t count, size_t& found) {
        WriteWords(list, words, count);
        const Outcome ours = Run({CLI_PROGRAM, "lookup", "--dir", dir, "--batch"}, list,
                                 folder + "/batch.out", folder + "/batch.err");
        if (ours.status > 1) Die("yomitor-cli lookup --batch failed");
        found = count - CountLinesStarting(folder + "/batch.err", "NoData");
        return ours.seconds;
    };
    size_t allFound = 0;
    const double oursAll = batch(words.size(), allFound);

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
        if (i >= options.dictWords) continue;
        if (dictFound[i] != (dictdCounts[i] > 0))
            differ(i, "dict and the DICT connection disagree");
        if (dictdCounts[i] > 0 && !oursFound[i]) differ(i, "dictd finds it, yomitor-cli does not");
    }

    const double n = static_cast<double>(options.dictWords);
    const double all = static_cast<double>(words.size());
    std::printf(
        "dictionary: FreeDict English-Japanese only; words of the licence texts, 3+ letters\n");
    std::printf(
        "one process a word, %zu words: yomitor-cli %.3f ms a word, dict %.3f ms a word, "
        "ratio %.2f\n",
        options.dictWords, oursEach * 1000 / n, dictEach * 1000 / n, oursEach / dictEach);
    std::printf(
        "%zu words: yomitor-cli --batch %.4f ms a word (%zu found), sdcv -e %.4f ms a word, "
        "dictd persistent connection %.4f ms a word (%zu found exactly by both)\n",
        words.size(), oursAll * 1000 / all, allFound, sdcvRun.seconds * 1000 / all,
        dictdSeconds * 1000 / all, exactFound);

    const std::string batchFigure = "lookup --batch (" + std::to_string(words.size()) + " words)";
    PrintBenchLine(batchFigure, oursAll * 1000 / all, "ms/word", "sdcv -e, words on standard input",
                   sdcvRun.seconds * 1000 / all, "<= 1");
    PrintBenchLine(batchFigure, oursAll * 1000 / all, "ms/word",
                   "dictd persistent connection (DICT, TCP_NODELAY, TCP_QUICKACK)",
                   dictdSeconds * 1000 / all, "<= 0.5");
    PrintBenchLine(batchFigure, oursAll * 1000 / all, "ms/word", "dict + dictd, one process a word",
                   dictEach * 1000 / n, "< 1");
    PrintBenchLine("lookup, one process a word (" + std::to_string(options.dictWords) + " words)",
                   oursEach * 1000 / n, "ms/word", "dict + dictd, one process a word",
                   dictEach * 1000 / n, "< 1");

    std::error_code ignored;
    fs::remove_all(folder, ignored);
    if (differences) {
        std::fprintf(stderr, "bench_dictd: %zu results differ\n", differences);
        return 1;
    }
    return 0;
}
