#include "MenuWindows.h"

#include "Unit24.h"
#include "Unit25.h"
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
    w[QStringLiteral("mnuEvesDij")] = [](QWidget* parent) {
        return std::unique_ptr<QDialog>(new TForm24(parent));
    };
    w[QStringLiteral("mnuEvesEloiras")] = [](QWidget* parent) {
        return std::unique_ptr<QDialog>(new TForm25(parent));
    };
    return w;
}
