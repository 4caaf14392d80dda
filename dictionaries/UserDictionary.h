// A user's dictionary as its reader gives it: the rows it adds to a
// dictionary source, what the files say about it, and the clean-up every
// reader applies to headwords and entry texts so that the text driver reads
// each row back as it was meant.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dictionaries/DictionaryTable.h"

namespace yomitor::dictionaries {

struct UserDictionary {
    std::vector<DictionaryRow> rows;  // in the dictionary's own order
    std::string format;               // what was read, e.g. "StarDict 3.0.0", "■ text, Shift_JIS"
    std::string title;                // the name the files give it, if any
    std::string licence;              // copyright or licence lines the files state, if any
    size_t skipped = 0;               // records without a headword or without text
};

// The headword as the table keeps it: control bytes dropped, runs of white
// space made one space, ends trimmed. Its case is kept.
std::string CleanHeadword(std::string_view text);

// The entry text as the table keeps it: CR LF, CR and LF all become CR LF,
// control bytes other than tab dropped, trailing white space cut from every
// line, runs of empty lines made one, empty lines at both ends removed.
std::string CleanEntryText(std::string_view text);

// Appends one row with both texts cleaned; a row whose headword or text is
// empty after cleaning is counted as skipped instead.
void AddUserRow(UserDictionary& dictionary, std::string_view headword, std::string_view text);

// The whole file. Raises ComponentError naming the path when it cannot be
// opened or read.
std::string ReadFileBytes(const std::string& path);

// Raises ComponentError "<name>: <problem>".
[[noreturn]] void RefuseFile(const std::string& name, const std::string& problem);

// How much a user's dictionary may inflate to, in bytes: its data and the
// sum of its entries' sizes each at most 1,000 times the size of its files
// and never above 256 MB, so that a few kilobytes made to point many entries
// at one large one, or a compressed file that inflates without end, are
// refused before they take the memory and the disk.
inline constexpr uint64_t kMaxInflatedBytes = uint64_t{256} << 20;
inline constexpr uint64_t kMaxInflationRatio = 1000;
uint64_t InflationLimit(uint64_t filesBytes);

// The bytes of the files together; 0 for one that cannot be read.
uint64_t FilesBytes(const std::vector<std::string>& paths);

// Refuses `name` when `bytes` exceed the limit; `what` says what they are.
void CheckInflation(uint64_t bytes, uint64_t limit, const std::string& name,
                    const std::string& what);

}  // namespace yomitor::dictionaries
