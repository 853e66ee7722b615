#include "NamedLock.h"

#include "Connection.h"
#include "Error.h"

namespace sql {

NamedLock::NamedLock(Connection& connection, const QString& name, unsigned timeoutSeconds)
    : m_connection(connection), m_name(name.left(64)) { // a lock name holds at most 64 characters
    ParamList params;
    params.setText(QStringLiteral("name"), m_name);
    params.setInteger(QStringLiteral("seconds"), timeoutSeconds);
    RowStore rows;
    m_connection.run(QStringLiteral("SELECT GET_LOCK(:name, :seconds)"), params, &rows);
    if (rows.rowCount() != 1 || rows.text(0, 0) != QLatin1String("1"))
        throw Error(kLockTimeout,
                    QStringLiteral("Egy másik mentés még tart (%1); próbálja újra.").arg(m_name));
}

NamedLock::~NamedLock() {
    if (!m_connection.connected())
        return; // a connection that went down has released it
    try {
        ParamList params;
        params.setText(QStringLiteral("name"), m_name);
        RowStore rows;
        m_connection.run(QStringLiteral("SELECT RELEASE_LOCK(:name)"), params, &rows);
    } catch (...) {
        // The server releases a session's named locks when its connection ends.
    }
}

} // namespace sql
