// The memo's chunked text: chunking, row lookup, slices and edits.
#include "app/MemoBuffer.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "files/CodePage.h"

namespace yomitor::app {
namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Expects the first byte of a character: 0xE3 gives 3. A continuation byte gives 2, so a caller
// with unchecked bytes must still validate the sequence.
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    return 4;
}

// Where a row longer than kMaxRowBytes is cut: after a space in the last
// quarter of the allowed length, else at the last character start.
std::size_t SoftCut(const std::string& text, std::size_t rowStart, std::size_t limit) {
    assert(limit < text.size() && limit > rowStart);
    // With a row start of 0 and a limit of 100 the quarter is 25, so i runs from 100 down to 76
    // and a space at bytes 99 to 75 is found. The space stays at the end of the row it closes.
    const std::size_t quarter = (limit - rowStart) / 4;
    for (std::size_t i = limit; i > limit - quarter; --i)
        if (text[i - 1] == ' ') return i;
    // Steps back while the byte at the cut continues a character, so the next row begins with a
    // whole one. The lower bound leaves at least one byte in the row, so the caller always moves
    // on.
    std::size_t cut = limit;
    while (cut > rowStart + 1 && IsContinuation(static_cast<unsigned char>(text[cut]))) --cut;
    return cut;
}

// Each byte that does not belong to a valid UTF-8 character becomes U+FFFD,
// as the window's conversion of the same bytes gives.
std::string WithReplacementCharacters(std::string_view bytes) {
    std::string valid;
    valid.reserve(bytes.size() + 16);
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = SequenceLength(static_cast<unsigned char>(bytes[i]));
        // The length is checked first, so a character cut off at the end is not taken for a whole
        // one.
        if (i + length <= bytes.size() && files::IsValidUtf8(bytes.substr(i, length))) {
            valid.append(bytes.substr(i, length));
            i += length;
        } else {
            valid += "\xEF\xBF\xBD";
            // Moves one byte only, so a good character right after a bad byte is still recognised.
            // A lone E3 81 at the end thus becomes two replacement characters.
            ++i;
        }
    }
    return valid;
}

}  // namespace

std::string Utf8LinesOf(std::string_view systemText) {
    std::string utf8 = files::SystemToUtf8(systemText);
    if (utf8.find('\r') == std::string::npos) return utf8;
    // The text is compacted in place. The write index never passes the read index, because a CR
    // before LF writes nothing and the LF follows in the next round: "a\r\nb\rc" becomes
    // "a\nb\nc".
    std::size_t out = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] != '\r') {
            utf8[out++] = utf8[i];
        } else if (i + 1 >= utf8.size() || utf8[i + 1] != '\n') {
            utf8[out++] = '\n';  // a lone CR ends a line too
        }
    }
    utf8.resize(out);
    return utf8;
}

// Counts a character at its first byte and adds a second unit for a four-byte one. A three-byte
// kana gives 1, an emoji 2. The input must be valid UTF-8.
MemoBuffer::Position Utf16Length(std::string_view utf8) {
    MemoBuffer::Position units = 0;
    for (const char byte : utf8) {
        const auto c = static_cast<unsigned char>(byte);
        units += static_cast<MemoBuffer::Position>(!IsContinuation(c));
        units += static_cast<MemoBuffer::Position>(c >= 0xF0);  // a surrogate pair
    }
    return units;
}

// The reverse of Utf16Length: the byte at which the given unit starts. A count beyond the text
// gives its size.
std::size_t ByteOfUnit(std::string_view utf8, MemoBuffer::Position units) {
    std::size_t byte = 0;
    MemoBuffer::Position unit = 0;
    while (byte < utf8.size() && unit < units) {
        const std::size_t length = SequenceLength(static_cast<unsigned char>(utf8[byte]));
        const MemoBuffer::Position width = length == 4 ? 2 : 1;
        if (unit + width > units) break;  // inside a surrogate pair: its start
        unit += width;
        byte = std::min(utf8.size(), byte + length);
    }
    return byte;
}

void MemoBuffer::Clear() {
    chunks_.clear();
    units_ = 0;
    bytes_ = 0;
    rowEnds_ = 0;
    unitsBefore_.clear();
    rowsBefore_.clear();
    // With no chunks the empty tables are correct, so nothing waits for a recount.
    stale_ = false;
}

// Cuts the bytes from begin to end into chunks that share the storage without copying it. Each
// chunk holds whole rows, except that the text's last row may be unfinished. Each pass takes at
// least one byte, so no chunk is empty.
void MemoBuffer::Chunkify(const std::shared_ptr<const std::string>& storage, std::size_t begin,
                          std::size_t end, Ending ending, std::vector<Chunk>& out) {
    const std::string& text = *storage;
    std::size_t position = begin;
    while (position < end) {
        const std::size_t chunkStart = position;
        RowNumber rowEnds = 0;
        bool soft = false;
        // The size is tested between rows, so a chunk may pass kChunkBytes by up to the length of
        // its last row.
        while (position < end && position - chunkStart < kChunkBytes) {
            // The extra byte lets a line of exactly kMaxRowBytes still find its line feed instead
            // of being cut softly before it.
            const std::size_t reach = std::min(end, position + kMaxRowBytes + 1);
            const void* lineEnd = std::memchr(text.data() + position, '\n', reach - position);
            if (lineEnd) {
                position =
                    static_cast<std::size_t>(static_cast<const char*>(lineEnd) - text.data()) + 1;
                ++rowEnds;
            } else if (end - position > kMaxRowBytes) {
                // More than kMaxRowBytes remain here, which is what SoftCut's assertion on the
                // limit relies on.
                position = SoftCut(text, position, position + kMaxRowBytes);
                ++rowEnds;
                soft = true;
                // A soft cut must close the chunk: RowsOf finds rows by their line feeds alone, so
                // a soft end inside a chunk would be lost.
                break;
            } else {
                position = end;
            }
        }
        Chunk chunk;
        chunk.storage = storage;
        chunk.offset = chunkStart;
        chunk.bytes = position - chunkStart;
        chunk.units = Utf16Length(chunk.View());
        chunk.rowEnds = rowEnds;
        chunk.softEnd = soft;
        // The replaced chunk ended softly and more text follows it. Its remade tail has no line
        // feed, so the row end has to be marked and counted here, or the rows of the following
        // chunks would be numbered one too low.
        if (position == end && !soft && text[end - 1] != '\n' && ending == Ending::Soft) {
            chunk.softEnd = true;
            ++chunk.rowEnds;
        }
        out.push_back(std::move(chunk));
    }
}

MemoBuffer::Ending MemoBuffer::EndingOf(std::size_t chunk) const {
    const Chunk& c = chunks_[chunk];
    if (c.softEnd) return Ending::Soft;
    // Reading the last byte is sound because chunks are never empty. Open occurs at the end of the
    // text alone.
    return c.View().back() == '\n' ? Ending::Closed : Ending::Open;
}

void MemoBuffer::AppendChunks(std::vector<Chunk> chunks) {
    for (Chunk& chunk : chunks) {
        // The totals before they grow are the new chunk's starting unit and row. When the tables
        // are stale they are left alone, since Recount rebuilds them from the chunks.
        if (!stale_) {
            unitsBefore_.push_back(units_);
            rowsBefore_.push_back(rowEnds_);
        }
        units_ += chunk.units;
        bytes_ += chunk.bytes;
        rowEnds_ += chunk.rowEnds;
        chunks_.push_back(std::move(chunk));
    }
}

void MemoBuffer::Append(std::string utf8) {
    if (utf8.empty()) return;
    if (!files::IsValidUtf8(utf8)) utf8 = WithReplacementCharacters(utf8);
    std::size_t rest = 0;
    std::vector<Chunk> added;
    if (!chunks_.empty() && EndingOf(chunks_.size() - 1) == Ending::Open) {
        // The last row goes on in the new text: it is made again from its
        // old bytes and the new text's first line.
        Chunk& last = chunks_.back();
        const std::string_view view = last.View();
        const std::size_t lineStart =
            view.rfind('\n') == std::string_view::npos ? 0 : view.rfind('\n') + 1;
        const std::size_t lineEnd = utf8.find('\n');
        // The first byte of the new text that the joined row does not take. With "ab" as the open
        // row and "cd\nef" arriving, the joined row is "abcd\n", rest is 3 and "ef" gets chunks of
        // its own.
        rest = lineEnd == std::string::npos ? utf8.size() : lineEnd + 1;
        auto joined = std::make_shared<std::string>(view.substr(lineStart));
        joined->append(utf8, 0, rest);
        const Position tailUnits = Utf16Length(view.substr(lineStart));
        // The old tail leaves the totals here and comes back through AppendChunks as part of the
        // joined row. rowEnds_ stays, because an open row was never counted as ended.
        units_ -= tailUnits;
        bytes_ -= view.size() - lineStart;
        if (lineStart == 0) {
            chunks_.pop_back();
            // The tables have one entry a chunk, so they shrink with it. When the chunk is merely
            // shortened its entry stays right, since it counts what lies before the chunk.
            if (!stale_) {
                unitsBefore_.pop_back();
                rowsBefore_.pop_back();
            }
        } else {
            last.bytes = lineStart;
            last.units -= tailUnits;
            // The cached row starts still list the row just taken off, so they must be made again.
            last.rows.clear();
        }
        Chunkify(joined, 0, joined->size(), Ending::Open, added);
    }
    const auto storage = std::make_shared<const std::string>(std::move(utf8));
    Chunkify(storage, rest, storage->size(), Ending::Open, added);
    AppendChunks(std::move(added));
}

// Rebuilds the running sums that the binary searches use. Chunks of 10, 20 and 5 units give 0, 10
// and 30. Edits just mark the tables stale, so several in a row cost one rebuild at the next
// lookup.
void MemoBuffer::Recount() const {
    if (!stale_) return;
    unitsBefore_.resize(chunks_.size());
    rowsBefore_.resize(chunks_.size());
    Position units = 0;
    RowNumber rows = 0;
    for (std::size_t i = 0; i < chunks_.size(); ++i) {
        unitsBefore_[i] = units;
        rowsBefore_[i] = rows;
        units += chunks_[i].units;
        rows += chunks_[i].rowEnds;
    }
    stale_ = false;
}

const std::vector<MemoBuffer::RowStart>& MemoBuffer::RowsOf(const Chunk& chunk) const {
    // An empty list means not yet made, as a finished one holds at least the row at 0.
    if (!chunk.rows.empty()) return chunk.rows;
    const std::string_view view = chunk.View();
    chunk.rows.reserve(static_cast<std::size_t>(chunk.rowEnds) + 1);
    chunk.rows.push_back({0, 0});
    std::uint32_t unit = 0;
    std::size_t from = 0;
    for (;;) {
        const void* hit = std::memchr(view.data() + from, '\n', view.size() - from);
        if (!hit) break;
        const std::size_t lineEnd =
            static_cast<std::size_t>(static_cast<const char*>(hit) - view.data());
        // The added unit is the line feed itself. For a three-byte kana, a line feed and "b", the
        // second row starts at byte 4 and unit 2.
        unit += static_cast<std::uint32_t>(Utf16Length(view.substr(from, lineEnd - from)) + 1);
        from = lineEnd + 1;
        // A line feed as the last byte starts no row in this chunk: the row after it belongs to
        // the next chunk, or is the empty last row that RowAt supplies.
        if (from >= view.size()) break;
        chunk.rows.push_back({static_cast<std::uint32_t>(from), unit});
    }
    return chunk.rows;
}

std::size_t MemoBuffer::ChunkOf(Position position) const {
    assert(!chunks_.empty() && position >= 0 && position <= units_);
    Recount();
    // The last chunk that starts at or before the position. With starts 0, 10 and 30, position 10
    // is in the second chunk, not at the end of the first. The end of the text falls in the last
    // chunk.
    const auto after = std::upper_bound(unitsBefore_.begin(), unitsBefore_.end(), position);
    return static_cast<std::size_t>(after - unitsBefore_.begin()) - 1;
}

std::size_t MemoBuffer::ByteInChunk(std::size_t chunk, Position unitInChunk) const {
    const Chunk& c = chunks_[chunk];
    if (unitInChunk >= c.units) return c.bytes;
    // The row list brings the search to the right row, so ByteOfUnit walks the characters of that
    // row and not of the whole chunk.
    const auto& rows = RowsOf(c);
    const auto after =
        std::upper_bound(rows.begin(), rows.end(), unitInChunk,
                         [](Position unit, const RowStart& row) { return unit < row.unit; });
    const RowStart& row = *(after - 1);
    return row.byte + ByteOfUnit(c.View().substr(row.byte), unitInChunk - row.unit);
}

MemoBuffer::Row MemoBuffer::RowAt(RowNumber row) const {
    if (chunks_.empty()) return {};
    Recount();
    row = std::clamp<RowNumber>(row, 0, RowCount() - 1);
    // With 0, 40 and 75 rows before the chunks, row 50 is in the second chunk, as its row 10.
    const auto after = std::upper_bound(rowsBefore_.begin(), rowsBefore_.end(), row);
    const std::size_t chunk = static_cast<std::size_t>(after - rowsBefore_.begin()) - 1;
    const Chunk& c = chunks_[chunk];
    const auto& rows = RowsOf(c);
    const auto k = static_cast<std::size_t>(row - rowsBefore_[chunk]);
    if (k >= rows.size()) return {{}, units_, 0, false};  // after the text's last line break
    const RowStart start = rows[k];
    Row result;
    result.start = unitsBefore_[chunk] + start.unit;
    std::size_t endByte = 0;
    if (k + 1 < rows.size()) {
        // Rows inside a chunk are parted by line feeds, so the row's text stops one byte and one
        // unit before the next row's start.
        endByte = rows[k + 1].byte - 1;
        result.length = rows[k + 1].unit - start.unit - 1;
        result.endsLine = true;
    } else if (EndingOf(chunk) == Ending::Closed) {
        endByte = c.bytes - 1;
        result.length = c.units - start.unit - 1;
        result.endsLine = true;
    } else {
        // A soft or open end has no line feed to leave out, so the row runs to the chunk's last
        // byte and is not marked as ending a line.
        endByte = c.bytes;
        result.length = c.units - start.unit;
    }
    result.text = c.View().substr(start.byte, endByte - start.byte);
    return result;
}

MemoBuffer::RowNumber MemoBuffer::RowOf(Position position) const {
    if (chunks_.empty()) return 0;
    position = std::clamp<Position>(position, 0, units_);
    const std::size_t chunk = ChunkOf(position);
    const Chunk& c = chunks_[chunk];
    const Position unit = position - unitsBefore_[chunk];
    // The last row may be the empty one after a final line feed, which RowsOf does not list, so
    // the search below would give the row before it.
    if (unit >= c.units) return RowCount() - 1;  // the very end
    const auto& rows = RowsOf(c);
    const auto after =
        std::upper_bound(rows.begin(), rows.end(), unit,
                         [](Position u, const RowStart& row) { return u < row.unit; });
    return rowsBefore_[chunk] + (after - rows.begin()) - 1;
}

MemoBuffer::Position MemoBuffer::CharacterStart(Position position) const {
    position = std::clamp<Position>(position, 0, units_);
    if (position == 0 || position == units_) return position;
    const std::size_t chunk = ChunkOf(position);
    const Position unit = position - unitsBefore_[chunk];
    // ByteInChunk stops before a surrogate pair it would have to split. In "a", an emoji and "b",
    // position 2 lies inside the pair and gives byte 1, which counts back to position 1.
    const std::size_t byte = ByteInChunk(chunk, unit);
    // Back from the byte to the start of its row gives its unit again.
    const auto& rows = RowsOf(chunks_[chunk]);
    const auto after =
        std::upper_bound(rows.begin(), rows.end(), unit,
                         [](Position u, const RowStart& row) { return u < row.unit; });
    const RowStart& row = *(after - 1);
    return unitsBefore_[chunk] + row.unit +
           Utf16Length(chunks_[chunk].View().substr(row.byte, byte - row.byte));
}

std::string MemoBuffer::Text(Position from, Position to) const {
    from = CharacterStart(from);
    to = CharacterStart(to);
    if (from >= to) return {};
    const std::size_t first = ChunkOf(from);
    // When the end lies on a chunk border this is the chunk after it, with lastByte 0, which adds
    // nothing. Soft cuts add no characters either.
    const std::size_t last = ChunkOf(to);
    const std::size_t firstByte = ByteInChunk(first, from - unitsBefore_[first]);
    const std::size_t lastByte = ByteInChunk(last, to - unitsBefore_[last]);
    if (first == last)
        return std::string(chunks_[first].View().substr(firstByte, lastByte - firstByte));
    std::string text(chunks_[first].View().substr(firstByte));
    for (std::size_t i = first + 1; i < last; ++i) text += chunks_[i].View();
    text += chunks_[last].View().substr(0, lastByte);
    return text;
}

// Replaces chunks first to last by the text, cut anew. The text must be a copy of its own, as the
// old chunks go. An empty text just removes them. The ending tells how the last replaced chunk
// ended.
void MemoBuffer::ReplaceChunks(std::size_t first, std::size_t last, std::string text,
                               Ending ending) {
    assert(first <= last && last < chunks_.size());
    std::vector<Chunk> made;
    if (!text.empty()) {
        const auto storage = std::make_shared<const std::string>(std::move(text));
        Chunkify(storage, 0, storage->size(), ending, made);
    }
    for (std::size_t i = first; i <= last; ++i) {
        // The totals are corrected by the difference alone, so the other chunks need not be
        // counted again.
        units_ -= chunks_[i].units;
        bytes_ -= chunks_[i].bytes;
        rowEnds_ -= chunks_[i].rowEnds;
    }
    for (const Chunk& chunk : made) {
        units_ += chunk.units;
        bytes_ += chunk.bytes;
        rowEnds_ += chunk.rowEnds;
    }
    chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(first),
                  chunks_.begin() + static_cast<std::ptrdiff_t>(last) + 1);
    chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(first),
                   std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
    // The text never ends softly: a soft end left last by a removal goes.
    if (!chunks_.empty() && chunks_.back().softEnd) {
        chunks_.back().softEnd = false;
        // The chunk's count and the total drop together, or the next Recount would disagree with
        // rowEnds_.
        --chunks_.back().rowEnds;
        --rowEnds_;
    }
    // The starts of the chunks after the edit have moved, and the number of chunks may have
    // changed.
    stale_ = true;
}

void MemoBuffer::Insert(Position at, std::string_view utf8) {
    if (utf8.empty()) return;
    assert(files::IsValidUtf8(utf8));
    if (chunks_.empty()) {
        Append(std::string(utf8));
        return;
    }
    // Rounded down to a character's start, so the new text cannot split a surrogate pair and the
    // joined bytes stay valid UTF-8.
    at = CharacterStart(at);
    const std::size_t chunk = ChunkOf(at);
    const std::size_t byte = ByteInChunk(chunk, at - unitsBefore_[chunk]);
    const std::string_view view = chunks_[chunk].View();
    std::string text;
    text.reserve(view.size() + utf8.size());
    // Only this chunk is copied and cut again, so the cost goes with the chunk and the inserted
    // text, not with the document.
    text.append(view.substr(0, byte)).append(utf8).append(view.substr(byte));
    ReplaceChunks(chunk, chunk, std::move(text), EndingOf(chunk));
}

void MemoBuffer::Remove(Position from, Position to) {
    from = CharacterStart(from);
    to = CharacterStart(to);
    if (from >= to) return;
    const std::size_t first = ChunkOf(from);
    const std::size_t last = ChunkOf(to);
    const std::size_t firstByte = ByteInChunk(first, from - unitsBefore_[first]);
    const std::size_t lastByte = ByteInChunk(last, to - unitsBefore_[last]);
    // The text left of the two chunks ends as the last one did, which is
    // never at its end unless it is the text's last chunk.
    std::string text(chunks_[first].View().substr(0, firstByte));
    // What is left of both chunks is joined before it is cut, so rows whose line feed was removed
    // run together. The chunks in between are dropped whole.
    text += chunks_[last].View().substr(lastByte);
    ReplaceChunks(first, last, std::move(text), EndingOf(last));
}

}  // namespace yomitor::app
