/*
 * Builds the program's data module. The constructor creates the tables and query slots on the one
 * connection, a data source for each of them, and the report data sets, each of which holds a
 * reference to a slot. Tables and slots are created before the sources and report data sets
 * because those dereference them. Several report data sets share a slot, so stepping one moves the
 * rows the others see. Name lookups reach components and report data sets, openTables connects and
 * opens the tables, and the destructor deletes the tables and slots.
 */
#include "Unit2.h"

// Null until something assigns the module; every reader goes through this one global.
TData* Data = nullptr;

TData::TData(QObject* parent, sql::Settings settings)
    : QObject(parent), ZCon1(std::move(settings)) {
    setObjectName(QStringLiteral("Data"));
    // The last argument is read-only: the first four tables take edits and the other four do not.
    ZTable1 = table("ZTable1", "hanyad", "IDh", false);
    ZTable2 = table("ZTable2", "hrsz", "IDt", false);
    ZTable3 = table("ZTable3", "tulaj", "IDj", false);
    ZTable4 = table("ZTable4", "berlo", "IDb", false);
    ZTable5 = table("ZTable5", "meghatalm", "IDm", true);
    ZTable6 = table("ZTable6", "dij", "IDd", true);
    ZTable7 = table("ZTable7", "kifiz", "IDk", true);
    ZTable8 = table("ZTable8", "egyenleg", "IDe", true);

    // Slots get only a name and the connection here; the windows set their statements before
    // opening them.
    ZQ10 = slot("ZQ10");
    ZQ11 = slot("ZQ11");
    ZQ12 = slot("ZQ12");
    ZQ13 = slot("ZQ13");
    ZQ20 = slot("ZQ20");
    ZQ22 = slot("ZQ22");
    ZQ23 = slot("ZQ23");
    ZQ30 = slot("ZQ30");
    ZQ31 = slot("ZQ31");
    ZQ32 = slot("ZQ32");
    ZQ33 = slot("ZQ33");
    ZQ50 = slot("ZQ50");
    ZQ51 = slot("ZQ51");
    ZQ52 = slot("ZQ52");
    ZQ60 = slot("ZQ60");
    ZQ61 = slot("ZQ61");
    ZQ70 = slot("ZQ70");
    ZQ71 = slot("ZQ71");
    ZQ80 = slot("ZQ80");
    ZQ81 = slot("ZQ81");
    ZQ82 = slot("ZQ82");

    DS1 = source("DS1", ZTable1);
    DS2 = source("DS2", ZTable2);
    DS3 = source("DS3", ZTable3);
    DS4 = source("DS4", ZTable4);
    DS5 = source("DS5", ZTable5);
    DS6 = source("DS6", ZTable6);
    DS7 = source("DS7", ZTable7);
    DS8 = source("DS8", ZTable8);
    DSQ10 = source("DSQ10", ZQ10);
    DS11 = source("DS11", ZQ11);
    DS12 = source("DS12", ZQ12);
    DS13 = source("DS13", ZQ13);
    DSQ20 = source("DSQ20", ZQ20);
    DS22 = source("DS22", ZQ22);
    DS23 = source("DS23", ZQ23);
    DSQ30 = source("DSQ30", ZQ30);
    DS31 = source("DS31", ZQ31);
    DS32 = source("DS32", ZQ32);
    DS33 = source("DS33", ZQ33);
    DSQ50 = source("DSQ50", ZQ50);
    DS51 = source("DS51", ZQ51);
    DS52 = source("DS52", ZQ52);
    DSQ60 = source("DSQ60", ZQ60);
    DS61 = source("DS61", ZQ61);
    DSQ70 = source("DSQ70", ZQ70);
    DS71 = source("DS71", ZQ71);
    DSQ80 = source("DSQ80", ZQ80);
    DS81 = source("DS81", ZQ81);
    DS82 = source("DS82", ZQ82);

    // Which slot each report data set walks.
    sql::Dataset* const dbRows[] = {ZQ12, ZQ23, ZQ33, ZQ13, ZQ12, ZQ13,
                                    ZQ13, ZQ10, ZQ30, ZQ10, ZQ51, ZQ70};
    // Position in the array is the report number minus one. frDBDataSet1 walks ZQ12, frDBDataSet2
    // walks ZQ23 and frDBDataSet5 walks ZQ12 again, so reordering the array renumbers the report
    // data sets.
    for (sql::Dataset* rows : dbRows)
        m_dbDataSets.push_back(std::make_unique<SlotReportDataSet>(*rows));
    // The same numbering applies to frUserDataset1 to 4: ZQ12, ZQ13, ZQ30 and ZQ13.
    sql::Dataset* const userRows[] = {ZQ12, ZQ13, ZQ30, ZQ13};
    for (sql::Dataset* rows : userRows)
        m_userDataSets.push_back(std::make_unique<UserReportDataSet>(*rows));
}

// Deletes only what table() and slot() created; the data sources are given this as their owner
// argument and are not in m_components.
TData::~TData() {
    // Close everything before the connection goes.
    for (sql::Dataset* d : m_components)
        delete d;
    m_components.clear();
}

// Each new table is registered in m_components, which the destructor deletes and component()
// searches.
sql::Table* TData::table(const char* name, const char* tableName, const char* key, bool readOnly) {
    auto* t = new sql::Table(ZCon1, QString::fromLatin1(name), QString::fromLatin1(tableName),
                             QString::fromLatin1(key));
    t->setReadOnly(readOnly);
    m_components.push_back(t);
    return t;
}

sql::Query* TData::slot(const char* name) {
    auto* q = new sql::Query(ZCon1, QString::fromLatin1(name));
    m_components.push_back(q);
    return q;
}

// The rows must already exist, since the source binds to *rows.
sql::DataSource* TData::source(const char* name, sql::Dataset* rows) {
    return new sql::DataSource(QString::fromLatin1(name), *rows, this);
}

// Numbers count from 1, so number 1 is m_dbDataSets[0]; 0, negatives and anything past the last
// entry give nullptr.
SlotReportDataSet* TData::frDBDataSet(int number) const {
    return number >= 1 && number <= static_cast<int>(m_dbDataSets.size())
               ? m_dbDataSets[static_cast<size_t>(number - 1)].get()
               : nullptr;
}

UserReportDataSet* TData::frUserDataset(int number) const {
    return number >= 1 && number <= static_cast<int>(m_userDataSets.size())
               ? m_userDataSets[static_cast<size_t>(number - 1)].get()
               : nullptr;
}

// Matches without regard to case and returns the first match in creation order, tables before
// slots; data sources are not searched.
sql::Dataset* TData::component(const QString& name) const {
    for (sql::Dataset* d : m_components)
        if (d->name().compare(name, Qt::CaseInsensitive) == 0)
            return d;
    return nullptr;
}

// The prefix is matched without case and the rest must parse as a whole number. "frDBDataSet2"
// gives mid(11) "2" and then frDBDataSet(2), the set walking ZQ23. "frDBDataSet" alone or
// "frDBDataSetX" fails toInt and gives nullptr.
report::DataSet* TData::reportDataSet(const QString& name) const {
    bool ok = false;
    if (name.startsWith(QLatin1String("frDBDataSet"), Qt::CaseInsensitive)) {
        const int n = name.mid(11).toInt(&ok);
        return ok ? frDBDataSet(n) : nullptr;
    }
    if (name.startsWith(QLatin1String("frUserDataset"), Qt::CaseInsensitive)) {
        const int n = name.mid(13).toInt(&ok);
        return ok ? frUserDataset(n) : nullptr;
    }
    return nullptr;
}

// The class of the found set decides which rows() is called; an unknown name fails both casts and
// gives nullptr.
sql::Dataset* TData::reportDataSetRows(const QString& name) const {
    report::DataSet* ds = reportDataSet(name);
    if (auto* s = dynamic_cast<SlotReportDataSet*>(ds))
        return &s->rows();
    if (auto* u = dynamic_cast<UserReportDataSet*>(ds))
        return &u->rows();
    return nullptr;
}

// Listed in number order, which openTables follows.
std::vector<sql::Table*> TData::tables() const {
    return {ZTable1, ZTable2, ZTable3, ZTable4, ZTable5, ZTable6, ZTable7, ZTable8};
}

// Every table is closed before any is opened, so each open() starts from a closed table, also when
// openTables runs again.
void TData::openTables() {
    ZCon1.connect();
    for (sql::Table* t : tables())
        t->close();
    for (sql::Table* t : tables())
        t->open();
}
