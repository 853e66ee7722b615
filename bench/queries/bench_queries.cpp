// Times the owner and settlement queries and the yearly lease list on a large register: the
// owner list of a year, choosing an owner, the largest settlement from "Kiválaszt" to a full
// screen, and the lease list of a year to its first preview page and to its PDF. Each figure is
// printed beside the same statements run by the mariadb client and their ratio. The database is
// the one TAVRELO_DB_* names (bench/run fills it).
#include "Unit12.h"
#include "Unit14.h"
#include "Unit15.h"
#include "Unit2.h"
#include "benchcommon/ClientFloor.h"
#include "benchcommon/WindowBench.h"
#include "conv/Conventions.h"
#include "report/PreviewDialog.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Every figure uses this one year. It is text because dEv is always compared as a quoted string.
const QString kYear = QStringLiteral("2015");

using bench::PrintedBoxes;

QString value(const QString& sql) {
    sql::Query q(Data->ZCon1, QStringLiteral("bench"));
    q.setSql({sql});
    q.open();
    return q.text(0, 0);
}

// Paints whatever is waiting, so a figure ends with the window on screen.
void settle() {
    // repaint paints each visible top-level window at once. processEvents then runs whatever the
    // action queued, so that work falls inside the timed span.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            w->repaint();
    QCoreApplication::processEvents();
}

// Runs an action a few times; prints the first run and the median of the rest, and the ratio of
// the median to the client's time. Returns the median in milliseconds.
double measure(const char* what, const std::function<void()>& action, double clientMs,
               int runs = 6) {
    std::vector<double> ms;
    // settle runs inside each timed span. With the default of six runs, five warm runs remain and
    // ms[2] is their middle value.
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        action();
        settle();
        ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    const double first = ms.front();
    ms.erase(ms.begin());
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    std::printf("  %-52s first %7.1f ms  median %7.1f ms  client %7.1f ms  ratio %.2f\n", what,
                first, median, clientMs, clientMs > 0 ? median / clientMs : 0.0);
    return median;
}

double client(const QString& statements) {
    // Uses the same connection settings as ZCon1, so the client reaches the database the windows
    // read.
    return bench::clientMs(Data->ZCon1.settings(), statements);
}

void click(QWidget& w, const char* name) {
    // The widget is found by its object name.
    w.findChild<QPushButton*>(QString::fromLatin1(name))->click();
}

void setEdit(QWidget& w, const char* name, const QString& text) {
    w.findChild<QLineEdit*>(QString::fromLatin1(name))->setText(text);
}

// The statements of the owner query as the server gets them, for the client.
QString ownerList(const QString& year) {
    // GROUP BY jKod gives one row per owner. Sorting by the binary collation after jNeve orders
    // names the default collation treats as equal, and jKod breaks any remaining tie.
    return QStringLiteral(
               "SELECT jNeve, tHRSZ, hHanyada, hHanyad, ROUND( SUM(tHA * hHanyada/hHanyad),4) AS "
               "nev_ossz_ha, ROUND( SUM(dFt),0) AS nev_ossz_Ft, jHelyseg,jUtca, tHA, tTelepules, "
               "hKod, tKod, jKod, hHRSZkod, hNEVkod, hBERLOkod, jSzul, jAnyja, jIrszam, tMuvag "
               "FROM tulaj JOIN hanyad ON tulaj.jkod = hanyad.hNEVkod JOIN hrsz ON hrsz.tkod = "
               "hanyad.hHRSZkod JOIN dij ON dij.dHkod = hanyad.hKod WHERE dEv = '%1' GROUP BY "
               "jKod ORDER BY jNeve, jNeve COLLATE utf8mb4_bin, jKod;")
        .arg(year);
}

QString ownerShares(const QString& owner, const QString& year, const QString& place = {}) {
    // Without a place the %3 slot gets an empty string, so both WHERE clauses keep only owner and
    // year. With place X it adds " AND tTelepules = 'X'" to both.
    const QString where =
        place.isEmpty() ? QString() : QStringLiteral(" AND tTelepules = '%1'").arg(place);
    // Two statements: the owner's shares one row per hkod, then the owner's totals. The
    // multi-argument arg fills %1, %2 and %3 in one pass, so a value holding "%1" is not
    // substituted again.
    return QStringLiteral(
               "SELECT *, ROUND( SUM( tHA * hHanyada / hHanyad ),4) AS nev_ha, ROUND( SUM( dFt "
               "),0) AS nev_Ft FROM hanyad JOIN hrsz ON hrsz.tkod = hanyad.hHRSZkod JOIN tulaj ON "
               "tulaj.jkod = hanyad.hNEVkod JOIN dij ON dij.dHkod = hanyad.hKod WHERE hNEVkod = "
               "%1%3 AND dEv = '%2' GROUP BY hkod ORDER BY jNeve, tHRSZ;"
               "SELECT ROUND(SUM( tHA * hHanyada / hHanyad ),4) AS nev_ossz_ha, ROUND( SUM( "
               "dFt),0) AS nev_ossz_Ft FROM hanyad JOIN hrsz ON hrsz.tkod = hanyad.hHRSZkod JOIN "
               "dij ON dij.dHkod = hanyad.hKod WHERE hNEVkod = %1%3 AND dEv = '%2';")
        .arg(owner, year, where);
}

void ownerQuery() {
    std::printf("Owner query, year %s (%s owners listed)\n", qPrintable(kYear),
                qPrintable(value(QStringLiteral("SELECT COUNT(DISTINCT hNEVkod) FROM hanyad JOIN "
                                                "dij ON dHkod = hKod WHERE dEv = '%1'")
                                     .arg(kYear))));
    // The first owner by name for the year; the shares part of the client figures uses this owner.
    const QString first = value(QStringLiteral("SELECT jKod FROM tulaj JOIN hanyad ON hNEVkod = "
                                               "jKod JOIN dij ON dHkod = hKod WHERE dEv = '%1' "
                                               "ORDER BY jNeve LIMIT 1")
                                    .arg(kYear));
    // The year's list, the total area and the first owner's shares: the statements the first
    // figure's label names.
    const double listFloor =
        client(ownerList(kYear) + QStringLiteral("SELECT SUM( tHA ) AS sum_ha FROM hrsz;") +
               ownerShares(first, kYear));
    measure(
        "open on the year (list, total area, first owner)",
        [] {
            // A fresh TForm14 is built, searched and destroyed in each run, so creating the window
            // is part of this figure.
            TForm14 w;
            w.show();
            setEdit(w, "Edit5", kYear);
            click(w, "Button1");
        },
        listFloor + client(ownerList(QStringLiteral("2009")) + ownerShares(first, "2009")));
    // This single window is kept for the next two figures; the second one steps through its list.
    TForm14 w;
    w.show();
    setEdit(w, "Edit5", kYear);
    measure(
        "the list of the year (\"Keresés\")", [&] { click(w, "Button1"); },
        client(ownerList(kYear) + ownerShares(first, kYear)));
    // The Next button sits inside DBNavigator1, so it is looked up in two steps.
    auto* next = w.findChild<QWidget*>(QStringLiteral("DBNavigator1"))
                     ->findChild<QToolButton*>(QStringLiteral("Next"));
    // OFFSET 1 picks the second owner by name. The client figure is taken for that owner only,
    // although each of the 20 Next clicks moves one owner further.
    const QString second = value(QStringLiteral("SELECT jKod FROM tulaj JOIN hanyad ON hNEVkod "
                                                "= jKod JOIN dij ON dHkod = hKod WHERE dEv = "
                                                "'%1' ORDER BY jNeve LIMIT 1 OFFSET 1")
                                     .arg(kYear));
    measure(
        "choose an owner (shares and totals)", [&] { next->click(); },
        client(ownerShares(second, kYear)), 20);
}

void settlementQuery() {
    // The settlement with the most share rows.
    const QString place = value(QStringLiteral(
        "SELECT tTelepules FROM hrsz JOIN hanyad ON hHRSZkod = tKod GROUP BY tTelepules ORDER BY "
        "COUNT(*) DESC LIMIT 1"));
    std::printf("Settlement query, the largest settlement %s, year %s (%s shares)\n",
                qPrintable(place), qPrintable(kYear),
                qPrintable(value(QStringLiteral("SELECT COUNT(*) FROM hrsz JOIN hanyad ON "
                                                "hHRSZkod = tKod WHERE tTelepules = '%1'")
                                     .arg(place))));
    const QString first = value(QStringLiteral("SELECT jKod FROM tulaj JOIN hanyad ON hNEVkod = "
                                               "jKod JOIN hrsz ON tKod = hHRSZkod JOIN dij ON "
                                               "dHkod = hKod WHERE dEv = '%1' AND tTelepules = "
                                               "'%2' ORDER BY jNeve LIMIT 1")
                                    .arg(kYear, place));
    // The WHERE part is shared by the settlement's totals and its owner list. The statements then
    // end with the first owner's shares within that settlement.
    const QString joins =
        QStringLiteral(
            " FROM tulaj JOIN hanyad ON tulaj.jkod = hanyad.hNEVkod JOIN hrsz ON hrsz.tkod = "
            "hanyad.hHRSZkod JOIN dij ON dij.dHkod = hanyad.hKod WHERE (tTelepules = '%1') AND ( "
            "dEv "
            "= '%2' )")
            .arg(place, kYear);
    const QString statements =
        QStringLiteral("SELECT ROUND( SUM(tHA * hHanyada/hHanyad),4) AS hely_ossz_ha, ROUND( "
                       "SUM( dFt),0) AS hely_ossz_Ft") +
        joins +
        QStringLiteral(";SELECT jNeve, tHRSZ, hHanyada, hHanyad, ROUND( SUM(tHA * "
                       "hHanyada/hHanyad),4) AS nev_ossz_ha, ROUND( SUM( dFt),0) AS nev_ossz_Ft, "
                       "jHelyseg,jUtca, tHA, tTelepules, hKod, tKod, jKod, hHRSZkod, hNEVkod, "
                       "hBERLOkod, jSzul, jAnyja,jIrszam, dFt") +
        joins + QStringLiteral(" GROUP BY jKod ORDER BY jNeve, jNeve COLLATE utf8mb4_bin, jKod;") +
        ownerShares(first, kYear, place);
    TForm15 w;
    w.show();
    setEdit(w, "Edit2", place);
    setEdit(w, "Edit6", kYear);
    // The place and the year are already in Edit2 and Edit6, so every click repeats the same
    // query.
    measure(
        "\"Kiválaszt\" to a full screen", [&] { click(w, "Button1"); }, client(statements));
}

void leaseList() {
    std::printf("Lease list, year %s\n", qPrintable(kYear));
    const QString joins =
        QStringLiteral(
            " FROM hanyad JOIN hrsz ON hrsz.tkod = hanyad.hHRSZkod JOIN tulaj ON tulaj.jkod = "
            "hanyad.hNEVkod JOIN dij ON dij.dHkod = hanyad.hKod WHERE dEv = '%1'")
            .arg(kYear);
    const QString statements =
        QStringLiteral("SELECT SUM(tHA * hHanyada / hHanyad) AS nev_ossz_ha, SUM(dFt) AS "
                       "nev_ossz_Ft") +
        joins +
        QStringLiteral(";SELECT hKod, tKod, jKod, hHRSZkod, hNEVkod, hHanyada, hHanyad, "
                       "hBERLOkod, tHRSZ, tTelepules, tHA, jKod, jNeve, jSzul, "
                       "jAnyja,jIrszam,jHelyseg,jUtca, dFt, SUM(tHA * hHanyada / hHanyad) AS "
                       "nev_ha, SUM( dFt) AS nev_Ft") +
        joins +
        QStringLiteral(" GROUP BY hNEVkod ORDER BY jNeve, jNeve COLLATE utf8mb4_bin, jKod;");
    // The client time is taken once and compared with both the preview figure and the PDF figure.
    const double floor = client(statements);

    // The directory and the PDF inside it are removed when the function returns, so the file size
    // is read before then.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("Lista6.pdf"));
    QElapsedTimer printTimer;
    double toFirstPage = 0;
    double pdfMs = 0;
    int pages = 0;
    bool withPdf = false;
    // Every modal dialog is shown until painted and timed from printTimer. For a PreviewDialog the
    // page count is kept. When withPdf is set, the file name question is answered with the
    // temporary path and the export is timed on its own.
    ui::setModalRunner([&](QDialog& d) {
        bench::showUntilPainted(d);
        toFirstPage = static_cast<double>(printTimer.nsecsElapsed()) / 1e6;
        if (auto* preview = qobject_cast<report::PreviewDialog*>(&d)) {
            pages = preview->document().pageCount();
            if (withPdf) {
                preview->setPdfFileNameAsker([&](QWidget*) { return pdf; });
                QElapsedTimer t;
                t.start();
                preview->exportPdf();
                pdfMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
            }
        }
        return 0;
    });
    TForm12 w;
    w.show();
    setEdit(w, "Edit1", kYear);
    std::vector<double> firstPage;
    // Four preview runs: the cold one, then three warm ones.
    for (int i = 0; i < 4; ++i) {
        printTimer.start();
        click(w, "Button2");
        firstPage.push_back(toFirstPage);
    }
    const double first = firstPage.front();
    // Only the three warm values are sorted, so firstPage[2] is their middle. Runs of 40, 20, 18
    // and 25 ms give a median of 20.
    std::sort(firstPage.begin() + 1, firstPage.end());
    const double median = firstPage[2];
    std::printf("  %-52s first %7.1f ms  median %7.1f ms  client %7.1f ms  ratio %.2f\n",
                "\"Nyomtat\" to the first preview page", first, median, floor,
                floor > 0 ? median / floor : 0.0);
    // The fifth run exports the PDF. toFirstPage plus pdfMs from this run gives the time until the
    // PDF is written.
    withPdf = true;
    printTimer.start();
    click(w, "Button2");
    // Bytes divided by 1048576 give megabytes: 3145728 bytes show as 3.0 MB.
    std::printf("  %-52s %7.1f ms  (%d pages, %.1f MB; client %.1f ms, ratio %.2f)\n",
                "the PDF from the preview", pdfMs, pages,
                static_cast<double>(QFileInfo(pdf).size()) / 1048576.0, floor,
                floor > 0 ? pdfMs / floor : 0.0);
    std::printf("  %-52s %7.1f ms\n", "\"Nyomtat\" to the PDF written", toFirstPage + pdfMs);
    std::printf("  peak memory of the program so far: %.0f MB\n", bench::peakMegabytes());
    // Clears the runner before its captured locals go out of scope.
    ui::setModalRunner(nullptr);
}

} // namespace

int main(int argc, char** argv) {
    // Set before QApplication is built, so the windows render offscreen with no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Templates are read from the working directory: the build folder holds their copies.
    QDir::setCurrent(QCoreApplication::applicationDirPath() + QStringLiteral("/../.."));
    ui::setMessageService(std::make_unique<PrintedBoxes>());
    conv::installProcessWide();
    // Data must exist and its tables must be open before the first count is read.
    Data = new TData();
    Data->openTables();
    std::printf("Queries (%s lots, %s owners, %s shares, %s fee rows)\n",
                qPrintable(value(QStringLiteral("SELECT COUNT(*) FROM hrsz"))),
                qPrintable(value(QStringLiteral("SELECT COUNT(*) FROM tulaj"))),
                qPrintable(value(QStringLiteral("SELECT COUNT(*) FROM hanyad"))),
                qPrintable(value(QStringLiteral("SELECT COUNT(*) FROM dij"))));
    // The figures run in this order on one connection; each later figure runs with the windows and
    // caches the earlier ones left behind.
    ownerQuery();
    settlementQuery();
    leaseList();
    delete Data;
    return 0;
}
