#include "MenuWindows.h"

#include "Unit21.h"
#include "Unit4.h"
#include "Unit7.h"

#include <QDialog>

MenuWindows registerMenuWindows() {
    MenuWindows w;
    w[QStringLiteral("mnuHelyrajziszam")] = [](QWidget* parent) {
        return std::unique_ptr<QDialog>(new TForm4(parent));
    };
    w[QStringLiteral("mnuTulajdonos")] = [](QWidget* parent) {
        return std::unique_ptr<QDialog>(new TForm7(parent));
    };
    w[QStringLiteral("mnuMeghatalmazott")] = [](QWidget* parent) {
        return std::unique_ptr<QDialog>(new TForm21(parent));
    };
    return w;
}
