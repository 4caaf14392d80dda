// A transaction on a connection that ends with its scope: committed when the
// work says so, rolled back on every other way out.
#pragma once

#include <new>

#include "storage/Database.h"

namespace yomitor::storage {

class TransactionGuard {
  public:
    // Begins the transaction; raises ComponentError as BeginTrans does.
    explicit TransactionGuard(Connection& connection);
    // Begins the transaction when it can, for work that is still worth doing
    // outside one: Active() says whether it began.
    TransactionGuard(Connection& connection, std::nothrow_t);
    // Rolls back unless committed or the connection is closed already;
    // errors of the rollback are ignored (the connection's Close rolls back
    // what is left).
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    bool Active() const { return active_; }
    // Commits; raises ComponentError as CommitTrans does, and the destructor
    // then rolls back.
    void Commit();
    // Commits an active transaction; false when there is none or the commit
    // failed (the destructor then rolls back).
    bool Commit(std::nothrow_t);

  private:
    Connection& connection_;
    bool active_ = false;
    bool committed_ = false;
};

}  // namespace yomitor::storage
