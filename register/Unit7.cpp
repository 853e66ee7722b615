/*
 * Owner register window built on RegisterWindow. The constructor fills a RegisterSpec (ZQ30 as
 * list, default and alternative sorts with their captions, owner columns, detail fields, client
 * size), and setupRegister does the rest. openingSteps reopens the list and places the cursor,
 * either on a name prefix when called from the title sheet or on g_owner_key. The add and change
 * buttons run TForm6 modally and then openingSteps again. Delete goes through deleteHighlighted
 * with a usage check, a count, the DELETE and its messages, and Button4 prints every owner.
 */
#include "Unit7.h"

#include "Handover.h"
#include "OwnerColumns.h"
#include "RowUsage.h"
#include "Unit6.h"
#include "ui_Unit7.h"

#include "Nyomtat.h"
#include "Unit2.h"
#include "ui/Dialogs.h"

namespace {
// Shared by the default list and the name sort, and the same text TForm6 puts into g_list_order
// after a save.
const QString kListCaption = QStringLiteral("A lista, \"Név\" szerint");
}

TForm7::TForm7(QWidget* parent) : RegisterWindow(parent), ui(std::make_unique<Ui::TForm7>()) {
    ui->setupUi(this);
    RegisterSpec spec;
    spec.list = Data->ZQ30;
    spec.source = Data->DSQ30;
    spec.listDefault = {{QStringLiteral("SELECT * FROM tulaj"), QStringLiteral("ORDER BY jNeve")},
                        QStringLiteral("jNeve"),
                        kListCaption};
    spec.fromLine = QStringLiteral("  FROM tulaj ");
    spec.sorts = {{QStringLiteral("Kód"), QStringLiteral("  ORDER BY jkod "),
                   QStringLiteral("A lista, \"Kód\" szerint")},
                  {QStringLiteral("Neve"), QStringLiteral("  ORDER BY jNeve "), kListCaption},
                  {QStringLiteral("Helységnév"), QStringLiteral("  ORDER BY jHelyseg "),
                   QStringLiteral("A lista, \"Település\" szerint")}};
    spec.columns = app::ownerColumns();
    spec.detailFields = app::ownerDetailFields();
    spec.clientWidth = 650;
    spec.clientHeight = 401;
    setupRegister(spec);
}

TForm7::~TForm7() = default;

void TForm7::openingSteps() {
    openList();
    // The title sheet asks for a name search: the prefix is located and echoed into Edit1, and the
    // caller mark is cleared so the next opening goes back to g_owner_key.
    if (g_owner_caller == QStringLiteral("Tulajdoni lapról")) {
        Data->ZQ30->locate(QStringLiteral("jNeve"), g_owner_prefix);
        g_owner_caller.clear();
        ui->Edit1->setText(g_owner_prefix);
    } else {
        app::positionByCode(*Data->ZQ30, QStringLiteral("jKod"), g_owner_key);
    }
    // g_list_order is the caption TForm6::rereadList resets to name order after a save.
    ui->Label18->setText(g_list_order);
}

QString TForm7::highlightedOwner() const {
    return Data->ZQ30->fieldByName(QStringLiteral("jKod")).asString();
}

void TForm7::Button1Click() {
    g_entry_caption = QStringLiteral("Új Név");
    {
        // The dialog lives only in this block, so it is gone before openingSteps reopens the list
        // and moves to the owner it saved.
        TForm6 dialog(this);
        ui::showModal(dialog);
    }
    openingSteps();
}

void TForm7::Button2Click() {
    if (usage::ownerUsed(QStringLiteral("SELECT hNEVkod, count(hNevKod) as db"),
                         highlightedOwner()))
        ui::messages().confirm(this, QStringLiteral("A név már használatban van ! Javitja ?"));
    g_entry_caption = QStringLiteral("Tulajdonos módositás");
    {
        TForm6 dialog(this);
        // The modal dialog appears only when its edits could be filled from the highlighted owner;
        // the list is reopened either way.
        if (dialog.f_tulaj())
            ui::showModal(dialog);
    }
    openingSteps();
}

void TForm7::Button3Click() {
    deleteHighlighted(
        {[this] { return usage::ownerMustStay(this, highlightedOwner()); },
         [] {
             // The count uses ZQ32, so ZQ30, the visible list, keeps its position.
             sql::Query& q = *Data->ZQ32;
             q.close();
             q.setSql({QStringLiteral("SELECT count(*) AS db FROM tulaj")});
             q.open();
             return q.fieldByName(QStringLiteral("db")).asInteger();
         },
         [] {
             // The code is taken from ZQ30's current row before ZQ33 is reused, and it is bound as
             // text.
             const QString code = Data->ZQ30->fieldByName(QStringLiteral("jkod")).asString();
             sql::Query& q = *Data->ZQ33;
             q.close();
             q.setSql({QStringLiteral("DELETE FROM tulaj"), QStringLiteral("WHERE jkod = :p1")});
             q.setParamText(QStringLiteral("p1"), code);
             q.execSql();
         },
         QStringLiteral("A név törlölve!"), QStringLiteral("Hiba: tulaj DELETE törlésekor")});
}

void TForm7::Button4Click() {
    sql::Query& q = *Data->ZQ33;
    q.close();
    // ZQ33 is opened with every owner, ordered by name and then birth, just before the template is
    // loaded.
    q.setSql({QStringLiteral("SELECT * FROM tulaj ORDER BY jNeve, jSzul")});
    q.open();
    // The landscape request is used up by this one print; the next print starts in its template's
    // orientation.
    reports::setLandscape();
    reports::showReport(QStringLiteral("Lista3.frf"), this);
}
