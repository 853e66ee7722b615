/*
 * Configures the owner table editor over ZTable3 and DS3. It opens locked and has a delete rule
 * that keeps an owner while shares, payments or powers of attorney refer to him.
 */
#include "Unit18.h"

#include "RowUsage.h"
#include "ui_Unit18.h"

#include "Unit2.h"

TForm18::TForm18(QWidget* parent) : RawEditor(parent), ui(std::make_unique<Ui::TForm18>()) {
    ui->setupUi(this);
    RawEditorSpec spec;
    spec.table = Data->ZTable3;
    spec.source = Data->DS3;
    spec.columns = {{QStringLiteral("IDj"), QString(), 45},
                    {QStringLiteral("jKod"), QString(), 45},
                    {QStringLiteral("jBERLOKod"), QString(), 70},
                    {QStringLiteral("jNeve"), QString(), 140},
                    {QStringLiteral("jSzul"), QString(), 50},
                    {QStringLiteral("jAnyja"), QString(), 110},
                    {QStringLiteral("jIrszam"), QString(), 60},
                    {QStringLiteral("jHelyseg"), QString(), 100},
                    {QStringLiteral("jUtca"), QString(), 120},
                    {QStringLiteral("jAdoazon"), QString(), 80},
                    {QStringLiteral("jMegjegyzes"), QString(), 120}};
    // The table becomes writable only after the unlock letter is typed on "Mégsem".
    spec.lockable = true;
    // The code comes from jKod of the current row at the moment of the delete, and ownerMustStay
    // stops at the first table that refers to it.
    spec.mustStay = [this] {
        return usage::ownerMustStay(this,
                                    Data->ZTable3->fieldByName(QStringLiteral("jKod")).asString());
    };
    spec.clientWidth = 688;
    spec.clientHeight = 446;
    spec.fixedSize = true;
    setupEditor(spec);
}

TForm18::~TForm18() = default;
