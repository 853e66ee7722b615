// List windows: prefix search, column-title re-sort, positioning by code.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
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

// Re-reads a slot with the given lines (one read); it stands on its first row.
void reopen(sql::Query& slot, const QStringList& lines);

// Search edit + "Keres": every typed key searches by the text before that key, the button and
// Enter by the whole text. Owned by the search edit.
class PrefixSearch : public QObject {
    Q_OBJECT
public:
    // Reads the list again in its default order (a statement with parameters of its own).
    using Reread = std::function<void()>;

    PrefixSearch(QLineEdit* edit, QAbstractButton* button, sql::Query& slot, ListDefault list,
                 QLabel* caption);
    // A list read again by `reread` (its own statement); `searchField` and `captionText` as in
    // ListDefault.
    PrefixSearch(QLineEdit* edit, QAbstractButton* button, sql::Dataset& rows, Reread reread,
                 QString searchField, QString captionText, QLabel* caption);
    // Runs after each search, once the list stands on the row found.
    void setAfterSearch(std::function<void()> after) { m_after = std::move(after); }
    // The search steps with this text.
    void run(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_edit;
    sql::Dataset& m_rows;
    Reread m_reread;
    QString m_searchField;
    QString m_captionText;
    QLabel* m_caption;
    std::function<void()> m_after;
};

// Column title -> sort line -> caption; titles not in the table do nothing.
struct SortColumn {
    QString title;
    QString sortLine;
    QString caption;
};

class ColumnSort {
public:
    // Re-reads the list ordered by a sort line ("ORDER BY jNeve").
    using Reorder = std::function<void(const QString& sortLine)>;

    // The list re-read as "SELECT * ", the FROM line and the column's sort line.
    ColumnSort(sql::Query& slot, QString fromLine, std::vector<SortColumn> columns,
               QLabel* caption);
    // A list with a statement of its own (joins, parameters): `reorder` re-reads it.
    ColumnSort(Reorder reorder, std::vector<SortColumn> columns, QLabel* caption);
    // Re-sorts by that column title; false when the title is not sortable.
    bool sortBy(const QString& title) const;

private:
    Reorder m_reorder;
    std::vector<SortColumn> m_columns;
    QLabel* m_caption;
};

// Moves to the row whose code equals `code` exactly; else the first row. True when found.
bool positionByCode(sql::Dataset& rows, const QString& field, const QString& code);

} // namespace app
