#include "DbWidgets.h"

#include "ui/Dialogs.h"
#include "ui/Wiring.h"

#include "sql/DataSource.h"
#include "sql/Dataset.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QToolButton>
#include <QWindow>

namespace app {
namespace {

// A control shows a field its rows lack: a wiring fault, told while its window is the one in use
// (a slot is shared, and a window further down the chain may meet another window's rows).
void checkField(const QWidget* control, const sql::Dataset& rows, const QString& field) {
    if (rows.fieldCount() == 0 || rows.fieldIndex(field) >= 0 || !control ||
        !control->isVisible() || !control->window()->windowHandle() ||
        control->window()->windowHandle() != QGuiApplication::focusWindow())
        return;
    ui::wiringFault(
        QStringLiteral("%1 / %2: a(z) %3 sorai között nincs „%4” mező.")
            .arg(control->window()->objectName(), control->objectName(), rows.name(), field));
}

} // namespace

GridModel::GridModel(sql::DataSource& source, std::vector<GridColumn> columns, QWidget* parent)
    : QAbstractTableModel(parent), m_source(source), m_columns(std::move(columns)),
      m_owner(parent) {
    mapFields();
    connect(&source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(&source, &QAbstractItemModel::modelReset, this, [this] {
        mapFields();
        endResetModel();
    });
    connect(&source, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex&, int first, int last) { beginInsertRows({}, first, last); });
    connect(&source, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
}

void GridModel::mapFields() {
    m_fieldOf.clear();
    for (const GridColumn& c : m_columns)
        m_fieldOf.push_back(m_source.dataset().fieldIndex(c.field));
    checkFields();
}

void GridModel::checkFields() const {
    for (const GridColumn& c : m_columns)
        if (!c.optional)
            checkField(m_owner, m_source.dataset(), c.field);
}

int GridModel::rowCount(const QModelIndex& parent) const {
    return m_source.rowCount(parent);
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    const int field = m_fieldOf[static_cast<size_t>(index.column())];
    return field < 0 ? QVariant() : QVariant(m_source.dataset().text(index.row(), field));
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section >= 0 &&
        section < columnCount())
        return m_columns[static_cast<size_t>(section)].title;
    return {};
}

bool GridModel::canFetchMore(const QModelIndex& parent) const {
    return m_source.canFetchMore(parent);
}

void GridModel::fetchMore(const QModelIndex& parent) {
    m_source.fetchMore(parent);
}

DbGrid::DbGrid(QWidget* parent) : QTableView(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setDefaultSectionSize(80);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { emit titleClicked(columnTitle(section)); });
    watchActivation();
}

void DbGrid::setDataSource(sql::DataSource* source, std::vector<GridColumn> columns) {
    m_source = source;
    std::vector<int> widths;
    for (const GridColumn& c : columns)
        widths.push_back(c.width);
    setModel(new GridModel(*source, std::move(columns), this));
    for (size_t i = 0; i < widths.size(); ++i)
        if (widths[i] > 0)
            setColumnWidth(static_cast<int>(i), widths[i]);
    sql::Dataset* rows = &source->dataset();
    connect(model(), &QAbstractItemModel::modelReset, this, [this] { showCurrent(); });
    connect(rows, &sql::Dataset::currentChanged, this, [this] { showCurrent(); });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, rows](const QModelIndex& current) {
                if (m_syncing || !current.isValid())
                    return;
                ui::guarded(this, [&] { rows->setCurrentRow(current.row()); });
            });
    showCurrent();
}

void DbGrid::showCurrent() {
    if (!m_source || !selectionModel())
        return;
    const int row = m_source->dataset().currentRow();
    m_syncing = true;
    if (row >= 0 && row < model()->rowCount()) {
        const int column = currentIndex().isValid() ? currentIndex().column() : 0;
        const QModelIndex index = model()->index(row, column);
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                     QItemSelectionModel::Rows);
        scrollTo(index);
    } else {
        selectionModel()->clear();
    }
    m_syncing = false;
}

// Once the grid's window is the one in use, its columns are checked.
void DbGrid::watchActivation() {
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focused) {
        if (focused && focused == window()->windowHandle())
            if (auto* m = qobject_cast<GridModel*>(model()))
                m->checkFields();
    });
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
        void (sql::Dataset::*move)();
    };
    const Spec specs[] = {{"First", "|◀", "Első sor", &sql::Dataset::first},
                          {"Prior", "◀", "Előző sor", &sql::Dataset::prior},
                          {"Next", "▶", "Következő sor", &sql::Dataset::next},
                          {"Last", "▶|", "Utolsó sor", &sql::Dataset::last}};
    for (const Spec& s : specs) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(s.name));
        b->setText(QString::fromUtf8(s.text));
        b->setToolTip(QString::fromUtf8(s.hint));
        b->setFocusPolicy(Qt::TabFocus);
        layout->addWidget(b);
        const auto move = s.move;
        connect(b, &QToolButton::clicked, this, [this, move] {
            if (m_source)
                ui::guarded(this, [&] { (m_source->dataset().*move)(); });
        });
    }
}

void DbNavigator::setDataSource(sql::DataSource* source) {
    m_source = source;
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
        if (focused && focused == window()->windowHandle())
            checkField(this, m_source->dataset(), m_field);
    });
    refreshText();
}

void DbText::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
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
    const int leftIndent = indent() >= 0      ? indent()
                           : frameWidth() > 0 ? metrics.horizontalAdvance(QLatin1Char('x')) / 2
                                              : 0;
    const int room = contentsRect().width() - 2 * margin() - leftIndent;
    const QString shown = metrics.elidedText(m_value, Qt::ElideRight, room);
    setText(shown);
    setToolTip(shown == m_value ? QString() : m_value);
}

} // namespace app
