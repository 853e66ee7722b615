/*
 * Dialog that sets a fee per hectare for each cultivation branch. Showing it loads the distinct
 * branches of hrsz through ZQ23 into m_branches and the grid, one editable rate per row starting
 * at 0. Button5 checks every rate with checkedRates, then writes hDij of the matching shares with
 * one UPDATE per branch through ZQ13. FormShow must fill m_branches before Button5 runs, because
 * rates are matched to branches by position.
 */
#include "Unit24.h"

#include "EnterKey.h"
#include "FeeInput.h"
#include "Windows.h"
#include "ui_Unit24.h"

#include "Unit2.h"
#include "sql/Transaction.h"
#include "ui/Dialogs.h"

#include <QShowEvent>

namespace {
// Grid columns: the row number, the branch name and the rate.
constexpr int kRowColumn = 0;
constexpr int kBranchColumn = 1;
constexpr int kRateColumn = 2;
} // namespace

TForm24::TForm24(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TForm24>()) {
    ui->setupUi(this);
    app::fixDialog(this, 380, 336);
    fee::StringGrid* grid = ui->StringGrid1;
    grid->setColumnCount(3);
    grid->setColumnWidth(kRowColumn, 64);
    grid->setColumnWidth(kBranchColumn, 143);
    grid->setColumnWidth(kRateColumn, 64);
    connect(ui->Button5, &QPushButton::clicked, this,
            [this] { ui::guarded(this, [this] { Button5Click(); }); });
    connect(ui->Button7, &QPushButton::clicked, this, &QDialog::reject);
    app::EnterKeyHandler::install(this);
}

TForm24::~TForm24() = default;

void TForm24::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Only the application's own show reloads, so rates already typed survive.
    if (!event->spontaneous())
        ui::guarded(this, [this] { FormShow(); });
}

void TForm24::FormShow() {
    sql::Query& q = *Data->ZQ23;
    q.close();
    q.setSql({QStringLiteral("SELECT tMuvag FROM hrsz"), QStringLiteral("GROUP BY tMuvag")});
    q.open();
    m_branches.clear();
    // GROUP BY gives one row per distinct tMuvag, with a null branch as one row of its own.
    for (q.first(); !q.eof(); q.next()) {
        const sql::Field branch = q.fieldByName(QStringLiteral("tMuvag"));
        // isNull is kept apart from the text, so a missing branch can later be told from its empty
        // name.
        m_branches.push_back({branch.asString(), branch.isNull()});
    }

    fee::StringGrid* grid = ui->StringGrid1;
    grid->setDataRows(static_cast<int>(m_branches.size()));
    grid->setHorizontalHeaderLabels(
        {QString(), QStringLiteral("Művelási ág"), QStringLiteral("Díj Ft")});
    for (int row = 1; row <= static_cast<int>(m_branches.size()); ++row) {
        grid->setCell(kRowColumn, row, QString::number(row));
        grid->setCell(kBranchColumn, row, m_branches[static_cast<size_t>(row - 1)].name);
        grid->setCell(kRateColumn, row, QStringLiteral("0"), true);
    }
    // Typing goes straight into the first rate.
    if (!m_branches.empty())
        grid->setCurrentIndex(grid->cellIndex(kRateColumn, 1));
}

std::optional<std::vector<QString>> TForm24::checkedRates() {
    fee::StringGrid* grid = ui->StringGrid1;
    // Without this step, a rate still being typed would be read as the cell's old text.
    grid->commitEdit();
    std::vector<QString> rates;
    for (int row = 1; row <= static_cast<int>(m_branches.size()); ++row) {
        const std::optional<QString> rate = fee::rateText(grid->cell(kRateColumn, row));
        // The first bad row stops the check, so nothing is written while any rate is wrong.
        if (!rate) {
            ui::messages().information(this, QStringLiteral("Hibás díj: ") +
                                                 m_branches[static_cast<size_t>(row - 1)].name);
            grid->focusCell(kRateColumn, row);
            return std::nullopt;
        }
        rates.push_back(*rate);
    }
    return rates;
}

// Every share of a listed branch gets rate x area; all branches in one transaction, so a failure
// leaves every fee as it was.
void TForm24::Button5Click() {
    // All rates are checked before the transaction opens.
    const std::optional<std::vector<QString>> rates = checkedRates();
    if (!rates)
        return;
    sql::Transaction transaction(Data->ZCon1);
    sql::Query& q = *Data->ZQ13;
    for (size_t i = 0; i < m_branches.size(); ++i) {
        if (m_branches[i].missing)
            continue; // a missing branch equals no lot's branch
        q.close();
        q.setSql({QStringLiteral("UPDATE hanyad, hrsz"),
                  QStringLiteral("SET hanyad.hDij = :p1 * hHA"),
                  QStringLiteral("WHERE (hanyad.hHrszkod = hrsz.tKod) AND (hrsz.tMuvag = :p2)")});
        // The rate is bound as a decimal from the number text. A rate of 12,5 on a share with hHA
        // 2 gives hDij 25.
        q.setParamAs(QStringLiteral("p1"), sql::Kind::Decimal, (*rates)[i]);
        q.setParamText(QStringLiteral("p2"), m_branches[i].name);
        q.execSql();
    }
    transaction.commit();
    ui::messages().information(this, QStringLiteral("Számítás vége."));
}
