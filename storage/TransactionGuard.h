// A transaction on a connection that ends with its scope: committed when the
// work says so, rolled back on every other way out.
#pragma once

#include "storage/Database.h"

namespace yomitor::storage {

class TransactionGuard {
  public:
    // Begins the transaction; raises ComponentError as BeginTrans does (a
    // transaction already running on the connection is left alone then).
    explicit TransactionGuard(Connection& connection);
    // Rolls back unless committed or the connection is closed already;
    // errors of the rollback are ignored (the connection's Close rolls back
    // what is left).
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    // Commits, once; raises ComponentError as CommitTrans does, and the
    // destructor then rolls back.
    void Commit();

  private:
    Connection& connection_;
    bool committed_ = false;
};

}  // namespace yomitor::storage
