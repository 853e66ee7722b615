// The report feeds of the data module: handlers of its report data sets that give a template
// per-owner figures while it prints.
#pragma once

#include <QString>

class TData;

namespace reports {

// Sets the handlers on the data module's report data sets; every print does this first.
void installFeeds(TData& data);

// The settlement and year whose shares the settlement detail feed (frUserDataset4) reads for
// each owner of ZQ30: those of the settlement query's lists.
void setSettlementDetail(const QString& settlement, const QString& year);

} // namespace reports
