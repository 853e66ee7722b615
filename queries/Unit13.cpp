/*
 * Runs the lot query window: the lot list in ZQ20 on grid 1, the shares of the marked lot in ZQ10
 * on grid 2 and the owner page, the all-lots area in Edit1 and the marked lot's total in Edit3. A
 * RowFollower on ZQ20, keyed by tKod, calls showShares when the marked lot changes. Every re-read
 * of the list (opening, prefix search, column sort) goes through readLots under a Pause and is
 * then followed by one explicit follow(), so the shares are read once, for the row the list lands
 * on.
 */
#include "Unit13.h"

#include "QueryParts.h"
#include "RowFollower.h"
#include "ui_Unit13.h"

#include "DbWidgets.h"
#include "EnterKey.h"
#include "ListBehaviours.h"
#include "Unit2.h"
#include "Unit8.h"
#include "Windows.h"
#include "conv/Conventions.h"
#include "ui/Dialogs.h"

#include <QShowEvent>

namespace {

// Default order, shared by the opening, the prefix search and the HRSZ sort entry.
const QString kByLotNumber = QStringLiteral("ORDER BY tHRSZ");
const QString kLotNumberCaption = QStringLiteral("A lista, \"HRSZ\" szerint");

} // namespace

TForm13::TForm13(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TForm13>()) {
    ui->setupUi(this);
    app::fixDialog(this, 689, 503);

    // Every field here comes from the SELECT * over hrsz in readLots.
    ui->DBGrid1->setDataSource(
        Data->DSQ20, {{QStringLiteral("tHRSZ"), QStringLiteral("HRSZ"), 80},
                      {QStringLiteral("tKod"), QStringLiteral("Kód"), 50},
                      {QStringLiteral("tTelepules"), QStringLiteral("Település"), 120},
                      {QStringLiteral("tHA"), QStringLiteral("HA"), 80},
                      {QStringLiteral("IDt"), QStringLiteral("ID"), 50},
                      {QStringLiteral("tAK"), QStringLiteral("AK"), 70},
                      {QStringLiteral("tFekves"), QStringLiteral("Fekvés"), 90},
                      {QStringLiteral("tHanyad"), QStringLiteral("Hányad"), 60},
                      {QStringLiteral("tBERLOKod"), QStringLiteral("Bérlökód"), 60},
                      {QStringLiteral("tMegjegyzes"), QStringLiteral("Megjegyzés"), 160}});
    ui->DBNavigator1->setDataSource(Data->DSQ20);
    // ZQ10 is filled by TForm8::openShareList, so its columns and page bindings come from TForm8
    // as well.
    ui->DBGrid2->setDataSource(Data->DSQ10, TForm8::shareColumns());
    ui->DBNavigator2->setDataSource(Data->DSQ10);
    TForm8::bindOwnerPage(this, Data->DSQ10);
    app::setComputedEdit(ui->Edit1);
    app::setComputedEdit(ui->Edit3);

    // The share page and the lot total stand on the lot marked in the list, however it moved.
    m_follower = new RowFollower(
        *Data->ZQ20, QStringLiteral("tKod"), [this] { showShares(); }, this);
    // The search reads the list through readLots, which pauses the follower; the shares catch up
    // only through the afterSearch follow().
    auto* search = new app::PrefixSearch(
        ui->Edit2, ui->Button1, *Data->ZQ20, [this] { readLots(kByLotNumber); },
        QStringLiteral("tHRSZ"), kLotNumberCaption, ui->Label6);
    search->setAfterSearch([this] { m_follower->follow(); });
    m_sort = std::make_unique<app::ColumnSort>(
        [this](const QString& orderBy) {
            // Example: clicking "Kód" re-reads the list with ORDER BY tkod, then follow() reads
            // the shares of the new current lot.
            readLots(orderBy);
            m_follower->follow();
        },
        std::vector<app::SortColumn>{{QStringLiteral("HRSZ"), kByLotNumber, kLotNumberCaption},
                                     {QStringLiteral("Kód"), QStringLiteral("ORDER BY tkod"),
                                      QStringLiteral("A lista, \"Sorszám\" szerint")},
                                     {QStringLiteral("Település"),
                                      QStringLiteral("ORDER BY tTelepules"),
                                      QStringLiteral("A lista, \"Helységnév\" szerint")},
                                     {QStringLiteral("HA"), QStringLiteral("ORDER BY tHA"),
                                      QStringLiteral("A lista, \"ha,m2\" szerint")},
                                     {QStringLiteral("ID"), QStringLiteral("ORDER BY IDt"),
                                      QStringLiteral("A lista, \"ID\" szerint")}},
        ui->Label6);
    // Sort entries are keyed by the grid captions HRSZ, Kód, Település, HA and ID, so a renamed
    // caption needs its entry renamed too.
    connect(ui->DBGrid1, &app::DbGrid::titleClicked, this,
            [this](const QString& title) { ui::guarded(this, [&] { DBGrid1TitleClick(title); }); });

    connect(ui->Button5, &QPushButton::clicked, this,
            [this] { ui::guarded(this, [this] { Button5Click(); }); });
    connect(ui->Button2, &QPushButton::clicked, this, &QDialog::reject);
    app::EnterKeyHandler::install(this);
}

TForm13::~TForm13() = default;

void TForm13::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore after minimizing;
    // only shows made by the program read the lists.
    if (!event->spontaneous())
        ui::guarded(this, [this] { openingSteps(); });
}

void TForm13::openingSteps() {
    readLots(kByLotNumber);
    ui->Edit1->setText(conv::displayNumber(queries::allLotsArea(), 4));
    m_follower->follow();
}

void TForm13::readLots(const QString& orderBy) {
    const RowFollower::Pause pause(*m_follower);
    app::reopen(*Data->ZQ20, {QStringLiteral("SELECT *"), QStringLiteral("FROM hrsz"), orderBy});
}

void TForm13::showShares() {
    TForm8::openShareList(*Data->ZQ10);
    f2_reszosszes();
}

void TForm13::f2_reszosszes() {
    ui->Edit3->setText(conv::displayNumber(TForm8::lotArea(), 4));
}

void TForm13::DBGrid1TitleClick(const QString& title) {
    m_sort->sortBy(title);
}

// The title sheet copy of the lot marked in the list.
void TForm13::Button5Click() {
    TForm8::printTitleSheet(this);
}
