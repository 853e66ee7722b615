/*
 * Configures the lot table editor over ZTable2 and DS2. It opens locked and has a delete rule that
 * keeps a lot while any share refers to its code.
 */
#include "Unit17.h"

#include "RowUsage.h"
#include "ui_Unit17.h"

#include "Unit2.h"

TForm17::TForm17(QWidget* parent) : RawEditor(parent), ui(std::make_unique<Ui::TForm17>()) {
    ui->setupUi(this);
    RawEditorSpec spec;
    spec.table = Data->ZTable2;
    spec.source = Data->DS2;
    spec.columns = {{QStringLiteral("IDt"), QString(), 45},
                    {QStringLiteral("tKod"), QString(), 45},
                    {QStringLiteral("tBERLOKod"), QString(), 70},
                    {QStringLiteral("tHRSZ"), QString(), 70},
                    {QStringLiteral("tTelepules"), QString(), 110},
                    {QStringLiteral("tFekves"), QString(), 80},
                    {QStringLiteral("tHA"), QString(), 70},
                    {QStringLiteral("tAK"), QString(), 60},
                    {QStringLiteral("tHanyad"), QString(), 60},
                    {QStringLiteral("tMegjegyzes"), QString(), 120}};
    spec.lockable = true;
    // The code is read from tKod of the table's current row when a delete is asked. If any share's
    // hHRSZkod equals that code, the message is shown and the row stays.
    spec.mustStay = [this] {
        return usage::lotMustStay(this,
                                  Data->ZTable2->fieldByName(QStringLiteral("tKod")).asString());
    };
    spec.clientWidth = 688;
    spec.clientHeight = 446;
    spec.fixedSize = true;
    // The lambda captures this, the editor itself, and is called only while the editor exists.
    setupEditor(spec);
}

TForm17::~TForm17() = default;
