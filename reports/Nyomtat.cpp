#include "Nyomtat.h"

#include "Feeds.h"
#include "Unit2.h"
#include "report/Report.h"
#include "report/Variables.h"

namespace reports {
namespace {

// The report variables of the run: a value stays until a print action sets it again.
report::Variables& variables() {
    static report::Variables table;
    return table;
}

bool& landscapeRequested() {
    static bool requested = false;
    return requested;
}

// Takes the landscape request: it applies to one print.
bool takeLandscape() {
    const bool landscape = landscapeRequested();
    landscapeRequested() = false;
    return landscape;
}

// What templates name: report data sets, fields of slots, tables and report data sets, and the
// report variables.
class DataModuleEnvironment : public report::Environment {
public:
    report::DataSet* dataSet(const QString& name) override {
        return Data ? Data->reportDataSet(name) : nullptr;
    }

    std::optional<QString> fieldText(const QString& component, const QString& field) override {
        if (!Data)
            return std::nullopt;
        sql::Dataset* rows = Data->component(component);
        if (!rows)
            rows = Data->reportDataSetRows(component);
        if (!rows || rows->fieldIndex(field) < 0)
            return std::nullopt;
        return rows->fieldByName(field).asString();
    }

    QVariant variable(const QString& name) const override { return variables().value(name); }
};

// The loaded template stays until the next load replaces it.
report::Report& frNyomtat() {
    static report::Report r;
    return r;
}

} // namespace

void setVariable(const QString& name, const QVariant& value) {
    variables().set(name, value);
}

QVariant variable(const QString& name) {
    return variables().value(name);
}

void setLandscape() {
    landscapeRequested() = true;
}

void showReport(const QString& templateName, QWidget* parent) {
    const bool landscape = takeLandscape();
    frNyomtat().load(templateName);
    if (Data)
        installFeeds(*Data);
    DataModuleEnvironment environment;
    frNyomtat().showReport(environment, parent, landscape);
}

report::Prepared prepareReport(const QString& templateName) {
    const bool landscape = takeLandscape();
    frNyomtat().load(templateName);
    if (Data)
        installFeeds(*Data);
    DataModuleEnvironment environment;
    return frNyomtat().prepare(environment, landscape);
}

void showPrepared(report::Prepared document, QWidget* parent) {
    report::Report::showPrepared(std::move(document), parent);
}

} // namespace reports
