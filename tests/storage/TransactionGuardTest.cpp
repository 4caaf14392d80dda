// The scoped transaction on a real database file: committed rows stay, every
// other way out of the scope rolls back, and the guard that could not begin
// stays out of the way of the transaction already running.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

#include "files/ComponentError.h"
#include "storage/Database.h"
#include "storage/TransactionGuard.h"
#include "tests/support/Dictionaries.h"
#include "tests/support/TempFolder.h"

namespace yomitor::storage {
namespace {

using support::TempFolder;

class TransactionGuardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        support::MakeDictionary(path, {});
        connection.Open(ConnectionString(path));
    }
    void Insert(const std::string& word) {
        connection.Execute("INSERT INTO tbl00 (fld1, fld2) VALUES (?, \"x\")", {word});
    }
    // The headwords on disk, as a second connection reads them.
    std::string Stored() {
        Connection reader;
        reader.Open(ConnectionString(path));
        Recordset rows;
        rows.Open("SELECT fld1 FROM tbl00 ORDER BY fld1", reader);
        std::string words;
        for (; !rows.Eof(); rows.MoveNext()) words += *rows.Fields("fld1").Value() + ";";
        return words;
    }

    TempFolder folder;
    const std::string path = folder / "dictionary";
    Connection connection;
};

TEST_F(TransactionGuardTest, CommittedRowsStayAndEveryOtherWayOutRollsBack) {
    {
        TransactionGuard guard(connection);
        Insert("kept");
        guard.Commit();
    }
    {
        TransactionGuard guard(connection);
        Insert("left");  // the scope ends without a commit
    }
    try {
        TransactionGuard guard(connection);
        Insert("thrown");
        throw std::runtime_error("work failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(Stored(), "kept;");
    // The connection is usable again: no transaction was left running.
    TransactionGuard again(connection);
    Insert("after");
    again.Commit();
    EXPECT_EQ(Stored(), "after;kept;");
}

TEST_F(TransactionGuardTest, AGuardThatCouldNotBeginLeavesTheRunningTransactionAlone) {
    connection.BeginTrans();
    Insert("outer");
    // The guard says so, and its failed start must not roll back the outer
    // transaction.
    EXPECT_THROW(TransactionGuard inner(connection), ComponentError);
    Insert("more");
    connection.CommitTrans();
    EXPECT_EQ(Stored(), "more;outer;");
}

TEST_F(TransactionGuardTest, TheEndOfAGuardOnAClosedConnectionIsQuiet) {
    {
        TransactionGuard guard(connection);
        Insert("lost");
        connection.Close();  // rolls back what is left
    }
    EXPECT_EQ(Stored(), "");
}

}  // namespace
}  // namespace yomitor::storage
