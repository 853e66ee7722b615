#include "Transaction.h"

#include "Connection.h"

namespace sql {

Transaction::Transaction(Connection& connection) : m_connection(connection) {
    m_connection.begin();
}

Transaction::~Transaction() {
    if (!m_open)
        return;
    try {
        m_connection.rollback();
    } catch (...) {
        // Leaving scope (often because of another error): the server rolls back an open
        // transaction when its connection ends, so nothing is lost by going on.
        m_connection.disconnect();
        m_connection.rollback(); // with no connection this only ends the transaction's state
    }
}

void Transaction::commit() {
    m_connection.commit();
    m_open = false;
}

void Transaction::rollback() {
    m_open = false;
    m_connection.rollback();
}

} // namespace sql
