// The owner list as every window that lists owners shows it: grid columns and detail panel.
#pragma once

#include "DbWidgets.h"

#include <QString>
#include <vector>

class QWidget;

namespace sql {
class DataSource;
}

namespace app {

// Kód, Neve, Szül. év, Anyja, address, tax number, identifier and remark.
std::vector<GridColumn> ownerColumns();
// The fields of the detail panel, shown by DBText1, DBText2, ... in this order.
std::vector<QString> ownerDetailFields();
// Binds the form's DBText1 ... DBText10 to the owner detail fields of `source`.
void bindOwnerDetails(QWidget* form, sql::DataSource* source);

} // namespace app
