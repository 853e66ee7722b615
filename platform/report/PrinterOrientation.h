// The process-wide printer orientation switch. A print action that needs landscape pages turns it
// on; nothing turns it off again, so every later report prints landscape as well.
#pragma once

namespace report {

void setPrinterLandscape(bool landscape);
bool printerLandscape();

} // namespace report
