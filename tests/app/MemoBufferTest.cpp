// The memo's chunked text against a plain string holding the same text:
// after every append, insertion and removal, the rows, the slices and the
// positions agree, across chunk boundaries and through lines long enough
// to be cut into several rows.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/MemoBuffer.h"

using yomitor::app::MemoBuffer;

namespace {

// Byte offsets of each UTF-16 code unit boundary of UTF-8 text, worked out
// on its own: index u is where the u-th unit starts (the second half of a
// surrogate pair gets the byte after its character), the last entry is the
// end.
std::vector<size_t> UnitStarts(const std::string& text) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        starts.push_back(i);
        if (length == 4) starts.push_back(i);  // no position between the halves
        i += length;
    }
    starts.push_back(text.size());
    return starts;
}

// What the rows add up to: their texts, a line break after each that ends a line.
std::string JoinedRows(const MemoBuffer& buffer) {
    std::string joined;
    for (MemoBuffer::RowNumber r = 0; r < buffer.RowCount(); ++r) {
        const MemoBuffer::Row row = buffer.RowAt(r);
        joined += row.text;
        if (row.endsLine) joined += '\n';
    }
    return joined;
}

void ExpectSame(const MemoBuffer& buffer, const std::string& model, std::mt19937& random) {
    const std::vector<size_t> starts = UnitStarts(model);
    const auto size = static_cast<MemoBuffer::Position>(starts.size() - 1);
    ASSERT_EQ(buffer.Size(), size);
    ASSERT_EQ(buffer.ByteSize(), model.size());
    ASSERT_EQ(buffer.Text(0, size), model);
    ASSERT_EQ(JoinedRows(buffer), model);
    // Every row: its start and length in units, and the row of its positions.
    MemoBuffer::Position expectedStart = 0;
    for (MemoBuffer::RowNumber r = 0; r < buffer.RowCount(); ++r) {
        const MemoBuffer::Row row = buffer.RowAt(r);
        ASSERT_EQ(row.start, expectedStart) << "row " << r;
        ASSERT_LE(row.text.size(), MemoBuffer::kMaxRowBytes) << "row " << r;
        ASSERT_EQ(buffer.RowOf(row.start), r) << "row " << r;
        // Its end too, unless it ends softly: that place starts the next row.
        if (row.endsLine || r + 1 == buffer.RowCount()) {
            ASSERT_EQ(buffer.RowOf(row.start + row.length), r) << "row " << r;
        }
        expectedStart = row.start + row.length + (row.endsLine ? 1 : 0);
    }
    ASSERT_EQ(expectedStart, size);
    // Slices between random positions.
    for (int i = 0; i < 50; ++i) {
        auto a = static_cast<MemoBuffer::Position>(random() % (starts.size()));
        auto b = static_cast<MemoBuffer::Position>(random() % (starts.size()));
        if (a > b) std::swap(a, b);
        ASSERT_EQ(buffer.Text(a, b), model.substr(starts[a], starts[b] - starts[a]))
            << a << ".." << b;
    }
}

// Text of random words, line breaks and now and then a line far longer
// than a row, with letters of one to four bytes.
std::string RandomText(std::mt19937& random, size_t bytes) {
    static const char* const kPieces[] = {"word", "the",  "reading", " ",  " ", " ", "\n",
                                          "é",    "日本", "😀",       "\t", ",", "ab"};
    std::string text;
    while (text.size() < bytes) {
        if (random() % 400 == 0) {
            const size_t length = 9000 + random() % 30000;  // a line of several rows
            for (size_t i = 0; i < length; ++i) text += random() % 7 == 0 ? ' ' : 'x';
        }
        text += kPieces[random() % (sizeof kPieces / sizeof *kPieces)];
    }
    return text;
}

}  // namespace

TEST(MemoBuffer, AnEmptyTextHasOneEmptyRow) {
    MemoBuffer buffer;
    EXPECT_EQ(buffer.Size(), 0);
    EXPECT_EQ(buffer.RowCount(), 1);
    EXPECT_EQ(buffer.RowAt(0).text, "");
    EXPECT_EQ(buffer.RowOf(0), 0);
    EXPECT_EQ(buffer.Text(0, 10), "");
    buffer.Append("a\n");
    EXPECT_EQ(buffer.RowCount(), 2);  // the empty row after the line break
    EXPECT_EQ(buffer.RowAt(1).start, 2);
    EXPECT_EQ(buffer.RowOf(2), 1);
    buffer.Remove(0, 2);
    EXPECT_EQ(buffer.RowCount(), 1);
    EXPECT_EQ(buffer.Size(), 0);
}

TEST(MemoBuffer, PositionsCountUtf16CodeUnits) {
    MemoBuffer buffer;
    buffer.Append("a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80z\nb");  // a é 日 😀 z, b
    EXPECT_EQ(buffer.Size(), 8);
    EXPECT_EQ(buffer.Text(1, 3), "\xC3\xA9\xE6\x97\xA5");
    EXPECT_EQ(buffer.Text(3, 5), "\xF0\x9F\x98\x80");
    EXPECT_EQ(buffer.CharacterStart(4), 3);  // between the halves of 😀
    EXPECT_EQ(buffer.Text(4, 6), "\xF0\x9F\x98\x80z");
    EXPECT_EQ(buffer.RowOf(6), 0);  // the line break belongs to its row
    EXPECT_EQ(buffer.RowOf(7), 1);
}

TEST(MemoBuffer, BytesThatAreNotUtf8BecomeReplacementCharacters) {
    MemoBuffer buffer;
    buffer.Append(std::string("ok\xFF\xFEok", 6));
    EXPECT_EQ(buffer.Text(0, buffer.Size()), "ok\xEF\xBF\xBD\xEF\xBF\xBDok");
}

TEST(MemoBuffer, AppendedPiecesJoinTheirLinesAcrossEveryBoundary) {
    std::mt19937 random(7);
    // Tiny pieces on a shorter text: each append makes its last row anew.
    const struct {
        size_t pieceBytes, textBytes;
    } kCases[] = {{1, 30'000}, {3, 60'000}, {100, 400'000}, {5000, 400'000}, {70000, 400'000}};
    for (const auto [pieceBytes, textBytes] : kCases) {
        MemoBuffer buffer;
        const std::string text = RandomText(random, textBytes);
        for (size_t at = 0; at < text.size();) {
            // Cut at character starts only, as the decoded pieces are.
            size_t end = std::min(text.size(), at + pieceBytes);
            while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
                ++end;
            buffer.Append(text.substr(at, end - at));
            at = end;
        }
        ExpectSame(buffer, text, random);
    }
}

TEST(MemoBuffer, EditsAgreeWithTheSameEditsOnAString) {
    std::mt19937 random(11);
    MemoBuffer buffer;
    std::string model = RandomText(random, 300'000);
    buffer.Append(model);
    for (int round = 0; round < 400; ++round) {
        const std::vector<size_t> starts = UnitStarts(model);
        const auto units = static_cast<MemoBuffer::Position>(starts.size() - 1);
        auto a = static_cast<MemoBuffer::Position>(random() % (units + 1));
        a = buffer.CharacterStart(a);
        if (random() % 2 == 0) {
            const std::string inserted = random() % 10 == 0 ? RandomText(random, 20'000)
                                                            : RandomText(random, 1 + random() % 30);
            buffer.Insert(a, inserted);
            model.insert(starts[a], inserted);
        } else {
            const MemoBuffer::Position length =
                random() % 10 == 0 ? static_cast<MemoBuffer::Position>(random() % 100'000)
                                   : static_cast<MemoBuffer::Position>(random() % 20);
            const auto b = buffer.CharacterStart(std::min(units, a + length));
            buffer.Remove(a, b);
            model.erase(starts[a], starts[b] - starts[a]);
        }
        if (round % 40 == 0) ExpectSame(buffer, model, random);
    }
    ExpectSame(buffer, model, random);
    buffer.Remove(0, buffer.Size());
    ExpectSame(buffer, "", random);
    buffer.Insert(0, "again\n");
    buffer.Append("more");
    ExpectSame(buffer, "again\nmore", random);
}

TEST(MemoBuffer, AOneLineDocumentIsCutIntoRowsAtSpaces) {
    MemoBuffer buffer;
    std::string line;
    while (line.size() < 100'000) line += "international ";
    buffer.Append(line);
    EXPECT_GE(buffer.RowCount(), 100'000 / static_cast<int>(MemoBuffer::kMaxRowBytes));
    for (MemoBuffer::RowNumber r = 0; r + 1 < buffer.RowCount(); ++r) {
        const MemoBuffer::Row row = buffer.RowAt(r);
        EXPECT_FALSE(row.endsLine);
        EXPECT_EQ(row.text.back(), ' ') << "row " << r;  // no word is cut in two
    }
    EXPECT_EQ(buffer.Text(0, buffer.Size()), line);
}
