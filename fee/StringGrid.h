// A grid of text cells: a title row, a fixed first column, and cells the window opens for typing.
#pragma once

#include <QTableWidget>

namespace fee {

class StringGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit StringGrid(QWidget* parent = nullptr);

    // Rows under the title row; the title row itself is the grid's header.
    void setDataRows(int rows);
    // A cell of a data row (counted from 1, under the title row); the first column is drawn as
    // fixed, and only editable cells take typing.
    void setCell(int column, int row, const QString& text, bool editable = false);
    QString cell(int column, int row) const;
    // The index of a cell of a data row (counted from 1).
    QModelIndex cellIndex(int column, int row) const;
    // Puts the current cell and the input focus on a data row's cell.
    void focusCell(int column, int row);
    // Writes the text of a cell still being typed into back to the grid.
    void commitEdit();
};

} // namespace fee
