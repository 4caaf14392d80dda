// Tests of the StarDict reader: dictionaries written by the test read back
// entry for entry in every layout, field types made plain text, synonyms
// as further headwords, and broken dictionaries refused with the file and
// the problem named.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "DictbuildFixtures.h"
#include "RefusalCheck.h"
#include "UserDictionaryWriters.h"
#include "dictionaries/StardictReader.h"
#include "files/ComponentError.h"

namespace yomitor::dictionaries {
namespace {

using support::TempFolder;
using testing::StardictEntry;
using testing::StardictOptions;

// The refusal cases below count on these five entries and their order: "entry 5", "wordcount is 6
// but the .idx holds 5" and "entry 5 of 5" all change if a row is added or removed. Between them
// the rows have a line break, a space in a headword, a headword beyond ASCII, and quotes with a
// comma.
const std::vector<std::pair<std::string, std::string>> kTable = {
    {"abandon", "捨てる\n見捨てる"},
    {"London", "ロンドン"},
    {"take off", "離陸する"},
    {"café", "喫茶店"},
    {"quote", "\"quoted\", with a comma"},
};

// Plain pairs let one EXPECT_EQ compare headwords, texts and their order together.
std::vector<std::pair<std::string, std::string>> RowsOf(const UserDictionary& dictionary) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (const auto& row : dictionary.rows) rows.emplace_back(row.headword, row.entryText);
    return rows;
}

// Puts the table's texts through CleanEntryText, since the reader returns cleaned text, with "\n"
// as "\r\n" for example. The round trip thus tests the file layouts; what cleaning gives is
// spelled out literally in MakesEveryTextTypePlain.
std::vector<std::pair<std::string, std::string>> Expected() {
    auto rows = kTable;
    for (auto& [word, text] : rows) text = CleanEntryText(text);
    return rows;
}

TEST(DictbuildStardict, ReadsBackEntryForEntryInEveryLayout) {
    struct Layout {
        const char* version;
        int offsetBits;
        bool dictzip;
        bool gzipIdx;
    };
    // 64-bit offsets appear with 3.0.0 only, because the reader refuses them in 2.4.2, as a case
    // further down checks.
    const Layout kLayouts[] = {
        {"2.4.2", 32, false, false}, {"2.4.2", 32, true, false}, {"3.0.0", 32, true, true},
        {"3.0.0", 64, false, false}, {"3.0.0", 64, true, true},
    };
    for (const auto& layout : kLayouts) {
        // A new folder for each layout keeps a .dict or .idx of one from lying beside the
        // compressed file of the next.
        TempFolder folder;
        StardictOptions options;
        options.version = layout.version;
        options.offsetBits = layout.offsetBits;
        options.dictzip = layout.dictzip;
        options.gzipIdx = layout.gzipIdx;
        testing::WritePlainStardict(folder / "test", kTable, options);
        const UserDictionary dictionary = ReadStardictDictionary(folder / "test.ifo");
        // Names the layout in a failure, for example "3.0.0/64/dz/idx.gz".
        const std::string what = std::string(layout.version) + "/" +
                                 std::to_string(layout.offsetBits) + (layout.dictzip ? "/dz" : "") +
                                 (layout.gzipIdx ? "/idx.gz" : "");
        EXPECT_EQ(RowsOf(dictionary), Expected()) << what;
        EXPECT_EQ(dictionary.format, "StarDict " + std::string(layout.version)) << what;
        EXPECT_EQ(dictionary.title, "Test dictionary") << what;
    }
}

TEST(DictbuildStardict, MakesEveryTextTypePlain) {
    struct Case {
        const char* types;
        std::string data;
        const char* text;
    };
    // Built by count because "\0" as a C string would be empty.
    const std::string nul(1, '\0');
    // In a sametypesequence the data holds no type letters: in "tm" a NUL ends the first field and
    // the last runs to the end of the entry. With an empty sequence each field starts with its
    // letter, and the binary W gives its length in four big-endian bytes, here 2, so the reader
    // must step over "ab" to find the h field. That length is built with an explicit size of 4
    // because its zero bytes would end a C string. An unknown entity such as &bogus; and a lone
    // '<' stay as written.
    const Case kCases[] = {
        {"m", "plain\nlines", "plain\r\nlines"},
        {"h", "<b>cat</b>  <i>n.</i><br>猫 &amp; <span class=\"x\">子猫</span><p>two</p>",
         "cat n.\r\n猫 & 子猫\r\ntwo"},
        {"h", "<style>b{}</style>a&lt;b &#x263A;&#9731; &bogus; x < y", "a<b ☺☃ &bogus; x < y"},
        {"x", "<k>cat</k>\n<tr>kæt</tr>\n<dtrn>猫</dtrn>", "cat\r\n[kæt]\r\n猫"},
        {"g", "<b>bold</b> &amp; <span foreground=\"red\">red</span>\nnext", "bold & red\r\nnext"},
        {"t", "kæt", "[kæt]"},
        {"tm", "kæt" + nul + "猫", "[kæt]\r\n猫"},
        // The last field of a sametypesequence has no length: here a sound.
        {"mW", "猫" + nul + "RIFF....WAVE", "猫"},
        // Without sametypesequence every field names its type; a binary one is skipped.
        {"", "m猫" + nul + "W" + std::string("\0\0\0\2", 4) + "ab" + "hねこ<br>" + nul,
         "猫\r\nねこ"},
    };
    for (const auto& c : kCases) {
        TempFolder folder;
        StardictOptions options;
        options.sameTypeSequence = c.types;
        // The data is stored as given, so a case controls every byte of its entry.
        testing::WriteStardict(folder / "t", {{"cat", c.data}}, options);
        const UserDictionary dictionary = ReadStardictDictionary(folder / "t.ifo");
        // An ASSERT, because the next line reads rows[0], which an empty result does not have.
        ASSERT_EQ(dictionary.rows.size(), 1u) << c.types << " " << c.data;
        EXPECT_EQ(dictionary.rows[0].entryText, c.text) << c.types << " " << c.data;
    }
}

TEST(DictbuildStardict, SynonymsAreFurtherHeadwordsOfTheirEntry) {
    TempFolder folder;
    StardictOptions options;
    // "Abandon" only differs in case and "leave" names its entry twice:
    // neither would add anything but a second copy.
    options.synonyms = {
        {"forsake", 0}, {"Abandon", 0}, {"leave", 0}, {"leave", 0}, {"Heathrow", 1}};
    testing::WritePlainStardict(folder / "s", {{"abandon", "捨てる"}, {"London", "ロンドン"}},
                                options);
    const auto rows = RowsOf(ReadStardictDictionary(folder / "s.ifo"));
    // The entries come first, then the synonyms in the order of the list, each with the text of
    // the entry it names. Of the five synonyms three remain.
    const std::vector<std::pair<std::string, std::string>> expected = {{"abandon", "捨てる"},
                                                                       {"London", "ロンドン"},
                                                                       {"forsake", "捨てる"},
                                                                       {"leave", "捨てる"},
                                                                       {"Heathrow", "ロンドン"}};
    EXPECT_EQ(rows, expected);
}

TEST(DictbuildStardict, StatesTheLicenceTheIfoGives) {
    TempFolder folder;
    StardictOptions options;
    options.ifoExtra = "description=A test<br>dictionary.\ncopyright=GNU GPL 2\n";
    testing::WritePlainStardict(folder / "a", kTable, options);
    EXPECT_EQ(ReadStardictDictionary(folder / "a.ifo").licence, "GNU GPL 2");
    options.ifoExtra = "description=Free to share<br>(CC BY-SA 3.0).\n";
    testing::WritePlainStardict(folder / "b", kTable, options);
    EXPECT_EQ(ReadStardictDictionary(folder / "b.ifo").licence, "Free to share (CC BY-SA 3.0).");
}

TEST(DictbuildStardict, RefusesBrokenDictionariesNamingTheFileAndTheProblem) {
    struct Case {
        const char* what;
        // Runs before the dictionary is written, so it can make the writer produce a file that is
        // consistent but wrong, such as a false word count.
        std::function<void(const std::string& base, StardictOptions&)>
            before;                                          // spoils the options
        // Runs on the finished files, for damage the writer cannot be asked for.
        std::function<void(const std::string& base)> after;  // spoils the files
        // A suffix added to the base path. It is the file the message blames, which is not always
        // the one spoiled: a missing .idx is reported against the .ifo.
        const char* file;                                    // the file named
        const char* problem;
    };
    auto nothing = [](const std::string&) {};
    auto same = [](const std::string&, StardictOptions&) {};
    const Case kCases[] = {
        {"truncated .idx", same,
         [](const std::string& b) {
             std::string idx = support::ReadBytes(b + ".idx");
             // An index entry ends in a four-byte size, so cutting 3 bytes leaves entry 5 with one
             // byte of it. The file's length no longer matches the .ifo, and that is reported
             // before any entry is.
             support::WriteBytes(b + ".idx", idx.substr(0, idx.size() - 3));
         },
         ".idx", "bytes, the .ifo's idxfilesize says"},
        {"truncated .idx with a matching idxfilesize",
         [](const std::string&, StardictOptions& o) { o.idxFileSizeChange = -3; },
         [](const std::string& b) {
             // The same cut, but idxFileSizeChange has lowered the .ifo's figure by 3 as well. The
             // lengths agree, so the reader gets as far as the broken entry.
             std::string idx = support::ReadBytes(b + ".idx");
             support::WriteBytes(b + ".idx", idx.substr(0, idx.size() - 3));
         },
         ".idx", "cut short in entry 5"},
        {"offset past the end of .dict",
         [](const std::string&, StardictOptions& o) { o.dictzip = false; },
         [](const std::string& b) {
             // dictzip is off in this case so that there is a plain .dict to shorten. Without its
             // last two bytes, the end of an entry lies beyond the data although the index is
             // intact.
             std::string dict = support::ReadBytes(b + ".dict");
             support::WriteBytes(b + ".dict", dict.substr(0, dict.size() - 2));
         },
         ".dict", "points past the end of t.dict"},
        {"wrong word count", [](const std::string&, StardictOptions& o) { o.wordCountChange = 1; },
         nothing, ".ifo", "wordcount is 6 but the .idx holds 5"},
        {"invalid dictzip chunk table", same,
         [](const std::string& b) {
             std::string dz = support::ReadBytes(b + ".dict.dz");
             // XOR is certain to change the byte whatever the chunk's size is, so the size in the
             // table no longer fits the compressed data. The message counts chunks from 1.
             dz[testing::kDictzipFirstSizeAt] ^= 4;
             support::WriteBytes(b + ".dict.dz", dz);
         },
         ".dict.dz", "dictzip chunk 1"},
        {"synonym of no entry",
         [](const std::string&, StardictOptions& o) {
             // Entries count from 0, so 5 is one past the last of five, while the message counts
             // synonyms from 1 and calls "bad" the second. The valid synonym before it shows that
             // the right one is named.
             o.synonyms = {{"ok", 1}, {"bad", 5}};
         },
         nothing, ".syn", "synonym 2 of the .syn names entry 5 of 5"},
        {"64-bit offsets in 2.4.2",
         [](const std::string&, StardictOptions& o) {
             o.version = "2.4.2";
             o.offsetBits = 64;
         },
         nothing, ".ifo", "idxoffsetbits=64 is not possible in StarDict 2.4.2"},
        {"unknown version", [](const std::string&, StardictOptions& o) { o.version = "2.4.8"; },
         nothing, ".ifo", "version \"2.4.8\""},
        {"a binary file for an .ifo", same,
         [](const std::string& b) {
             // The literal is split after \x7f because the E that follows is a hex digit and would
             // join the escape. The length 8 is given since the zero bytes would otherwise end the
             // string.
             support::WriteBytes(b + ".ifo", std::string("\x7f"
                                                         "ELF\x02\x01\0\0",
                                                         8));
         },
         ".ifo", "not a StarDict .ifo file"},
        {"no .idx", same, [](const std::string& b) { std::filesystem::remove(b + ".idx"); }, ".ifo",
         "no .idx"},
        {"headword not UTF-8", same,
         [](const std::string& b) {
             std::string idx = support::ReadBytes(b + ".idx");
             // The byte FF occurs nowhere in UTF-8. Overwriting the first headword's first byte
             // keeps the file's length and entry count right, so the earlier checks pass.
             idx[0] = '\xff';
             support::WriteBytes(b + ".idx", idx);
         },
         ".idx", "entry 1 of the .idx is not UTF-8"},
    };
    for (const auto& c : kCases) {
        TempFolder folder;
        const std::string base = folder / "t";
        StardictOptions options;
        // The order matters: options are spoiled, the files written from them, then the files
        // spoiled.
        c.before(base, options);
        testing::WritePlainStardict(base, kTable, options);
        c.after(base);
        testing::ExpectRefusal([&] { ReadStardictDictionary(base + ".ifo"); }, base + c.file,
                               c.problem, c.what);
    }
}

// StarDict's own console program reads what the test writer writes, so the
// round trips above are against the real format. (sdcv 0.5.2 reads only
// 32-bit offsets.)
TEST(DictbuildStardict, TheTestWritersDictionariesAreReadBySdcv) {
    if (std::system("command -v sdcv >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "sdcv is not installed";
    for (bool dictzip : {false, true}) {
        TempFolder folder;
        // The dictionary has a folder to itself; the output file stays outside the one sdcv
        // searches.
        std::filesystem::create_directories(folder / "dic");
        StardictOptions options;
        options.dictzip = dictzip;
        options.synonyms = {{"forsake", 0}};
        testing::WritePlainStardict(folder / "dic/test",
                                    {{"abandon", "捨てる"}, {"London", "ロンドン"}}, options);
        const std::string out = folder / "out.txt";
        // HOME points into the temporary folder so that the user's own sdcv files have no part in
        // the result.
        const std::string command = "HOME=" + folder.Path() + " sdcv -n -e -0 -1 -x -2 " +
                                    (folder / "dic") + " abandon London forsake >" + out + " 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << support::ReadBytes(out);
        const std::string printed = support::ReadBytes(out);
        for (const char* text : {"捨てる", "ロンドン"})
            EXPECT_NE(printed.find(text), std::string::npos) << dictzip << ": " << printed;
        // The synonym leads to its entry: asked for "forsake", sdcv prints the text under
        // "abandon", which shows that the .syn file's entry numbers are written as it expects.
        EXPECT_NE(printed.find("similar to forsake.\n-->Test dictionary\n-->abandon\n\n捨てる"),
                  std::string::npos)
            << printed;
        // Two entries and one synonym make three rows, read here from the very files sdcv has just
        // read.
        EXPECT_EQ(ReadStardictDictionary(folder / "dic/test.ifo").rows.size(), 3u);
    }
}

TEST(DictbuildStardict, ParsesIfoFields) {
    // The lines end in CR LF, and the carriage return must not stay in a value, or numbers and
    // "tm" would not match. The bookname holds a second '=', so a line is split at its first one
    // only.
    const StardictInfo info = ParseStardictIfo(
        "StarDict's dict ifo "
        "file\r\nversion=3.0.0\r\nwordcount=2\r\nidxfilesize=30\r\nidxoffsetbits=64\r\n"
        "bookname=A = B\r\nsametypesequence=tm\r\n",
        "x.ifo");
    EXPECT_EQ(info.wordCount, 2u);
    EXPECT_EQ(info.idxFileSize, 30u);
    EXPECT_EQ(info.idxOffsetBits, 64);
    EXPECT_EQ(info.sameTypeSequence, "tm");
    EXPECT_EQ(info.fields.at("bookname"), "A = B");
    // Each text has one thing wrong: no wordcount, a wordcount that is not a number, a
    // sametypesequence without a text type, and an offset width that is neither 32 nor 64.
    for (const char* bad :
         {"StarDict's dict ifo file\nversion=3.0.0\nidxfilesize=1\n",
          "StarDict's dict ifo file\nversion=3.0.0\nwordcount=x\nidxfilesize=1\n",
          "StarDict's dict ifo "
          "file\nversion=3.0.0\nwordcount=1\nidxfilesize=1\nsametypesequence=WP\n",
          "StarDict's dict ifo "
          "file\nversion=3.0.0\nwordcount=1\nidxfilesize=1\nidxoffsetbits=16\n"})
        EXPECT_THROW(ParseStardictIfo(bad, "x.ifo"), ComponentError) << bad;
}

}  // namespace
}  // namespace yomitor::dictionaries
