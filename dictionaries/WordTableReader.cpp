// Reader of TSV and CSV word lists.
#include "dictionaries/WordTableReader.h"

#include "dictionaries/TextParts.h"

namespace yomitor::dictionaries {

namespace {

// Turns a decoded word list into dictionary rows in stages. DelimiterFor picks tab or comma,
// ParseDelimitedText cuts the text into records of fields, and WordTableRows drops a header and
// joins the remaining columns into one entry text. WordTableDictionary runs these stages and
// refuses a file that yields no rows; ReadWordTableFile puts reading and decoding in front of it.
constexpr const char* kHeadwordColumns[] = {
    "headword",   "word",     "term",   "english", "fld1",   "front", "key",
    "expression", "見出し語", "見出し", "単語",    "英単語", "英語"};
constexpr const char* kEntryColumns[] = {
    "entry",    "meaning",     "meanings", "translation", "definition", "fld2",   "back", "text",
    "japanese", "description", "訳",       "訳語",        "意味",       "日本語", "和訳"};

template <size_t N>
bool IsOneOf(const std::string& field, const char* const (&names)[N]) {
    // Only the field is folded, so ASCII names in the column lists must be written in lower case
    // to match. " Word " matches "word".
    const std::string folded = AsciiLower(Trim(field));
    for (const char* name : names)
        if (folded == name) return true;
    return false;
}

}  // namespace

std::vector<std::vector<std::string>> ParseDelimitedText(std::string_view text, char delimiter,
                                                         const std::string& name) {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    bool quoted = false;
    // Tells a field not yet begun from one that is empty so far, which field.empty() cannot do
    // after an opening quote.
    bool fieldStarted = false;
    size_t line = 1;
    size_t quoteLine = 0;
    auto endField = [&] {
        record.push_back(std::move(field));
        // A moved-from string has unspecified content, so it must be cleared before the next field
        // is built in it.
        field.clear();
        fieldStarted = false;
    };
    auto endRecord = [&] {
        endField();
        // An empty line ends as one empty field and is dropped; a line holding only a delimiter
        // has two fields and is kept.
        const bool blank = record.size() == 1 && record[0].empty();
        if (!blank) records.push_back(std::move(record));
        record.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') ++line;
        if (quoted) {
            if (c != '"') {
                field += c;
            } else if (i + 1 < text.size() && text[i + 1] == '"') {
                // A doubled quote stands for one: "a""b" in quotes gives a"b. The second is
                // skipped so that it does not close the field.
                field += '"';
                ++i;
            } else {
                quoted = false;
            }
            continue;
        }
        // A quote opens a quoted field only as its first character, so 5" disk keeps its quote.
        // After the closing quote fieldStarted stays true, and later text is added as it stands:
        // "a"b gives ab.
        if (c == '"' && !fieldStarted) {
            quoted = fieldStarted = true;
            quoteLine = line;
        } else if (c == delimiter) {
            endField();
        } else if (c == '\n') {
            if (!field.empty() && field.back() == '\r') field.pop_back();
            endRecord();
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (quoted)
        RefuseFile(name,
                   "the quote opened on line " + std::to_string(quoteLine) + " is never closed");
    if (!field.empty() && field.back() == '\r') field.pop_back();
    // Ends a last line that has no line break. For "a," the field is not started but the record
    // holds "a", so a second, empty field is added. After a final line break nothing is pending
    // and no record is made.
    if (fieldStarted || !record.empty()) endRecord();
    return records;
}

bool IsHeaderRecord(const std::vector<std::string>& record) {
    return record.size() >= 2 && IsOneOf(record[0], kHeadwordColumns) &&
           IsOneOf(record[1], kEntryColumns);
}

char DelimiterFor(const std::string& path, std::string_view text) {
    const std::string lower = AsciiLower(path);
    if (EndsWith(lower, ".tsv")) return '\t';
    if (EndsWith(lower, ".csv")) return ',';
    const std::string_view firstLine = text.substr(0, text.find('\n'));
    return firstLine.find('\t') != std::string_view::npos ? '\t' : ',';
}

UserDictionary WordTableRows(const std::vector<std::vector<std::string>>& records) {
    UserDictionary dictionary;
    for (size_t i = 0; i < records.size(); ++i) {
        const auto& record = records[i];
        // Only the first record can be a header; the same words further down are an ordinary
        // entry.
        if (i == 0 && IsHeaderRecord(record)) continue;
        std::string text;
        // Blank columns leave no empty line: the fields cat, ねこ, (empty), animal give the text
        // "ねこ\nanimal" for the headword cat.
        for (size_t k = 1; k < record.size(); ++k) {
            if (Trim(record[k]).empty()) continue;
            if (!text.empty()) text += '\n';
            text += record[k];
        }
        // Needs a record of at least one field, which ParseDelimitedText guarantees for what it
        // returns.
        AddUserRow(dictionary, record[0], text);
    }
    return dictionary;
}

UserDictionary WordTableDictionary(const DecodedText& decoded, const std::string& path) {
    const char delimiter = DelimiterFor(path, decoded.utf8);
    UserDictionary dictionary = WordTableRows(ParseDelimitedText(decoded.utf8, delimiter, path));
    dictionary.format = (delimiter == '\t' ? "TSV, " : "CSV, ") + decoded.encoding;
    if (dictionary.rows.empty())
        RefuseFile(path, std::string("holds no line of a headword and an entry (read as ") +
                             decoded.encoding +
                             (delimiter == '\t' ? ", tab separated)" : ", comma separated)"));
    return dictionary;
}

UserDictionary ReadWordTableFile(const std::string& path) {
    return WordTableDictionary(DecodeUserText(ReadFileBytes(path), path), path);
}

}  // namespace yomitor::dictionaries
