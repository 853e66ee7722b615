// A fresh register database, the data module on it and the scripted operator, for window tests.
#pragma once

#include "WindowTest.h"

#include "Handover.h"
#include "Unit2.h"
#include "conv/Conventions.h"
#include "testsupport/TestDatabase.h"

#include <QDir>
#include <memory>

namespace windowtest {

class RegisterFixture {
public:
    explicit RegisterFixture(const QString& database) : messages(installScriptedMessages()) {
        testsupport::useFreshDatabase(database);
        conv::installProcessWide();
        Data = new TData();
        testsupport::adminExec(QStringLiteral(
            "INSERT INTO berlo (bNev,bIrszam,bHelyseg,bUtca,bAdoszam) VALUES "
            "('Őrségi Vadásztársaság','9941','Őriszentpéter','Fő út 12.','18881234-1-18')"));
        Data->openTables();
    }
    ~RegisterFixture() {
        delete Data;
        Data = nullptr;
    }
    // Empties the tables and hand-over variables before a test.
    void reset() {
        testsupport::adminExec(QStringLiteral(
            "DELETE FROM hrsz; DELETE FROM tulaj; DELETE FROM hanyad; DELETE FROM kifiz; "
            "DELETE FROM meghatalm"));
        app::resetHandover();
        messages.clear();
        messages.confirmAnswers.clear();
    }

    ScriptedMessages& messages;
};

} // namespace windowtest
