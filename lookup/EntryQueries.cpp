// Dictionary entry queries over the caller's connection and shared recordset.
#include "lookup/EntryQueries.h"

#include <stdexcept>

#include "files/AsciiText.h"
#include "files/ComponentError.h"

namespace yomitor::lookup {
namespace {

// The field's text; Null cannot be turned into text and fails, as reading a
// Null into a string does in the designed component.
std::string TextOf(storage::Recordset& recordset, const char* name) {
    storage::FieldValue value = recordset.Fields(name).Value();
    if (!value) {
        throw ComponentError(std::string("Invalid use of Null: field ") + name +
                             " of the current row holds no value");
    }
    return std::move(*value);
}

void RequireLookupWord(const std::string& word) {
    if (!IsLookupWord(word)) {
        throw std::invalid_argument("a dictionary query takes the letters a to z only, not \"" +
                                    word + "\"");
    }
}

}  // namespace

std::string EntryBlock(const std::string& headword, const std::string& entryText) {
    const std::string_view text = files::TrimControlBytes(entryText);
    std::string block;
    block.reserve(headword.size() + text.size() + 6);
    block += headword;
    block += "\r\n";
    block += text;
    block += "\r\n\r\n";
    return block;
}

namespace {
// The open recordset's rows as entry blocks after textSoFar; closes it.
std::string AppendOpenRows(storage::Recordset& recordset, std::string textSoFar) {
    if (!recordset.Bof() && !recordset.Eof()) {
        recordset.MoveFirst();
        do {
            const std::string headword = TextOf(recordset, "fld1");
            textSoFar += EntryBlock(headword, TextOf(recordset, "fld2"));
            recordset.MoveNext();
        } while (!recordset.Eof());
    }
    recordset.Close();
    return textSoFar;
}
}  // namespace

std::string AppendEntryBlocks(storage::Connection& connection, storage::Recordset& recordset,
                              const std::string& statement, std::string textSoFar) {
    recordset.Open(statement, connection);
    return AppendOpenRows(recordset, std::move(textSoFar));
}

std::string AppendEntryBlocks(storage::Connection& connection, storage::Recordset& recordset,
                              const storage::HeadwordQuery& query, std::string textSoFar) {
    recordset.Open(query, connection);
    return AppendOpenRows(recordset, std::move(textSoFar));
}

std::string QueryExact(storage::Connection& connection, storage::Recordset& recordset,
                       const std::string& word, const std::string& textSoFar) {
    RequireLookupWord(word);
    return AppendEntryBlocks(connection, recordset, {storage::HeadwordQueryKind::Exact, word},
                             textSoFar);
}

std::string QueryPrefix(storage::Connection& connection, storage::Recordset& recordset,
                        const std::string& stem, const std::string& textSoFar) {
    RequireLookupWord(stem);
    return AppendEntryBlocks(connection, recordset, {storage::HeadwordQueryKind::Prefix, stem},
                             textSoFar);
}

}  // namespace yomitor::lookup
