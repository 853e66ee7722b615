/*
 * Runs the daily cash report. The date picker chooses the day. A change of day reloads the
 * recorded total into Edit1 and the day's list without the kFt column. "Kigyüjtés" also fills
 * Edit2 with the day's total rounded to fives and lists the day with kFt. "Button7" prints
 * Lista12.frf in landscape with the day and the two totals as they stand in the edits. On each
 * programmatic show the day resets to today, both totals blank and the list closes.
 */
#include "Unit34.h"

#include "ui_Unit34.h"

#include "Windows.h"

#include "Nyomtat.h"
#include "Unit2.h"
#include "conv/Conventions.h"
#include "ui/Dialogs.h"

#include <QShowEvent>

TForm34::TForm34(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TForm34>()) {
    ui->setupUi(this);
    app::centreOnDesktop(this);
    ui->DateTimePicker1->setDisplayFormat(conv::shortDateFormat());
    // kFt is the row's cash-rounded amount; only "Kigyüjtés" reads it, a change of day does not.
    ui->DBGrid1->setDataSource(
        Data->DSQ70, {{QStringLiteral("kBizszam"), QStringLiteral("Biz.szám")},
                      {QStringLiteral("jNeve"), QStringLiteral("Neve"), 150},
                      {QStringLiteral("kDatum"), QStringLiteral("Dátum")},
                      {QStringLiteral("kKiFt"), QStringLiteral("Bérleti díj (Ft)"), 100},
                      {QStringLiteral("kFt"), QStringLiteral("Kifizetett (Ft)"), 100, true},
                      {QStringLiteral("kSzoveg"), QStringLiteral("kSzoveg"), 180},
                      {QStringLiteral("jIrszam"), QStringLiteral("Irszám")},
                      {QStringLiteral("jHelyseg"), QStringLiteral("Helység")},
                      {QStringLiteral("jUtca"), QStringLiteral("Utca"), 130},
                      {QStringLiteral("jAnyja"), QStringLiteral("Anyja"), 120},
                      {QStringLiteral("jSzul"), QStringLiteral("Szül.év")},
                      {QStringLiteral("IDk"), QStringLiteral("IDk")},
                      {QStringLiteral("kKod"), QStringLiteral("kKod")},
                      {QStringLiteral("IDj"), QStringLiteral("IDj")},
                      {QStringLiteral("jKod"), QStringLiteral("jKod")},
                      {QStringLiteral("IDk"), QStringLiteral("IDk")}});
    ui->DBNavigator1->setDataSource(Data->DSQ70);
    connect(ui->Button1, &QPushButton::clicked, this,
            [this] { ui::guarded(this, [this] { Button1Click(); }); });
    connect(ui->DateTimePicker1, &QDateEdit::dateChanged, this,
            [this] { ui::guarded(this, [this] { DateTimePicker1Change(); }); });
    connect(ui->Button7, &QPushButton::clicked, this,
            [this] { ui::guarded(this, [this] { Button7Click(); }); });
    connect(ui->Button5, &QPushButton::clicked, this, &QDialog::reject);
}

TForm34::~TForm34() = default;

void TForm34::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // The blocker keeps setDate from emitting dateChanged, so showing the window loads no list; it
    // lifts when this function ends.
    const QSignalBlocker quiet(ui->DateTimePicker1);
    ui->DateTimePicker1->setDate(QDate::currentDate());
    ui->Edit1->setText(QStringLiteral(" "));
    ui->Edit2->setText(QStringLiteral(" "));
    // The list is loaded by "Kigyüjtés" or a change of day, not by rows another window left.
    Data->ZQ70->close();
}

QDate TForm34::cashDay() const {
    return ui->DateTimePicker1->date();
}

void TForm34::Button1Click() {
    recordedTotal();
    sql::Query& q = *Data->ZQ71;
    q.close();
    // Each amount is rounded to the nearest 5 before summing. For example, 1232 gives
    // floor(1234.5/5)*5 = 1230, 1233 gives floor(1235.5/5)*5 = 1235, and a storno of -1232 gives
    // floor(-1229.5/5)*5 = -1230.
    q.setSql({QStringLiteral("SELECT SUM(FLOOR((kKiFt+2.5)/5)*5) AS kFt"),
              QStringLiteral("FROM kifiz"), QStringLiteral("WHERE kDatum = :p1")});
    q.setParamDate(QStringLiteral("p1"), cashDay());
    q.open();
    ui->Edit2->setText(q.fieldByName(QStringLiteral("kFt")).asString());
    // The list reads the same day as the totals, so the rows match both sums.
    listDay(true);
}

// Only Edit1 and the list follow the day; Edit2 keeps the value of the last "Kigyüjtés".
void TForm34::DateTimePicker1Change() {
    recordedTotal();
    listDay(false);
}

void TForm34::recordedTotal() {
    sql::Query& q = *Data->ZQ71;
    q.close();
    q.setSql({QStringLiteral("SELECT SUM(kKiFt) AS mFt"), QStringLiteral("FROM kifiz"),
              QStringLiteral("WHERE kDatum = :p1")});
    q.setParamDate(QStringLiteral("p1"), cashDay());
    q.open();
    ui->Edit1->setText(q.fieldByName(QStringLiteral("mFt")).asString());
}

// The day's rows by voucher number, standing on the last; with the cash-rounded kFt or without.
void TForm34::listDay(bool withCash) {
    sql::Query& q = *Data->ZQ70;
    q.close();
    q.setSql({withCash ? QStringLiteral("SELECT *, FLOOR((kKiFt+2.5)/5)*5 AS kFt")
                       : QStringLiteral("SELECT *"),
              QStringLiteral("FROM kifiz"),
              QStringLiteral("JOIN tulaj ON tulaj.jKod = kifiz.kNevkod"),
              QStringLiteral("WHERE kDatum = :p1"), QStringLiteral("ORDER BY kBizszam")});
    q.setParamDate(QStringLiteral("p1"), cashDay());
    q.open();
    q.last();
}

void TForm34::Button7Click() {
    // The totals are printed as the edits show them, not read again.
    reports::setVariable(QStringLiteral("v_nap"), conv::dateToText(cashDay()));
    reports::setVariable(QStringLiteral("v_mFt"), ui->Edit1->text());
    reports::setVariable(QStringLiteral("v_kFt"), ui->Edit2->text());
    reports::setLandscape();
    reports::showReport(QStringLiteral("Lista12.frf"), this);
}
