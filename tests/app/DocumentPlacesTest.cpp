// The reading places file: a place is found by the document's path, size and
// modification time; the newest place goes first, one line a document, and
// only the last documents are kept; lines that do not read are passed over.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "app/DocumentPlaces.h"
#include "tests/support/TempFolder.h"

using namespace yomitor;
using namespace yomitor::app;

namespace {
DocumentKey Key(const std::string& path, unsigned long long size = 10, long long modified = 5) {
    return {path, size, modified};
}
}  // namespace

TEST(DocumentPlaces, APlaceIsFoundByPathSizeAndModificationTime) {
    const std::string text = WithDocumentPlace("", Key("/books/a.txt"), {120, 130, 131});
    EXPECT_EQ(text, "120\t130\t131\t10\t5\t/books/a.txt\r\n");
    EXPECT_EQ(FindDocumentPlace(text, Key("/books/a.txt")), (DocumentPlace{120, 130, 131}));
    // A changed file is another document: it starts at the top.
    EXPECT_FALSE(FindDocumentPlace(text, Key("/books/a.txt", 11)));
    EXPECT_FALSE(FindDocumentPlace(text, Key("/books/a.txt", 10, 6)));
    EXPECT_FALSE(FindDocumentPlace(text, Key("/books/b.txt")));
}

TEST(DocumentPlaces, TheNewestGoesFirstOneLineADocument) {
    std::string text;
    text = WithDocumentPlace(text, Key("/a.txt"), {1, 1, 1});
    text = WithDocumentPlace(text, Key("/b\tc.txt"), {2, 2, 2});   // a tab in a path is kept
    text = WithDocumentPlace(text, Key("/a.txt", 99), {3, 3, 3});  // a.txt changed since
    EXPECT_EQ(text, "3\t3\t3\t99\t5\t/a.txt\r\n2\t2\t2\t10\t5\t/b\tc.txt\r\n");
    EXPECT_EQ(FindDocumentPlace(text, Key("/b\tc.txt")), (DocumentPlace{2, 2, 2}));
}

TEST(DocumentPlaces, OnlyTheLastDocumentsAreKept) {
    std::string text;
    for (std::size_t i = 0; i < kKeptReadingPlaces + 20; ++i)
        text = WithDocumentPlace(text, Key("/" + std::to_string(i)), {0, 0, 0});
    std::size_t lines = 0;
    for (char c : text) lines += c == '\n';
    EXPECT_EQ(lines, kKeptReadingPlaces);
    EXPECT_TRUE(FindDocumentPlace(text, Key("/" + std::to_string(kKeptReadingPlaces + 19))));
    EXPECT_TRUE(FindDocumentPlace(text, Key("/20")));
    EXPECT_FALSE(FindDocumentPlace(text, Key("/19")));
}

TEST(DocumentPlaces, LinesThatDoNotReadArePassedOver) {
    const std::string text =
        "garbage\r\n"
        "1\t2\t3\t10\t5\r\n"  // no path
        "-1\t2\t3\t10\t5\t/negative.txt\r\n"
        "x\t2\t3\t10\t5\t/letters.txt\r\n"
        "7\t8\t9\t10\t5\t/good.txt";  // the last line without its line end
    EXPECT_EQ(FindDocumentPlace(text, Key("/good.txt")), (DocumentPlace{7, 8, 9}));
    EXPECT_FALSE(FindDocumentPlace(text, Key("/negative.txt")));
    EXPECT_FALSE(FindDocumentPlace(text, Key("/letters.txt")));
    EXPECT_EQ(WithDocumentPlace(text, Key("/new.txt"), {0, 0, 0}),
              "0\t0\t0\t10\t5\t/new.txt\r\n7\t8\t9\t10\t5\t/good.txt\r\n");
}

TEST(DocumentPlaces, TheKeyIsTheFileAsItIsNow) {
    support::TempFolder folder;
    const std::string path = folder / "story.txt";
    EXPECT_FALSE(KeyOfDocument(path));  // none there
    EXPECT_FALSE(KeyOfDocument(folder.Path()));
    EXPECT_FALSE(KeyOfDocument(folder / "line\nbreak.txt"));
    support::WriteBytes(path, "Once upon a time");
    const std::optional<DocumentKey> key = KeyOfDocument(path);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->size, 16u);
    SaveDocumentPlace(folder.Path(), *key, {4, 5, 6});
    EXPECT_EQ(LoadDocumentPlace(folder.Path(), *key), (DocumentPlace{4, 5, 6}));
    std::ofstream(path, std::ios::app) << ".";
    EXPECT_FALSE(LoadDocumentPlace(folder.Path(), *KeyOfDocument(path)));
}
