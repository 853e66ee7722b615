// What the lot, owner and settlement queries share: the total area of all lots, the owners'
// name order, and the grid and lot page over the shares of an owner in a year.
#pragma once

#include "DbWidgets.h"

#include <QString>
#include <QVariant>
#include <vector>

class QWidget;

namespace sql {
class DataSource;
}

namespace queries {

// The total area of every lot (read in ZQ13); no value when there is no lot.
QVariant allLotsArea();

// Owners by name in Hungarian alphabetical order: the register's collation puts o and ó (and ö
// and ő) together, so names equal but for that come short vowel first; the code decides last.
extern const QString kByOwnerName;

// The columns of a grid over an owner's shares of a year with their area and fee.
std::vector<app::GridColumn> yearShareColumns();

// The lot page: DBText1 ... DBText10 of `form` show the lot of the current share of `source`.
void bindLotPage(QWidget* form, sql::DataSource* source);

} // namespace queries
