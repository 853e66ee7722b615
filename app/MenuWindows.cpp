#include "MenuWindows.h"

#include "Unit4.h"
#include "Unit7.h"
#include "Unit8.h"

#include <QDialog>

MenuWindows registerMenuWindows() {
    MenuWindows w;
    w[QStringLiteral("mnuTulajdoniLap")] = [](QWidget* parent) {
        return std::unique_ptr<QDialog>(new TForm8(parent));
    };
    w[QStringLiteral("mnuHelyrajziszam")] = [](QWidget* parent) {
        return std::unique_ptr<QDialog>(new TForm4(parent));
    };
    w[QStringLiteral("mnuTulajdonos")] = [](QWidget* parent) {
        return std::unique_ptr<QDialog>(new TForm7(parent));
    };
    return w;
}
