// Times the lot and owner registers on a large register: opening, one search keystroke, one save.
// Prints figures; the database is the one TAVRELO_DB_* names (bench/run fills it).
#include "Handover.h"
#include "Unit2.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"
#include "benchcommon/ClientFloor.h"
#include "benchcommon/WindowBench.h"
#include "conv/Conventions.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using bench::measure;
using bench::PrintedBoxes;

void set(QWidget& w, const char* edit, const QString& text) {
    w.findChild<QLineEdit*>(QString::fromLatin1(edit))->setText(text);
}

void ok(QWidget& w) {
    w.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
}

// One keystroke into the register's search edit (re-read, locate, caption).
void keystroke(QWidget& reg, int n) {
    auto* edit = reg.findChild<QLineEdit*>(QStringLiteral("Edit1"));
    edit->setFocus();
    edit->setText(QString(QStringLiteral("KNSBT").at(n % 5)));
    QTest::keyClick(edit, Qt::Key_A);
}

// The number of rows of a table, for the heading.
qint64 rowsOf(const char* table) {
    Data->ZQ10->setSql({QStringLiteral("SELECT COUNT(*) AS n FROM %1").arg(QLatin1String(table))});
    Data->ZQ10->open();
    return Data->ZQ10->fieldByName(QStringLiteral("n")).asInteger();
}

// A keystroke after the operator paused: every read goes to the server anyway.
void keystrokeAfterPause(QWidget& reg, int n) {
    QTest::qWait(6000);
    QElapsedTimer t;
    t.start();
    keystroke(reg, n);
    std::printf("  %-32s %7.1f ms\n", "keystroke after a 6 s pause",
                static_cast<double>(t.nsecsElapsed()) / 1e6);
}

// The list statement alone, run by the mariadb client: the floor of an opening or a keystroke.
void clientFloor(const char* statement) {
    std::printf("  %-32s %7.1f ms  (%s)\n", "mariadb client, list statement",
                bench::clientMs(Data->ZCon1.settings(), QString::fromLatin1(statement)), statement);
}

void lots() {
    std::printf("Lot register (%lld lots)\n", rowsOf("hrsz"));
    clientFloor("SELECT * FROM hrsz ORDER BY tHRSZ;");
    measure("open (create and show)", [] {
        TForm4 r;
        r.show();
    });
    TForm4 reg;
    reg.show();
    int n = 0;
    measure("one search keystroke", [&] { keystroke(reg, n++); });
    keystrokeAfterPause(reg, n++);
    measure("save a new lot", [&] {
        g_entry_caption = QStringLiteral("Új HRSZ");
        TForm5 d;
        set(d, "Edit3", QStringLiteral("0999/%1").arg(n++));
        set(d, "Edit4", QStringLiteral("Mérőháza"));
        set(d, "Edit11", QStringLiteral("szántó"));
        set(d, "Edit6", QStringLiteral("1,5"));
        set(d, "Edit7", QStringLiteral("2,25"));
        set(d, "Edit8", QStringLiteral("12"));
        ok(d);
    });
    measure("save a change", [&] {
        g_entry_caption = QStringLiteral("Helyrajzi szám módositás");
        TForm5 d;
        d.f_hrsz();
        set(d, "Edit9", QStringLiteral("módosítva %1").arg(n++));
        ok(d);
    });
}

void owners() {
    std::printf("Owner register (%lld owners)\n", rowsOf("tulaj"));
    clientFloor("SELECT * FROM tulaj ORDER BY jNeve;");
    measure("open (create and show)", [] {
        TForm7 r;
        r.show();
    });
    TForm7 reg;
    reg.show();
    int n = 0;
    measure("one search keystroke", [&] { keystroke(reg, n++); });
    keystrokeAfterPause(reg, n++);
    measure("save a new owner", [&] {
        g_entry_caption = QStringLiteral("Új Név");
        TForm6 d;
        set(d, "Edit3", QStringLiteral("Próba Őrs %1").arg(n++));
        ok(d);
    });
    measure("save a change", [&] {
        g_entry_caption = QStringLiteral("Tulajdonos módositás");
        TForm6 d;
        d.f_tulaj();
        set(d, "Edit10", QStringLiteral("módosítva %1").arg(n++));
        ok(d);
    });
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::setMessageService(std::make_unique<PrintedBoxes>());
    ui::setModalRunner([](QDialog& d) {
        d.show();
        return 0;
    });
    conv::installProcessWide();
    Data = new TData();
    Data->openTables();
    lots();
    owners();
    delete Data;
    return 0;
}
