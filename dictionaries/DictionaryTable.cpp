// The dictionary source table in the text driver's CSV form.
#include "dictionaries/DictionaryTable.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "dictionaries/TextParts.h"
#include "files/ComponentError.h"

namespace yomitor::dictionaries {

// Orders dictionary rows, formats them as the CSV table and its schema text, and puts files in
// place in one step. SortRows ranks rows through TieRank, and FormatTable quotes both fields of
// each row through QuoteCsvField. FormatTable keeps the order it is given, so rows have to be
// sorted before they are formatted.
int TieRank(const DictionaryRow& row) {
    switch (row.origin) {
        case RowOrigin::FunctionWord:
            return 0;
        case RowOrigin::Form:
            return 1;
        case RowOrigin::Entry:
            break;
    }
    // One ASCII capital anywhere is enough, so "iPod" ranks 3. Capitals outside ASCII do not
    // count.
    const bool capitals = std::any_of(row.headword.begin(), row.headword.end(),
                                      [](char c) { return c >= 'A' && c <= 'Z'; });
    return capitals ? 3 : 2;
}

void SortRows(std::vector<DictionaryRow>& rows) {
    struct Keyed {
        std::string folded;
        int rank;
        DictionaryRow row;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(rows.size());
    for (auto& row : rows) {
        const int rank = TieRank(row);
        // The folded key is made once per row rather than at each comparison. Braces evaluate from
        // left to right, so the headword is read before the row is moved away.
        keyed.push_back({AsciiLower(row.headword), rank, std::move(row)});
    }
    // "IT" and "it" share the key "it"; ranks 3 and 2 then put "it" first. Stability is what keeps
    // fully equal rows in their incoming order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return std::tie(a.folded, a.rank, a.row.headword) <
               std::tie(b.folded, b.rank, b.row.headword);
    });
    rows.clear();
    for (auto& item : keyed) rows.push_back(std::move(item.row));
}

std::string QuoteCsvField(std::string_view field) {
    std::string out;
    out.reserve(field.size() + 2);
    out += '"';
    for (char c : field) {
        // A quote is written twice: say "hi" becomes "say ""hi""".
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::string FormatTable(const std::vector<DictionaryRow>& rows) {
    std::string out = "fld1,fld2\r\n";
    for (const auto& row : rows) {
        out += QuoteCsvField(row.headword);
        out += ',';
        out += QuoteCsvField(row.entryText);
        out += "\r\n";
    }
    return out;
}

std::string FormatSchemaIni(const std::vector<std::string>& fileNames) {
    std::string out;
    for (const auto& name : fileNames) {
        // Leaves a blank line between sections, with none before the first.
        if (!out.empty()) out += "\r\n";
        out += "[" + name + "]\r\n";
        out += "ColNameHeader=True\r\n";
        out += "Format=CSVDelimited\r\n";
        out += "CharacterSet=65001\r\n";
    }
    return out;
}

void WriteFileReplacing(const std::string& path, std::string_view bytes) {
    // In the same folder, so the rename does not have to cross file systems.
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) throw ComponentError("cannot create " + temporary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closed before the test because buffered bytes may only be written now, and a full disk
        // would otherwise go unnoticed.
        out.close();
        if (!out) {
            std::remove(temporary.c_str());
            throw ComponentError("cannot write " + temporary);
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    // The file at path has not been replaced at this point; only the temporary one is removed.
    if (error) {
        std::remove(temporary.c_str());
        throw ComponentError("cannot replace " + path + ": " + error.message());
    }
}

}  // namespace yomitor::dictionaries
