/*
 * Configures the fee table viewer over ZTable6 and DS6. It is not lockable, so setupEditor leaves
 * the table as opened, and with no mustStay rule a delete needs only the Yes answer.
 */
#include "Unit30.h"

#include "ui_Unit30.h"

#include "Unit2.h"

TForm30::TForm30(QWidget* parent) : RawEditor(parent), ui(std::make_unique<Ui::TForm30>()) {
    ui->setupUi(this);
    RawEditorSpec spec;
    spec.table = Data->ZTable6;
    spec.source = Data->DS6;
    spec.columns = {
        {QStringLiteral("IDd"), QString(), 55},       {QStringLiteral("dKod"), QString(), 55},
        {QStringLiteral("dBerlokod"), QString(), 60}, {QStringLiteral("dHkod"), QString(), 55},
        {QStringLiteral("dEv"), QString(), 45},       {QStringLiteral("dFt"), QString(), 70}};
    spec.lockable = false;
    spec.clientWidth = 364;
    spec.clientHeight = 446;
    spec.fixedSize = true;
    setupEditor(spec);
}

TForm30::~TForm30() = default;
