// Times the payment windows on the large register: "Név kiválasztás" for an owner with 40
// prescriptions and 20 payments, a voucher from "Nyomtatás" to the shown voucher, and the daily
// cash report of a 500-payment day to its first preview page; the statements of the account and
// of the day are timed through the mariadb client beside them as the floor.
// The database is the one TAVRELO_DB_* names (bench/run fills it).
#include "Unit2.h"
#include "Unit26.h"
#include "Unit34.h"
#include "benchcommon/ClientFloor.h"
#include "benchcommon/WindowBench.h"
#include "conv/Conventions.h"
#include "sql/Error.h"
#include "sql/Query.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using bench::PrintedBoxes;

// Seven runs give the cold first run plus six warm ones, so the median taken in report is ms[3],
// the upper of the two middle values.
constexpr int kRuns = 7;

// Prints the first run (nothing warm yet) and the median of the rest, in milliseconds.
void report(const char* what, std::vector<double> ms, double target) {
    // A negative value marks a failed run: clientMs returns -1, and a voucher or preview run
    // returns -1 when its preview was never drawn. One failed run fails the whole figure. The
    // vector must not be empty, which measure guarantees with kRuns runs.
    if (*std::min_element(ms.begin(), ms.end()) < 0) {
        std::printf("  %-44s FAILED (see above)\n", what);
        return;
    }
    const double first = ms.front();
    // The cold run is taken out before sorting so it stays out of the warm median.
    ms.erase(ms.begin());
    std::sort(ms.begin(), ms.end());
    // With six warm runs, size() / 2 is 3, the fourth smallest. For 10, 11, 12, 13, 14, 15 that
    // gives 13.
    const double median = ms[ms.size() / 2];
    std::printf("  %-44s first %7.1f ms   then median %7.1f ms (min %.1f, max %.1f)", what, first,
                median, ms.front(), ms.back());
    // A target of 0 prints no verdict. Otherwise both the cold run and the median must be under
    // it: first 120 and median 80 against 100 gives MISSED.
    if (target > 0)
        std::printf("   target %.0f ms: %s", target,
                    std::max(first, median) < target ? "met" : "MISSED");
    std::printf("\n");
}

std::vector<double> measure(const std::function<double()>& run) {
    std::vector<double> ms;
    // Runs are taken back to back and in order; nothing is discarded here, because report does
    // that.
    for (int i = 0; i < kRuns; ++i)
        ms.push_back(run());
    return ms;
}

double elapsedMs(const QElapsedTimer& t) {
    // Nanoseconds divided by 1e6 keep sub-millisecond precision: 2,500,000 ns gives 2.5 ms.
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// Reads the first column of the first row as text, or an empty QString when there are no rows. It
// runs on Data->ZCon1, the same connection the windows use.
QString single(const QString& statement) {
    sql::Query q(Data->ZCon1, QStringLiteral("bench"));
    q.setSql({statement});
    q.open();
    return q.isEmpty() ? QString() : q.text(0, 0);
}

// The server's own time for a batch run by the mariadb client over TCP, in milliseconds; -1 when
// the client failed. Values in the batch are whole numbers and a date read from the database.
double clientMs(const QByteArray& statements) {
    const sql::Settings settings = sql::Settings::fromEnvironment();
    QTemporaryFile batch;
    if (!batch.open())
        return -1;
    // The timing is taken inside the server between two NOW(6) readings, so starting the client
    // and connecting are not counted.
    batch.write("SET @t := NOW(6);\n" + statements +
                "SELECT TIMESTAMPDIFF(MICROSECOND, @t, NOW(6));\n");
    batch.flush();
    QProcess client;
    const QStringList arguments = bench::readyClient(settings, client);
    client.setStandardInputFile(batch.fileName());
    client.start(QStringLiteral("mariadb"), arguments);
    // The client gets two minutes, since waitForFinished takes milliseconds. A timeout or a
    // non-zero exit code reports -1.
    if (!client.waitForFinished(120000) || client.exitCode() != 0)
        return -1;
    // The microsecond difference is read from the last line of output because its SELECT ends the
    // batch; any earlier lines belong to the timed statements. Dividing by 1000 gives
    // milliseconds, so 12345 becomes 12.345 ms.
    const QList<QByteArray> lines = client.readAllStandardOutput().trimmed().split('\n');
    return lines.last().trimmed().toDouble() / 1000.0;
}

// Shows a preview (or any window) and waits until its first page is drawn.
void showDrawn(QDialog& window) {
    window.show();
    // processEvents lets the pending show and layout events run; grab then renders the window into
    // a pixmap, so painting has finished before the caller stops its timer.
    QCoreApplication::processEvents();
    window.grab();
}

// Prints the owner's counts, then times the choose button, the same statements through the client,
// and a full voucher. It expects Data to be open.
void account(const QString& owner) {
    std::printf(
        "Payment window: owner %s with %s prescriptions and %s payments\n", qPrintable(owner),
        qPrintable(single(QStringLiteral("SELECT COUNT(*) FROM dij JOIN hanyad ON hKod = "
                                         "dHkod WHERE hNEVkod = ") +
                          owner)),
        qPrintable(single(QStringLiteral("SELECT COUNT(*) FROM kifiz WHERE kNevKod = ") + owner)));
    TForm26 window;
    window.show();
    auto* choose = window.findChild<QPushButton*>(QStringLiteral("Button1"));
    // The owner's row is located by jKod before any timed click, so every click of Button1 acts on
    // this owner.
    Data->ZQ30->locateExact(QStringLiteral("jKod"), owner);
    report("\"Név kiválasztás\"", measure([&] {
               QElapsedTimer t;
               t.start();
               choose->click();
               return elapsedMs(t);
           }),
           100);
    // The owner code goes straight into the statement text, so it must be the plain numeric code
    // that main reads from kifiz.
    const QByteArray code = owner.toLatin1();
    report(
        "  the same statements, mariadb client", measure([&] {
            // Each batch rebuilds egyenleg from empty: prescription rows first, then payment rows.
            // NULL amounts become 0 so that the later SUM and subtraction do not turn NULL. It
            // ends with the listing and the totals.
            return clientMs(
                "DELETE FROM egyenleg;\n"
                "START TRANSACTION;\n"
                "INSERT INTO egyenleg (ejNevkod, edHkod, edEv, edFt) SELECT hNevkod, dHkod, "
                "dEv, dFt FROM dij JOIN hanyad ON hanyad.hKOd = dij.dhKod WHERE hNevkod = " +
                code +
                ";\nCOMMIT;\nSTART TRANSACTION;\n"
                "INSERT INTO egyenleg (ejNevkod, eKkod, ekDatum, ekKiFt, ekBizszam) SELECT "
                "kNevkod, kKod, kDatum, kKiFt, kBizszam FROM kifiz WHERE kNevkod = " +
                code +
                ";\nCOMMIT;\n"
                "UPDATE egyenleg SET edFt = 0 WHERE edFt IS NULL;\n"
                "UPDATE egyenleg SET ekKiFt = 0 WHERE ekKiFt IS NULL;\n"
                "SELECT jNeve, edEv, edFt, tHrsz, tMuvag, hHa, hHanyada, hHanyad FROM egyenleg "
                "JOIN tulaj ON tulaj.jKod = egyenleg.ejNevkod JOIN hanyad ON hanyad.hKod = "
                "egyenleg.edHkod JOIN hrsz ON hrsz.tKod = hanyad.hHrszkod;\n"
                "SELECT ROUND(SUM(edFt)), SUM(ekKiFt), ROUND(SUM(edFt-ekKiFt)) FROM egyenleg;\n");
        }),
        0);

    // A voucher: from "Nyomtatás" to the voucher drawn in its preview; each run pays anew.
    QElapsedTimer printed;
    // The runner sets drawnAt when the preview is drawn; each timed run resets it to -1 first, so
    // a missing preview reports as a failure.
    double drawnAt = 0;
    // Stands in for running each modal dialog. For Form27 the timer starts just before its Button5
    // is clicked. Any other dialog is drawn and its time is taken from that timer. Every dialog
    // returns 0 as its result.
    ui::setModalRunner([&](QDialog& d) {
        if (d.objectName() == QLatin1String("Form27")) {
            d.show();
            printed.start();
            d.findChild<QPushButton*>(QStringLiteral("Button5"))->click();
        } else {
            showDrawn(d);
            drawnAt = elapsedMs(printed);
        }
        return 0;
    });
    auto* pay = window.findChild<QPushButton*>(QStringLiteral("Button7"));
    report("voucher, \"Nyomtatás\" to the shown voucher", measure([&] {
               // The choose click comes before the timer starts, because the timer starts only
               // when Form27 appears, so reloading the account is not counted in the voucher
               // figure.
               choose->click();
               drawnAt = -1;
               pay->click();
               return drawnAt;
           }),
           500);
    // Clears the runner so no later dialog reports into variables that are about to go out of
    // scope.
    ui::setModalRunner(nullptr);
}

// The day arrives as an ISO date; it is put in quotes in the count and in the client statements,
// and parsed back for the date picker.
void dailyReport(const QString& day) {
    std::printf("Daily cash report: %s with %s payments\n", qPrintable(day),
                qPrintable(single(QStringLiteral("SELECT COUNT(*) FROM kifiz WHERE kDatum = '") +
                                  day + QLatin1Char('\''))));
    TForm34 window;
    window.show();
    // An unparsable day yields an invalid QDate here.
    window.findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"))
        ->setDate(QDate::fromString(day, Qt::ISODate));
    auto* collect = window.findChild<QPushButton*>(QStringLiteral("Button1"));
    auto* print = window.findChild<QPushButton*>(QStringLiteral("Button7"));
    QElapsedTimer t;
    double drawnAt = -1;
    int pages = 0;
    // Records the time since t started and the page count, taken from the first space-separated
    // word of pageCountLabel's text. A text starting with "12 " gives 12; a non-numeric first word
    // gives 0.
    ui::setModalRunner([&](QDialog& preview) {
        showDrawn(preview);
        drawnAt = elapsedMs(t);
        pages = preview.findChild<QObject*>(QStringLiteral("pageCountLabel"))
                    ->property("text")
                    .toString()
                    .section(QLatin1Char(' '), 0, 0)
                    .toInt();
        return 0;
    });
    std::vector<double> collecting;
    // The timer covers both clicks; the time right after Kigyüjtés is stored separately, so that
    // step can be reported on its own.
    report("\"Kigyüjtés\" and \"Nyomtat\" to the first page", measure([&] {
               drawnAt = -1;
               t.start();
               collect->click();
               collecting.push_back(elapsedMs(t));
               print->click();
               return drawnAt;
           }),
           1000);
    // collecting has one entry per run, so report again drops the first and takes the median of
    // the rest.
    report("  of it \"Kigyüjtés\"", collecting, 0);
    // Comes from the last run's preview.
    std::printf("  %d pages\n", pages);
    const QByteArray date = day.toLatin1();
    report("  the same statements, mariadb client", measure([&] {
               // Three statements: the day's total, the total rounded to the nearest 5, and the
               // rows by kBizszam. For the rounding, 1233 gives FLOOR(247.1)*5 = 1235 and 1232
               // gives FLOOR(246.9)*5 = 1230.
               return clientMs(
                   "SELECT SUM(kKiFt) FROM kifiz WHERE kDatum = '" + date +
                   "';\nSELECT SUM(FLOOR((kKiFt+2.5)/5)*5) FROM kifiz WHERE kDatum = '" + date +
                   "';\nSELECT *, FLOOR((kKiFt+2.5)/5)*5 AS kFt FROM kifiz JOIN tulaj "
                   "ON tulaj.jKod = kifiz.kNevkod WHERE kDatum = '" +
                   date + "' ORDER BY kBizszam;\n");
           }),
           0);
    ui::setModalRunner(nullptr);
}

} // namespace

int main(int argc, char** argv) {
    // Set before QApplication is built, so the windows render offscreen with no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QDir::setCurrent(QStringLiteral(TAVRELO_TEMPLATE_DIR));
    // Installed before any window exists, so every message box goes through bench::PrintedBoxes.
    ui::setMessageService(std::make_unique<PrintedBoxes>());
    conv::installProcessWide();
    // Data is deleted after the try block, so it is also freed when an sql::Error ends the run
    // early.
    Data = new TData();
    int status = 0;
    try {
        Data->openTables();
        std::printf("kifiz %s rows, dij %s rows\n",
                    qPrintable(single(QStringLiteral("SELECT COUNT(*) FROM kifiz"))),
                    qPrintable(single(QStringLiteral("SELECT COUNT(*) FROM dij"))));
        // The cash day with the most payments, before any voucher of this run adds to today.
        const QDate busyDay = QDate::fromString(
            single(QStringLiteral("SELECT kDatum FROM kifiz GROUP BY kDatum ORDER BY COUNT(*) "
                                  "DESC LIMIT 1")),
            conv::shortDateFormat());
        // Ties on the payment count go to the smallest kNevKod, so repeated runs pick the same
        // owner.
        const QString busyOwner = single(QStringLiteral(
            "SELECT kNevKod FROM kifiz GROUP BY kNevKod ORDER BY COUNT(*) DESC, kNevKod LIMIT 1"));
        // The daily report runs before account, so the vouchers it pays cannot change the day
        // being measured.
        dailyReport(busyDay.toString(Qt::ISODate));
        account(busyOwner);
    } catch (const sql::Error& e) {
        // Any database error stops the remaining figures and makes the exit status 1.
        std::printf("  database error %u: %s\n", e.code(), qPrintable(e.message()));
        status = 1;
    }
    delete Data;
    return status;
}
