#include "Schema.h"

#include "AdminConnection.h"
#include "Error.h"
#include "Identifier.h"

namespace setup {

namespace {

// An index: one column (named ix_<column>), or several under a name of its own.
struct IndexDefinition {
    IndexDefinition(const char* column) : name(QStringLiteral("ix_") + QLatin1String(column)) {
        columns << QLatin1String(column);
    }
    IndexDefinition(const char* indexName, std::initializer_list<const char*> indexColumns)
        : name(QLatin1String(indexName)) {
        for (const char* c : indexColumns)
            columns << QLatin1String(c);
    }
    QString name;
    QStringList columns;
};

struct TableDefinition {
    const char* name;
    const char* columns;
    std::vector<IndexDefinition> indexes;
};

// The lot list in lot-number order and the owner list in name order ("SELECT * ... ORDER BY"),
// which the registers and their pickers read whole, come from these indexes alone: every column
// is in them, so the server neither sorts nor looks rows up.
const IndexDefinition kLotList("ix_tHRSZ_list",
                               {"tHRSZ", "tKod", "tTelepules", "tFekves", "tHA", "tAK", "tHanyad",
                                "tMegjegyzes", "tBERLOkod", "tMuvag", "tMo"});
const IndexDefinition kOwnerList("ix_jNeve_list",
                                 {"jNeve", "jKod", "jSzul", "jAnyja", "jIrszam", "jHelyseg",
                                  "jUtca", "jAdoazon", "jMegjegyzes", "jBERLOkod"});

// The year's queries and lease list join each owner's shares to their lots: with the share's lot,
// fraction and lessee beside the owner code, and the lot's area and place beside its code, those
// joins are read from the indexes alone.
const IndexDefinition kOwnerShares("ix_hNEVkod_shares", {"hNEVkod", "hKod", "hHRSZkod", "hHanyada",
                                                         "hHanyad", "hBERLOkod"});
const IndexDefinition kLotArea("ix_tKod_area", {"tKod", "tHA", "tTelepules", "tHRSZ", "tMuvag"});

// Codes are whole numbers so they sort as numbers; dKod and mMzottKod default below zero
// because the program marks the rows of a run in progress that way. A share's prescriptions are
// indexed with their year and fee, so the prescription list reads them from the index alone.
const std::vector<TableDefinition>& definitions() {
    static const std::vector<TableDefinition> tables = {
        {"hrsz",
         "IDt INT AUTO_INCREMENT PRIMARY KEY, tKod INT NULL, tHRSZ VARCHAR(40), "
         "tTelepules VARCHAR(60), tFekves VARCHAR(60), tHA DECIMAL(14,4), tAK DECIMAL(14,2), "
         "tHanyad BIGINT, tMegjegyzes VARCHAR(255), tBERLOkod INT, tMuvag VARCHAR(40), "
         "tMo VARCHAR(20)",
         {"tKod", kLotList, kLotArea}},
        {"tulaj",
         "IDj INT AUTO_INCREMENT PRIMARY KEY, jKod INT, jNeve VARCHAR(80), jSzul VARCHAR(10), "
         "jAnyja VARCHAR(80), jIrszam VARCHAR(10), jHelyseg VARCHAR(60), jUtca VARCHAR(100), "
         "jAdoazon VARCHAR(20), jMegjegyzes VARCHAR(255), jBERLOkod INT",
         {"jKod", kOwnerList}},
        {"hanyad",
         "IDh INT AUTO_INCREMENT PRIMARY KEY, hKod INT, hHRSZkod INT, hNEVkod INT, "
         "hBhat VARCHAR(100), hHanyada BIGINT, hHanyad BIGINT, hJogcim VARCHAR(100), "
         "hJogallas VARCHAR(60), hMegjegyzes VARCHAR(255), hBERLOkod INT, hHa DECIMAL(14,4), "
         "hAk DECIMAL(14,2), hDij DECIMAL(16,4)",
         {"hKod", "hHRSZkod", "hNEVkod", kOwnerShares}},
        {"berlo",
         "IDb INT AUTO_INCREMENT PRIMARY KEY, bNev VARCHAR(100), bIrszam VARCHAR(10), "
         "bHelyseg VARCHAR(60), bUtca VARCHAR(100), bAdoszam VARCHAR(20), bDij DECIMAL(14,2), "
         "bAdo DECIMAL(6,2), bMegjegyzes VARCHAR(255)",
         {}},
        {"meghatalm",
         "IDm INT AUTO_INCREMENT PRIMARY KEY, mMkod INT, mMzottKod INT NOT NULL DEFAULT -1, "
         "mMzoKod INT, mHrszKod INT, mBerloKod INT, mHkod INT, mJel VARCHAR(10)",
         {"mMzottKod", "mMzoKod", "mHrszKod", "mHkod"}},
        {"dij",
         "IDd INT AUTO_INCREMENT PRIMARY KEY, dKod INT NOT NULL DEFAULT -1, dBerlokod INT, "
         "dHkod INT, dEv VARCHAR(10), dFt DECIMAL(16,4)",
         {"dKod", {"ix_dHkod_dEv_dFt", {"dHkod", "dEv", "dFt"}}, "dEv"}},
        {"kifiz",
         "IDk INT AUTO_INCREMENT PRIMARY KEY, kKod INT, kBerlokod INT, kNevKod INT, kDatum DATE, "
         "kKiFt INT, kBizszam INT, kSzoveg VARCHAR(255)",
         {"kKod", "kNevKod", "kDatum", "kBizszam"}},
        {"egyenleg",
         "IDe INT AUTO_INCREMENT PRIMARY KEY, ejNevkod INT, edHkod INT, edEv VARCHAR(10), "
         "edFt DECIMAL(16,4), ekKod INT, ekDatum DATE, ekKiFt INT, ekBizszam INT",
         {"ejNevkod", "edHkod", "ekKod"}},
    };
    return tables;
}

const char* const tableOptions =
    " ENGINE=InnoDB DEFAULT CHARACTER SET utf8mb4 COLLATE utf8mb4_hungarian_ci";

// `a`, `b` for an index's column list.
QString columnList(const QStringList& columns) {
    QStringList quoted;
    for (const QString& c : columns)
        quoted << QLatin1Char('`') + c + QLatin1Char('`');
    return quoted.join(QStringLiteral(", "));
}

// The notes a CREATE ... IF NOT EXISTS leaves when the object was already there.
bool isAlreadyExistsNote(unsigned code) {
    constexpr unsigned databaseExists = 1007, tableExists = 1050, indexExists = 1061,
                       userExists = 1973;
    return code == databaseExists || code == tableExists || code == indexExists ||
           code == userExists;
}

// Runs a CREATE ... IF NOT EXISTS and tells whether it created something.
bool createIfMissing(const AdminConnection& admin, const QString& sql) {
    admin.exec(sql);
    if (mysql_warning_count(admin.handle()) == 0)
        return true;
    for (const QStringList& warning : admin.query(QStringLiteral("SHOW WARNINGS"))) {
        if (warning.size() > 1 && isAlreadyExistsNote(warning.at(1).toUInt()))
            return false;
    }
    return true;
}

} // namespace

QStringList registerTables() {
    QStringList names;
    for (const TableDefinition& table : definitions())
        names << QString::fromLatin1(table.name);
    return names;
}

std::vector<Created> createSchema(const AdminConnection& admin, const QString& database,
                                  const QString& appUser) {
    const QString db = quotedIdentifier(database);
    const QString user = quotedIdentifier(appUser);
    std::vector<Created> created;
    const auto note = [&created](bool isNew, Created::Kind kind, const QString& name) {
        if (isNew)
            created.push_back({kind, name});
    };

    // Existence is read from the server's notes, so make sure this session reports them.
    admin.exec(QStringLiteral("SET SESSION sql_notes = 1"));

    note(createIfMissing(admin,
                         QStringLiteral("CREATE DATABASE IF NOT EXISTS %1 CHARACTER SET utf8mb4 "
                                        "COLLATE utf8mb4_hungarian_ci")
                             .arg(db)),
         Created::Kind::Database, database);

    for (const char* host : {"localhost", "127.0.0.1"}) {
        const QString account = QStringLiteral("%1@`%2`").arg(user, QLatin1String(host));
        note(createIfMissing(admin, QStringLiteral("CREATE USER IF NOT EXISTS %1").arg(account)),
             Created::Kind::User, appUser + QLatin1Char('@') + QLatin1String(host));
        admin.exec(QStringLiteral("GRANT ALL PRIVILEGES ON %1.* TO %2")
                       .arg(grantDatabasePattern(database), account));
    }

    for (const TableDefinition& table : definitions()) {
        const QString name = QString::fromLatin1(table.name);
        const QString qualified = db + QStringLiteral(".`") + name + QLatin1Char('`');
        // A new table gets its indexes in the same statement (much quicker than one by one);
        // an existing one gets only the indexes it lacks.
        QString columns = QLatin1String(table.columns);
        for (const IndexDefinition& index : table.indexes)
            columns +=
                QStringLiteral(", INDEX `%1` (%2)").arg(index.name, columnList(index.columns));
        const bool tableIsNew =
            createIfMissing(admin, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)%3")
                                       .arg(qualified, columns, QLatin1String(tableOptions)));
        note(tableIsNew, Created::Kind::Table, name);
        for (const IndexDefinition& index : table.indexes) {
            note(tableIsNew ||
                     createIfMissing(admin,
                                     QStringLiteral("CREATE INDEX IF NOT EXISTS `%1` ON %2 (%3)")
                                         .arg(index.name, qualified, columnList(index.columns))),
                 Created::Kind::Index, name + QLatin1Char('.') + index.name);
        }
    }
    return created;
}

} // namespace setup
