// The data module "Data": the connection, the eight tables, the query slots and their data sources.
#pragma once

#include "ReportDataSets.h"
#include "sql/Connection.h"
#include "sql/DataSource.h"
#include "sql/Query.h"
#include "sql/Table.h"

#include <QObject>
#include <memory>
#include <vector>

class TData : public QObject {
    Q_OBJECT
public:
    explicit TData(QObject* parent = nullptr,
                   sql::Settings settings = sql::Settings::fromEnvironment());
    ~TData() override;

    sql::Connection ZCon1;

    // Table components, one per table.
    sql::Table* ZTable1; // hanyad
    sql::Table* ZTable2; // hrsz
    sql::Table* ZTable3; // tulaj
    sql::Table* ZTable4; // berlo
    sql::Table* ZTable5; // meghatalm
    sql::Table* ZTable6; // dij
    sql::Table* ZTable7; // kifiz
    sql::Table* ZTable8; // egyenleg

    // Query slots, shared by the windows.
    sql::Query* ZQ10;
    sql::Query* ZQ11;
    sql::Query* ZQ12;
    sql::Query* ZQ13;
    sql::Query* ZQ20;
    sql::Query* ZQ22;
    sql::Query* ZQ23;
    sql::Query* ZQ30;
    sql::Query* ZQ31;
    sql::Query* ZQ32;
    sql::Query* ZQ33;
    sql::Query* ZQ50;
    sql::Query* ZQ51;
    sql::Query* ZQ52;
    sql::Query* ZQ60;
    sql::Query* ZQ61;
    sql::Query* ZQ70;
    sql::Query* ZQ71;
    sql::Query* ZQ80;
    sql::Query* ZQ81;
    sql::Query* ZQ82;

    // Data sources.
    sql::DataSource *DS1, *DS2, *DS3, *DS4, *DS5, *DS6, *DS7, *DS8;
    sql::DataSource *DSQ10, *DS11, *DS12, *DS13, *DSQ20, *DS22, *DS23, *DSQ30, *DS31, *DS32, *DS33,
        *DSQ50, *DS51, *DS52, *DSQ60, *DS61, *DSQ70, *DS71, *DSQ80, *DS81, *DS82;

    // Report data sets: frDBDataSet1 ... 12 walk a slot; frUserDataset1 ... 4 run handlers.
    SlotReportDataSet* frDBDataSet(int number) const;
    UserReportDataSet* frUserDataset(int number) const;

    // A table or slot by its component name ("ZQ20", "ZTable4"); nullptr when unknown.
    sql::Dataset* component(const QString& name) const;
    // A report data set by name ("frDBDataSet2", "frUserDataset3"); nullptr when unknown.
    report::DataSet* reportDataSet(const QString& name) const;
    // The rows a report data set shows fields of.
    sql::Dataset* reportDataSetRows(const QString& name) const;

    std::vector<sql::Table*> tables() const;
    // Connects and opens the eight tables in number order (each closed first).
    void openTables();

private:
    sql::Table* table(const char* name, const char* table, const char* key, bool readOnly);
    sql::Query* slot(const char* name);
    sql::DataSource* source(const char* name, sql::Dataset* rows);

    std::vector<sql::Dataset*> m_components;
    std::vector<std::unique_ptr<SlotReportDataSet>> m_dbDataSets;
    std::vector<std::unique_ptr<UserReportDataSet>> m_userDataSets;
};

// The one data module of the program, created at start-up.
extern TData* Data;
