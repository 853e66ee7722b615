// A transaction guard: begins on construction and rolls back on leaving scope unless committed.
#pragma once

#include "NamedLock.h"

#include <QString>
#include <optional>

namespace sql {

class Connection;

class Transaction {
public:
    // With `numbers` (a table name), the transaction first takes the server-side lock of that
    // name, so that saves taking the next code or voucher number of one table run one after the
    // other (row locks on the highest number alone let two of them deadlock).
    explicit Transaction(Connection& connection, const QString& numbers = QString());
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    // Rolls back now (also what leaving scope uncommitted does).
    void rollback();

    // Seconds a save waits for another one taking numbers of the same table.
    static constexpr int kNumberWaitSeconds = 10;

private:
    Connection& m_connection;
    std::optional<NamedLock> m_numbers; // released after the transaction has ended
    bool m_open = true;
};

} // namespace sql
