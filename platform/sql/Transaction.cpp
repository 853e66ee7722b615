#include "Transaction.h"

#include "Connection.h"

namespace sql {

Transaction::Transaction(Connection& connection, const QString& numbers)
    : m_connection(connection) {
    if (!numbers.isEmpty())
        m_numbers.emplace(connection,
                          Connection::instanceLockName(connection.settings().database) +
                              QLatin1Char(':') + numbers,
                          kNumberWaitSeconds);
    m_connection.begin(); // a failure releases the lock with the member
}

Transaction::~Transaction() {
    if (m_open) {
        try {
            m_connection.rollback();
        } catch (...) {
            // Leaving scope (often because of another error): the server rolls back an open
            // transaction when its connection ends, so nothing is lost by going on.
            m_connection.disconnect();
            m_connection.rollback(); // with no connection this only ends the transaction's state
        }
    }
}

void Transaction::commit() {
    m_connection.commit();
    m_open = false;
    m_numbers.reset();
}

void Transaction::rollback() {
    m_open = false;
    m_connection.rollback();
    m_numbers.reset();
}

} // namespace sql
