/*
 * The loading box: a fixed 320×120 dialog whose single-shot timer, started in the constructor,
 * accepts it one second later.
 */
#include "Unit3.h"

#include "Windows.h"
#include "ui_Unit3.h"

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TAboutBox>()) {
    ui->setupUi(this);
    app::fixDialog(this, 320, 120);
    Timer1.setSingleShot(true);
    Timer1.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, &TAboutBox::Timer1Timer);
    Timer1.start();
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::Timer1Timer() {
    accept();
}
