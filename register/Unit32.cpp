/*
 * Configures the power-of-attorney table viewer over ZTable5 and DS5. Unlike the other editors,
 * its window is resizable. It is not lockable and has no mustStay rule.
 */
#include "Unit32.h"

#include "ui_Unit32.h"

#include "Unit2.h"

TForm32::TForm32(QWidget* parent) : RawEditor(parent), ui(std::make_unique<Ui::TForm32>()) {
    ui->setupUi(this);
    RawEditorSpec spec;
    spec.table = Data->ZTable5;
    spec.source = Data->DS5;
    spec.columns = {
        {QStringLiteral("IDm"), QString(), 50},       {QStringLiteral("mMkod"), QString(), 55},
        {QStringLiteral("mMzottKod"), QString(), 70}, {QStringLiteral("mMzoKod"), QString(), 65},
        {QStringLiteral("mHrszKod"), QString(), 65},  {QStringLiteral("mBerloKod"), QString(), 65},
        {QStringLiteral("mHkod"), QString(), 55},     {QStringLiteral("mJel"), QString(), 50}};
    spec.lockable = false;
    spec.clientWidth = 505;
    spec.clientHeight = 441;
    // With fixedSize false, setupEditor resizes the window to 505 by 441 and moves it to
    // designedAt instead of fixing its size.
    spec.fixedSize = false;
    spec.designedAt = QPoint(120, 90);
    setupEditor(spec);
}

TForm32::~TForm32() = default;
