/*
 * Tells whether a lot or owner code is still referred to by other rows. It runs counting
 * statements in the shared query slots ZQ23 and ZQ33 and tests their field db. The must-stay
 * checks turn a nonzero count into a message and a true result. The registers' delete steps and
 * the table editors' delete rule use that result to keep the row.
 */
#include "RowUsage.h"

#include "Unit2.h"
#include "ui/Dialogs.h"

namespace usage {
namespace {

// Runs a counting statement with the code as :p1 (a code the row lacks refers to nothing) and
// reads its field db; an empty result counts as 0.
bool counted(sql::Query& q, std::initializer_list<QString> lines, const QString& code) {
    // Closing first lets the shared slot take a new statement.
    q.close();
    q.setSql(lines);
    q.setParamAs(QStringLiteral("p1"), sql::Kind::Integer, code);
    q.open();
    // Any nonzero count gives true; for example, a lot with 3 shares counts as used.
    return q.fieldByName(QStringLiteral("db")).asInteger() != 0;
}

} // namespace

bool lotUsed(const QString& lotCode) {
    return counted(*Data->ZQ23,
                   {QStringLiteral("SELECT hHRSZkod, count(hHRSZkod) as db"),
                    QStringLiteral("FROM  hanyad"), QStringLiteral("WHERE (hHRSZkod = :p1)"),
                    QStringLiteral("GROUP BY hHRSZkod")},
                   lotCode);
}

// firstLine has to name the count as db, as the first statement in ownerMustStay does.
bool ownerUsed(const QString& firstLine, const QString& ownerCode) {
    return counted(*Data->ZQ33,
                   {firstLine, QStringLiteral("FROM  hanyad"),
                    QStringLiteral("WHERE (hNEVkod = :p1)"), QStringLiteral("GROUP BY hNEVkod")},
                   ownerCode);
}

bool lotMustStay(QWidget* parent, const QString& lotCode) {
    if (!lotUsed(lotCode))
        return false;
    ui::messages().confirm(
        parent,
        QStringLiteral("A helyrajzi szám már szerepel a tulajdoni hányad nyilvántartásban !"));
    return true;
}

bool ownerMustStay(QWidget* parent, const QString& ownerCode) {
    const auto stays = [parent](const QString& message) {
        ui::messages().confirm(parent, message);
        return true;
    };
    // The checks run in order and stop at the first hit (shares, then payments, then powers of
    // attorney), so only one message appears.
    if (ownerUsed(QStringLiteral("SELECT hNEVkod, count(hNEVkod) as db"), ownerCode))
        return stays(QStringLiteral("A név már szerepel a tulajdoni hányad nyilvántartásban !"));
    if (counted(*Data->ZQ33,
                {QStringLiteral("SELECT count(*) AS db FROM kifiz WHERE kNevKod = :p1")},
                ownerCode))
        return stays(QStringLiteral("A név már szerepel a kifizetések között !"));
    // The one parameter p1 is matched against both owner columns of a power of attorney.
    if (counted(*Data->ZQ33,
                {QStringLiteral("SELECT count(*) AS db FROM meghatalm "
                                "WHERE mMzottKod = :p1 OR mMzoKod = :p1")},
                ownerCode))
        return stays(QStringLiteral("A név már szerepel a meghatalmazások között !"));
    // No shares, payments or powers of attorney refer to the owner, so the row may be deleted.
    return false;
}

} // namespace usage
