// Times the powers of attorney on a large register: opening the agents list, opening one agent's
// principals and adding a principal. Prints figures; the database is the one TAVRELO_DB_* names
// (bench/run fills it). The rows it adds are deleted at the end.
#include "Handover.h"
#include "Unit2.h"
#include "Unit20.h"
#include "Unit21.h"
#include "Unit23.h"
#include "benchcommon/WindowBench.h"
#include "conv/Conventions.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using bench::measure;
using bench::PrintedBoxes;
using bench::report;

QString value(const QString& statement) {
    sql::Query& q = *Data->ZQ32;
    q.close();
    q.setSql({statement});
    q.open();
    return q.isEmpty() ? QString() : q.text(0, 0);
}

void click(QWidget& w, const char* button) {
    w.findChild<QPushButton*>(QString::fromLatin1(button))->click();
}

// The benchmarks, in the order an operator meets them.
void run() {
    std::printf("Powers of attorney (%s agents, %s rows, %s shares, %s owners)\n",
                qPrintable(value("SELECT COUNT(DISTINCT mMzottKod) FROM meghatalm")),
                qPrintable(value("SELECT COUNT(*) FROM meghatalm")),
                qPrintable(value("SELECT COUNT(*) FROM hanyad")),
                qPrintable(value("SELECT COUNT(*) FROM tulaj")));
    const QString lastRow = value("SELECT COALESCE(MAX(IDm), 0) FROM meghatalm");

    // Windows opened from another window are shown without blocking, as an operator sees them.
    std::function<void(QDialog&)> play;
    ui::setModalRunner([&play](QDialog& d) {
        d.show();
        if (play)
            play(d);
        return 0;
    });

    measure("open the agents list", [] {
        TForm21 list;
        list.show();
    });

    // An agent from the middle of the list, with his principals' shares.
    TForm21 list;
    list.show();
    Data->ZQ50->setCurrentRow(Data->ZQ50->loadedRows() / 2);
    g_agent_key = Data->ZQ50->fieldByName(QStringLiteral("mMzottKod")).asString();
    std::printf(
        "  agent %s, %s: %s rows\n", qPrintable(g_agent_key),
        qPrintable(Data->ZQ50->fieldByName(QStringLiteral("jNeve")).asString()),
        qPrintable(value(QStringLiteral("SELECT COUNT(*) FROM meghatalm WHERE mMzottKod = ") +
                         g_agent_key)));

    measure("open one agent's principals", [] {
        TForm20 principals;
        principals.show();
    });
    measure("open the principal picker", [] {
        TForm23 picker;
        picker.show();
    });

    // Adding a principal: the operator opens the picker from the principals window, stands on
    // an owner with shares and presses "Kiválaszt"; the window shows the new rows and total.
    TForm20 principals;
    principals.show();
    int owner = 1000;
    QElapsedTimer sinceChoice;
    std::vector<double> whole, choice;
    play = [&](QDialog& picker) {
        QString code;
        do { // the next owner with shares who is no principal of this agent yet
            code = QString::number(owner += 7);
        } while (value(QStringLiteral("SELECT COUNT(*) FROM hanyad WHERE hNevKod = %1 AND hKod "
                                      "NOT IN (SELECT mHkod FROM meghatalm WHERE mMzottKod = %2)")
                           .arg(code, g_agent_key)) == QLatin1String("0"));
        Data->ZQ31->locateExact(QStringLiteral("jKod"), code);
        sinceChoice.start();
        click(picker, "Button1");
    };
    for (int i = 0; i < 8; ++i) {
        QElapsedTimer t;
        t.start();
        click(principals, "Button1");
        whole.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        choice.push_back(static_cast<double>(sinceChoice.nsecsElapsed()) / 1e6);
    }
    report("add a principal: \"Kiválaszt\" to new list, total", choice);
    report("add a principal: with opening the picker", whole);
    play = nullptr;
    std::printf("  agent %s now: %s rows, total %s ha\n", qPrintable(g_agent_key),
                qPrintable(QString::number(Data->ZQ51->recordCount())),
                qPrintable(principals.findChild<QLineEdit*>(QStringLiteral("Edit3"))->text()));

    sql::Query& q = *Data->ZQ52;
    q.close();
    q.setSql({QStringLiteral("DELETE FROM meghatalm WHERE IDm > :p1")});
    q.setParamAs(QStringLiteral("p1"), sql::Kind::Integer, lastRow);
    q.execSql();
    ui::setModalRunner(nullptr);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::setMessageService(std::make_unique<PrintedBoxes>());
    conv::installProcessWide();
    Data = new TData();
    Data->openTables();
    run();
    delete Data;
    return 0;
}
