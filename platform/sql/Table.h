// A table component: the rows of one table in key order, held as a window of a few pages that
// moves with the reader in both directions, so a large table is never read whole. Its rows can
// be edited in place: insert, edit, post, cancel and delete, each written at once.
#pragma once

#include "Error.h"
#include "PagedDataset.h"

#include <map>
#include <optional>

namespace sql {

class Connection;

// A row the server or the column type refused: the text tells the operator what to mend.
class PostError : public Error {
public:
    using Error::Error;
    static constexpr unsigned kCode = 90002;
};

class Table : public PagedDataset {
    Q_OBJECT
public:
    enum class State { Browse, Edit, Insert };

    // `table` and `key` are the program's own names; the key is the table's automatic
    // identifier, which the database gives a new row.
    Table(Connection& connection, const QString& name, const QString& table, const QString& key,
          QObject* parent = nullptr);

    const QString& tableName() const { return m_table; }
    using PagedDataset::keyField;
    // Opens on the first page; the current row is the first row.
    void open();
    // Drops an edit that is not posted.
    void close();
    // Settles an edit, then reads the rows held again; the current row stays on its row when it
    // is still there.
    void refresh();
    bool readOnly() const { return m_readOnly; }
    // A read-only table drops an edit that is not posted.
    void setReadOnly(bool readOnly);
    bool canModify() const { return active() && !m_readOnly; }

    QString text(int row, int column) const override;
    QVariant value(int row, int column) const override;
    bool isNull(int row, int column) const override;

    State state() const { return m_state; }
    bool editing() const { return m_state != State::Browse; }
    // Whether anything was typed into the row being edited.
    bool modified() const { return !m_edits.empty(); }
    // Starts editing the current row; on an empty table inserts a row instead.
    void edit();
    // A new row, at the end of the table where its key will put it; it is the current row.
    void insert();
    // Types a value into a field of the current row, starting an edit when none runs. The key
    // cannot be typed into: the database gives it.
    void setFieldText(const QString& field, const QString& text);
    void setFieldText(int column, const QString& text);
    // Writes the fields typed into, the row found by its key, each value bound by its column's
    // kind; then reads the row back as stored. Throws PostError and stays in edit when the value
    // or the server refuses.
    void post();
    // Drops what was typed; an inserted row goes.
    void cancel();
    // Deletes the current row (an inserted row that is not posted is only dropped).
    void remove();

signals:
    void stateChanged();
    // Asks the controls that show the table to hand over a value still being typed.
    void collectEdits();
    // Tells the controls to drop a value still being typed: the edit is cancelled or the row
    // goes.
    void discardEdits();

protected:
    void checkBrowseMode() override;
    RowStore readPage(From from, qint64 key, int limit) override;
    int countRows() override;
    // The row being edited stays held until it is settled.
    bool canLetGo() const override { return !editing(); }

private:
    RowStore readRow(qint64 key);
    int keyColumn() const;
    void requireModify() const;
    void setState(State state);
    [[noreturn]] void refuse(const QString& reason) const;

    Connection& m_connection;
    QString m_table;
    bool m_readOnly = false;
    State m_state = State::Browse;
    std::map<int, QString> m_edits; // column -> text typed
    std::optional<qint64> m_keyBeforeInsert;
};

} // namespace sql
