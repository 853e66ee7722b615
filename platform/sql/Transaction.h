// A transaction guard: begins on construction and rolls back on leaving scope unless committed.
#pragma once

namespace sql {

class Connection;

class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    // Rolls back now (also what leaving scope uncommitted does).
    void rollback();

private:
    Connection& m_connection;
    bool m_open = true;
};

} // namespace sql
