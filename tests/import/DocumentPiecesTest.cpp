// A plain text document read in pieces adds up to exactly the text of the
// whole file read at once, for every encoding the decoding tells apart,
// whatever the size of the pieces, also when bytes far into the file
// overturn what its beginning said; and the first piece reads only the
// beginning.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "import/DocumentOpening.h"
#include "import/DocumentPieces.h"
#include "tests/support/CodePageScope.h"
#include "tests/support/TempFolder.h"

using namespace yomitor;
using import::DocumentPieces;

namespace {

// The pieces put together as the memo does: a piece that replaces the
// provisional ones drops the text from the first of them.
std::string Assembled(const std::string& path, std::size_t pieceBytes, int* replaced = nullptr) {
    DocumentPieces pieces(path);
    std::string text;
    std::size_t provisionalFrom = std::string::npos;
    while (auto piece = pieces.Next(pieceBytes)) {
        if (piece->replacesProvisional) {
            EXPECT_NE(provisionalFrom, std::string::npos);
            text.resize(provisionalFrom);
            provisionalFrom = std::string::npos;
            if (replaced) ++*replaced;
        }
        if (piece->provisional && provisionalFrom == std::string::npos)
            provisionalFrom = text.size();
        text += piece->text;
    }
    return text;
}

std::string Repeated(const std::string& text, std::size_t bytes) {
    std::string out;
    while (out.size() < bytes) out += text;
    return out;
}

struct Case {
    const char* name;
    std::string bytes;
    bool overturned;  // the end of the file decides other than its beginning
};

std::vector<Case> Cases() {
    const std::string ascii = Repeated("The reader clicks on words.\r\n", 200'000);
    const std::string japanese = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";  // 日本語 in UTF-8
    const std::string sjis = "\x93\xFA\x96\x7B\x8C\xEA";                  // 日本語 in Shift_JIS
    return {
        {"empty", "", false},
        {"ascii with CR LF", ascii, false},
        {"line feeds, lone CRs and CR CR LF",
         Repeated("one\ntwo\rthree\r\r\nfour\n\n\r", 50'000) + "\r", false},
        {"UTF-8 throughout", Repeated("word " + japanese + " \xC3\xA9t\xC3\xA9\n", 120'000), false},
        {"UTF-8 without ASCII for long stretches",
         Repeated(japanese, 200'000) + "\n" + Repeated(japanese, 90'000), false},
        {"Windows-1252 quotes", Repeated("it\x92s a \x93test\x94 \x96 here\r\n", 100'000), false},
        {"Shift_JIS", Repeated(sjis + " " + sjis + "\r\n", 100'000), false},
        {"Windows-1252 at first, UTF-8 far on",
         ascii + "it\x92s\r\n" + ascii + "caf\xC3\xA9 " + japanese + "\r\n" + ascii, true},
        {"UTF-8 at first, Shift_JIS far on", "caf\xC3\xA9\r\n" + ascii + sjis + "\r\n", true},
        {"UTF-8 at first, bytes of nothing far on", japanese + "\r\n" + ascii + "\xFF\xFE\r\n",
         false},
        {"a byte-order mark of UTF-8", "\xEF\xBB\xBF" + Repeated("caf\xC3\xA9\r\n", 100'000),
         false},
        {"UTF-16 little end first",
         std::string("\xFF\xFEh\0i\0\r\0\n\0", 10) + Repeated(std::string("a\0", 2), 10'000),
         false},
        {"UTF-16 big end first", std::string("\xFE\xFF\0h\0i\0\n", 8), false},
        {"binary", Repeated(std::string("\0\x01\xFF\x80\n\x7F", 6), 100'000), false},
        {"one line without a break", Repeated("international ", 300'000), false},
    };
}

}  // namespace

TEST(DocumentPieces, AddUpToTheWholeFileInEveryEncoding) {
    support::TempFolder folder;
    for (const char* codePage : {"UTF-8", "CP932"}) {
        support::CodePageScope scope(codePage);
        for (const Case& c : Cases()) {
            const std::string path = folder / "document.txt";
            support::WriteBytes(path, c.bytes);
            const std::string whole = import::LoadDocumentLines(path);
            // Tiny pieces only on a small file: each one is a call of its own.
            std::vector<std::size_t> sizes = {1000, 65'536, 1u << 20, 64u << 20};
            if (c.bytes.size() < 300'000) sizes.insert(sizes.begin(), {4, 7, 64});
            for (std::size_t size : sizes) {
                int replaced = 0;
                EXPECT_EQ(Assembled(path, size, &replaced), whole)
                    << c.name << " in " << codePage << ", pieces of " << size;
                if (std::string(codePage) == "UTF-8" && size <= 65'536) {
                    EXPECT_EQ(replaced, c.overturned ? 1 : 0) << c.name << ", pieces of " << size;
                }
            }
        }
    }
}

TEST(DocumentPieces, TheFirstPieceReadsOnlyTheBeginning) {
    support::TempFolder folder;
    const std::string path = folder / "book.txt";
    support::WriteBytes(path, Repeated("The reader clicks on words.\r\n", 8u << 20));
    DocumentPieces pieces(path);
    const auto first = pieces.Next(256 * 1024);
    ASSERT_TRUE(first);
    EXPECT_LE(pieces.Offset(), 256u * 1024);
    EXPECT_GT(first->text.size(), 200u * 1024);
    EXPECT_EQ(first->text.back(), '\n');  // cut after a line end
    EXPECT_FALSE(first->provisional);
}

TEST(DocumentPieces, RefusesWhatTheWholeReadRefuses) {
    support::TempFolder folder;
    const std::string path = folder / "growing.txt";
    support::WriteBytes(path, Repeated("abc\n", 4000));
    EXPECT_THROW(DocumentPieces(path, 100), import::DocumentTooLarge);
    EXPECT_THROW(DocumentPieces(folder / "missing.txt"), ComponentError);
    EXPECT_THROW(DocumentPieces(folder.Path()), ComponentError);  // a folder
    // A file that grows past the limit while it is read.
    DocumentPieces pieces(path, 6000);
    ASSERT_TRUE(pieces.Next(100));
    {
        std::ofstream more(path, std::ios::app);
        more << Repeated("more\n", 10'000);
    }
    EXPECT_GT(support::ReadBytes(path).size(), 6000u);
    EXPECT_THROW(
        {
            while (pieces.Next(1000)) {
            }
        },
        import::DocumentTooLarge);
}
