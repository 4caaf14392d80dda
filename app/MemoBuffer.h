// The reading memo's text: UTF-8 with LF line ends, kept as a sequence of
// chunks that share the pieces the text arrived in, so that neither opening
// a large document nor an edit in it copies the whole text. Positions count
// UTF-16 code units, as the window's text does, a line break counting one.
//
// The text is held as rows: a row is a line, or a stretch of at most
// kMaxRowBytes of a longer line. The view lays out one row at a time, so no
// line, however long, is ever laid out whole. A row that ends inside a line
// ends "softly": no character lies between it and the next row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace yomitor::app {

class MemoBuffer {
  public:
    using Position = std::int64_t;   // UTF-16 code units from the start
    using RowNumber = std::int64_t;  // from 0

    // A chunk's size that the chunking aims at, and the longest row.
    static constexpr std::size_t kChunkBytes = 64 * 1024;
    static constexpr std::size_t kMaxRowBytes = 8 * 1024;

    struct Row {
        std::string_view text;  // without its line break
        Position start = 0;
        Position length = 0;    // of text, in code units
        bool endsLine = false;  // a line break follows (one code unit)
    };

    MemoBuffer() = default;
    MemoBuffer(const MemoBuffer&) = delete;
    MemoBuffer& operator=(const MemoBuffer&) = delete;

    void Clear();
    // Adds text at the end. Bytes that are not UTF-8 become U+FFFD, one for
    // each invalid sequence, as the window's own conversion does.
    void Append(std::string utf8);

    Position Size() const { return units_; }
    std::size_t ByteSize() const { return bytes_; }
    // Always at least one: an empty text has one empty row, and a text that
    // ends in a line break has an empty last row after it.
    RowNumber RowCount() const { return rowEnds_ + 1; }

    Row RowAt(RowNumber row) const;
    // The row that holds the position (0 to Size()); a position where a row
    // ends softly belongs to the next row.
    RowNumber RowOf(Position position) const;

    // The text between the positions (each clamped to the text and moved
    // back to the start of its character), with LF line ends.
    std::string Text(Position from, Position to) const;

    // Inserts valid UTF-8 at the position; removes the text between two
    // positions. Positions are clamped as for Text.
    void Insert(Position at, std::string_view utf8);
    void Remove(Position from, Position to);

    // The position moved back to the start of the character that holds it:
    // never between the two halves of a character beyond the first plane.
    Position CharacterStart(Position position) const;

  private:
    struct RowStart {
        std::uint32_t byte;  // within the chunk
        std::uint32_t unit;
    };
    struct Chunk {
        std::shared_ptr<const std::string> storage;
        std::size_t offset = 0;
        std::size_t bytes = 0;
        Position units = 0;
        RowNumber rowEnds = 0;  // its line breaks, and one more when it ends softly
        bool softEnd = false;
        mutable std::vector<RowStart> rows;  // filled when first needed
        std::string_view View() const { return {storage->data() + offset, bytes}; }
    };
    enum class Ending { Open, Soft, Closed };

    // Cuts storage[begin, end) into chunks appended to out; the last one
    // ends as `ending` says when the text does not end in a line break.
    static void Chunkify(const std::shared_ptr<const std::string>& storage, std::size_t begin,
                         std::size_t end, Ending ending, std::vector<Chunk>& out);
    void AppendChunks(std::vector<Chunk> chunks);
    void ReplaceChunks(std::size_t first, std::size_t last, std::string text, Ending ending);
    Ending EndingOf(std::size_t chunk) const;
    void Recount() const;
    const std::vector<RowStart>& RowsOf(const Chunk& chunk) const;
    std::size_t ChunkOf(Position position) const;
    std::size_t ByteInChunk(std::size_t chunk, Position unitInChunk) const;

    std::vector<Chunk> chunks_;
    Position units_ = 0;
    std::size_t bytes_ = 0;
    RowNumber rowEnds_ = 0;
    mutable std::vector<Position> unitsBefore_;  // per chunk
    mutable std::vector<RowNumber> rowsBefore_;  // rows ended in the chunks before
    mutable bool stale_ = false;                 // the two above need a recount
};

// Text in the system code page with CR LF (or lone CR) line ends as UTF-8
// with LF line ends, as the memo holds it.
std::string Utf8LinesOf(std::string_view systemText);

// UTF-16 code units of UTF-8 text; the byte offset where a count of code
// units ends (moved back to the start of a character it falls into).
MemoBuffer::Position Utf16Length(std::string_view utf8);
std::size_t ByteOfUnit(std::string_view utf8, MemoBuffer::Position units);

}  // namespace yomitor::app
