/*
 * Builds the common part of the lot and owner registers from a RegisterSpec. setupRegister wires
 * the grid, navigator, detail texts, prefix search, column sort and buttons, then reads the list
 * once and sets g_list_order to the default caption. When the window opens, openingSteps reuses
 * that first read and shows g_list_order on the caption, while later openings read the list again.
 * The four action buttons call the subclass's virtual handlers, each click under the standard
 * error guard. deleteHighlighted runs the delete sequence that a subclass describes with
 * DeleteSteps.
 */
#include "RegisterWindow.h"

#include "EnterKey.h"
#include "Handover.h"
#include "Windows.h"

#include "sql/DataSource.h"
#include "sql/Query.h"
#include "ui/Dialogs.h"
#include "ui/Wiring.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <exception>
#include <utility>

RegisterWindow::RegisterWindow(QWidget* parent) : QDialog(parent) {}

void RegisterWindow::setupRegister(const RegisterSpec& spec) {
    m_spec = spec;
    app::fixDialog(this, spec.clientWidth, spec.clientHeight);
    m_caption = ui::child<QLabel>(this, "Label18");

    auto* grid = ui::child<app::DbGrid>(this, "DBGrid1");
    grid->setDataSource(spec.source, spec.columns);
    connect(grid, &app::DbGrid::titleClicked, this,
            [this](const QString& title) { ui::guarded(this, [&] { DBGrid1TitleClick(title); }); });
    ui::child<app::DbNavigator>(this, "DBNavigator1")->setDataSource(spec.source);
    // DBText1 shows detailFields[0], DBText2 shows detailFields[1], and so on, so the form needs
    // one DBText for each detail field.
    for (size_t i = 0; i < spec.detailFields.size(); ++i)
        ui::child<app::DbText>(this, QStringLiteral("DBText%1").arg(i + 1))
            ->setField(spec.source, spec.detailFields[i]);

    new app::PrefixSearch(ui::child<QLineEdit>(this, "Edit1"),
                          ui::child<QPushButton>(this, "Button6"), *spec.list, spec.listDefault,
                          m_caption);
    // m_sort is kept for DBGrid1TitleClick; it builds each re-sort from fromLine and the sort
    // entries.
    m_sort = std::make_unique<app::ColumnSort>(*spec.list, spec.fromLine, spec.sorts, m_caption);

    // "Kiválaszt" and "Mégsem" only close: a picker's choice is the list's current row. The
    // result tells an opener that takes the row only from "Kiválaszt" how the window was left.
    onClick("Button7", [this] { accept(); });
    onClick("Button5", [this] { close(); });
    onClick("Button1", [this] { Button1Click(); });
    onClick("Button2", [this] { Button2Click(); });
    onClick("Button3", [this] { Button3Click(); });
    onClick("Button4", [this] { Button4Click(); });
    app::EnterKeyHandler::install(this);

    // The list is read here and flagged, so the first openList after creation skips a second read.
    reopenList();
    m_listJustRead = true;
    g_list_order = spec.listDefault.caption;
}

void RegisterWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        ui::guarded(this, [this] { openingSteps(); });
}

void RegisterWindow::openingSteps() {
    openList();
    m_caption->setText(g_list_order);
}

void RegisterWindow::openList() {
    // Read on creation; the opening that directly follows uses those rows instead of a second read.
    if (!std::exchange(m_listJustRead, false))
        reopenList();
}

void RegisterWindow::reopenList() {
    app::reopen(*m_spec.list, m_spec.listDefault.statement);
}

void RegisterWindow::DBGrid1TitleClick(const QString& title) {
    m_sort->sortBy(title);
}

void RegisterWindow::deleteHighlighted(const DeleteSteps& steps) {
    // blocked shows its own message, so nothing more is said here.
    if (steps.blocked())
        return;
    // The table's last row is never deleted: a count of 1, or of 0, gives the message and no
    // delete.
    if (steps.count() < 2) {
        ui::messages().information(this,
                                   QStringLiteral("Egy sornak maradni kell, nem törölhető ki."));
        return;
    }
    // An exception from remove, or from the refresh after it, shows failedText instead of
    // deletedText.
    try {
        steps.remove();
        ui::messages().information(this, steps.deletedText);
        m_spec.list->refresh();
    } catch (const std::exception&) {
        ui::messages().information(this, steps.failedText);
    }
}

void RegisterWindow::onClick(const char* button, std::function<void()> handler) {
    auto* b = ui::child<QPushButton>(this, button);
    // The handler is moved into the lambda, so each connection owns its own copy.
    connect(b, &QPushButton::clicked, this,
            [this, handler = std::move(handler)] { ui::guarded(this, handler); });
}
