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
    const QString owner =
        data.ZQ12->eof() ? QString() : data.ZQ12->currentText(QStringLiteral("jKod"));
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

struct SettlementDetail {
    QString settlement;
    QString year;
};

SettlementDetail& settlementDetail() {
    static SettlementDetail detail;
    return detail;
}

// frUserDataset4, first row: the shares of the owner on the current row of ZQ30 on the lots of
// the settlement in the year, by lot number, into ZQ13; nev_ha and nev_Ft take the first share's
// area and fee ("0" when he has none there).
void settlementDetailFeed(TData& data) {
    const QString owner =
        data.ZQ30->eof() ? QString() : data.ZQ30->currentText(QStringLiteral("jKod"));
    sql::Query& q = *data.ZQ13;
    q.close();
    q.setSql({QStringLiteral("SELECT *,"),
              QStringLiteral("ROUND( SUM( tHA * hHanyada / hHanyad ),4) AS nev_ha, "
                             "ROUND( SUM( dFt ),0) AS nev_Ft"),
              QStringLiteral("FROM hanyad"),
              QStringLiteral("JOIN hrsz  ON hrsz.tkod = hanyad.hHRSZkod"),
              QStringLiteral("JOIN tulaj ON tulaj.jkod = hanyad.hNEVkod"),
              QStringLiteral("JOIN dij ON dij.dHkod = hanyad.hKod"),
              QStringLiteral("WHERE ( hNEVkod = :p1 ) AND ( tTelepules = :p2 ) AND ( dEv = :p3 )"),
              QStringLiteral("GROUP BY IDh"), QStringLiteral("ORDER BY tHRSZ")});
    q.setParamAs(QStringLiteral("p1"), sql::Kind::Integer, owner);
    q.setParamAs(QStringLiteral("p2"), sql::Kind::Text, settlementDetail().settlement);
    q.setParamAs(QStringLiteral("p3"), sql::Kind::Text, settlementDetail().year);
    q.open();
    setVariable(QStringLiteral("nev_ha"),
                conv::floatToText(q.fieldByName(QStringLiteral("nev_ha")).asFloat()));
    setVariable(QStringLiteral("nev_Ft"),
                conv::floatToText(q.fieldByName(QStringLiteral("nev_Ft")).asFloat()));
}

// Handlers that walk a slot from its first row to its end.
void walk(UserReportDataSet& set, sql::Dataset& rows) {
    sql::Dataset* r = &rows;
    set.onFirst = [r] { r->first(); };
    set.onNext = [r] { r->next(); };
    set.onEof = [r] { return r->eof(); };
}

} // namespace

void setSettlementDetail(const QString& settlement, const QString& year) {
    settlementDetail() = {settlement, year};
}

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

    walk(*data.frUserDataset(2), *data.ZQ13);
    walk(*data.frUserDataset(3), *data.ZQ30);
    UserReportDataSet& settlementShares = *data.frUserDataset(4);
    walk(settlementShares, *data.ZQ13);
    settlementShares.onFirst = [d] { settlementDetailFeed(*d); };
}

} // namespace reports
