// The order-preserving merge of users' rows into a source table.
#include "dictionaries/TableMerge.h"

#include <algorithm>

#include "dictionaries/TextParts.h"
#include "dictionaries/UserDictionary.h"

namespace yomitor::dictionaries {

namespace {

// Where the record starting at `start` ends: past the line feed that ends it
// outside quotes, or the table's end. Sets `closed` false for a quote left
// open.
size_t RecordEnd(std::string_view table, size_t start, bool& closed) {
    bool quoted = false;
    for (size_t i = start; i < table.size(); ++i) {
        const char c = table[i];
        if (c == '"') quoted = !quoted;  // a doubled quote toggles twice
        if (c == '\n' && !quoted) return i + 1;
    }
    // Written only when the scan reaches the table's end; a return at a line feed leaves `closed`
    // as it was, so the caller sets it true beforehand.
    closed = !quoted;
    return table.size();
}

// The value of the record's first field.
std::string FirstField(std::string_view record) {
    std::string value;
    // An unquoted field runs to the first comma or line end, or takes the whole record when there
    // is neither.
    if (record.empty() || record[0] != '"') {
        const size_t end = record.find_first_of(",\r\n");
        return std::string(record.substr(0, end));
    }
    for (size_t i = 1; i < record.size(); ++i) {
        if (record[i] != '"') {
            // A doubled quote stands for one and a single quote ends the field, so "a ""b""",x
            // gives a "b" and the comma is not reached.
            value += record[i];
        } else if (i + 1 < record.size() && record[i + 1] == '"') {
            value += '"';
            ++i;
        } else {
            break;
        }
    }
    return value;
}

bool IsBlank(std::string_view record) { return Trim(record).empty(); }

// Case and surrounding quotes are ignored, and further columns may follow: "FLD1",Fld2,other
// passes.
void CheckHeader(std::string_view header, const std::string& name) {
    std::vector<std::string> columns;
    for (std::string_view column : Split(Trim(header), ',')) {
        column = Trim(column);
        if (column.size() >= 2 && column.front() == '"' && column.back() == '"')
            column = column.substr(1, column.size() - 2);
        columns.push_back(AsciiLower(column));
    }
    if (columns.size() < 2 || columns[0] != "fld1" || columns[1] != "fld2")
        RefuseFile(name, "its header line does not start with the columns fld1,fld2");
}

// `row` points into the caller's vector, which must stay unchanged while the merge runs.
struct UserRow {
    std::string key;
    const DictionaryRow* row;
};

// The rows keyed, sorted stably: rows of one headword stay in their order.
std::vector<UserRow> SortedUserRows(const std::vector<DictionaryRow>& rows) {
    std::vector<UserRow> keyed;
    keyed.reserve(rows.size());
    for (const auto& row : rows) keyed.push_back({AsciiLower(row.headword), &row});
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const UserRow& a, const UserRow& b) { return a.key < b.key; });
    return keyed;
}

void AppendUserRow(std::string& out, const DictionaryRow& row) {
    out += QuoteCsvField(row.headword);
    out += ',';
    out += QuoteCsvField(row.entryText);
    out += "\r\n";
}

// Copies a record byte for byte. A last record without a line feed gets one here, or the next row
// written would run on into it.
void AppendRecord(std::string& out, std::string_view bytes) {
    out += bytes;
    if (bytes.empty() || bytes.back() != '\n') out += "\r\n";
}

}  // namespace

// The records and the header are views into `table`, not copies, so its bytes must outlive them.
// Keys are lower-cased first fields, made the same way as those of SortedUserRows so that the two
// can be compared.
std::vector<TableRecord> SplitTableRecords(std::string_view table, const std::string& name,
                                           std::string_view* header) {
    if (StartsWith(table, "\xEF\xBB\xBF")) table.remove_prefix(3);
    std::vector<TableRecord> records;
    // Starts true because RecordEnd changes it only at the table's end.
    bool closed = true;
    size_t at = RecordEnd(table, 0, closed);
    if (!closed) RefuseFile(name, "a quote in its header line is never closed");
    CheckHeader(table.substr(0, at), name);
    if (header != nullptr) *header = table.substr(0, at);
    while (at < table.size()) {
        const size_t end = RecordEnd(table, at, closed);
        if (!closed) RefuseFile(name, "a quote in its last rows is never closed");
        const std::string_view bytes = table.substr(at, end - at);
        // Moved on before the blank test, so that skipping a blank record still advances the loop.
        at = end;
        if (IsBlank(bytes)) continue;
        records.push_back({AsciiLower(FirstField(bytes)), bytes});
    }
    return records;
}

std::string MergeTable(std::string_view builtIn, const std::vector<DictionaryRow>& first,
                       const std::vector<DictionaryRow>& after, const std::string& name) {
    std::string_view header;
    std::vector<TableRecord> records = SplitTableRecords(builtIn, name, &header);
    const auto byKey = [](const TableRecord& a, const TableRecord& b) { return a.key < b.key; };
    // A table already in key order is left alone; otherwise the stable sort keeps records of one
    // key in their table order.
    if (!std::is_sorted(records.begin(), records.end(), byKey))
        std::stable_sort(records.begin(), records.end(), byKey);
    const std::vector<UserRow> before = SortedUserRows(first);
    const std::vector<UserRow> behind = SortedUserRows(after);

    std::string out;
    // The 64 bytes per user row are only an estimate; the string grows if rows are longer.
    out.reserve(builtIn.size() + (first.size() + after.size()) * 64);
    AppendRecord(out, header);
    size_t b = 0, r = 0, a = 0;
    // Per key: the rows placed first, then the built-in rows, then the rest.
    while (b < before.size() || r < records.size() || a < behind.size()) {
        // Finds the smallest key at the heads of the three lists, passing over those used up. The
        // loop condition leaves at least one, so `key` is set before it is read.
        const std::string* key = nullptr;
        if (b < before.size()) key = &before[b].key;
        if (r < records.size() && (key == nullptr || records[r].key < *key)) key = &records[r].key;
        if (a < behind.size() && (key == nullptr || behind[a].key < *key)) key = &behind[a].key;
        const std::string current = *key;
        // Writes out the whole group of that key from each list in turn. With "cat" in `first`,
        // "cat" and "dog" built in, and "ant" and "cat" in `after`, the output is ant, the three
        // cats in the order first, built-in, after, then dog. At least one of the loops advances
        // per round, so the merge ends.
        for (; b < before.size() && before[b].key == current; ++b)
            AppendUserRow(out, *before[b].row);
        for (; r < records.size() && records[r].key == current; ++r)
            AppendRecord(out, records[r].bytes);
        for (; a < behind.size() && behind[a].key == current; ++a)
            AppendUserRow(out, *behind[a].row);
    }
    return out;
}

}  // namespace yomitor::dictionaries
