// The index on the history's time column, and the walk of "←", "→", "X"
// and the newest entry through it: the entry the popup shows (and the one
// "X" removes) is found by a few index reads instead of gathering and
// ordering every row, and the removal is one delete by rowid. The entries
// shown and removed are those of the walk over "SELECT fld0, fld1 FROM
// tbl00 ORDER BY fld2" in every case, wrap-around, a word not in the
// history and Null fields included. A history without the index is walked
// as before.
#pragma once

#include <optional>
#include <string>

#include "history/HistoryNavigation.h"
#include "storage/Database.h"

namespace yomitor::history {

// Gives the open history the index on fld2 when it has none yet, inside the
// caller's transaction, or in one of its own when none is running. A
// failure is not one of the store: it leaves the history as it was
// (without the index) and is not reported.
void EnsureOrderIndex(storage::Connection& connection);

// The entry the move asks for (the newest, the next older or the next newer
// one, wrapping round, or the neighbour of the removed entry) found
// through the index, on the caller's open connection, inside its
// transaction for a removal. nullopt, with nothing done, when the history
// has no index on fld2, which the caller walks as designed; otherwise the
// entry, not complete when an error of the database cut the walk short.
std::optional<HistoryEntryShown> ShowEntryThroughOrderIndex(storage::Connection& connection,
                                                            const std::string& word,
                                                            HistoryMove move);

}  // namespace yomitor::history
