// Data-aware controls: a grid, a navigator, a label and an edit that follow a data source's
// current row. Over a writable table the grid and the edit type into the current row and the
// navigator inserts, deletes, edits, posts, cancels and refreshes.
#pragma once

#include "sql/RowStore.h"

#include <QAbstractTableModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QWidget>
#include <functional>
#include <vector>

class QToolButton;

namespace sql {
class DataSource;
class Dataset;
class Table;
} // namespace sql

namespace app {

// Runs an action on a table's rows: a row the server or a column refused is told in an
// information box (the row stays in edit, nothing typed is lost); any other failure goes to the
// standard error box.
void guardedRowAction(QWidget* parent, const std::function<void()>& action);

struct GridColumn {
    QString field;
    QString title;         // empty: the field's name as the rows name it
    int width = 0;         // pixels; 0 for the grid's default
    bool optional = false; // the rows may lack the field: the column then stays empty
    int decimals = -1;     // 0 or more: a figure, right-aligned in the number display format
};

class DbGrid;

// The grid's own columns over a data source: chosen fields, in order, with titles. Over a
// writable table its cells can be typed into, and the row header marks the current row.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    GridModel(sql::DataSource& source, std::vector<GridColumn> columns, DbGrid* grid);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    // The kind of the field a grid column shows (Text when the rows lack it).
    sql::Kind kindOf(int column) const;
    // Tells a wiring fault for each column whose field the rows lack (see ui::wiringFault).
    void checkFields() const;

private:
    void mapFields();
    sql::Table* table() const;

    sql::DataSource& m_source;
    std::vector<GridColumn> m_columns;
    std::vector<int> m_fieldOf; // source column of each grid column, -1 when missing
    DbGrid* m_grid;
};

// A grid whose highlighted row is the data source's current row, both ways. Read-only unless it
// shows a table that can be modified. Rows read page by page (a table, a paged query) are read
// as far as the grid is scrolled, both ways.
class DbGrid : public QTableView {
    Q_OBJECT
public:
    explicit DbGrid(QWidget* parent = nullptr);
    void setDataSource(sql::DataSource* source, std::vector<GridColumn> columns);
    QString columnTitle(int column) const;
    // Runs a read of rows the view asked for; the view keeps its place meanwhile.
    void runFetch(const std::function<void()>& fetch);

signals:
    // A click on a column title.
    void titleClicked(const QString& title);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void watchActivation();
    void showCurrent();
    void updateEditing();
    void commitEditor();
    void dropEditor();
    void fetchPriorAtTop();

    sql::DataSource* m_source = nullptr;
    sql::Table* m_table = nullptr;
    bool m_syncing = false;
    bool m_fetching = false;
    bool m_wasEditing = false;
    int m_topBefore = 0;
};

// First, prior, next, last; for the table editors also insert, delete, edit, post, cancel and
// refresh, which work while the table can be modified.
class DbNavigator : public QWidget {
    Q_OBJECT
public:
    explicit DbNavigator(QWidget* parent = nullptr);
    void setDataSource(sql::DataSource* source);
    void showAllButtons();
    // Asked before the current row is deleted; the row stays unless it returns true.
    void setBeforeDelete(std::function<bool()> ask);

private:
    void act(const std::function<void(sql::Table&)>& action);
    void updateButtons();
    QToolButton* button(const char* name) const;

    sql::DataSource* m_source = nullptr;
    std::function<bool()> m_beforeDelete;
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

// An edit showing one field of the current row; over a writable table what is typed goes into
// the row (an edit of the row starts with the first key). A number field gets the key filter
// of its column's kind.
class DbEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DbEdit(QWidget* parent = nullptr);
    void setField(sql::DataSource* source, const QString& field);

private:
    void refreshText();

    sql::DataSource* m_source = nullptr;
    QString m_field;
};

} // namespace app
