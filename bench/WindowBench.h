// What the window benchmarks share: a program folder of their own with a
// small generated English-Japanese dictionary, documents made of known words
// with the caret places of those words, an open dialog that answers with a
// path, message boxes counted instead of shown, and the process's memory.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <QApplication>
#include <QString>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/TForm1.h"
#include "app/TForm2.h"
#include "app/Ui.h"
#include "storage/DictionaryRebuild.h"

extern char** environ;

namespace yomitor::bench {

// The line every benchmark document repeats; each of its words is in the
// generated dictionary.
inline constexpr const char* kDocumentLine =
    "The reader clicks on international words such as running and looked.";

[[noreturn]] inline void Fail(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::exit(1);
}

// Writes a document of about `bytes` bytes: kDocumentLine with CR LF, repeated.
inline void WriteDocument(const std::string& path, size_t bytes) {
    std::ofstream out(path, std::ios::binary);
    const std::string line = std::string(kDocumentLine) + "\r\n";
    for (size_t written = 0; written < bytes; written += line.size()) out << line;
    if (!out) Fail("cannot write " + path);
}

// Caret places in the middle of words of a document written by WriteDocument,
// shown in a memo of `lines` lines (the last one empty): each line takes its
// length plus one for its line break.
inline std::vector<int> WordPlaces(int lines, int count, unsigned seed) {
    const std::string line = kDocumentLine;
    std::vector<int> middles;
    for (size_t start = 0; start < line.size();) {
        size_t end = start;
        while (end < line.size() && std::isalpha(static_cast<unsigned char>(line[end]))) ++end;
        if (end - start >= 3) middles.push_back(static_cast<int>((start + end) / 2));
        start = end + 1;
    }
    const int blocks = lines - 1;  // the last line is the empty one after the last CR LF
    std::mt19937 random(seed);
    std::vector<int> places;
    for (int i = 0; i < count; ++i) {
        const int block = static_cast<int>(random() % blocks);
        places.push_back(block * static_cast<int>(line.size() + 1) +
                         middles[random() % middles.size()]);
    }
    return places;
}

// The median of the figures.
inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Caret places in the middle of a text's words of minLength letters (a to
// z) or more, at most count of them in a random order.
inline std::vector<int> LetterWordPlaces(const QString& text, int count, int minLength,
                                         unsigned seed) {
    std::vector<int> places;
    for (int i = 0; i < text.size();) {
        int end = i;
        while (end < text.size() && text[end].isLetter() && text[end].unicode() < 128) ++end;
        if (end - i >= minLength) places.push_back((i + end) / 2);
        i = end + 1;
    }
    std::mt19937 random(seed);
    std::shuffle(places.begin(), places.end(), random);
    places.resize(std::min<size_t>(places.size(), static_cast<size_t>(count)));
    return places;
}

// A program folder in the temporary folder with qmtDICEJ built from a
// generated source: every word of kDocumentLine and a few thousand made-up
// words, each with a short entry.
class ProgramFolder {
  public:
    ProgramFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "yomitor-bench-window-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) Fail("cannot make a temporary folder");
        path_ = pattern + "/";
        std::filesystem::create_directories(path_ + "qmtDICDATA");
        WriteSource(path_ + "qmtDICDATA/qmtDICEJ.txt");
        const auto report = storage::RebuildDictionaries(path_);
        bool filled = false;
        for (const auto& d : report.dictionaries)
            filled = filled || (d.name == "qmtDICEJ" && d.filled && d.rowCount > 0);
        if (report.stoppedEarly || !filled) Fail("the dictionary rebuild failed");
    }
    ~ProgramFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& Path() const { return path_; }

  private:
    static void WriteSource(const std::string& file) {
        std::ofstream out(file, std::ios::binary);
        out << "fld1,fld2\r\n";
        std::vector<std::string> words = {"the",  "reader", "click",  "on",     "international",
                                          "word", "such",   "as",     "run",    "running",
                                          "and",  "look",   "looked", "clicks", "words"};
        std::mt19937 random(11);
        for (int i = 0; i < 3000; ++i) {
            std::string made;
            for (int k = 3 + static_cast<int>(random() % 8); k > 0; --k)
                made += static_cast<char>('a' + random() % 26);
            words.push_back(made);
        }
        for (const auto& w : words)
            out << w << ",\"[n] /" << w
                << "/\r\n1. \xe8\xaa\xad\xe3\x82\x80, \xe8\xa8\x80\xe8\x91\x89 (the sense of " << w
                << ")\r\n2. \xe6\x84\x8f\xe5\x91\xb3 (another sense)\"\r\n";
    }
    std::string path_;
};

// An open dialog that answers with the path it holds, as a person would.
class AnsweringDialog : public app::TOpenDialog {
  public:
    std::optional<std::string> Execute(QWidget*, const std::string&) override { return answer; }
    std::string answer;
};

// The main window and its popup over a program folder, shown, with message
// boxes counted; what the program's main does, minus the message loop.
struct Windows {
    explicit Windows(const std::string& appDir) {
        app::SetMessageBoxHandler([this](const app::MessageBoxRequest&) { ++messageBoxes; });
        form1 = std::make_unique<app::TForm1>(appDir);
        form2 = std::make_unique<app::TForm2>(*form1);
        auto answering = std::make_unique<AnsweringDialog>();
        dialog = answering.get();
        form1->OpenDialog1 = std::move(answering);
        form1->show();
        QApplication::processEvents();
    }
    ~Windows() {
        app::SetMessageBoxHandler({});
        form2.reset();
        form1.reset();
    }
    // Opens the document as a click on Button1 with the dialog answering it.
    void Open(const std::string& path) {
        dialog->answer = path;
        form1->Button1Click();
    }
    // Puts the caret of Memo1 at a place, as the press of a click does.
    void PlaceCaret(int place) {
        auto cursor = form1->Memo1->textCursor();
        cursor.setPosition(place);
        form1->Memo1->setTextCursor(cursor);
    }

    std::unique_ptr<app::TForm1> form1;
    std::unique_ptr<app::TForm2> form2;
    AnsweringDialog* dialog = nullptr;
    int messageBoxes = 0;
};

// Runs this program again as `PROGRAM --child WHAT PATH`, which does one
// measurement in a process of its own and prints its figures; their text.
inline std::string RunMeasurementChild(const std::string& what, const std::string& path) {
    const std::string output = path + "." + what + ".out";
    std::vector<std::string> args = {"/proc/self/exe", "--child", what, path};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) Fail("cannot start a child");
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail(what + " failed on " + path);
    std::ifstream in(output);
    std::string figures((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(output);
    return figures;
}

// A line of /proc/self/status in kB ("VmHWM:", "VmRSS:"); -1 when absent.
inline long StatusKb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string head = key;
    while (std::getline(status, line))
        if (line.rfind(head, 0) == 0) return std::atol(line.c_str() + head.size());
    return -1;
}

}  // namespace yomitor::bench
