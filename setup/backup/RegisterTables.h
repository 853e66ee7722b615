// The register's eight tables as a backup sees them: name, identifier column, what a row is.
#pragma once

#include <QString>
#include <vector>

namespace backup {

struct RegisterTable {
    QString name;     // "hrsz"
    QString idColumn; // "IDt": every table of the register has one
};

// In creation order: hrsz, tulaj, hanyad, berlo, meghatalm, dij, kifiz, egyenleg.
const std::vector<RegisterTable>& registerTables();

// Names of the scratch tables a restore loads into and the ones it swaps out.
QString loadedName(const QString& table);  // "restore_new_hrsz"
QString swappedName(const QString& table); // "restore_old_hrsz"

} // namespace backup
