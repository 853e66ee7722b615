#include "MenuWindows.h"

#include "Unit10.h"
#include "Unit16.h"
#include "Unit17.h"
#include "Unit18.h"
#include "Unit30.h"
#include "Unit31.h"
#include "Unit32.h"
#include "Unit33.h"
#include "Unit4.h"
#include "Unit7.h"

#include <QDialog>

namespace {

template <class Window> WindowFactory opens() {
    return [](QWidget* parent) { return std::unique_ptr<QDialog>(new Window(parent)); };
}

} // namespace

MenuWindows registerMenuWindows() {
    MenuWindows w;
    w[QStringLiteral("mnuHelyrajziszam")] = opens<TForm4>();
    w[QStringLiteral("mnuTulajdonos")] = opens<TForm7>();
    w[QStringLiteral("mnuBerlo")] = opens<TForm10>();
    w[QStringLiteral("mnuSegHanyad")] = opens<TForm16>();
    w[QStringLiteral("mnuSegHrsz")] = opens<TForm17>();
    w[QStringLiteral("mnuSegTulajdonos")] = opens<TForm18>();
    w[QStringLiteral("mnuSegMeghatalmazas")] = opens<TForm32>();
    w[QStringLiteral("mnuSegDij")] = opens<TForm30>();
    w[QStringLiteral("mnuSegKifizetes")] = opens<TForm33>();
    w[QStringLiteral("mnuSegEgyenleg")] = opens<TForm31>();
    return w;
}
