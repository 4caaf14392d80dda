// The scoped transaction.
#include "storage/TransactionGuard.h"

#include <cassert>

namespace yomitor::storage {

TransactionGuard::TransactionGuard(Connection& connection) : connection_(connection) {
    connection_.BeginTrans();
}

TransactionGuard::~TransactionGuard() {
    if (committed_ || !connection_.IsOpen()) return;
    try {
        connection_.RollbackTrans();
    } catch (...) {
        // A destructor must not throw; Close rolls back what is left.
    }
}

void TransactionGuard::Commit() {
    assert(!committed_);  // a transaction ends once
    connection_.CommitTrans();
    committed_ = true;
}

}  // namespace yomitor::storage
