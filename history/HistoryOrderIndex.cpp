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

// The row to show, as the designed moves reach it: MoveLast; or Find the
// word from the first row, then MovePrevious (BOF: MoveLast) or MoveNext
// (EOF: MoveFirst). nullopt when there is nothing to show.
std::optional<storage::OrderedWalk::Row> EntryToShow(storage::OrderedWalk& walk,
                                                     const std::string& word, int mode) {
    if (mode == kShowNewest) return walk.Last();
    const auto current = walk.FirstWhereEquals("fld0", word);
    if (!current) return std::nullopt;
    if (mode == kShowOlder) {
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

std::optional<bool> ShowEntryThroughOrderIndex(HistoryWindow& window,
                                               storage::Connection& connection,
                                               const std::string& word, int mode) {
    if (mode == kRemoveEntry) return std::nullopt;
    storage::OrderedWalk walk(connection, "tbl00", "fld2");
    if (!HasOrderIndex(walk)) return std::nullopt;
    window.SetPopupWord(std::string());
    window.SetPopupText(std::string());
    try {
        const auto row = EntryToShow(walk, word, mode);
        if (!row) return true;
        const auto values = walk.Values(*row, {"fld0", "fld1"});
        window.SetPopupWord(values[0].value_or(std::string()));
        window.SetPopupText(values[1].value_or(std::string()));
        return true;
    } catch (const ComponentError&) {
        return false;
    }
}

}  // namespace yomitor::history
