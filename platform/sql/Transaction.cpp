#include "Transaction.h"

#include "Connection.h"
#include "Error.h"
#include "RowStore.h"

namespace sql {

Transaction::Transaction(Connection& connection, const QString& numbers)
    : m_connection(connection) {
    if (!numbers.isEmpty()) {
        const QString name = (Connection::instanceLockName(connection.settings().database) +
                              QLatin1Char(':') + numbers)
                                 .right(64);
        ParamList params;
        params.setText(QStringLiteral("name"), name);
        params.setInteger(QStringLiteral("wait"), kNumberWaitSeconds);
        RowStore rows;
        m_connection.run(QStringLiteral("SELECT GET_LOCK(:name, :wait)"), params, &rows);
        if (rows.rowCount() != 1 || rows.text(0, 0) != QLatin1String("1"))
            throw Error(0, QStringLiteral("Egy másik mentés foglalja a(z) %1 tábla sorszámait; "
                                          "próbálja újra.")
                               .arg(numbers));
        m_numbersLock = name;
    }
    try {
        m_connection.begin();
    } catch (...) {
        releaseNumbers();
        throw;
    }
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
    releaseNumbers();
}

void Transaction::commit() {
    m_connection.commit();
    m_open = false;
    releaseNumbers();
}

void Transaction::rollback() {
    m_open = false;
    m_connection.rollback();
    releaseNumbers();
}

void Transaction::releaseNumbers() noexcept {
    if (m_numbersLock.isEmpty() || !m_connection.connected())
        return; // a lost connection has released it
    try {
        ParamList params;
        params.setText(QStringLiteral("name"), m_numbersLock);
        RowStore rows;
        m_connection.run(QStringLiteral("SELECT RELEASE_LOCK(:name)"), params, &rows);
    } catch (...) {
    }
    m_numbersLock.clear();
}

} // namespace sql
