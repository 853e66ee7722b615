// The report feeds of the data module: handlers of its report data sets that give a template
// per-owner figures while it prints.
#pragma once

class TData;

namespace reports {

// Sets the handlers on the data module's report data sets; every print does this first.
void installFeeds(TData& data);

} // namespace reports
