// The stored history as a list, oldest first, for the command-line tool.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace yomitor::history {

struct HistoryEntry {
    std::string time;  // fld2 as the database component gives it as text
    std::string word;  // fld0, system code page
};

// Every entry in ascending order of fld2. No history file gives an empty
// list. A history whose damaged index stops the reading is rebuilt with its
// entries (CheckHistoryAfterFailure) and read again; a file that still
// cannot be opened or read raises ComponentError.
std::vector<HistoryEntry> ReadHistoryListing(const std::string& appDir);

// The same entries handed to visit one at a time, in the same order, as
// they are read (see HistoryBatches.h): only a batch of them is held at
// once. Raises as ReadHistoryListing does, and lets through what visit
// raises.
void ForEachHistoryEntry(const std::string& appDir,
                         const std::function<void(const HistoryEntry& entry)>& visit);

// One entry's line of the listing appended to text.
void AppendHistoryLine(const HistoryEntry& entry, std::string& text);

// "time<TAB>word" lines, each ending in LF. Tabs and line breaks inside a
// word (possible only for a word typed into the popup) become spaces, so
// that every entry stays one line.
std::string FormatHistoryListing(const std::vector<HistoryEntry>& entries);

}  // namespace yomitor::history
