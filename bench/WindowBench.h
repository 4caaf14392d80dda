// What the window benchmarks share: a program folder of their own with a
// small generated English-Japanese dictionary, documents made of known words
// with the caret places of those words, an open dialog that answers with a
// path, and message boxes counted instead of shown. The median, the
// process's memory and Fail come from the shared support, for the window
// benchmarks that name them through this header.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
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

#include "Fail.h"
#include "Memory.h"
#include "Statistics.h"
#include "TempFolder.h"
#include "app/TForm1.h"
#include "app/TForm2.h"
#include "app/Ui.h"
#include "storage/DictionaryRebuild.h"

namespace yomitor::bench {

// The line every benchmark document repeats; each of its words is in the
// generated dictionary.
inline constexpr const char* kDocumentLine =
    "The reader clicks on international words such as running and looked.";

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

// The distinct lines of a shown text, sorted; without the headword lines
// (the first line of each entry, entries standing a blank line apart) when
// asked. The sense step moves lines and shows an entry shown twice once (a
// base form's entry that a form row's block already holds loses its
// headword line), so every line of LookUpWord's result but such a heading
// is among the lines it shows.
inline std::vector<std::string> ShownLines(const std::string& shown, bool headwords = true) {
    std::vector<std::string> lines;
    bool entryStart = true;
    size_t start = 0;
    while (start < shown.size()) {
        size_t end = shown.find('\n', start);
        if (end == std::string::npos) end = shown.size();
        const std::string line = shown.substr(start, end - start);
        if (headwords || !entryStart) lines.push_back(line);
        entryStart = line.empty();
        start = end + 1;
    }
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return lines;
}

// A program folder in the temporary folder with qmtDICEJ built from a
// generated source: every word of kDocumentLine and a few thousand made-up
// words, each with a short entry.
class ProgramFolder {
  public:
    ProgramFolder() : folder_("window"), path_(folder_.Path()) {
        std::filesystem::create_directories(path_ + "qmtDICDATA");
        WriteSource(path_ + "qmtDICDATA/qmtDICEJ.txt");
        const auto report = storage::RebuildDictionaries(path_);
        bool filled = false;
        for (const auto& d : report.dictionaries)
            filled = filled || (d.name == "qmtDICEJ" && d.filled && d.rowCount > 0);
        if (report.stoppedEarly || !filled) Fail("the dictionary rebuild failed");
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
    TempFolder folder_;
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
    // Microseconds of a lookup click at the place: Memo1Click and the events
    // that paint the popup; the caret's own repaint stays outside.
    double TimedClick(int place) {
        PlaceCaret(place);
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        form1->Memo1Click();
        QApplication::processEvents();
        return static_cast<double>(timer.nsecsElapsed()) / 1000;
    }

    std::unique_ptr<app::TForm1> form1;
    std::unique_ptr<app::TForm2> form2;
    AnsweringDialog* dialog = nullptr;
    int messageBoxes = 0;
};

}  // namespace yomitor::bench
