// A server-side named lock held for a scope. Writers that must not overlap take it before their
// transaction: the second waits until the first has committed or rolled back, holding nothing
// meanwhile. (Two transactions that both read the greatest value of an index FOR UPDATE each keep
// a gap lock at the end of the index, so their inserts would deadlock instead of waiting.)
#pragma once

#include <QString>

namespace sql {

class Connection;

class NamedLock {
public:
    // Waits at most timeoutSeconds; throws sql::Error (kLockTimeout) when the lock stays taken.
    NamedLock(Connection& connection, const QString& name, unsigned timeoutSeconds);
    // Releases; a connection that went down has released it already.
    ~NamedLock();
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

    static constexpr unsigned kLockTimeout = 90002;

private:
    Connection& m_connection;
    QString m_name;
};

} // namespace sql
