/*
 * Configures the payment table viewer over ZTable7 and DS7 in a fixed 490 by 446 window. It is not
 * lockable and has no delete rule beyond the Yes question.
 */
#include "Unit33.h"

#include "ui_Unit33.h"

#include "Unit2.h"

TForm33::TForm33(QWidget* parent) : RawEditor(parent), ui(std::make_unique<Ui::TForm33>()) {
    ui->setupUi(this);
    RawEditorSpec spec;
    spec.table = Data->ZTable7;
    spec.source = Data->DS7;
    spec.columns = {
        {QStringLiteral("IDk"), QString(), 50},       {QStringLiteral("kKod"), QString(), 50},
        {QStringLiteral("kBerlokod"), QString(), 60}, {QStringLiteral("kNevKod"), QString(), 60},
        {QStringLiteral("kDatum"), QString(), 75},    {QStringLiteral("kKiFt"), QString(), 70},
        {QStringLiteral("kBizszam"), QString(), 65}};
    // Not lockable, so the table opens as it is and the unlock letter on "Mégsem" is ignored.
    spec.lockable = false;
    spec.clientWidth = 490;
    spec.clientHeight = 446;
    spec.fixedSize = true;
    setupEditor(spec);
}

TForm33::~TForm33() = default;
