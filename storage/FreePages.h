// How much of a database file is free pages: what a compaction would give
// back to the disk.
#pragma once

#include <optional>
#include <string>

namespace yomitor::storage {

// The share of the file's pages on its free list, from 0 to 1, read without
// changing the file; nullopt when the file cannot be read as a database (a
// missing or damaged file, one with a journal to roll back first), which a
// caller deciding whether to compact takes as "compact".
std::optional<double> FreePageShare(const std::string& path);

}  // namespace yomitor::storage
