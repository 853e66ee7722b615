// Data-aware controls: a grid, a navigator and a label that follow a data source's current row.
#pragma once

#include <QAbstractTableModel>
#include <QLabel>
#include <QPointer>
#include <QTableView>
#include <QWidget>
#include <vector>

namespace sql {
class DataSource;
class Dataset;
} // namespace sql

namespace app {

struct GridColumn {
    QString field;
    QString title;
    int width = 0;         // pixels; 0 for the grid's default
    bool optional = false; // the rows may lack the field: the column then stays empty
};

// The grid's own columns over a data source: chosen fields, in order, with titles.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // `parent` is the grid that shows it.
    GridModel(sql::DataSource& source, std::vector<GridColumn> columns, QWidget* parent);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    // Tells a wiring fault for each column whose field the rows lack (see ui::wiringFault).
    void checkFields() const;

private:
    void mapFields();

    sql::DataSource& m_source;
    std::vector<GridColumn> m_columns;
    std::vector<int> m_fieldOf; // source column of each grid column, -1 when missing
    QWidget* m_owner;
};

// Read-only grid; its highlighted row is the data source's current row, both ways.
class DbGrid : public QTableView {
    Q_OBJECT
public:
    explicit DbGrid(QWidget* parent = nullptr);
    void setDataSource(sql::DataSource* source, std::vector<GridColumn> columns);
    QString columnTitle(int column) const;

signals:
    // A click on a column title.
    void titleClicked(const QString& title);

private:
    void watchActivation();
    void showCurrent();

    sql::DataSource* m_source = nullptr;
    bool m_syncing = false;
};

// First, prior, next, last.
class DbNavigator : public QWidget {
    Q_OBJECT
public:
    explicit DbNavigator(QWidget* parent = nullptr);
    void setDataSource(sql::DataSource* source);

private:
    sql::DataSource* m_source = nullptr;
};

// A label showing one field of the current row. A value too long for the label ends in "…" and
// the whole value is its hint.
class DbText : public QLabel {
    Q_OBJECT
public:
    explicit DbText(QWidget* parent = nullptr);
    void setField(sql::DataSource* source, const QString& field);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshText();
    void showValue();

    sql::DataSource* m_source = nullptr;
    QString m_field;
    QString m_value;
};

} // namespace app
