// The register's database: its eight tables, their indexes, and the program's local user.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace setup {

class AdminConnection;

struct Created {
    enum class Kind { Database, User, Table, Index };
    Kind kind;
    QString name; // "merovan", "merovan@localhost", "hrsz", "hrsz.ix_tKod"

    bool operator==(const Created& other) const { return kind == other.kind && name == other.name; }
};

// Table names in creation order.
QStringList registerTables();

// Creates whatever is missing: the database (utf8mb4, Hungarian collation), the user with no
// password for local connections with all rights on that database only, the tables (InnoDB)
// and their indexes. Never drops or alters anything and never touches a row, so running it
// again is harmless. Returns what it created; throws setup::Error for a bad name or a
// statement the server refuses.
std::vector<Created> createSchema(const AdminConnection& admin, const QString& database,
                                  const QString& appUser);

} // namespace setup
