// Prepared statements kept with one open database handle, by a key the
// caller chooses (a statement's text, or the shape of one with its values
// bound), so that a statement sent again is neither translated nor parsed
// again. A kept statement is lent to one user at a time and comes back
// reset, its values unbound: it holds no read lock while it is not in use.
#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "storage/TopCut.h"

namespace yomitor::storage {

class StatementCache;

// Finalizes a statement of its own, or gives a lent one back to its cache.
struct StatementCloser {
    StatementCache* cache = nullptr;
    void operator()(sqlite3_stmt* statement) const;
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

class StatementCache {
  public:
    explicit StatementCache(sqlite3* db) : db_(db) {}
    // Every statement must have come back; they are finalized here.
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // The statement kept under the key, lent out with the cut its rows need;
    // an empty Statement when none is kept or the kept one is lent already.
    Statement Lend(const std::string& key, TopCut& cut);
    // Keeps a statement the caller prepared under the key and lends it at
    // once. When the key is taken (its statement is lent), the statement
    // stays the caller's alone and is finalized when it comes back.
    Statement Keep(const std::string& key, Statement statement, const TopCut& cut);
    // The statement of this SQLite text, kept under the text: lent when it
    // is kept and free, else prepared (and kept when it can be). An empty
    // Statement when SQLite refuses the text.
    Statement Prepared(const std::string& sql);
    // Drops every kept statement (the schema changed); lent ones are
    // finalized when they come back.
    void Clear();
    // Resets every statement of the handle that is still stepping, kept or
    // not, so that the handle holds no lock.
    void ResetAll();
    size_t Size() const { return entries_.size(); }

  private:
    friend struct StatementCloser;
    struct Entry {
        sqlite3_stmt* statement = nullptr;
        TopCut cut;
        bool lent = false;
    };
    void GiveBack(sqlite3_stmt* statement);

    // Enough for the lookup's shapes and a page of other statements; a
    // handle that sees more drops what it keeps rather than grow.
    static constexpr size_t kCapacity = 256;
    sqlite3* db_;
    std::unordered_map<std::string, Entry> entries_;
    std::unordered_map<sqlite3_stmt*, std::string> keys_;  // lent statements' keys
};

}  // namespace yomitor::storage
