/*
 * Base of the owner pickers. setupPicker finds the designer widgets by name and binds the grid,
 * navigator, details and prefix search to the given query and source; a derived picker supplies
 * Button1Click. Each non-spontaneous show reopens the list by name. writeRows wraps the derived
 * picker's inserts in one transaction, then checks the owner's shares to report an owner already
 * listed. setupPicker must run first, since m_list starts null.
 */
#include "OwnerPicker.h"

#include "DbWidgets.h"
#include "ListBehaviours.h"
#include "OwnerColumns.h"
#include "Windows.h"

#include "Unit2.h"
#include "sql/DataSource.h"
#include "sql/Query.h"
#include "sql/Transaction.h"
#include "ui/Dialogs.h"
#include "ui/Wiring.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <exception>

namespace {

// Shared by reopenList and the prefix search, so both build the same owner list.
const QStringList kOwnerList = {QStringLiteral("SELECT * FROM tulaj"),
                                QStringLiteral("ORDER BY jNeve")};

} // namespace

OwnerPicker::OwnerPicker(QWidget* parent) : QDialog(parent) {}

void OwnerPicker::setupPicker(sql::Query& list, sql::DataSource& source, int clientWidth,
                              int clientHeight) {
    m_list = &list;
    app::fixDialog(this, clientWidth, clientHeight);
    m_caption = ui::child<QLabel>(this, "Label18");

    ui::child<app::DbGrid>(this, "DBGrid1")->setDataSource(&source, app::ownerColumns());
    ui::child<app::DbNavigator>(this, "DBNavigator1")->setDataSource(&source);
    app::bindOwnerDetails(this, &source);

    new app::PrefixSearch(
        ui::child<QLineEdit>(this, "Edit1"), ui::child<QPushButton>(this, "Button6"), list,
        {kOwnerList, QStringLiteral("jNeve"), QStringLiteral("A lista, \"Név\" szerint")},
        m_caption);
    connect(ui::child<QPushButton>(this, "Button1"), &QPushButton::clicked, this,
            [this] { ui::guarded(this, [this] { Button1Click(); }); });
    connect(ui::child<QPushButton>(this, "Button5"), &QPushButton::clicked, this, &QDialog::reject);
}

void OwnerPicker::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        ui::guarded(this, [this] { reopenList(); });
}

void OwnerPicker::reopenList() {
    app::reopen(*m_list, kOwnerList);
}

QString OwnerPicker::highlightedOwner() const {
    return m_list->fieldByName(QStringLiteral("jKod")).asString();
}

bool OwnerPicker::writeRows(const QString& owner, const std::function<quint64()>& writes) {
    quint64 changed = 0;
    {
        sql::Transaction transaction(Data->ZCon1);
        // The transaction's block ends before the duplicate check, so that check runs outside it.
        try {
            changed = writes();
            transaction.commit();
        } catch (const std::exception& e) {
            ui::messages().information(
                this, QStringLiteral("Hiba: Újban, INSERT-append a meghatalm-ban ") +
                          QLatin1Char('\n') + QString::fromUtf8(e.what()));
            // After the message the writes are rolled back and false is returned, with no
            // duplicate check.
            transaction.rollback();
            return false;
        }
    }
    // Zero changed rows means the owner has no shares or all were already entered; the share count
    // tells these apart. Example: an owner with 3 shares, all held, gives changed 0 and count 3,
    // so the message appears.
    if (changed == 0 && ownerHasShares(owner))
        ui::messages().information(this, QStringLiteral("Már szerepel a listában!"));
    return true;
}

bool OwnerPicker::ownerHasShares(const QString& owner) const {
    sql::Query& q = *Data->ZQ52;
    // The shared ZQ52 query is closed and its statement replaced.
    q.close();
    q.setSql({QStringLiteral("SELECT COUNT(*) AS db FROM hanyad"),
              QStringLiteral("WHERE hNevKod = :p1")});
    q.setParamAs(QStringLiteral("p1"), sql::Kind::Integer, owner);
    q.open();
    return q.fieldByName(QStringLiteral("db")).asInteger() > 0;
}
