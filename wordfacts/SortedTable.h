// A read-only table of lines sorted by their first field, read in one go
// and searched in place: the word tables the program ships (frequencies,
// pronunciations) are tens of thousands of short lines, and a click asks
// for one or two words, so the bytes stay as they are and only the lines'
// starts are indexed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace yomitor::wordfacts {

class SortedTable {
  public:
    SortedTable() = default;

    // The table in bytes: lines ended by LF, fields by TAB, lines that
    // begin with '#' are comments (only before the first row). nullopt when
    // a row has no key or the keys are not in byte order (equal keys may
    // follow each other): a table searched by halves must be sorted.
    static std::optional<SortedTable> FromBytes(std::string bytes);
    // The file read whole; nullopt when it cannot be read or is no table.
    static std::optional<SortedTable> FromFile(const std::string& path);

    // The rows whose first field is key, each without its line end, in the
    // file's order; empty when there is none. Views into the table: valid
    // while it lives and is not moved.
    std::vector<std::string_view> Rows(std::string_view key) const;
    // The comment lines before the first row, without their '#' (views
    // into the table, as Rows gives).
    std::vector<std::string_view> Comments() const;
    size_t RowCount() const { return rowStarts_.size(); }
    // The index-th row in key order, without its line end.
    std::string_view Row(size_t index) const;

    // The first field of a row and the field after the n-th TAB (0: the key).
    static std::string_view Field(std::string_view row, size_t n);

  private:
    // Offsets, not views: a short table's bytes move with the table.
    std::string bytes_;
    std::vector<size_t> rowStarts_;
    std::vector<std::pair<size_t, size_t>> commentSpans_;  // start, size
};

}  // namespace yomitor::wordfacts
