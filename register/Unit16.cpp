/*
 * Configures the share table editor over ZTable1 through DS1, with every field titled by its own
 * name and given a fixed width. It opens locked and has no mustStay rule, so a delete answered Yes
 * goes through.
 */
#include "Unit16.h"

#include "ui_Unit16.h"

#include "Unit2.h"

TForm16::TForm16(QWidget* parent) : RawEditor(parent), ui(std::make_unique<Ui::TForm16>()) {
    ui->setupUi(this);
    RawEditorSpec spec;
    spec.table = Data->ZTable1;
    spec.source = Data->DS1;
    // Each entry holds a field name, an empty title (so the grid shows the field name) and a
    // column width.
    spec.columns = {{QStringLiteral("IDh"), QString(), 45},
                    {QStringLiteral("hKod"), QString(), 45},
                    {QStringLiteral("hBERLOkod"), QString(), 65},
                    {QStringLiteral("hHRSZkod"), QString(), 60},
                    {QStringLiteral("hNEVkod"), QString(), 60},
                    {QStringLiteral("hBhat"), QString(), 90},
                    {QStringLiteral("hHanyada"), QString(), 60},
                    {QStringLiteral("hHanyad"), QString(), 60},
                    {QStringLiteral("hJogcim"), QString(), 90},
                    {QStringLiteral("hJogallas"), QString(), 80},
                    {QStringLiteral("hha"), QString(), 70},
                    {QStringLiteral("hAK"), QString(), 60},
                    {QStringLiteral("hDij"), QString(), 70},
                    {QStringLiteral("hMegjegyzes"), QString(), 120}};
    // The editor stays locked until the unlock letter is typed on "Mégsem".
    spec.lockable = true;
    spec.clientWidth = 688;
    spec.clientHeight = 446;
    spec.fixedSize = true;
    // This call has to follow setupUi, since setupEditor finds the grid, navigator and "Mégsem" by
    // name.
    setupEditor(spec);
}

TForm16::~TForm16() = default;
