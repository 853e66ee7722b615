// Templates and environments shared by the report tests.
#pragma once

#include "MemoryEnvironment.h"

#include <QString>

namespace testing {

// A lot list: a two-line page header, one line per lot, a summary and a page footer.
inline QString lotTemplate(const QString& pageSettings = QString()) {
    return QStringLiteral("[Page]\nmargins = 10\n") + pageSettings + QStringLiteral(R"frf(
[PageHeader]
text x=0 y=0 w=190 h=8 align=center font=Arial,14,bold "Haszonbérleti szerzödés Őrség Űrhajó ő ű"
text x=0 y=8 w=190 h=5 "Telekjegyzék"

[MasterData dataset=frDBDataSet2 height=6]
text x=0 y=0 w=20 "[ZQ23."tkod"]"
text x=20 y=0 w=100 "[ZQ23."tHRSZ"]"
text x=120 y=0 w=40 align=right "[ZQ23."tHA"]"

[Summary]
text x=0 y=0 w=190 "Összesen: [COUNT] telek, [SUM(ZQ23."tHA")] ha"

[PageFooter height=6]
text x=150 y=0 w=40 align=right "[PAGE#].lap"
)frf");
}

// ZQ23 with the given number of lots, walked by frDBDataSet2.
inline MemoryTable& addLots(MemoryEnvironment& environment, int count) {
    MemoryTable& lots = environment.addTable(
        QStringLiteral("ZQ23"),
        {QStringLiteral("tkod"), QStringLiteral("tHRSZ"), QStringLiteral("tHA")}, lotRows(count));
    environment.addDataSet(QStringLiteral("frDBDataSet2"), QStringLiteral("ZQ23"));
    return lots;
}

} // namespace testing
