/*
 * Configures the balance table viewer over ZTable8 and DS8 in a fixed 541 by 449 window. It is not
 * lockable and has no delete rule beyond the Yes question.
 */
#include "Unit31.h"

#include "ui_Unit31.h"

#include "Unit2.h"

TForm31::TForm31(QWidget* parent) : RawEditor(parent), ui(std::make_unique<Ui::TForm31>()) {
    ui->setupUi(this);
    RawEditorSpec spec;
    spec.table = Data->ZTable8;
    spec.source = Data->DS8;
    spec.columns = {
        {QStringLiteral("IDe"), QString(), 45},      {QStringLiteral("ejNevkod"), QString(), 60},
        {QStringLiteral("edHkod"), QString(), 55},   {QStringLiteral("edEv"), QString(), 45},
        {QStringLiteral("edFt"), QString(), 70},     {QStringLiteral("ekKod"), QString(), 50},
        {QStringLiteral("ekDatum"), QString(), 75},  {QStringLiteral("ekKiFt"), QString(), 60},
        {QStringLiteral("ekBizszam"), QString(), 65}};
    // Not lockable, so the table is never set read-only here and the unlock letter does nothing.
    spec.lockable = false;
    spec.clientWidth = 541;
    spec.clientHeight = 449;
    spec.fixedSize = true;
    setupEditor(spec);
}

TForm31::~TForm31() = default;
