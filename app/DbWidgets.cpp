/*
 * Data-bound widgets over sql::DataSource: a grid, a navigator bar, a read-only label and a line
 * edit. Each follows the dataset's current row through its signals and writes the operator's edits
 * back when the dataset is an sql::Table. GridModel mirrors the source's reset, insert, remove and
 * change signals row for row and maps each GridColumn to a field index; DbGrid uses that map for
 * display, editing and header marks. DbGrid keeps its selection and the dataset's current row in
 * step in both directions, with m_syncing stopping the echo. Row actions started by these widgets
 * run through guardedRowAction, so a refused post becomes a message box.
 */
#include "DbWidgets.h"

#include "KeyFilters.h"

#include "conv/Conventions.h"
#include "ui/Dialogs.h"
#include "ui/Wiring.h"

#include "sql/DataSource.h"
#include "sql/Dataset.h"
#include "sql/Table.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <algorithm>

namespace app {
namespace {

// A control shows a field its rows lack: a wiring fault, told while its window is the one in use
// (a slot is shared, and a window further down the chain may meet another window's rows).
void checkField(const QWidget* control, const sql::Dataset& rows, const QString& field) {
    // No report is made for rows with no fields yet, for a field that is found, or for a control
    // that is missing, hidden or not in the focused window. For example, a hidden grid over rows
    // lacking "nev" stays quiet until its window gains focus.
    if (rows.fieldCount() == 0 || rows.fieldIndex(field) >= 0 || !control ||
        !control->isVisible() || !control->window()->windowHandle() ||
        control->window()->windowHandle() != QGuiApplication::focusWindow())
        return;
    ui::wiringFault(
        QStringLiteral("%1 / %2: a(z) %3 sorai között nincs „%4” mező.")
            .arg(control->window()->objectName(), control->objectName(), rows.name(), field));
}

// The cell editor of a grid over a table: the key filter of the column's kind, and every key
// typed goes into the row at once, as a data-bound grid does.
class CellEditor : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        // A fresh editor is made for each cell edit and gets the key filter of the column's field
        // kind, or Text for an unmapped column.
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        if (const auto* model = qobject_cast<const GridModel*>(index.model()))
            setKeyFilter(edit, model->kindOf(index.column()));
        // The persistent index follows the cell when rows are inserted or removed while the editor
        // is open, and becomes invalid when the cell's row is removed.
        const QPersistentModelIndex cell(index);
        connect(edit, &QLineEdit::textEdited, edit, [cell](const QString& text) {
            // Each keystroke goes through the model's setData, which moves the current row to this
            // cell's row and sets the field's text.
            if (cell.isValid())
                const_cast<QAbstractItemModel*>(cell.model())->setData(cell, text, Qt::EditRole);
        });
        return edit;
    }
};

} // namespace

// A PostError is shown as a message over the parent's window; any other exception is left to
// ui::guarded.
void guardedRowAction(QWidget* parent, const std::function<void()>& action) {
    ui::guarded(parent, [&] {
        try {
            action();
        } catch (const sql::PostError& e) {
            ui::messages().information(parent ? parent->window() : nullptr, e.message());
        }
    });
}

// The grid has exactly the source's rows, so each source signal is forwarded with the same row
// numbers and no index mapping is needed.
GridModel::GridModel(sql::DataSource& source, std::vector<GridColumn> columns, DbGrid* grid)
    : QAbstractTableModel(grid), m_source(source), m_columns(std::move(columns)), m_grid(grid) {
    mapFields();
    connect(&source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(&source, &QAbstractItemModel::modelReset, this, [this] {
        // The field indexes are remapped between begin and end of the reset, because the new
        // result may order or lack fields differently.
        mapFields();
        endResetModel();
    });
    connect(&source, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex&, int first, int last) { beginInsertRows({}, first, last); });
    connect(&source, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
    connect(&source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { beginRemoveRows({}, first, last); });
    connect(&source, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
    connect(&source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                // A changed source range is widened to every grid column, since grid columns do
                // not line up with source columns.
                if (columnCount() > 0)
                    emit dataChanged(index(topLeft.row(), 0),
                                     index(bottomRight.row(), columnCount() - 1));
            });
    // Only a table has current-row marks, so only a table refreshes its row headers when its state
    // or current row changes.
    if (sql::Table* t = table()) {
        const auto marks = [this] {
            if (rowCount() > 0)
                emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
        };
        connect(t, &sql::Table::stateChanged, this, marks);
        connect(t, &sql::Dataset::currentChanged, this, marks);
    }
}

sql::Table* GridModel::table() const {
    return qobject_cast<sql::Table*>(&m_source.dataset());
}

void GridModel::mapFields() {
    // m_fieldOf runs parallel to m_columns and holds -1 where the rows lack the field. For
    // example, columns "kod","nev" over fields nev,kod map to 1,0.
    m_fieldOf.clear();
    for (const GridColumn& c : m_columns)
        m_fieldOf.push_back(m_source.dataset().fieldIndex(c.field));
    checkFields();
}

void GridModel::checkFields() const {
    // Columns marked optional may be absent without being reported.
    for (const GridColumn& c : m_columns)
        if (!c.optional)
            checkField(m_grid, m_source.dataset(), c.field);
}

int GridModel::rowCount(const QModelIndex& parent) const {
    return m_source.rowCount(parent);
}

int GridModel::columnCount(const QModelIndex& parent) const {
    // The model is flat: a valid parent has no columns.
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const GridColumn& column = m_columns[static_cast<size_t>(index.column())];
    // A column with decimals of 0 or more is numeric and is right-aligned.
    if (role == Qt::TextAlignmentRole && column.decimals >= 0)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const int field = m_fieldOf[static_cast<size_t>(index.column())];
    // A column whose field is missing shows blank cells.
    if (field < 0)
        return {};
    const sql::Dataset& rows = m_source.dataset();
    // Only the display role is formatted with the column's decimals; the edit role gets the raw
    // text, so an editor opens on the stored value.
    if (role == Qt::DisplayRole && column.decimals >= 0 && !rows.isNull(index.row(), field))
        return conv::displayNumber(rows.value(index.row(), field), column.decimals);
    return rows.text(index.row(), field);
}

sql::Kind GridModel::kindOf(int column) const {
    const int field =
        column >= 0 && column < columnCount() ? m_fieldOf[static_cast<size_t>(column)] : -1;
    // An out-of-range or unmapped column counts as Text.
    return field < 0 ? sql::Kind::Text
                     : m_source.dataset().columns()[static_cast<size_t>(field)].kind;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    const sql::Table* t = table();
    if (!index.isValid() || !t || !t->canModify())
        return f;
    const int field = m_fieldOf[static_cast<size_t>(index.column())];
    // A cell is editable only in a table that can be modified, in a mapped field, and never in the
    // key field.
    if (field >= 0 && field != t->fieldIndex(t->keyField()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    sql::Table* t = table();
    if (!t || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int field = m_fieldOf[static_cast<size_t>(index.column())];
    const QString text = value.toString();
    bool stored = false;
    guardedRowAction(m_grid, [&] {
        // Leaving the old row posts it; if that post is refused, the current row stays put and
        // nothing is written.
        if (index.row() != t->currentRow())
            t->setCurrentRow(index.row()); // posts the row left
        if (index.row() != t->currentRow())
            return;
        // Unchanged text starts no edit: an editor closed on "12" over a stored "12" writes
        // nothing unless the row is already being edited, yet it still counts as stored.
        if (t->editing() || text != t->text(index.row(), field))
            t->setFieldText(field, text);
        stored = true;
    });
    return stored;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    // The header shows the column's title; without one it shows the field's name, or the
    // configured field name when the field is missing.
    if (orientation == Qt::Horizontal && section >= 0 && section < columnCount()) {
        const GridColumn& c = m_columns[static_cast<size_t>(section)];
        if (!c.title.isEmpty())
            return c.title;
        const int field = m_fieldOf[static_cast<size_t>(section)];
        return field < 0 ? c.field : m_source.dataset().columns()[static_cast<size_t>(field)].name;
    }
    // The row header of a table marks the current row: browsing, edited or inserted.
    const sql::Table* t = table();
    if (orientation == Qt::Vertical && t && section == t->currentRow()) {
        switch (t->state()) {
        case sql::Table::State::Browse:
            return QStringLiteral("▶");
        case sql::Table::State::Edit:
            return QStringLiteral("I");
        case sql::Table::State::Insert:
            return QStringLiteral("*");
        }
    }
    return {};
}

bool GridModel::canFetchMore(const QModelIndex& parent) const {
    return m_source.canFetchMore(parent);
}

void GridModel::fetchMore(const QModelIndex& parent) {
    // Fetching goes through the grid so the view does not auto-scroll after a highlighted row that
    // the fetch let go.
    m_grid->runFetch([&] { m_source.fetchMore(parent); });
}

DbGrid::DbGrid(QWidget* parent) : QTableView(parent) {
    // Editing stays off until updateEditing finds a modifiable table.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // Rows are one text line high plus 4 pixels of padding.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setDefaultSectionSize(80);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { emit titleClicked(columnTitle(section)); });
    watchActivation();
    // Scrolled to the top of the rows held: rows read page by page read the rows before them.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] {
        if (verticalScrollBar()->sliderPosition() == verticalScrollBar()->minimum())
            QTimer::singleShot(0, this, [this] { fetchPriorAtTop(); });
    });
}

void DbGrid::setDataSource(sql::DataSource* source, std::vector<GridColumn> columns) {
    m_source = source;
    m_table = qobject_cast<sql::Table*>(&source->dataset());
    // The widths are saved before the columns are moved into the model.
    std::vector<int> widths;
    for (const GridColumn& c : columns)
        widths.push_back(c.width);
    auto* model = new GridModel(*source, std::move(columns), this);
    setModel(model);
    for (size_t i = 0; i < widths.size(); ++i)
        if (widths[i] > 0)
            setColumnWidth(static_cast<int>(i), widths[i]);
    sql::Dataset* rows = &source->dataset();
    // The selection follows the dataset after a reset and after every current-row change.
    connect(model, &QAbstractItemModel::modelReset, this, [this] { showCurrent(); });
    connect(rows, &sql::Dataset::currentChanged, this, [this] { showCurrent(); });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, rows](const QModelIndex& current) {
                // The reverse direction: a selection made by showCurrent itself (m_syncing), or
                // one already on the current row, is not sent back to the dataset.
                if (m_syncing || !current.isValid() || current.row() == rows->currentRow())
                    return;
                guardedRowAction(this, [&] { rows->setCurrentRow(current.row()); });
                // A row that could not be left (its edit refused) stays highlighted, also after
                // the view has finished moving its selection.
                if (rows->currentRow() != current.row())
                    QTimer::singleShot(0, this, [this] { showCurrent(); });
            });
    // Rows added or let go above the view keep the rows in view where they are.
    connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this] { m_topBefore = verticalScrollBar()->value(); });
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) {
                // An insert at or above the top row pushes the view down by the inserted count.
                // For example, with the top row at 10 and 50 rows inserted at 0, the value becomes
                // 60, so the same rows stay in view. An insert at row 0 while at the very top
                // moves the view only during a fetch.
                if (first > m_topBefore || (first == 0 && m_topBefore == 0 && !m_fetching))
                    return;
                updateGeometries();
                verticalScrollBar()->setValue(m_topBefore + last - first + 1);
            });
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this] { m_topBefore = verticalScrollBar()->value(); });
    connect(model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) {
                // Only removals that lie wholly above the top row shift the view: with the top at
                // 60 and rows 0 to 49 removed, it becomes 10.
                if (last >= m_topBefore)
                    return;
                updateGeometries();
                verticalScrollBar()->setValue(m_topBefore - (last - first + 1));
            });
    if (m_table) {
        // Titles are field names: each column at least as wide as its title; the row header
        // wide enough for its marks.
        for (int i = 0; i < model->columnCount(); ++i)
            setColumnWidth(i, std::max(columnWidth(i), horizontalHeader()->sectionSizeHint(i)));
        // The row header gets room for the widest mark plus 12 pixels.
        verticalHeader()->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("▶")) +
                                          12);
        setItemDelegate(new CellEditor(this));
        connect(m_table, &sql::Table::stateChanged, this, [this] { updateEditing(); });
        // Before the table posts, an open cell editor writes its text into the row; on discard,
        // the editor is closed without writing.
        connect(m_table, &sql::Table::collectEdits, this, [this] { commitEditor(); });
        connect(m_table, &sql::Table::discardEdits, this, [this] { dropEditor(); });
        updateEditing();
    }
    showCurrent();
}

void DbGrid::runFetch(const std::function<void()>& fetch) {
    // Rows let go may take the highlighted row with them: the view must not scroll after it.
    const bool was = m_fetching;
    const bool autoScrolls = hasAutoScroll();
    m_fetching = true;
    setAutoScroll(false);
    guardedRowAction(this, fetch);
    setAutoScroll(autoScrolls);
    m_fetching = was;
}

void DbGrid::fetchPriorAtTop() {
    // The queued check runs again here because the view may have moved or the rows may have
    // changed since it was queued.
    if (!m_source || !m_source->dataset().canFetchPrior() ||
        verticalScrollBar()->value() != verticalScrollBar()->minimum())
        return;
    runFetch([this] { m_source->dataset().fetchPrior(); });
}

void DbGrid::showCurrent() {
    if (!m_source || !selectionModel())
        return;
    const int row = m_source->dataset().currentRow();
    m_syncing = true;
    // A current row that moved because the rows it stood on were let go while scrolling: the
    // view stays where the operator scrolled it.
    const bool scroll = !m_fetching;
    const bool autoScrolls = hasAutoScroll();
    setAutoScroll(scroll);
    // The selection keeps the column the operator was in; a current row outside the model's rows
    // clears the selection.
    if (row >= 0 && row < model()->rowCount()) {
        const int column = currentIndex().isValid() ? currentIndex().column() : 0;
        const QModelIndex index = model()->index(row, column);
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                     QItemSelectionModel::Rows);
        if (scroll)
            scrollTo(index);
    } else {
        selectionModel()->clear();
    }
    setAutoScroll(autoScrolls);
    m_syncing = false;
}

// Once the grid's window is the one in use, its columns are checked.
void DbGrid::watchActivation() {
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focused) {
        // The check waits until the grid's own window gains focus, because checkField reports only
        // for the focused window.
        if (focused && focused == window()->windowHandle())
            if (auto* m = qobject_cast<GridModel*>(model()))
                m->checkFields();
    });
}

void DbGrid::updateEditing() {
    const bool editable = m_table && m_table->canModify();
    // AnyKeyPressed lets typing on a selected cell open its editor directly.
    setEditTriggers(editable
                        ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed
                        : QAbstractItemView::NoEditTriggers);
    const bool editing = m_table && m_table->editing();
    // An edit dropped (cancelled, or the table made read-only) takes the open cell editor with it.
    if ((m_wasEditing && !editing) || !editable)
        dropEditor();
    m_wasEditing = editing;
}

void DbGrid::commitEditor() {
    if (state() != QAbstractItemView::EditingState)
        return;
    // The editor's text is written into the model first, then the editor is closed; dropEditor
    // closes it with RevertModelCache instead, so its text is discarded.
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void DbGrid::dropEditor() {
    if (state() != QAbstractItemView::EditingState)
        return;
    if (QWidget* editor = indexWidget(currentIndex()))
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

void DbGrid::keyPressEvent(QKeyEvent* event) {
    sql::Dataset* rows = m_source ? &m_source->dataset() : nullptr;
    // A table, or rows read page by page: the first and last rows may not be held.
    const bool paged = m_table || (rows && (rows->canFetchPrior() || rows->canFetchMore()));
    if (paged && state() != QAbstractItemView::EditingState) {
        const int row = currentIndex().row();
        const bool ctrl = event->modifiers() & Qt::ControlModifier;
        if (ctrl && event->key() == Qt::Key_Home) {
            guardedRowAction(this, [rows] { rows->first(); });
            return;
        }
        if (ctrl && event->key() == Qt::Key_End) {
            guardedRowAction(this, [rows] { rows->last(); });
            return;
        }
        if (event->key() == Qt::Key_Escape && m_table && m_table->editing()) {
            guardedRowAction(this, [this] { m_table->cancel(); });
            return;
        }
        // Moving on from the first or last row held reads the rows beyond them.
        if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_PageUp) && row <= 0 &&
            rows->canFetchPrior())
            runFetch([rows] { rows->fetchPrior(); });
        if ((event->key() == Qt::Key_Down || event->key() == Qt::Key_PageDown) &&
            row >= model()->rowCount() - 1 && rows->canFetchMore())
            runFetch([rows] { rows->fetchMore(); });
    }
    QTableView::keyPressEvent(event);
}

QString DbGrid::columnTitle(int column) const {
    return model() ? model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()
                   : QString();
}

DbNavigator::DbNavigator(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    struct Spec {
        const char* name;
        const char* text;
        const char* hint;
        std::function<void(sql::Dataset&)> move;    // moving buttons
        std::function<void(sql::Table&)> tableStep; // editing buttons
    };
    // The moving buttons always show; the editing buttons stay hidden until showAllButtons. Delete
    // has no step here, because it is connected separately so it can ask first.
    const Spec specs[] = {
        {"First", "|◀", "Első sor", [](sql::Dataset& d) { d.first(); }, {}},
        {"Prior", "◀", "Előző sor", [](sql::Dataset& d) { d.prior(); }, {}},
        {"Next", "▶", "Következő sor", [](sql::Dataset& d) { d.next(); }, {}},
        {"Last", "▶|", "Utolsó sor", [](sql::Dataset& d) { d.last(); }, {}},
        {"Insert", "+", "Új sor beszúrása", {}, [](sql::Table& t) { t.insert(); }},
        {"Delete", "−", "A sor törlése", {}, {}},
        {"Edit", "▲", "A sor szerkesztése", {}, [](sql::Table& t) { t.edit(); }},
        {"Post", "✔", "A változás letárolása", {}, [](sql::Table& t) { t.post(); }},
        {"Cancel", "✖", "A változás elvetése", {}, [](sql::Table& t) { t.cancel(); }},
        {"Refresh", "↻", "Az adatok frissítése", {}, [](sql::Table& t) { t.refresh(); }}};
    for (const Spec& s : specs) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(s.name));
        b->setText(QString::fromUtf8(s.text));
        b->setToolTip(QString::fromUtf8(s.hint));
        b->setFocusPolicy(Qt::TabFocus);
        layout->addWidget(b);
        if (s.move) {
            // The step is copied into the lambda because the specs array ends with the
            // constructor.
            const auto move = s.move;
            connect(b, &QToolButton::clicked, this, [this, move] {
                if (m_source)
                    guardedRowAction(this, [&] { move(m_source->dataset()); });
            });
        } else {
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            b->hide();
            if (s.tableStep)
                connect(b, &QToolButton::clicked, this, [this, step = s.tableStep] { act(step); });
        }
    }
    connect(button("Delete"), &QToolButton::clicked, this, [this] {
        act([this](sql::Table& t) {
            // Without a confirmation callback the row is removed at once; with one, it is removed
            // only when the callback returns true.
            if (!m_beforeDelete || m_beforeDelete())
                t.remove();
        });
    });
}

QToolButton* DbNavigator::button(const char* name) const {
    // Buttons are found by the object names given from the specs.
    return ui::child<QToolButton>(this, name);
}

void DbNavigator::setDataSource(sql::DataSource* source) {
    m_source = source;
    sql::Dataset* rows = &source->dataset();
    // The buttons are refreshed when the row moves, the result changes, rows go or the table's
    // state changes; the moving buttons are never disabled.
    connect(rows, &sql::Dataset::currentChanged, this, [this] { updateButtons(); });
    connect(rows, &sql::Dataset::resultChanged, this, [this] { updateButtons(); });
    connect(rows, &sql::Dataset::rowsRemoved, this, [this] { updateButtons(); });
    if (auto* t = qobject_cast<sql::Table*>(rows))
        connect(t, &sql::Table::stateChanged, this, [this] { updateButtons(); });
    updateButtons();
}

void DbNavigator::showAllButtons() {
    for (const char* name : {"First", "Prior", "Next", "Last"})
        button(name)->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    for (const char* name : {"Insert", "Delete", "Edit", "Post", "Cancel", "Refresh"})
        button(name)->show();
}

void DbNavigator::setBeforeDelete(std::function<bool()> ask) {
    m_beforeDelete = std::move(ask);
}

void DbNavigator::act(const std::function<void(sql::Table&)>& action) {
    auto* t = m_source ? qobject_cast<sql::Table*>(&m_source->dataset()) : nullptr;
    if (t)
        guardedRowAction(this, [&] { action(*t); });
}

// The editing buttons work while the table can be modified, as its state allows.
void DbNavigator::updateButtons() {
    const auto* t = m_source ? qobject_cast<const sql::Table*>(&m_source->dataset()) : nullptr;
    const bool canModify = t && t->canModify();
    const bool editing = t && t->editing();
    const bool hasRow = t && t->currentRow() >= 0;
    button("Insert")->setEnabled(canModify);
    button("Delete")->setEnabled(canModify && hasRow);
    button("Edit")->setEnabled(canModify && !editing && hasRow);
    button("Post")->setEnabled(canModify && editing);
    button("Cancel")->setEnabled(canModify && editing);
    button("Refresh")->setEnabled(canModify);
}

DbText::DbText(QWidget* parent) : QLabel(parent) {
    setFrameShape(QFrame::StyledPanel);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void DbText::setField(sql::DataSource* source, const QString& field) {
    m_source = source;
    m_field = field;
    connect(&source->dataset(), &sql::Dataset::currentChanged, this, [this] { refreshText(); });
    connect(source, &QAbstractItemModel::modelReset, this, [this] { refreshText(); });
    // Once the label's window is the one in use, its field is checked.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focused) {
        // The field is checked only once the label's own window gains focus, since checkField
        // reports only for the focused window.
        if (focused && focused == window()->windowHandle())
            checkField(this, m_source->dataset(), m_field);
    });
    refreshText();
}

void DbText::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    // A font change alters the text widths, so the value is elided again.
    if (event->type() == QEvent::FontChange)
        showValue();
}

void DbText::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    showValue();
}

void DbText::refreshText() {
    const sql::Dataset& rows = m_source->dataset();
    const int col = rows.fieldIndex(m_field);
    const int row = rows.currentRow();
    checkField(this, rows, m_field);
    // m_value always holds the full text, and showValue decides how much of it fits.
    m_value = col >= 0 && row >= 0 ? rows.text(row, col) : QString();
    showValue();
}

void DbText::showValue() {
    if (wordWrap()) {
        setText(m_value);
        return;
    }
    // The room QLabel leaves for text: inside the frame, less the margins and the indent it adds
    // beside a frame.
    const QFontMetrics metrics = fontMetrics();
    // An unset indent (-1) beside a frame becomes half the width of an "x". For example, with a
    // 200-pixel contents width, margin 0 and an "x" 6 pixels wide, the room is 197.
    const int leftIndent = indent() >= 0      ? indent()
                           : frameWidth() > 0 ? metrics.horizontalAdvance(QLatin1Char('x')) / 2
                                              : 0;
    const int room = contentsRect().width() - 2 * margin() - leftIndent;
    const QString shown = metrics.elidedText(m_value, Qt::ElideRight, room);
    setText(shown);
    // The tooltip carries the full value only when the shown text was cut.
    setToolTip(shown == m_value ? QString() : m_value);
}

DbEdit::DbEdit(QWidget* parent) : QLineEdit(parent) {
    // textEdited fires only for the operator's typing, never for setText, so refreshText does not
    // write the value back into the row.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        auto* t = m_source ? qobject_cast<sql::Table*>(&m_source->dataset()) : nullptr;
        if (t && !isReadOnly())
            guardedRowAction(this, [&] { t->setFieldText(m_field, text); });
    });
}

void DbEdit::setField(sql::DataSource* source, const QString& field) {
    m_source = source;
    m_field = field;
    sql::Dataset* rows = &source->dataset();
    connect(rows, &sql::Dataset::currentChanged, this, [this] { refreshText(); });
    // Changes to other rows leave the edit untouched.
    connect(rows, &sql::Dataset::rowChanged, this, [this, rows](int row) {
        if (row == rows->currentRow())
            refreshText();
    });
    connect(source, &QAbstractItemModel::modelReset, this, [this] { refreshText(); });
    refreshText();
}

void DbEdit::refreshText() {
    const sql::Dataset& rows = m_source->dataset();
    const int col = rows.fieldIndex(m_field);
    const int row = rows.currentRow();
    checkField(this, rows, m_field);
    // The key filter for the field's kind is set only while the edit has no validator.
    if (col >= 0 && !validator())
        setKeyFilter(this, rows.columns()[static_cast<size_t>(col)].kind);
    const QString shown = col >= 0 && row >= 0 ? rows.text(row, col) : QString();
    // The text is replaced only when it differs, so echoing back the operator's own typing keeps
    // the cursor where it is.
    if (shown != text())
        setText(shown);
}

} // namespace app
