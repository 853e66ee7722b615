#include "Unit9.h"

#include "Unit8.h"
#include "ui_Unit9.h"

#include "EnterKey.h"
#include "Handover.h"
#include "KeyFilters.h"
#include "ListBehaviours.h"
#include "Unit2.h"
#include "Unit7.h"
#include "Windows.h"
#include "conv/Conventions.h"
#include "ui/Dialogs.h"
#include "ui/Wiring.h"

#include <QShowEvent>
#include <exception>
#include <optional>

namespace {

const QString kFillError =
    QStringLiteral("Hiba a hányad módosítás Edit-ben való megjelenitésekor!");

// A whole number typed into a digit-only edit; nothing when it is empty or out of range.
std::optional<qint64> wholeNumber(const QString& text) {
    try {
        return conv::textToInteger(text);
    } catch (const conv::ConversionError&) {
        return std::nullopt;
    }
}

} // namespace

TForm9::TForm9(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TForm9>()) {
    ui->setupUi(this);
    app::fixDialog(this, 578, 533);
    setWindowTitle(g_entry_caption);

    const QString lotFields[] = {
        QStringLiteral("tHRSZ"),      QStringLiteral("IDt"),     QStringLiteral("tKod"),
        QStringLiteral("tTelepules"), QStringLiteral("tFekves"), QStringLiteral("tHA"),
        QStringLiteral("tAK"),        QStringLiteral("tHanyad"), QStringLiteral("tMegjegyzes")};
    for (int i = 0; i < 9; ++i)
        ui::child<app::DbText>(this, QStringLiteral("DBText%1").arg(i + 1))
            ->setField(Data->DSQ20, lotFields[i]);
    app::setWholeNumberFilter(ui->Edit4);
    app::setWholeNumberFilter(ui->Edit5);
    app::setComputedEdit(ui->Edit13);
    app::setComputedEdit(ui->Edit14);

    using sql::Kind;
    m_entry = std::make_unique<app::EntryDialog>(
        this, Data->ZCon1,
        app::EntryDialog::Texts{QStringLiteral("Új tulajdoni hányad"),
                                QStringLiteral("Hiba az append vagy edit közben az HRSZ-ban!"),
                                QStringLiteral("Hiba: Újban, INSERT-append a Hányad-ban "),
                                QStringLiteral("Hiba: Újban, INSERT-edit a HRSZ-ban ")},
        std::vector<app::RequiredField>{
            {ui->Edit4, QStringLiteral("Üres tulajdoni hányad!")},
            {ui->Edit5, QStringLiteral("Üres tulajdoni hányad osztója!")},
            {ui->Edit8, QStringLiteral("Üres a jogosult neve!")}},
        std::vector<app::EntryField>{
            {ui->Edit1, QStringLiteral("IDh"), QStringLiteral("p0"), Kind::Integer, true},
            {ui->Edit2, QStringLiteral("hKod"), QStringLiteral("p1"), Kind::Integer, true},
            {ui->Edit11, QStringLiteral("hNEVkod"), QStringLiteral("p3"), Kind::Integer},
            {ui->Edit3, QStringLiteral("hBhat"), QStringLiteral("p4")},
            {ui->Edit4, QStringLiteral("hHanyada"), QStringLiteral("p5"), Kind::Integer},
            {ui->Edit5, QStringLiteral("hHanyad"), QStringLiteral("p6"), Kind::Integer},
            {ui->Edit6, QStringLiteral("hJogcim"), QStringLiteral("p7")},
            {ui->Edit7, QStringLiteral("hJogallas"), QStringLiteral("p8")},
            {ui->Edit9, QStringLiteral("hMegjegyzes"), QStringLiteral("p9")},
            {ui->Edit10, QStringLiteral("hBERLOkod"), QStringLiteral("p10"), Kind::Integer, true}});
    // A picker opened from here may set g_entry_caption for its own entry dialogs.
    m_entry->keepMode();

    connect(ui->Edit4, &QLineEdit::editingFinished, this,
            [this] { ui::guarded(this, [this] { Edit4Exit(); }); });
    connect(ui->Edit5, &QLineEdit::editingFinished, this,
            [this] { ui::guarded(this, [this] { Edit4Exit(); }); });
    connect(ui->Edit8, &QLineEdit::textEdited, this, [this] { Edit8Edited(); });
    connect(ui->Button1, &QPushButton::clicked, this,
            [this] { ui::guarded(this, [this] { Button1Click(); }); });
    connect(ui->Button2, &QPushButton::clicked, this,
            [this] { ui::guarded(this, [this] { Button2Click(); }); });
    connect(ui->Button5, &QPushButton::clicked, this, &QDialog::reject);
    app::EnterKeyHandler::install(this);
}

TForm9::~TForm9() = default;

bool TForm9::f_hanyad() {
    if (!m_entry->fill(*Data->ZQ10, kFillError))
        return false;
    try {
        m_fee = Data->ZQ10->fieldByName(QStringLiteral("hDij")).asString();
        computeFigures();
        g_owner_key = Data->ZQ10->fieldByName(QStringLiteral("hNEVkod")).asString();
        // Only the share's own owner is read (the picker reads the whole list when it opens);
        // were he gone, nobody else may take his place.
        sql::Query& owners = *Data->ZQ30;
        owners.close();
        owners.setSql({QStringLiteral("SELECT * FROM tulaj"), QStringLiteral("WHERE jKod = :p1"),
                       QStringLiteral("ORDER BY jNeve")});
        owners.setParamAs(QStringLiteral("p1"), sql::Kind::Integer, g_owner_key);
        owners.open();
        if (app::positionByCode(owners, QStringLiteral("jKod"), g_owner_key))
            showOwner(*Data->ZQ30);
        else
            clearOwner();
        return true;
    } catch (const std::exception&) {
        ui::messages().information(this, kFillError);
        return false;
    }
}

void TForm9::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        ui::guarded(this, [this] { openingSteps(); });
}

// The next code is taken when the share is written, inside its transaction; the denominator
// proposed is the lot's common one.
void TForm9::openingSteps() {
    if (m_entry->isNewMode())
        ui->Edit5->setText(Data->ZQ20->fieldByName(QStringLiteral("tHanyad")).asString());
    ui->Edit3->setFocus();
}

void TForm9::Edit4Exit() {
    computeFigures();
}

void TForm9::Edit8Edited() {
    if (!ui->Edit11->text().isEmpty())
        clearOwner();
}

// The figures follow the fraction: while the numerator or the denominator is empty or 0 there
// are none, so that figures of an earlier fraction are never stored.
void TForm9::computeFigures() {
    const std::optional<qint64> numerator = wholeNumber(ui->Edit4->text());
    const std::optional<qint64> denominator = wholeNumber(ui->Edit5->text());
    if (!numerator || !denominator || *numerator == 0 || *denominator == 0) {
        m_area = 0;
        m_ak = 0;
        ui->Edit13->clear();
        ui->Edit14->clear();
        return;
    }
    const sql::Query& lot = *Data->ZQ20;
    const double fraction = static_cast<double>(*numerator) / static_cast<double>(*denominator);
    m_area = conv::roundHalfAway(fraction * lot.fieldByName(QStringLiteral("tHA")).asFloat(), 4);
    m_ak = conv::roundHalfAway(fraction * lot.fieldByName(QStringLiteral("tAK")).asFloat(), 2);
    ui->Edit13->setText(conv::displayNumber(m_area, 4));
    ui->Edit14->setText(conv::displayNumber(m_ak, 2));
}

void TForm9::showOwner(const sql::Dataset& owners) {
    const auto field = [&owners](const char* name) {
        return owners.fieldByName(QString::fromLatin1(name)).asString();
    };
    ui->Edit11->setText(field("jkod"));
    ui->Edit8->setText(field("jNeve"));
    ui->Label10->setText(QStringLiteral("sz.: ") + field("jSzul"));
    ui->Label11->setText(QStringLiteral("a.n.: ") + field("jAnyja"));
    ui->Label12->setText(QStringLiteral("Cime: ") + field("jIrszam") + QStringLiteral("  ") +
                         field("jHelyseg") + QStringLiteral("  ") + field("jUtca"));
}

void TForm9::clearOwner() {
    ui->Edit11->clear();
    ui->Label10->setText(QStringLiteral("sz.:"));
    ui->Label11->setText(QStringLiteral("a.n.:"));
    ui->Label12->setText(QStringLiteral("Cime:"));
}

// The owner register as a picker, opened on the typed beginning of the name. Only "Kiválaszt"
// hands its highlighted owner back; "Mégsem" and the close box leave the dialog's owner as it was.
void TForm9::Button1Click() {
    g_owner_prefix = ui->Edit8->text();
    g_owner_caller = QStringLiteral("Tulajdoni lapról");
    int result = QDialog::Rejected;
    {
        TForm7 picker(this);
        result = ui::showModal(picker);
    }
    g_owner_caller.clear();
    const sql::Query& owners = *Data->ZQ30;
    if (result == QDialog::Accepted && owners.currentRow() >= 0 && !owners.isEmpty())
        showOwner(owners);
}

void TForm9::Button2Click() {
    m_entry->save({[this] { return shareIsSound(); }, [] { return highestCode(); },
                   [this](const QString& code) { insertShare(code); }, [this] { replaceShare(); },
                   [] {
                       TForm8::openShareList(*Data->ZQ10);
                       app::positionByCode(*Data->ZQ10, QStringLiteral("hKod"), g_lot_key);
                   },
                   QStringLiteral("hanyad")});
}

// After the required fields: a denominator of 0 has no share, and a share needs an owner chosen
// from the register (a name typed by hand names nobody). The figures are taken afresh from the
// fraction as it stands.
bool TForm9::shareIsSound() {
    if (wholeNumber(ui->Edit5->text()) == qint64(0)) {
        ui::messages().information(this, QStringLiteral("A nevező nem lehet nulla!"));
        ui->Edit5->setFocus();
        return false;
    }
    if (ui->Edit11->text().trimmed().isEmpty()) {
        ui::messages().information(this, QStringLiteral("Nincs kiválasztva tulajdonos!"));
        ui->Edit8->setFocus();
        return false;
    }
    computeFigures();
    return true;
}

// The highest share code, read inside the save's transaction and locked until it ends.
QString TForm9::highestCode() {
    sql::Query& q = *Data->ZQ13;
    q.close();
    q.setSql({QStringLiteral("SELECT MAX(hKod) AS hKod FROM hanyad FOR UPDATE")});
    q.open();
    return q.fieldByName(QStringLiteral("hKod")).asString();
}

void TForm9::bindFigures(sql::Query& statement) const {
    statement.setParamAs(QStringLiteral("p2"), sql::Kind::Integer,
                         Data->ZQ20->fieldByName(QStringLiteral("tKod")).asString());
    statement.setParamFloat(QStringLiteral("p11"), m_area);
    statement.setParamFloat(QStringLiteral("p12"), m_ak);
}

void TForm9::insertShare(const QString& code) {
    sql::Query& q = *Data->ZQ12;
    q.close();
    q.clearSql();
    q.addSql(QStringLiteral("INSERT INTO hanyad ( hKod, hHRSZkod, hNEVkod, hBhat, hHanyada, "
                            "hHanyad, hJogcim, hJogallas, hMegjegyzes, hBERLOkod,  hHa,  hAk )"));
    q.addSql(QStringLiteral("VALUES ( :p1, :p2, :p3, :p4, :p5, :p6, :p7, :p8, :p9, :p10, :p11, "
                            ":p12 )"));
    m_entry->bind(q, false);
    bindFigures(q);
    q.setParamInteger(QStringLiteral("p1"), conv::textToInteger(code));
    q.setParamInteger(QStringLiteral("p10"), 1);
    q.execSql();
    ui->Edit2->setText(code);
    g_lot_key = ui->Edit2->text();
}

void TForm9::replaceShare() {
    sql::Query& q = *Data->ZQ12;
    q.close();
    q.clearSql();
    // The replace writes the whole row: the fee of the last rate computation goes with it, or
    // the next yearly prescription would find none.
    q.addSql(QStringLiteral("REPLACE INTO hanyad ( IDh, hKod, hHRSZkod, hNEVkod, hBhat, "
                            "hHanyada, hHanyad, hJogcim, hJogallas, hMegjegyzes, hBERLOkod,  "
                            "hHa, hAk, hDij  )"));
    q.addSql(QStringLiteral("VALUES ( :p0, :p1, :p2, :p3, :p4, :p5, :p6, :p7, :p8, :p9, :p10, "
                            ":p11, :p12, :p13 )"));
    m_entry->bind(q, true);
    bindFigures(q);
    q.setParamAs(QStringLiteral("p13"), sql::Kind::Decimal, m_fee);
    q.execSql();
    g_lot_key = ui->Edit2->text();
}
