// The history walked through its index on fld2.
#include "history/HistoryOrderIndex.h"

#include "files/ComponentError.h"
#include "history/HistoryNavigation.h"
#include "storage/JetFiles.h"
#include "storage/OrderedWalk.h"

namespace yomitor::history {
namespace {

constexpr const char* kCreateOrderIndex = "CREATE INDEX HistoryOrder ON tbl00(fld2)";

bool HasOrderIndex(storage::OrderedWalk& walk) {
    try {
        return walk.Indexed();
    } catch (const ComponentError&) {
        return false;
    }
}

// The designed removal's moves, through the index: MoveNext from the
// word's row gives the newer neighbour; at EOF, MovePrevious from it gives
// the older one; then the word's row is deleted and the neighbour shown.
// nullopt when the entry was the only one.
std::optional<storage::OrderedWalk::Row> RemoveAndFindNeighbour(
    storage::OrderedWalk& walk, const storage::OrderedWalk::Row& current) {
    std::optional<storage::OrderedWalk::Row> neighbour = walk.After(current);
    if (!neighbour) neighbour = walk.Before(current);
    walk.Remove(current);
    return neighbour;
}

// The row to show, as the designed moves reach it: MoveLast; or Find the
// word from the first row, then MovePrevious (BOF: MoveLast), MoveNext
// (EOF: MoveFirst) or the removal. nullopt when there is nothing to show.
std::optional<storage::OrderedWalk::Row> EntryToShow(storage::OrderedWalk& walk,
                                                     const std::string& word, HistoryMove move) {
    if (move == HistoryMove::ShowNewest) return walk.Last();
    const auto current = walk.FirstWhereEquals("fld0", word);
    if (!current) return std::nullopt;
    if (move == HistoryMove::RemoveEntry) return RemoveAndFindNeighbour(walk, *current);
    if (move == HistoryMove::ShowOlder) {
        if (auto older = walk.Before(*current)) return older;
        return walk.Last();
    }
    if (auto newer = walk.After(*current)) return newer;
    return walk.First();
}

}  // namespace

void EnsureOrderIndex(storage::Connection& connection) {
    storage::OrderedWalk walk(connection, "tbl00", "fld2");
    if (!HasOrderIndex(walk)) storage::ExecuteStatement(connection, kCreateOrderIndex);
}

std::optional<HistoryEntryShown> ShowEntryThroughOrderIndex(storage::Connection& connection,
                                                            const std::string& word,
                                                            HistoryMove move) {
    storage::OrderedWalk walk(connection, "tbl00", "fld2");
    if (!HasOrderIndex(walk)) return std::nullopt;
    HistoryEntryShown shown;
    try {
        const auto row = EntryToShow(walk, word, move);
        if (!row) return shown;
        const auto values = walk.Values(*row, {"fld0", "fld1"});
        shown.word = values[0].value_or(std::string());
        shown.result = values[1].value_or(std::string());
    } catch (const ComponentError&) {
        shown.complete = false;
    }
    return shown;
}

}  // namespace yomitor::history
