// A fresh register database, the data module on it and the scripted operator, for the fee windows.
#pragma once

#include "WindowTest.h"

#include "Unit2.h"
#include "conv/Conventions.h"
#include "testsupport/TestDatabase.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

namespace windowtest {

class FeeFixture {
public:
    explicit FeeFixture(const QString& database) : messages(&installScriptedMessages()) {
        testsupport::useFreshDatabase(database);
        conv::installProcessWide();
        Data = new TData();
        Data->openTables();
    }
    ~FeeFixture() {
        delete Data;
        Data = nullptr;
    }
    // Empties the tables (and any trigger a test left) before a test.
    void reset() {
        for (const QStringList& row : testsupport::adminQuery(
                 QStringLiteral("SELECT TRIGGER_NAME FROM information_schema.TRIGGERS "
                                "WHERE TRIGGER_SCHEMA = DATABASE()")))
            testsupport::adminExec(QStringLiteral("DROP TRIGGER `%1`").arg(row.first()));
        testsupport::adminExec(QStringLiteral(
            "DELETE FROM hrsz; DELETE FROM tulaj; DELETE FROM hanyad; DELETE FROM dij"));
        messages->clear();
    }

    ScriptedMessages* messages; // the scripted boxes in force
};

// Every row of a table in identifier order, every column as text (NULL a null QString): two
// dumps are equal only when nothing in the table changed.
inline QList<QStringList> tableRows(const char* table) {
    return testsupport::adminQuery(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table));
}

using testsupport::openTransactions;

// Plays the operator at the next real message box: records its text and closes it with Esc, or
// with its window close box.
class RealBoxAnswer : public QObject {
public:
    enum class How { Escape, CloseBox };
    RealBoxAnswer(FeeFixture& fixture, How how) : m_fixture(fixture), m_how(how) {
        ui::setMessageService(nullptr); // the real boxes
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            texts << box->text();
            if (m_how == How::Escape)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->close();
        });
        m_timer.start(20);
    }
    // Back to the scripted boxes.
    ~RealBoxAnswer() override {
        m_timer.stop();
        m_fixture.messages = &installScriptedMessages();
    }
    QStringList texts;

private:
    FeeFixture& m_fixture;
    How m_how;
    QTimer m_timer;
};

} // namespace windowtest
