// A report environment over rows held in memory, standing in for the program's data module.
#pragma once

#include "report/Source.h"
#include "report/Variables.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace testing {

// A table of text rows that a master band can walk.
class MemoryTable : public report::DataSet {
public:
    MemoryTable(QStringList columns, std::vector<QStringList> rows)
        : columns_(std::move(columns)), rows_(std::move(rows)) {}

    void first() override {
        row_ = 0;
        moved();
    }
    void next() override {
        ++row_;
        if (failAtRow_ >= 0 && row_ == failAtRow_)
            throw std::runtime_error("A kapcsolat megszakadt a szerverrel.");
        moved();
    }
    bool eof() const override { return row_ >= static_cast<int>(rows_.size()); }

    std::optional<QString> field(const QString& name) const {
        const int column = columns_.indexOf(name);
        if (column < 0)
            return std::nullopt;
        if (eof())
            return QString();
        return rows_.at(row_).value(column);
    }
    int row() const { return row_; }

    // Called after first() and each next(), like a feed handler.
    std::function<void(const MemoryTable&)> onMove;
    // next() onto this row throws, like a failing statement.
    void failAtRow(int row) { failAtRow_ = row; }

private:
    void moved() {
        if (onMove && !eof())
            onMove(*this);
    }

    QStringList columns_;
    std::vector<QStringList> rows_;
    int row_ = 0;
    int failAtRow_ = -1;
};

class MemoryEnvironment : public report::Environment {
public:
    MemoryTable& addTable(const QString& name, QStringList columns, std::vector<QStringList> rows) {
        auto& slot = tables_[name];
        slot = std::make_unique<MemoryTable>(std::move(columns), std::move(rows));
        return *slot;
    }
    // A report data set walking a table, as frDBDataSet2 walks ZQ23.
    void addDataSet(const QString& dataSet, const QString& table) { dataSets_[dataSet] = table; }

    report::DataSet* dataSet(const QString& name) override {
        const auto it = dataSets_.find(name);
        return it == dataSets_.end() ? nullptr : table(it->second);
    }
    std::optional<QString> fieldText(const QString& component, const QString& field) override {
        MemoryTable* t = table(component);
        if (!t && dataSets_.count(component))
            t = table(dataSets_.at(component));
        return t ? t->field(field) : std::nullopt;
    }
    QVariant variable(const QString& name) const override { return variables.value(name); }
    MemoryTable* table(const QString& name) {
        const auto it = tables_.find(name);
        return it == tables_.end() ? nullptr : it->second.get();
    }

    // The print's report variables.
    report::Variables variables;

private:
    std::map<QString, std::unique_ptr<MemoryTable>> tables_;
    std::map<QString, QString> dataSets_;
};

// Rows "1".."count" of a lot table with a number column and an area column.
inline std::vector<QStringList> lotRows(int count) {
    std::vector<QStringList> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back(
            {QString::number(i), QStringLiteral("Telek %1").arg(i), QStringLiteral("%1.5").arg(i)});
    return rows;
}

// Makes a directory the current working directory for as long as it lives.
class CurrentDirectory {
public:
    explicit CurrentDirectory(const QString& path) : previous_(QDir::currentPath()) {
        QDir::setCurrent(path);
    }
    ~CurrentDirectory() { QDir::setCurrent(previous_); }
    CurrentDirectory(const CurrentDirectory&) = delete;
    CurrentDirectory& operator=(const CurrentDirectory&) = delete;

private:
    QString previous_;
};

} // namespace testing
