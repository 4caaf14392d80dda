// Test helpers for the lookup: a private temporary folder and small
// dictionary files made through the database component.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace yomitor::lookup::testing {

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    // The folder with a trailing '/'.
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

struct Row {
    std::optional<std::string> headword;   // nullopt: Null
    std::optional<std::string> entryText;  // nullopt: Null
};

// Creates a dictionary file at path as the rebuild does (tbl00 with fld1
// String and fld2 Memo, index MyIDX on fld1) and adds the rows in order.
void MakeDictionary(const std::string& path, const std::vector<Row>& rows);

// Rows whose entry text is "<headword> entry".
std::vector<Row> RowsFor(const std::vector<std::string>& headwords);

// Creates a database file with no table at all.
void MakeEmptyDatabase(const std::string& path);

// Writes the bytes to a file.
void WriteBytes(const std::string& path, const std::string& bytes);

}  // namespace yomitor::lookup::testing
