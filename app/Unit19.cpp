/*
 * A fixed 360×160 centred dialog whose single button accepts and closes it; NevjegyClick opens it.
 */
#include "Unit19.h"

#include "Windows.h"
#include "ui_Unit19.h"

TForm19::TForm19(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TForm19>()) {
    ui->setupUi(this);
    app::fixDialog(this, 360, 160);
    connect(ui->Button1, &QPushButton::clicked, this, &QDialog::accept);
}

TForm19::~TForm19() = default;
