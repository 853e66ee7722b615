/*
 * Wires a window's owner list to the slot ZQ30. The grid, the navigator and the detail fields show
 * DSQ30. A prefix search and a column sort rewrite ZQ30's statement, and both are given the
 * caption label Label18. A click on a grid title sorts by that column, and reopen restores the
 * name-ordered statement and positions on g_owner_key.
 */
#include "OwnerList.h"

#include "DbWidgets.h"
#include "Handover.h"
#include "OwnerColumns.h"

#include "Unit2.h"
#include "ui/Dialogs.h"
#include "ui/Wiring.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Shared by the prefix search and the "Neve" sort, so both show the same caption for the name
// order.
const QString OwnerList::kNameOrder = QStringLiteral("A lista, \"Név\" szerint");

namespace {

// Built once on first use and returned by reference to the search and to reopen.
const QStringList& listStatement() {
    static const QStringList lines{QStringLiteral("SELECT * FROM tulaj"),
                                   QStringLiteral("ORDER BY jNeve")};
    return lines;
}

} // namespace

OwnerList::OwnerList(QDialog* form) : m_caption(ui::child<QLabel>(form, "Label18")) {
    auto* grid = ui::child<app::DbGrid>(form, "DBGrid1");
    grid->setDataSource(Data->DSQ30, app::ownerColumns());
    ui::child<app::DbNavigator>(form, "DBNavigator1")->setDataSource(Data->DSQ30);
    app::bindOwnerDetails(form, Data->DSQ30);

    new app::PrefixSearch(ui::child<QLineEdit>(form, "Edit1"),
                          ui::child<QPushButton>(form, "Button6"), *Data->ZQ30,
                          {listStatement(), QStringLiteral("jNeve"), kNameOrder}, m_caption);
    // Each entry pairs a column title with an ORDER BY clause and the caption for that order; the
    // grid's clicked title text is passed to sortBy.
    m_sort = std::make_unique<app::ColumnSort>(
        *Data->ZQ30, QStringLiteral("FROM tulaj"),
        std::vector<app::SortColumn>{
            {QStringLiteral("Kód"), QStringLiteral("ORDER BY jkod"),
             QStringLiteral("A lista, \"Kód\" szerint")},
            {QStringLiteral("Neve"), QStringLiteral("ORDER BY jNeve"), kNameOrder},
            {QStringLiteral("Helységnév"), QStringLiteral("ORDER BY jHelyseg"),
             QStringLiteral("A lista, \"Település\" szerint")}},
        m_caption);
    QObject::connect(grid, &app::DbGrid::titleClicked, form, [this, form](const QString& title) {
        ui::guarded(form, [&] { m_sort->sortBy(title); });
    });
}

OwnerList::~OwnerList() = default;

// Goes back to the name order whatever sort was chosen, then moves to the row whose jKod matches
// g_owner_key.
void OwnerList::reopen() {
    app::reopen(*Data->ZQ30, listStatement());
    app::positionByCode(*Data->ZQ30, QStringLiteral("jKod"), g_owner_key);
}

void OwnerList::setCaption(const QString& caption) {
    m_caption->setText(caption);
}

// The jKod of ZQ30's current row, as text.
QString OwnerList::highlightedCode() {
    return Data->ZQ30->currentText(QStringLiteral("jKod"));
}
