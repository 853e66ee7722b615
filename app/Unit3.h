// "Betöltés..." — the loading box shown for one second at start-up.
#pragma once

#include <QDialog>
#include <QTimer>
#include <memory>

namespace Ui {
class TAboutBox;
}

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
    ~TAboutBox() override;

    QTimer Timer1; // runs from creation; closes the box after one second

private:
    void Timer1Timer();
    std::unique_ptr<Ui::TAboutBox> ui;
};
