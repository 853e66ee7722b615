#include "RegisterTables.h"

#include "schema/Schema.h"

#include <QHash>

namespace backup {

const std::vector<RegisterTable>& registerTables() {
    static const std::vector<RegisterTable> tables = [] {
        std::vector<RegisterTable> out;
        for (const QString& name : setup::registerTables()) {
            // The identifier is "ID" plus the table's field prefix, the first letter of its
            // columns: hrsz's fields start with t, tulaj's with j, the rest with their own.
            static const QHash<QString, QString> prefixes = {
                {QStringLiteral("hrsz"), QStringLiteral("t")},
                {QStringLiteral("tulaj"), QStringLiteral("j")}};
            const QString prefix = prefixes.value(name, name.left(1));
            out.push_back({name, QStringLiteral("ID") + prefix});
        }
        return out;
    }();
    return tables;
}

QString loadedName(const QString& table) {
    return QStringLiteral("restore_new_") + table;
}

QString swappedName(const QString& table) {
    return QStringLiteral("restore_old_") + table;
}

} // namespace backup
