/*
 * Runs the storno selection window. The owner list reopens on each programmatic show, captioned
 * with g_list_order, which the constructor sets to name order. "Név kiválasztás" loads the
 * highlighted owner's kifiz rows, joined with tulaj, into ZQ70 and their sum into Edit3 through
 * ZQ71. "Button7" opens TForm29 on the highlighted ZQ70 row. When that storno is accepted, the
 * list is reloaded for the same owner.
 */
#include "Unit28.h"

#include "OwnerList.h"
#include "Unit29.h"
#include "ui_Unit28.h"

#include "EnterKey.h"
#include "Handover.h"
#include "Windows.h"

#include "Unit2.h"
#include "ui/Dialogs.h"

#include <QShowEvent>

TForm28::TForm28(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TForm28>()) {
    ui->setupUi(this);
    app::fixDialog(this, 760, 640);
    m_owners = std::make_unique<OwnerList>(this);
    ui->DBGrid2->setDataSource(Data->DSQ70,
                               {{QStringLiteral("jNeve"), QStringLiteral("Neve"), 150},
                                {QStringLiteral("kDatum"), QStringLiteral("Kelte")},
                                {QStringLiteral("kKiFt"), QStringLiteral("Kifizetett Ft")},
                                {QStringLiteral("kBizszam"), QStringLiteral("Biz.szám")},
                                {QStringLiteral("jAnyja"), QStringLiteral("Anyja"), 120},
                                {QStringLiteral("jSzul"), QStringLiteral("Szül.idö")},
                                {QStringLiteral("jIrszam"), QStringLiteral("Irszám")},
                                {QStringLiteral("jHelyseg"), QStringLiteral("Helység")},
                                {QStringLiteral("jUtca"), QStringLiteral("Utca"), 130},
                                {QStringLiteral("kKod"), QStringLiteral("kKod")},
                                {QStringLiteral("jKod"), QStringLiteral("jKod")}});
    ui->DBNavigator2->setDataSource(Data->DSQ70);
    connect(ui->Button1, &QPushButton::clicked, this,
            [this] { ui::guarded(this, [this] { Button1Click(); }); });
    connect(ui->Button7, &QPushButton::clicked, this,
            [this] { ui::guarded(this, [this] { Button7Click(); }); });
    connect(ui->Button5, &QPushButton::clicked, this, &QDialog::reject);
    app::EnterKeyHandler::install(this);
    // The payment list starts empty: rows another window left in the slot are not this window's.
    Data->ZQ70->close();
    m_owners->reopen();
    // Set before the first show, so showEvent captions the list by name order.
    g_list_order = OwnerList::kNameOrder;
}

TForm28::~TForm28() = default;

void TForm28::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    ui::guarded(this, [this] {
        m_owners->reopen();
        m_owners->setCaption(g_list_order);
    });
}

void TForm28::Button1Click() {
    listPayments(OwnerList::highlightedCode());
}

void TForm28::listPayments(const QString& owner) {
    sql::Query& list = *Data->ZQ70;
    list.close();
    // SELECT * with the tulaj join gives TForm29 every field it reads from the same row: name,
    // address fields, jAnyja and jBERLOkod.
    list.setSql({QStringLiteral("SELECT * FROM kifiz"),
                 QStringLiteral("JOIN tulaj ON tulaj.jKod = kifiz.kNevkod"),
                 QStringLiteral("WHERE kNevkod = :p1")});
    // The owner code is bound as an integer parameter, as in the total below.
    list.setParamAs(QStringLiteral("p1"), sql::Kind::Integer, owner);
    list.open();
    sql::Query& total = *Data->ZQ71;
    total.close();
    total.setSql({QStringLiteral("SELECT SUM(kKiFt) AS mFt2"), QStringLiteral("FROM kifiz"),
                  QStringLiteral("WHERE kNevkod = :p1")});
    total.setParamAs(QStringLiteral("p1"), sql::Kind::Integer, owner);
    total.open();
    ui->Edit3->setText(total.fieldByName(QStringLiteral("mFt2")).asString());
    // m_listed keeps "Button7" off until a list exists. The reload uses m_listedOwner, not the
    // current highlight, because the highlight may have moved.
    m_listed = true;
    m_listedOwner = owner;
}

void TForm28::Button7Click() {
    if (!m_listed)
        return;
    TForm29 storno(this);
    // Nothing is shown when the voucher cannot be filled or the payment is refused.
    if (!storno.f2_bizonylat() || !storno.reversible())
        return;
    // A refused storno or a cancel ends rejected and leaves the list as it is.
    if (ui::showModal(storno) == QDialog::Accepted)
        listPayments(m_listedOwner);
}
