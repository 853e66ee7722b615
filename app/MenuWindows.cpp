/*
 * Builds the table the main menu uses to open its windows, pairing each menu entry's name with a
 * factory. Each factory makes a fresh form of its unit with the given parent and hands it back as
 * a QDialog in a unique_ptr. The caller owns the window.
 */
#include "MenuWindows.h"

// One line per window the menu opens (sorted by unit).
#include "Unit10.h"
#include "Unit12.h"
#include "Unit13.h"
#include "Unit14.h"
#include "Unit15.h"
#include "Unit16.h"
#include "Unit17.h"
#include "Unit18.h"
#include "Unit21.h"
#include "Unit24.h"
#include "Unit25.h"
#include "Unit26.h"
#include "Unit28.h"
#include "Unit30.h"
#include "Unit31.h"
#include "Unit32.h"
#include "Unit33.h"
#include "Unit34.h"
#include "Unit4.h"
#include "Unit7.h"
#include "Unit8.h"

#include <QDialog>

namespace {

// Turns a form type into a capture-free lambda, so every entry has the same shape; the form needs
// a constructor taking a QWidget parent and must convert to QDialog.
template <class Window> WindowFactory window() {
    return [](QWidget* parent) { return std::unique_ptr<QDialog>(new Window(parent)); };
}

} // namespace

MenuWindows registerMenuWindows() {
    // One line per menu entry.
    return {
        {QStringLiteral("mnuBerletiDij"), window<TForm12>()},
        {QStringLiteral("mnuBerlo"), window<TForm10>()},
        {QStringLiteral("mnuEvesDij"), window<TForm24>()},
        {QStringLiteral("mnuEvesEloiras"), window<TForm25>()},
        {QStringLiteral("mnuHelyrajziszam"), window<TForm4>()},
        {QStringLiteral("mnuHrszLekerdezes"), window<TForm13>()},
        {QStringLiteral("mnuKifizetes"), window<TForm26>()},
        {QStringLiteral("mnuKifizetesStorno"), window<TForm28>()},
        {QStringLiteral("mnuMeghatalmazott"), window<TForm21>()},
        {QStringLiteral("mnuNapiPenztar"), window<TForm34>()},
        {QStringLiteral("mnuSegDij"), window<TForm30>()},
        {QStringLiteral("mnuSegEgyenleg"), window<TForm31>()},
        {QStringLiteral("mnuSegHanyad"), window<TForm16>()},
        {QStringLiteral("mnuSegHrsz"), window<TForm17>()},
        {QStringLiteral("mnuSegKifizetes"), window<TForm33>()},
        {QStringLiteral("mnuSegMeghatalmazas"), window<TForm32>()},
        {QStringLiteral("mnuSegTulajdonos"), window<TForm18>()},
        {QStringLiteral("mnuTelepules"), window<TForm15>()},
        {QStringLiteral("mnuTulajdonos"), window<TForm7>()},
        {QStringLiteral("mnuTulajdoniLap"), window<TForm8>()},
        {QStringLiteral("mnuTulajdonosLekerdezes"), window<TForm14>()},
    };
}
