#pragma once

namespace db {

class Connection;

// A write transaction as a scope: begins when made, is committed only by commit(), and is
// rolled back when it leaves its scope uncommitted, whatever ended it (an exception of any
// kind, an early return). Every write that spans statements runs inside one:
//
//   db::Transaction transaction(connection);
//   ... statements ...
//   transaction.commit();
//
// A statement or a commit cut off by a lost server connection throws the data layer's
// "nothing was stored, the changes are kept, save again" error (Connection::rolledBack).
class Transaction {
public:
    explicit Transaction(Connection& connection);  // throws db::Error when it cannot begin
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();  // throws db::Error; the transaction is rolled back then

private:
    Connection& m_connection;
    bool m_open = true;
};

}  // namespace db
