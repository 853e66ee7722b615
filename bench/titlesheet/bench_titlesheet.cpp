// Times the title sheet on a large register: opening it on a lot, choosing another lot, saving a
// new share and a change, recomputing the lot total, and printing the title sheet of the largest
// lot to its first preview page. Each figure is printed beside the same statements run by the
// mariadb client. The database is the one TAVRELO_DB_* names (bench/run fills it).
#include "Handover.h"
#include "Unit2.h"
#include "Unit8.h"
#include "Unit9.h"
#include "benchcommon/WindowBench.h"
#include "conv/Conventions.h"
#include "report/PreviewDialog.h"
#include "sql/Settings.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using bench::measure;
using bench::PrintedBoxes;

// Runs one statement on a fresh query over the shared connection and returns the first column of
// its first row as text. It serves the heading counts, the largest lot and the owner code.
QString value(const char* sql) {
    sql::Query q(Data->ZCon1, QStringLiteral("bench"));
    q.setSql({QString::fromUtf8(sql)});
    q.open();
    return q.text(0, 0);
}

// The statements through the mariadb client, as the floor: wall time of one batch, per statement.
void clientFloor(const char* what, const QStringList& statements, int repeat = 5) {
    // The client's arguments come from the same environment settings as the program: a socket when
    // one is named, otherwise TCP to host and port.
    const sql::Settings s = sql::Settings::fromEnvironment();
    QStringList args{QStringLiteral("--no-defaults"), QStringLiteral("--batch"),
                     QStringLiteral("--user=") + s.user, s.database};
    if (!s.socket.isEmpty())
        args << QStringLiteral("--socket=") + s.socket;
    else
        args << QStringLiteral("--protocol=tcp") << QStringLiteral("--host=") + s.host
             << QStringLiteral("--port=") + QString::number(s.port);
    // The statements are repeated repeat times in one batch, so the client's start-up is paid only
    // once for all of them.
    QByteArray batch;
    for (int i = 0; i < repeat; ++i)
        for (const QString& statement : statements)
            batch += statement.toUtf8() + ";\n";
    // Timing starts after the input is written and the write channel closed, and stops when the
    // client exits.
    const auto run = [&](const QByteArray& input) {
        QProcess client;
        client.start(QStringLiteral("mariadb"), args);
        client.write(input);
        client.closeWriteChannel();
        QElapsedTimer t;
        t.start();
        client.waitForFinished(120000);
        client.readAllStandardOutput();
        return static_cast<double>(t.nsecsElapsed()) / 1e6;
    };
    // A one-statement run measures the client's start and connection alone. Subtracting it and
    // dividing by repeat gives one pass over the statements: a 250 ms batch, a 50 ms empty run and
    // repeat 5 give 40 ms.
    const double empty = run("SELECT 1;\n");
    const double full = run(batch);
    std::printf("  %-44s client    %7.1f ms a time\n", what, (full - empty) / repeat);
}

void setEdit(QWidget& w, const char* name, const QString& text) {
    w.findChild<QLineEdit*>(QString::fromLatin1(name))->setText(text);
}

void click(QWidget& w, const char* name) {
    w.findChild<QPushButton*>(QString::fromLatin1(name))->click();
}

// Moves the shared lot list to the lot of that code.
void pickLot(const QString& code) {
    // locateExact on ZQ20's tKod column moves the current row of the shared lot list.
    Data->ZQ20->locateExact(QStringLiteral("tKod"), code);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Templates are read from the working directory: the build folder holds their copies.
    QDir::setCurrent(QCoreApplication::applicationDirPath() + QStringLiteral("/../.."));
    ui::setMessageService(std::make_unique<PrintedBoxes>());
    conv::installProcessWide();
    Data = new TData();
    Data->openTables();

    // Picks the lot with the most shares, with ties going to the smallest code, so the same data
    // always yields the same lot.
    const QString largest = value("SELECT hHRSZkod FROM hanyad GROUP BY hHRSZkod "
                                  "ORDER BY COUNT(*) DESC, hHRSZkod LIMIT 1");
    std::printf(
        "Title sheet (%s lots, %s owners, %s shares; the largest lot %s has %s shares)\n",
        qPrintable(value("SELECT COUNT(*) FROM hrsz")),
        qPrintable(value("SELECT COUNT(*) FROM tulaj")),
        qPrintable(value("SELECT COUNT(*) FROM hanyad")), qPrintable(largest),
        qPrintable(value(
            ("SELECT COUNT(*) FROM hanyad WHERE hHRSZkod = " + largest.toStdString()).c_str())));

    // A picker window is shown and left with "Kiválaszt" on a lot; other windows just show.
    int next = 0;
    // Codes are handed out in turn to each lot picker and wrap after six, so the seventh pick gets
    // 17 again.
    const QStringList lotCodes{QStringLiteral("17"),   QStringLiteral("4711"),
                               QStringLiteral("9999"), QStringLiteral("256"),
                               QStringLiteral("8000"), QStringLiteral("1234")};
    // Each modal dialog is only shown. Form4 moves to the next lot code and is accepted, and Form7
    // is accepted on its current row. The dialog's own result is returned, so the callers of
    // pickers see them accepted.
    ui::setModalRunner([&](QDialog& d) {
        d.show();
        if (d.objectName() == QLatin1String("Form4")) {
            pickLot(lotCodes.at(next++ % lotCodes.size()));
            d.accept();
        }
        if (d.objectName() == QLatin1String("Form7"))
            d.accept();
        return d.result();
    });

    // Each run creates and destroys its own sheet, so both construction and first showing are
    // timed.
    measure("open the title sheet (create and show)", [] {
        TForm8 sheet;
        sheet.show();
    });
    // The floor statements are written for lot 1.
    clientFloor("  the same statements",
                {"SELECT * FROM hrsz ORDER BY tHRSZ",
                 "SELECT * FROM hanyad JOIN hrsz ON hrsz.tkod = hanyad.hHRSZkod JOIN tulaj ON "
                 "tulaj.jkod = hanyad.hNEVkod WHERE hHRSZkod = 1 ORDER BY jNeve",
                 "SELECT SUM( tHA * hHanyada / hHanyad ) AS resz_ha FROM hanyad JOIN hrsz ON "
                 "hrsz.tkod = hanyad.hHRSZkod WHERE hHRSZkod = 1",
                 "SELECT hHanyada, hHanyad FROM hanyad WHERE hHRSZkod = 1"});

    // This sheet stays open for every later measurement and is the parent of the share dialogs.
    TForm8 sheet;
    sheet.show();
    // Button3 opens the lot picker, which the modal runner answers with the next code from
    // lotCodes.
    measure("choose another lot (\"HRSZ választás\")", [&] { click(sheet, "Button3"); });
    clientFloor("  the same statements",
                {"SELECT * FROM hrsz ORDER BY tHRSZ", "SELECT * FROM hrsz ORDER BY tHRSZ",
                 "SELECT * FROM hanyad JOIN hrsz ON hrsz.tkod = hanyad.hHRSZkod JOIN tulaj ON "
                 "tulaj.jkod = hanyad.hNEVkod WHERE hHRSZkod = 4711 ORDER BY jNeve",
                 "SELECT SUM( tHA * hHanyada / hHanyad ) AS resz_ha FROM hanyad JOIN hrsz ON "
                 "hrsz.tkod = hanyad.hHRSZkod WHERE hHRSZkod = 4711",
                 "SELECT hHanyada, hHanyad FROM hanyad WHERE hHRSZkod = 4711"});

    // Each lot total is timed on the share list of the lot just located, first the largest lot and
    // then 4711.
    pickLot(largest);
    TForm8::openShareList(*Data->ZQ10);
    measure("recompute the lot total (largest lot)", [&] { sheet.f_reszosszes(); });
    pickLot(QStringLiteral("4711"));
    TForm8::openShareList(*Data->ZQ10);
    measure("recompute the lot total (a lot of a few)", [&] { sheet.f_reszosszes(); });

    // The 778th owner by code (OFFSET 777 skips 777 rows), written into the owner edit of each new
    // share.
    const QString anOwner = value("SELECT jKod FROM tulaj ORDER BY jKod LIMIT 1 OFFSET 777");
    int n = 0;
    // The inner block destroys the dialog before the total is recomputed, and both fall inside the
    // timing.
    measure("save a new share (open, OK, list, total)", [&] {
        g_entry_caption = QStringLiteral("Új tulajdoni hányad");
        {
            TForm9 d(&sheet);
            d.show();
            // n rises with each save, giving 1/2024, 2/2024 and so on, text of the form the final
            // cleanup matches with LIKE '%/2024'.
            setEdit(d, "Edit3", QStringLiteral("%1/2024").arg(++n));
            setEdit(d, "Edit4", QStringLiteral("1"));
            setEdit(d, "Edit8", QStringLiteral("Próba Őrs"));
            setEdit(d, "Edit11", anOwner); // as "Név választás" leaves it
            click(d, "Button2");
        }
        sheet.f_reszosszes();
    });
    measure("save a change (f_hanyad, OK, list, total)", [&] {
        g_entry_caption = QStringLiteral("Tulajdoni hányad módositás");
        {
            TForm9 d(&sheet);
            // f_hanyad is called before the dialog is shown and before the edit is changed.
            d.f_hanyad();
            d.show();
            setEdit(d, "Edit9", QStringLiteral("módosítva %1").arg(++n));
            click(d, "Button2");
        }
        sheet.f_reszosszes();
    });
    // With Edit8 set to Kov, Button1 opens the owner picker, which the runner accepts on its
    // current row.
    measure("owner picker (\"Név választás\", Kiválaszt)", [&] {
        g_entry_caption = QStringLiteral("Új tulajdoni hányad");
        TForm9 d(&sheet);
        d.show();
        setEdit(d, "Edit8", QStringLiteral("Kov"));
        click(d, "Button1");
    });
    // The insert runs inside a transaction that is rolled back, so the 20 repeats leave no share
    // behind.
    clientFloor("  a new share's statements",
                {"START TRANSACTION", "SELECT MAX(hKod) AS hKod FROM hanyad FOR UPDATE",
                 "INSERT INTO hanyad (hKod, hHRSZkod, hNEVkod, hHanyada, hHanyad, hBERLOkod) "
                 "VALUES (999999, 4711, 1, 1, 4, 1)",
                 "ROLLBACK",
                 "SELECT * FROM hanyad JOIN hrsz ON hrsz.tkod = hanyad.hHRSZkod JOIN tulaj ON "
                 "tulaj.jkod = hanyad.hNEVkod WHERE hHRSZkod = 4711 ORDER BY jNeve",
                 "SELECT SUM( tHA * hHanyada / hHanyad ) AS resz_ha FROM hanyad JOIN hrsz ON "
                 "hrsz.tkod = hanyad.hHRSZkod WHERE hHRSZkod = 4711",
                 "SELECT hHanyada, hHanyad FROM hanyad WHERE hHRSZkod = 4711"},
                20);

    // Printing the largest lot: from "Nyomtat" until the preview has painted its first page.
    pickLot(largest);
    // The share list is opened on the largest lot before printing, so the preview covers the most
    // shares.
    TForm8::openShareList(*Data->ZQ10);
    QElapsedTimer printTimer;
    double toFirstPage = 0;
    int pages = 0;
    // This replaces the picker runner. Each dialog is shown until painted, the time since
    // printTimer started is kept, and a preview dialog's page count is read.
    ui::setModalRunner([&](QDialog& d) {
        bench::showUntilPainted(d);
        toFirstPage = static_cast<double>(printTimer.nsecsElapsed()) / 1e6;
        if (auto* preview = qobject_cast<report::PreviewDialog*>(&d))
            pages = preview->document().pageCount();
        return 0;
    });
    measure(
        "print the largest lot to its first preview page",
        [&] {
            // The timer restarts in each run, so toFirstPage and pages hold the figures of the
            // last run.
            printTimer.start();
            click(sheet, "Button5");
        },
        4);
    std::printf("  (%d pages; last run %.1f ms to the first page painted)\n", pages, toFirstPage);

    // Leave the register as it was: the benchmark's shares go.
    value("SELECT 1");
    sql::Query cleanup(Data->ZCon1, QStringLiteral("cleanup"));
    // Deletes the shares saved above by their /2024 ending, so the added shares do not stay in the
    // register.
    cleanup.setSql({QStringLiteral("DELETE FROM hanyad WHERE hBhat LIKE '%/2024'")});
    cleanup.execSql();
    // The runner is cleared before the data module is deleted.
    ui::setModalRunner(nullptr);
    delete Data;
    return 0;
}
