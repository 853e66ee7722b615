// A data source: the Qt model grids and labels use to show a dataset and follow its current row.
#pragma once

#include <QAbstractTableModel>

namespace sql {

class Dataset;

class DataSource : public QAbstractTableModel {
    Q_OBJECT
public:
    DataSource(const QString& name, Dataset& dataset, QObject* parent = nullptr);

    Dataset& dataset() const { return m_dataset; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    Dataset& m_dataset;
};

} // namespace sql
