#include "report/PrinterOrientation.h"

namespace report {
namespace {

bool& landscapeSwitch() {
    static bool landscape = false;
    return landscape;
}

} // namespace

void setPrinterLandscape(bool landscape) {
    landscapeSwitch() = landscape;
}

bool printerLandscape() {
    return landscapeSwitch();
}

} // namespace report
