#include "Unit10.h"

#include "DbWidgets.h"
#include "EnterKey.h"
#include "Windows.h"
#include "ui_Unit10.h"

#include "Unit2.h"
#include "ui/Dialogs.h"
#include "ui/Wiring.h"

#include <QPushButton>

TForm10::TForm10(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TForm10>()) {
    ui->setupUi(this);
    app::fixDialog(this, 600, 307);

    // The lessee's row as it stands now. On a fresh database there is none: the fields stay
    // empty and "OK" stores what was typed as the one lessee row.
    sql::Table& berlo = *Data->ZTable4;
    berlo.close();
    berlo.open();
    const char* const fields[] = {"IDb",      "bNev", "bIrszam", "bHelyseg",   "bUtca",
                                  "bAdoszam", "bDij", "bAdo",    "bMegjegyzes"};
    for (int i = 0; i < 9; ++i)
        ui::child<app::DbEdit>(this, QStringLiteral("DBEdit%1").arg(i + 1))
            ->setField(Data->DS4, QString::fromLatin1(fields[i]));

    connect(ui::child<QPushButton>(this, "Button1"), &QPushButton::clicked, this,
            [this] { ui::guarded(this, [this] { Button1Click(); }); });
    connect(ui::child<QPushButton>(this, "Button2"), &QPushButton::clicked, this,
            [this] { reject(); });
    app::EnterKeyHandler::install(this);
}

TForm10::~TForm10() = default;

// "OK": stores the typed fields and closes; a value the column refuses is told and the window
// stays open with what was typed.
void TForm10::Button1Click() {
    bool stored = false;
    app::guardedRowAction(this, [&] {
        Data->ZTable4->post();
        stored = true;
    });
    if (stored)
        accept();
}

void TForm10::reject() {
    ui::guarded(this, [] { Data->ZTable4->cancel(); });
    QDialog::reject();
}
