#include "Nyomtat.h"

#include "Unit2.h"
#include "report/PrinterOrientation.h"
#include "report/Report.h"
#include "report/Variables.h"

namespace reports {
namespace {

// What templates name: report data sets, and fields of slots, tables and report data sets.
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
};

// The loaded template stays until the next load replaces it.
report::Report& frNyomtat() {
    static report::Report r;
    return r;
}

} // namespace

void setVariable(const QString& name, const QVariant& value) {
    report::Variables::set(name, value);
}

void setLandscape() {
    report::setPrinterLandscape(true);
}

void showReport(const QString& templateName, QWidget* parent) {
    frNyomtat().load(templateName);
    DataModuleEnvironment environment;
    frNyomtat().showReport(environment, parent);
}

} // namespace reports
