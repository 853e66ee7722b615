#include "Feeds.h"

#include "Nyomtat.h"
#include "Unit2.h"
#include "conv/Conventions.h"

namespace reports {
namespace {

// The owner of the current row of ZQ12 with the total area of all his shares, in ZQ13. One row
// whatever lessee codes the shares carry; the product comes before the division, so that the
// total equals the sum of the shares' areas to four decimals. Gives the total as text in the
// general format, "0" when the owner has no share.
QString ownerArea(TData& data) {
    const QString owner = data.ZQ12->currentRow() >= 0 && !data.ZQ12->eof()
                              ? data.ZQ12->fieldByName(QStringLiteral("jKod")).asString()
                              : QString();
    sql::Query& q = *data.ZQ13;
    q.close();
    q.setSql({QStringLiteral("SELECT hKod, tKod, jKod, hHRSZkod, hNEVkod, hHanyada, hHanyad, "
                             "hBERLOkod, tHRSZ, tTelepules, tHA, SUM(tHA * hHanyada / hHanyad) "
                             "AS nev_ha"),
              QStringLiteral("FROM hanyad"),
              QStringLiteral("JOIN hrsz  ON hrsz.tkod = hanyad.hHRSZkod"),
              QStringLiteral("JOIN tulaj ON tulaj.jkod = hanyad.hNEVkod"),
              QStringLiteral("WHERE hNEVkod = :p1"), QStringLiteral("GROUP BY hNEVkod")});
    q.setParamAs(QStringLiteral("p1"), sql::Kind::Integer, owner);
    q.open();
    return conv::floatToText(q.fieldByName(QStringLiteral("nev_ha")).asFloat());
}

// frDBDataSet5: nev_ha follows the owner of the share being printed.
void ownerListFeed(TData& data) {
    setVariable(QStringLiteral("nev_ha"), ownerArea(data));
}

// frUserDataset1: both nev_ossz_ha and nev_ha follow the owner of the share being printed.
void ownerFeed(TData& data) {
    const QString area = ownerArea(data);
    setVariable(QStringLiteral("nev_ossz_ha"), area);
    setVariable(QStringLiteral("nev_ha"), area);
}

} // namespace

void installFeeds(TData& data) {
    TData* d = &data;
    SlotReportDataSet& ownerList = *data.frDBDataSet(5);
    ownerList.onOpen = [d] { ownerListFeed(*d); };
    ownerList.onAdvance = [d] { ownerListFeed(*d); };

    UserReportDataSet& owners = *data.frUserDataset(1);
    owners.onFirst = [d] {
        d->ZQ12->first();
        ownerFeed(*d);
    };
    owners.onNext = [d] {
        d->ZQ12->next();
        ownerFeed(*d);
    };
    owners.onEof = [d] { return d->ZQ12->eof(); };
}

} // namespace reports
