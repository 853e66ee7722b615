// A fresh register database with owners, shares and prescriptions written by plain SQL, the data
// module on it and the scripted operator, for the payment windows' tests.
#pragma once

#include "WindowTest.h"

#include "Handover.h"
#include "Unit2.h"
#include "conv/Conventions.h"
#include "testsupport/TestDatabase.h"
#include "ui/Wiring.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <ctime>

namespace windowtest {

class PaymentsFixture {
public:
    explicit PaymentsFixture(const QString& database) : messages(&installScriptedMessages()) {
        testsupport::useFreshDatabase(database);
        conv::installProcessWide();
        Data = new TData();
        testsupport::adminExec(QStringLiteral(
            "INSERT INTO berlo (bNev,bIrszam,bHelyseg,bUtca,bAdoszam) VALUES "
            "('Őrségi Vadásztársaság','9941','Őriszentpéter','Fő út 12.','18881234-1-18')"));
        Data->openTables();
    }
    ~PaymentsFixture() {
        delete Data;
        Data = nullptr;
    }

    // Empties the tables and hand-over variables, then writes the register as another tool
    // would: Kovács Ödön (code 1) owns two shares with fees of 1000 for 2008 and 233 for 2009;
    // Őri Árpád (code 2) one share with 500 for 2009 and an empty fee for 2008; Szűcs Éva (code 3)
    // neither shares nor payments.
    void reset() {
        testsupport::adminExec(QStringLiteral(
            "DROP TRIGGER IF EXISTS no_delete; DROP TRIGGER IF EXISTS no_insert; "
            "DELETE FROM hrsz; DELETE FROM tulaj; DELETE FROM hanyad; DELETE FROM dij; "
            "DELETE FROM kifiz; DELETE FROM egyenleg; DELETE FROM meghatalm"));
        testsupport::adminExec(QStringLiteral(
            "INSERT INTO tulaj (jKod,jNeve,jSzul,jAnyja,jIrszam,jHelyseg,jUtca,jAdoazon,"
            "jMegjegyzes,jBERLOkod) VALUES "
            "(1,'Kovács Ödön','1950','Nagy Mária','9941','Őriszentpéter','Fő út 3.',NULL,NULL,1),"
            "(2,'Őri Árpád',NULL,NULL,'9942','Szalafő',NULL,NULL,'',1),"
            "(3,'Szűcs Éva','1971','Kiss Anna','9943','Kondorfa','Rét u. 2.','8312345678','',1);"
            "INSERT INTO hrsz (tKod,tHRSZ,tTelepules,tFekves,tHA,tHanyad,tMuvag,tBERLOkod) VALUES "
            "(1,'012/3','Szalafő','külterület',2.5,2,'szántó',1),"
            "(2,'045/1','Őriszentpéter',NULL,1.2,1,'rét',1);"
            "INSERT INTO hanyad (hKod,hHRSZkod,hNEVkod,hHanyada,hHanyad,hHa,hBERLOkod) VALUES "
            "(1,1,1,1,2,1.25,1),(2,2,1,1,1,1.2,1),(3,1,2,1,2,1.25,1);"
            "INSERT INTO dij (dKod,dBerlokod,dHkod,dEv,dFt) VALUES "
            "(1,1,1,'2008',1000),(2,1,2,'2009',233),(3,1,3,'2009',500),(4,1,3,'2008',NULL)"));
        app::resetHandover();
        messages->clear();
        messages->confirmAnswers.clear();
        ui::clearWiringFaults();
    }

    // The real message boxes for a while (a test that answers one itself); scripted again after.
    void useRealBoxes() { ui::setMessageService(nullptr); }
    void useScriptedBoxes() { messages = &installScriptedMessages(); }

    ScriptedMessages* messages;
};

// The text of an edit or label of a window, found by its designer name.
inline QString text(QWidget& window, const char* name) {
    if (auto* edit = window.findChild<QLineEdit*>(QString::fromLatin1(name)))
        return edit->text();
    auto* label = window.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<%1 missing>").arg(QString::fromLatin1(name));
}

// Rows of a statement run as administrator, each row's columns joined by '|' (NULL as "NULL").
inline QStringList rows(const QString& sql) {
    QStringList out;
    for (const QStringList& row : testsupport::adminQuery(sql)) {
        QStringList cells;
        for (const QString& cell : row)
            cells << (cell.isNull() ? QStringLiteral("NULL") : cell);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// CPU time this process has used, in milliseconds.
inline double cpuMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A shown window has settled when, after a short while to paint, the program sits idle: over
// half a second it uses well under a tenth of that in CPU (a busy loop would use all of it).
inline bool settlesIdle(QWidget& window) {
    QTest::qWait(300);
    const double before = cpuMilliseconds();
    QElapsedTimer wall;
    wall.start();
    QTest::qWait(500);
    const double used = cpuMilliseconds() - before;
    const bool idle = used < 0.1 * static_cast<double>(wall.elapsed());
    if (!idle)
        qWarning("%s used %.0f ms of CPU in %lld ms", qPrintable(window.objectName()), used,
                 wall.elapsed());
    return idle && window.isVisible();
}

} // namespace windowtest
