// Where the reader was in each document: the line at the top of the memo and
// the caret, kept in a file of their own beside the settings file, so that
// reopening a document (or starting the program again on it) goes back
// there. A document is known by its path, size and modification time: a
// file changed since starts at the top. Only the documents opened last are
// kept. Plain code, shared by the main window and its tests.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace yomitor::app {

inline constexpr const char* kReadingPlacesFileName = "PLACES.txt";
inline constexpr std::size_t kKeptReadingPlaces = 100;

struct DocumentKey {
    std::string path;  // as it was opened, bytes
    unsigned long long size = 0;
    long long modified = 0;  // nanoseconds since the epoch
    bool operator==(const DocumentKey&) const = default;
};

// Positions in the memo's text, in its characters.
struct DocumentPlace {
    long long top = 0;  // the first character of the top line
    long long anchor = 0;
    long long caret = 0;
    bool operator==(const DocumentPlace&) const = default;
};

// The key of the regular file at path as it is now; nullopt when there is
// none there or its path cannot be kept (it holds a line break).
std::optional<DocumentKey> KeyOfDocument(const std::string& path);

// The file's text: one line a document, newest first, each
// "top TAB anchor TAB caret TAB size TAB modified TAB path" in decimal,
// ending in CR LF. A line that does not read so is passed over.
std::optional<DocumentPlace> FindDocumentPlace(const std::string& text, const DocumentKey& key);
// The text with the document's place first, its older line (and any other
// line for the same path) gone, and at most kKeptReadingPlaces lines.
std::string WithDocumentPlace(const std::string& text, const DocumentKey& key,
                              const DocumentPlace& place);

// appDir + kReadingPlacesFileName read and written. A missing or unreadable
// file has no places; a file that cannot be written keeps its old places
// (nothing is reported: the place is a comfort, not the reader's work).
std::optional<DocumentPlace> LoadDocumentPlace(const std::string& appDir, const DocumentKey& key);
void SaveDocumentPlace(const std::string& appDir, const DocumentKey& key,
                       const DocumentPlace& place);

}  // namespace yomitor::app
