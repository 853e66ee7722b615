/*
 * A table widget whose cell methods count data rows from 1 and turn them into the model's 0-based
 * rows. The title row is the horizontal header, and column 0 is drawn in the button colour.
 * Editing starts on any key, so typing on a selected editable cell opens it for input.
 */
#include "StringGrid.h"

#include <QHeaderView>

namespace fee {

StringGrid::StringGrid(QWidget* parent) : QTableWidget(parent) {
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setShowGrid(true);
}

void StringGrid::setDataRows(int rows) {
    setRowCount(rows);
}

// Column 0 gets no ItemIsSelectable, so clicks there select nothing. A new item replaces any
// earlier one in the cell.
void StringGrid::setCell(int column, int row, const QString& text, bool editable) {
    auto* item = new QTableWidgetItem(text);
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    if (column > 0)
        flags |= Qt::ItemIsSelectable;
    if (editable)
        flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    if (column == 0)
        item->setBackground(palette().button());
    setItem(row - 1, column, item);
}

// A cell without an item reads as an empty string.
QString StringGrid::cell(int column, int row) const {
    const QTableWidgetItem* it = item(row - 1, column);
    return it ? it->text() : QString();
}

QModelIndex StringGrid::cellIndex(int column, int row) const {
    return model()->index(row - 1, column);
}

void StringGrid::focusCell(int column, int row) {
    setCurrentCell(row - 1, column);
    setFocus();
}

// Writes the open editor's text into its item and closes the editor. Outside editing it does
// nothing, so callers can run it before every read.
void StringGrid::commitEdit() {
    if (state() != QAbstractItemView::EditingState)
        return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

} // namespace fee
