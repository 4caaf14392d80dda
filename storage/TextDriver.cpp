// The text driver: schema.ini, a streaming delimited-text reader, and the
// load of its rows through one prepared INSERT in one savepoint.
#include "storage/TextDriver.h"

#include <iconv.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "files/AsciiText.h"
#include "files/CodePage.h"
#include "files/ComponentError.h"
#include "storage/Dialect.h"
#include "storage/SqliteSupport.h"
#include "storage/StatementCache.h"

namespace yomitor::storage {
namespace {

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

bool IsKnownCharacterSet(const std::string& iconvName) {
    iconv_t cd = iconv_open("UTF-8", iconvName.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    iconv_close(cd);
    return true;
}

// CharacterSet values: ANSI and OEM are the system code page (Linux has no
// separate OEM code page), a number is a Windows code page.
std::string CharacterSetOf(const std::string& value, const std::string& fileName) {
    const std::string u = files::AsciiUpper(files::TrimSpaces(value));
    // The empty name stands for the system code page, which RunTextImport looks up when the import
    // runs.
    if (u == "ANSI" || u == "OEM") return "";
    if (u == "UTF-8" || u == "UTF8" || u == "65001") return "UTF-8";
    std::string iconvName;
    // A number becomes an iconv name: 1252 turns into CP1252, while 20127 and 28591 have names of
    // their own. A value with other characters leaves iconvName empty and fails below.
    if (!u.empty() && std::all_of(u.begin(), u.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
        }))
        iconvName = u == "20127" ? "ASCII" : u == "28591" ? "ISO-8859-1" : "CP" + u;
    if (iconvName.empty() || !IsKnownCharacterSet(iconvName))
        Fail("schema.ini: unknown CharacterSet \"" + value + "\" for " + fileName);
    return iconvName;
}

// Turns a field's bytes into UTF-8; bytes that are no text in the file's
// character set fail the load instead of being stored as garbage.
class ToUtf8 {
  public:
    explicit ToUtf8(const std::string& iconvName) {
        std::string u = files::AsciiUpper(iconvName);
        utf8_ = u == "UTF-8" || u == "UTF8";
        if (!utf8_) {
            cd_ = iconv_open("UTF-8", iconvName.c_str());
            if (cd_ == reinterpret_cast<iconv_t>(-1)) Fail("Unknown character set " + iconvName);
        }
    }
    ~ToUtf8() {
        if (!utf8_) iconv_close(cd_);
    }
    ToUtf8(const ToUtf8&) = delete;
    ToUtf8& operator=(const ToUtf8&) = delete;

    // Returns a view of the converted text, valid until the next call.
    std::string_view Convert(const std::string& text, long long line) {
        // UTF-8 input is only checked. The view then points into the caller's text rather than
        // out_, so that text must outlive it.
        if (utf8_) {
            if (!files::IsValidUtf8(text)) Fail(BadText(line));
            return text;
        }
        // Four bytes of output per input byte, plus 16 for what the flush may add: 10 bytes in get
        // 56. If that were too little, iconv would return an error and the load would fail rather
        // than store a cut text.
        out_.resize(text.size() * 4 + 16);
        // Puts the descriptor back into its initial shift state, so that nothing left from an
        // earlier field changes how this one is read.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(text.data());
        size_t inLeft = text.size();
        char* outPtr = out_.data();
        size_t outLeft = out_.size();
        // The first call converts; the second, without input, writes out what a stateful
        // conversion still holds back. An invalid or incomplete sequence makes the conversion
        // return -1.
        if (iconv(cd_, &in, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) ||
            iconv(cd_, nullptr, nullptr, &outPtr, &outLeft) == static_cast<size_t>(-1))
            Fail(BadText(line));
        return std::string_view(out_.data(), out_.size() - outLeft);
    }

  private:
    static std::string BadText(long long line) {
        return "The text file holds bytes that are not text in its character set (line " +
               std::to_string(line) + ")";
    }
    bool utf8_ = true;
    iconv_t cd_{};
    std::string out_;
};

struct FieldBuffer {
    std::string text;
    // Set by an opening quote; with empty text it is all that tells "" from nothing between two
    // delimiters.
    bool quoted = false;
    bool IsNull() const { return !quoted && text.empty(); }
};

// Streams records from a file: constant memory besides the longest record.
class RecordReader {
  public:
    RecordReader(std::FILE* file, char delimiter)
        : file_(file), delimiter_(delimiter), buffer_(1 << 16) {}

    // Fills fields (count() says how many are used); false at the end.
    bool Next(std::vector<FieldBuffer>& fields, size_t& count) {
        while (true) {
            if (!ReadRecord(fields, count)) return false;
            // A line holding only "" has a quoted field, so it is not blank and counts as a
            // record.
            if (count == 1 && fields[0].IsNull()) continue;  // a blank line
            return true;
        }
    }
    long long RecordLine() const { return recordLine_; }
    // Bytes of the file consumed so far.
    long long BytesRead() const { return consumed_ + static_cast<long long>(pos_); }

  private:
    // Hands out the next byte, or EOF. The used-up buffer's length goes into consumed_ before pos_
    // returns to 0, which keeps consumed_ + pos_ equal to the bytes handed out. At the end of the
    // file end_ is 0, so a further call adds nothing to that total.
    int Get() {
        if (pos_ == end_) {
            consumed_ += static_cast<long long>(end_);
            end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
            pos_ = 0;
            if (end_ == 0) {
                if (std::ferror(file_)) Fail("Reading the text file failed");
                return EOF;
            }
        }
        return static_cast<unsigned char>(buffer_[pos_++]);
    }
    int Peek() {
        const int c = Get();
        // Stepping back is possible even right after a refill: Get has just moved pos_ from 0 to 1
        // in the new buffer.
        if (c != EOF) --pos_;
        return c;
    }

    // Fields and their strings are reused from record to record, so count, not the vector's size,
    // says which ones belong to the current record. Growing the vector may move the fields: a
    // FieldBuffer pointer taken before this call must not be used after it.
    FieldBuffer& NewField(std::vector<FieldBuffer>& fields, size_t& count) {
        if (count == fields.size()) fields.emplace_back();
        FieldBuffer& f = fields[count++];
        f.text.clear();
        f.quoted = false;
        return f;
    }

    // A line end: LF or CR LF. Returns true (and consumes it) when c starts one.
    bool AtLineEnd(int c) {
        if (c == '\n') {
            ++line_;
            return true;
        }
        // Peek leaves the following byte unread, so a CR without an LF is no line end and goes
        // back to the caller as an ordinary character.
        if (c == '\r' && Peek() == '\n') {
            Get();
            ++line_;
            return true;
        }
        return false;
    }

    // Reads one record with a four-state machine and consumes its line end. The line a,"b ""c""",
    // gives three fields: a, then b "c" with each doubled quote read as one, then the empty
    // unquoted field opened by the last comma, which is Null.
    bool ReadRecord(std::vector<FieldBuffer>& fields, size_t& count) {
        count = 0;
        recordLine_ = line_;
        int c = Get();
        // False only when nothing at all is left. A last line without a line break is still a
        // record, since the unquoted and after-quote states take EOF as its end.
        if (c == EOF) return false;
        enum class State { Start, Unquoted, Quoted, AfterQuote } state = State::Start;
        FieldBuffer* field = &NewField(fields, count);
        while (true) {
            // Checked before the states, so a NUL is refused inside quotes too. UTF-16 text ends
            // here, as its ASCII characters contain zero bytes.
            if (c == 0)
                Fail("The text file holds binary data (a NUL byte on line " +
                     std::to_string(line_) + ")");
            switch (state) {
                case State::Start:
                    if (c == '"') {
                        field->quoted = true;
                        state = State::Quoted;
                        break;
                    }
                    state = State::Unquoted;
                    [[fallthrough]];
                case State::Unquoted:
                    if (c == EOF || AtLineEnd(c)) return true;
                    if (c == static_cast<unsigned char>(delimiter_)) {
                        field = &NewField(fields, count);
                        state = State::Start;
                    } else {
                        field->text += static_cast<char>(c);
                    }
                    break;
                case State::Quoted:
                    if (c == EOF)
                        Fail("Unterminated quoted field in the text file (starting on line " +
                             std::to_string(recordLine_) + ")");
                    if (c == '"') {
                        // A second quote straight after the first means one literal quote. On any
                        // other byte, which Peek leaves unread, the field is closed.
                        if (Peek() == '"') {
                            Get();
                            field->text += '"';
                        } else {
                            state = State::AfterQuote;
                        }
                    } else {
                        if (c == '\n') ++line_;
                        field->text += static_cast<char>(c);
                    }
                    break;
                case State::AfterQuote:
                    if (c == EOF || AtLineEnd(c)) return true;
                    // Tested before the blanks below, as the delimiter may itself be a tab or a
                    // space.
                    if (c == static_cast<unsigned char>(delimiter_)) {
                        field = &NewField(fields, count);
                        state = State::Start;
                    } else if (c != ' ' && c != '\t') {
                        Fail("Text after a closing quote in the text file (line " +
                             std::to_string(line_) + ")");
                    }
                    break;
            }
            c = Get();
        }
    }

    std::FILE* file_;
    char delimiter_;
    std::vector<char> buffer_;
    size_t pos_ = 0, end_ = 0;
    long long consumed_ = 0;  // bytes of the buffers before the current one
    long long line_ = 1;
    long long recordLine_ = 1;
};

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Columns of a file without header and without ColN entries: F1, F2, ...
std::string GeneratedName(size_t index) {
    std::string name = std::to_string(index + 1);
    name.insert(name.begin(), 'F');
    return name;
}

// The observer of this thread's imports; empty when nobody watches.
thread_local TextImportObserver currentObserver;

// Often enough for a progress bar to move, rarely enough to cost nothing.
constexpr long long kRowsBetweenReports = 4096;

void Report(long long rows, const RecordReader& reader, long long fileBytes) {
    // Calling an empty std::function would throw, and outside any observer scope it is empty.
    if (currentObserver) currentObserver({rows, reader.BytesRead(), fileBytes});
}

}  // namespace

// The replaced observer is held here until the destructor puts it back. Scopes must therefore end
// in the reverse order of their start, and on the thread they began on, as currentObserver exists
// once per thread.
ScopedTextImportObserver::ScopedTextImportObserver(TextImportObserver observer)
    : outer_(std::move(currentObserver)) {
    currentObserver = std::move(observer);
}

ScopedTextImportObserver::~ScopedTextImportObserver() { currentObserver = std::move(outer_); }

TextFormat ReadTextFormat(const std::string& folder, const std::string& fileName) {
    TextFormat format;
    std::unique_ptr<std::FILE, FileCloser> ini(
        std::fopen(JoinPath(folder, "schema.ini").c_str(), "rb"));
    if (!ini) return format;
    std::string section = files::AsciiUpper(fileName);
    section.insert(section.begin(), '[');
    section.push_back(']');
    bool inSection = false;
    char lineBuffer[4096];
    while (std::fgets(lineBuffer, sizeof lineBuffer, ini.get())) {
        const std::string line = std::string(files::TrimSpaces(lineBuffer));
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            // Each heading decides anew, ignoring case, so the sections of other files are passed
            // over. If the section occurs twice, both are read and later values win.
            inSection = files::AsciiUpper(line) == section;
            continue;
        }
        if (!inSection) continue;
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = files::AsciiUpper(files::TrimSpaces(line.substr(0, eq)));
        const std::string value = std::string(files::TrimSpaces(line.substr(eq + 1)));
        const std::string upperValue = files::AsciiUpper(value);
        if (key == "COLNAMEHEADER") {
            if (upperValue != "TRUE" && upperValue != "FALSE")
                Fail("schema.ini: ColNameHeader must be True or False for " + fileName);
            format.header = upperValue == "TRUE";
        } else if (key == "FORMAT") {
            // "Delimited(;)" has 12 characters, ten of them up to the bracket, so value[10] is the
            // delimiter. It is taken from value, not upperValue, to keep the case of a letter.
            // Quote, CR and LF are refused because RecordReader gives them a meaning of their own.
            if (upperValue == "CSVDELIMITED")
                format.delimiter = ',';
            else if (upperValue == "TABDELIMITED")
                format.delimiter = '\t';
            else if (upperValue.rfind("DELIMITED(", 0) == 0 && value.size() == 12 &&
                     value.back() == ')' && value[10] != '"' && value[10] != '\r' &&
                     value[10] != '\n')
                format.delimiter = value[10];
            else
                Fail("schema.ini: unsupported Format \"" + value + "\" for " + fileName);
        } else if (key == "CHARACTERSET") {
            format.characterSet = CharacterSetOf(value, fileName);
        } else if (key.size() > 3 && key.rfind("COL", 0) == 0 &&
                   std::all_of(key.begin() + 3, key.end(), [](char c) {
                       return std::isdigit(static_cast<unsigned char>(c));
                   })) {
            // Leading zeros aside, more than three digits is beyond 255 (and
            // may be beyond any integer type).
            const size_t firstDigit = std::min(key.find_first_not_of('0', 3), key.size());
            // COL007 has one digit left after its zeros and gives 7. COL000 has none and stays 0,
            // and COL1000 has four and becomes 256 without being read; both of these are refused.
            size_t n = key.size() - firstDigit > 3 ? 256 : 0;
            for (size_t i = firstDigit; n < 256 && i < key.size(); ++i)
                n = n * 10 + static_cast<size_t>(key[i] - '0');
            if (n == 0 || n > 255) Fail("schema.ini: bad column number in " + key);
            std::string name = value;
            if (!name.empty() && (name[0] == '"' || name[0] == '[')) {
                // A name in quotes or brackets may contain blanks: "My Col" Text gives My Col.
                // Without the closing mark, the rest of the value is the name.
                const char close = name[0] == '"' ? '"' : ']';
                const size_t end = name.find(close, 1);
                name = name.substr(1, end == std::string::npos ? std::string::npos : end - 1);
            } else {
                // A bare name ends at the first blank, so Col1=Word Text leaves just Word.
                name = name.substr(0, name.find_first_of(" \t"));
            }
            // Entries may come in any order. Numbers that are skipped stay empty names, which
            // RunTextImport replaces with F1, F2 and so on.
            if (format.columns.size() < n) format.columns.resize(n);
            format.columns[n - 1] = name;
        }
    }
    return format;
}

long long RunTextImport(sqlite3* db, const TextImport& import) {
    const std::string path = JoinPath(import.folder, import.fileName);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) Fail("Could not find file '" + path + "'");
    if (!S_ISREG(st.st_mode)) Fail("'" + path + "' is not a text file");
    const TextFormat format = ReadTextFormat(import.folder, import.fileName);
    const std::string characterSet =
        format.characterSet.empty() ? files::SystemCodePage().iconvName : format.characterSet;
    ToUtf8 toUtf8(characterSet);

    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) Fail("Could not open '" + path + "': " + std::strerror(errno));
    RecordReader reader(file.get(), format.delimiter);
    std::vector<FieldBuffer> fields;
    size_t count = 0;

    // Column names: the header row, or schema.ini's Col1..., or F1, F2, ...
    std::vector<std::string> names;
    // Without a header row the first record is read early, to learn how many columns there are. It
    // is data, and this flag makes the row loop begin with it, so fields must not be refilled
    // before then.
    bool pendingFirstRecord = false;
    if (format.header) {
        if (reader.Next(fields, count)) {
            for (size_t i = 0; i < count; ++i) {
                std::string name(toUtf8.Convert(fields[i].text, reader.RecordLine()));
                if (i == 0 && name.rfind("\xEF\xBB\xBF", 0) == 0) name.erase(0, 3);  // a UTF-8 mark
                names.push_back(fields[i].quoted ? name : std::string(files::TrimSpaces(name)));
            }
        }
    } else {
        pendingFirstRecord = reader.Next(fields, count);
        names = format.columns;
        for (size_t i = names.size(); i < (pendingFirstRecord ? count : 0); ++i)
            names.push_back(GeneratedName(i));
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i].empty()) names[i] = GeneratedName(i);
    }
    std::vector<size_t> sourceIndex;
    for (const std::string& wanted : import.sourceColumns) {
        size_t found = names.size();
        for (size_t i = 0; i < names.size(); ++i)
            if (files::EqualsNoCase(names[i], wanted)) {
                found = i;
                break;
            }
        if (found == names.size())
            Fail("The text file '" + path + "' has no column '" + files::Utf8ToSystem(wanted) +
                 "'");
        sourceIndex.push_back(found);
    }

    // Names cannot be bound as parameters, so they are quoted into the text, while the values come
    // in through one ? per target column. Source and target columns pair up by position.
    std::string sql = "INSERT INTO " + QuoteIdentifier(import.table) + " (";
    for (size_t i = 0; i < import.targetColumns.size(); ++i)
        sql += (i ? ", " : "") + QuoteIdentifier(import.targetColumns[i]);
    sql += ") VALUES (";
    for (size_t i = 0; i < import.targetColumns.size(); ++i) sql += i ? ", ?" : "?";
    sql += ")";
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK)
        FailSqlite(db, "Statement rejected");
    // This Statement has no cache, so it is finalized on every way out, exceptions included.
    Statement insert(raw);

    Savepoint unit(db, "yomitor_text_import", "Could not start the load",
                   "Could not finish the load");
    long long rows = 0;
    const auto fileBytes = static_cast<long long>(st.st_size);
    Report(rows, reader, fileBytes);
    // One string per column, with the vector sized once: SQLITE_STATIC makes SQLite read these
    // very bytes during the step, so they must stay in place until then.
    std::vector<std::string> converted(sourceIndex.size());
    bool haveRecord = format.header ? reader.Next(fields, count) : pendingFirstRecord;
    while (haveRecord) {
        for (size_t k = 0; k < sourceIndex.size(); ++k) {
            const int parameter = static_cast<int>(k + 1);
            const size_t index = sourceIndex[k];
            int rc;
            // Fields past count may hold text of an earlier, longer record, so the index is
            // checked against count and not the vector's size.
            if (index >= count || fields[index].IsNull()) {
                rc = sqlite3_bind_null(insert.get(), parameter);
            } else {
                // Copied, because Convert reuses its buffer for the next column.
                converted[k] = toUtf8.Convert(fields[index].text, reader.RecordLine());
                rc = sqlite3_bind_text(insert.get(), parameter, converted[k].data(),
                                       static_cast<int>(converted[k].size()), SQLITE_STATIC);
            }
            if (rc != SQLITE_OK) FailSqlite(db, "Binding a value failed");
        }
        if (sqlite3_step(insert.get()) != SQLITE_DONE)
            FailSqlite(db, "Inserting line " + std::to_string(reader.RecordLine()) + " failed");
        // SQLite refuses new values for a stepped statement until it is reset. The old values stay
        // bound, but the loop binds each parameter again.
        sqlite3_reset(insert.get());
        ++rows;
        // An import of 10000 rows is reported at 0, 4096, 8192 and 10000 rows.
        if (rows % kRowsBetweenReports == 0) Report(rows, reader, fileBytes);
        haveRecord = reader.Next(fields, count);
    }
    insert.reset();
    unit.Commit();
    Report(rows, reader, fileBytes);
    return rows;
}

}  // namespace yomitor::storage
