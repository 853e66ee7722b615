// List windows: prefix search, column-title re-sort, positioning by code.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

class QLabel;
class QLineEdit;
class QAbstractButton;

namespace sql {
class Dataset;
class Query;
} // namespace sql

namespace app {

// The default list of a window: its statement, the searched field and the order caption.
struct ListDefault {
    QStringList statement; // e.g. "SELECT * FROM hrsz", "ORDER BY tHRSZ"
    QString searchField;   // e.g. "tHRSZ"
    QString caption;       // e.g. "A lista, \"HRSZ\" szerint"
};

// Re-reads a slot with the given lines; it stands on its first row.
void reopen(sql::Query& slot, const QStringList& lines);

// Search edit + "Keres": every typed key searches by the text before that key, the button and
// Enter by the whole text. Owned by the search edit.
class PrefixSearch : public QObject {
    Q_OBJECT
public:
    PrefixSearch(QLineEdit* edit, QAbstractButton* button, sql::Query& slot, ListDefault list,
                 QLabel* caption);
    // The search steps with this text.
    void run(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_edit;
    sql::Query& m_slot;
    ListDefault m_list;
    QLabel* m_caption;
};

// Column title -> sort line -> caption; titles not in the table do nothing.
struct SortColumn {
    QString title;
    QString sortLine;
    QString caption;
};

class ColumnSort {
public:
    ColumnSort(sql::Query& slot, QString fromLine, std::vector<SortColumn> columns,
               QLabel* caption);
    // Re-sorts by that column title; false when the title is not sortable.
    bool sortBy(const QString& title) const;

private:
    sql::Query& m_slot;
    QString m_fromLine;
    std::vector<SortColumn> m_columns;
    QLabel* m_caption;
};

// Moves to the row whose code equals `code` exactly; else the first row. True when found.
bool positionByCode(sql::Dataset& rows, const QString& field, const QString& code);

} // namespace app
