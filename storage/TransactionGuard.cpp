// The scoped transaction.
#include "storage/TransactionGuard.h"

#include "files/ComponentError.h"

namespace yomitor::storage {

TransactionGuard::TransactionGuard(Connection& connection) : connection_(connection) {
    connection_.BeginTrans();
    active_ = true;
}

TransactionGuard::TransactionGuard(Connection& connection, std::nothrow_t)
    : connection_(connection) {
    try {
        connection_.BeginTrans();
        active_ = true;
    } catch (const ComponentError&) {
        // Inactive: the caller goes on without a transaction.
    }
}

TransactionGuard::~TransactionGuard() {
    if (!active_ || committed_ || !connection_.IsOpen()) return;
    try {
        connection_.RollbackTrans();
    } catch (...) {
        // A destructor must not throw; Close rolls back what is left.
    }
}

void TransactionGuard::Commit() {
    connection_.CommitTrans();
    committed_ = true;
}

bool TransactionGuard::Commit(std::nothrow_t) {
    if (!active_) return false;
    try {
        Commit();
        return true;
    } catch (const ComponentError&) {
        return false;
    }
}

}  // namespace yomitor::storage
