// A sorted table of lines, searched by halves over its bytes.
#include "wordfacts/SortedTable.h"

#include <cassert>
#include <fstream>
#include <sstream>

namespace yomitor::wordfacts {

// Indexes a text table once and then answers lookups by binary search over the row offsets.
// FromFile reads the bytes and hands them to FromBytes, which refuses a table whose keys fall out
// of order; Rows relies on that order to find its first match. Row, Rows and Comments return views
// into the held bytes, so the table must outlive what callers keep of them.
std::optional<SortedTable> SortedTable::FromBytes(std::string bytes) {
    SortedTable table;
    table.bytes_ = std::move(bytes);
    const std::string_view all = table.bytes_;
    std::string_view previousKey;
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string_view::npos) end = all.size();
        const std::string_view line = all.substr(start, end - start);
        // Once a row has been indexed, a line starting with '#' counts as a row too and its key
        // must keep the order.
        if (table.rowStarts_.empty() && !line.empty() && line[0] == '#') {
            table.commentSpans_.emplace_back(start + 1, line.size() - 1);
        } else if (!line.empty()) {
            const std::string_view key = Field(line, 0);
            // Bytes decide the order, so "Z" after "a" is refused, while a repeated key passes.
            if (key.empty() || key < previousKey) return std::nullopt;
            previousKey = key;
            table.rowStarts_.push_back(start);
        }
        // When the last line has no LF, this steps one past the size and the loop ends.
        start = end + 1;
    }
    return table;
}

std::optional<SortedTable> SortedTable::FromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return FromBytes(std::move(bytes).str());
}

std::vector<std::string_view> SortedTable::Comments() const {
    std::vector<std::string_view> comments;
    for (const auto& [at, size] : commentSpans_)
        comments.push_back(std::string_view(bytes_).substr(at, size));
    return comments;
}

// A missing field looks like an empty one: for "a TAB b", n = 1 gives "b" and n = 2 gives an empty
// view.
std::string_view SortedTable::Field(std::string_view row, size_t n) {
    size_t begin = 0;
    for (size_t i = 0; i < n; ++i) {
        const size_t tab = row.find('\t', begin);
        if (tab == std::string_view::npos) return {};
        begin = tab + 1;
    }
    const size_t tab = row.find('\t', begin);
    return row.substr(begin, tab == std::string_view::npos ? std::string_view::npos : tab - begin);
}

std::string_view SortedTable::Row(size_t index) const {
    assert(index < rowStarts_.size());
    const std::string_view all = bytes_;
    const size_t start = rowStarts_[index];
    const size_t end = all.find('\n', start);
    return all.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

std::vector<std::string_view> SortedTable::Rows(std::string_view key) const {
    std::vector<std::string_view> rows;
    size_t low = 0;
    size_t high = rowStarts_.size();
    while (low < high) {  // the first row whose key is not below key
        const size_t middle = low + (high - low) / 2;
        if (Field(Row(middle), 0) < key)
            low = middle + 1;
        else
            high = middle;
    }
    // Equal keys lie side by side, so the first different key ends the run. For a key above all
    // others, low equals the row count and nothing is read.
    for (size_t i = low; i < rowStarts_.size(); ++i) {
        const std::string_view row = Row(i);
        if (Field(row, 0) != key) break;
        rows.push_back(row);
    }
    return rows;
}

}  // namespace yomitor::wordfacts
