/*
 * Exposes a Dataset as a flat Qt table model without copying data. Counts, cells and headers are
 * read from the dataset on each call, and the dataset's change signals are forwarded as the
 * matching begin/end model notifications so attached views stay in step.
 */
#include "DataSource.h"

#include "Dataset.h"

#include <algorithm>

namespace sql {

DataSource::DataSource(const QString& name, Dataset& dataset, QObject* parent)
    : QAbstractTableModel(parent), m_dataset(dataset) {
    setObjectName(name);
    // Each about-to signal must arrive before the dataset changes and its pair after it, or views
    // would read rows that no longer match the counts.
    connect(&dataset, &Dataset::resultAboutToChange, this, [this] { beginResetModel(); });
    connect(&dataset, &Dataset::resultChanged, this, [this] { endResetModel(); });
    connect(&dataset, &Dataset::rowsAboutToBeInserted, this,
            [this](int first, int last) { beginInsertRows({}, first, last); });
    connect(&dataset, &Dataset::rowsInserted, this, [this] { endInsertRows(); });
    connect(&dataset, &Dataset::rowsAboutToBeRemoved, this,
            [this](int first, int last) { beginRemoveRows({}, first, last); });
    connect(&dataset, &Dataset::rowsRemoved, this, [this] { endRemoveRows(); });
    // Repaints the whole row at once; max keeps the last column at 0 when there are no columns.
    connect(&dataset, &Dataset::rowChanged, this, [this](int row) {
        emit dataChanged(index(row, 0), index(row, std::max(0, columnCount() - 1)));
    });
}

int DataSource::rowCount(const QModelIndex& parent) const {
    // Only loaded rows are counted; views ask for more through canFetchMore and fetchMore.
    return parent.isValid() ? 0 : m_dataset.loadedRows();
}

int DataSource::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_dataset.fieldCount();
}

QVariant DataSource::data(const QModelIndex& index, int role) const {
    // Display and edit roles both return the dataset's text form of the cell.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_dataset.text(index.row(), index.column());
}

QVariant DataSource::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    // Only horizontal sections have headers, taken from the column names; rows have none.
    if (orientation == Qt::Horizontal && section < m_dataset.fieldCount())
        return m_dataset.columns()[static_cast<size_t>(section)].name;
    return {};
}

bool DataSource::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && m_dataset.canFetchMore();
}

void DataSource::fetchMore(const QModelIndex& parent) {
    if (!parent.isValid())
        m_dataset.fetchMore();
}

} // namespace sql
