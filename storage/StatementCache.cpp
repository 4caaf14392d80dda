// The per-handle cache of prepared statements.
#include "storage/StatementCache.h"

#include <cassert>

namespace yomitor::storage {

void StatementCloser::operator()(sqlite3_stmt* statement) const {
    // Lend and Keep put the cache into the closer. A Statement built from a bare pointer has none
    // and is finalized here.
    if (cache)
        cache->GiveBack(statement);
    else
        sqlite3_finalize(statement);
}

StatementCache::~StatementCache() {
    assert(keys_.empty() && "a lent statement outlives its cache");
    for (auto& [key, entry] : entries_) sqlite3_finalize(entry.statement);
}

Statement StatementCache::Lend(const std::string& key, TopCut& cut) {
    const auto found = entries_.find(key);
    if (found == entries_.end() || found->second.lent) return Statement();
    Entry& entry = found->second;
    entry.lent = true;
    // GiveBack is handed only the pointer, so this reverse map is how it finds the entry again.
    keys_[entry.statement] = key;
    // A copy goes out, so the kept cut does not change while the caller steps.
    cut = entry.cut;
    return Statement(entry.statement, StatementCloser{this});
}

Statement StatementCache::Keep(const std::string& key, Statement statement, const TopCut& cut) {
    // SQLite compiles blank or comment-only text to a null statement without an error; such a null
    // is not stored.
    if (!statement) return statement;
    if (entries_.count(key)) return statement;
    if (entries_.size() >= kCapacity) Clear();
    sqlite3_stmt* raw = statement.release();
    entries_[key] = Entry{raw, cut, true};
    keys_[raw] = key;
    return Statement(raw, StatementCloser{this});
}

Statement StatementCache::Prepared(const std::string& sql) {
    // The prefix sets plain texts apart from keys of another form that callers pass to Keep.
    const std::string key = "sql:" + sql;
    TopCut unused;
    if (Statement kept = Lend(key, unused)) return kept;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()),
                           SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return Statement();
    }
    return Keep(key, Statement(raw), TopCut());
}

void StatementCache::Clear() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.lent) {
            ++it;
            continue;
        }
        sqlite3_finalize(it->second.statement);
        it = entries_.erase(it);
    }
    // Lent ones no longer belong to a key: they go when they come back.
    for (auto& [statement, key] : keys_) {
        // Dropping the entry now frees the key for a new statement at once; the emptied key tells
        // GiveBack to finalize the old one.
        entries_.erase(key);
        key.clear();
    }
}

void StatementCache::ResetAll() {
    // A reset statement stays in the handle's list, so the walk can go on from it.
    for (sqlite3_stmt* s = sqlite3_next_stmt(db_, nullptr); s; s = sqlite3_next_stmt(db_, s))
        if (sqlite3_stmt_busy(s)) sqlite3_reset(s);
}

void StatementCache::GiveBack(sqlite3_stmt* statement) {
    const auto lent = keys_.find(statement);
    if (lent == keys_.end()) {
        sqlite3_finalize(statement);
        return;
    }
    const std::string key = std::move(lent->second);
    keys_.erase(lent);
    const auto found = key.empty() ? entries_.end() : entries_.find(key);
    if (found == entries_.end() || found->second.statement != statement) {
        sqlite3_finalize(statement);
        return;
    }
    // A reset leaves bound values in place, so they are cleared separately before Lend may hand
    // the statement out again.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    found->second.lent = false;
}

}  // namespace yomitor::storage
