#include "MenuWindows.h"

#include "Unit26.h"
#include "Unit28.h"
#include "Unit34.h"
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
    w[QStringLiteral("mnuKifizetes")] = [](QWidget* parent) {
        return std::unique_ptr<QDialog>(new TForm26(parent));
    };
    w[QStringLiteral("mnuKifizetesStorno")] = [](QWidget* parent) {
        return std::unique_ptr<QDialog>(new TForm28(parent));
    };
    w[QStringLiteral("mnuNapiPenztar")] = [](QWidget* parent) {
        return std::unique_ptr<QDialog>(new TForm34(parent));
    };
    return w;
}
