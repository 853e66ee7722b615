#include "SetupTool.h"

#include "Options.h"
#include "schema/AdminConnection.h"
#include "schema/Error.h"
#include "schema/Schema.h"

#include <QSet>
#include <algorithm>
#include <memory>

namespace setup {

namespace {

QString kindName(Created::Kind kind) {
    switch (kind) {
    case Created::Kind::Database:
        return QStringLiteral("adatbázis");
    case Created::Kind::User:
        return QStringLiteral("felhasználó");
    case Created::Kind::Table:
        return QStringLiteral("tábla");
    case Created::Kind::Index:
        return QStringLiteral("index");
    }
    return {};
}

// One line per created item; the indexes of a table made in the same run are only counted.
void report(const std::vector<Created>& created, QTextStream& out) {
    QSet<QString> newTables;
    for (const Created& item : created) {
        if (item.kind == Created::Kind::Table)
            newTables.insert(item.name);
    }
    for (const Created& item : created) {
        if (item.kind == Created::Kind::Index &&
            newTables.contains(item.name.section(QLatin1Char('.'), 0, 0)))
            continue;
        QString line = QStringLiteral("Létrehozva: %1 %2").arg(kindName(item.kind), item.name);
        if (item.kind == Created::Kind::Table) {
            const auto indexes =
                std::count_if(created.begin(), created.end(), [&item](const Created& other) {
                    return other.kind == Created::Kind::Index &&
                           other.name.startsWith(item.name + QLatin1Char('.'));
                });
            if (indexes > 0)
                line += QStringLiteral(" (%1 index)").arg(indexes);
        }
        out << line << '\n';
    }
    if (created.empty())
        out << "Kész: minden megvolt, nem kellett semmit létrehozni.\n";
    else
        out << "Kész: " << created.size() << " elem létrehozva; meglévő adat nem változott.\n";
}

} // namespace

int runSetupTool(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    ToolOptions options;
    try {
        options = parseOptions(arguments, sql::Settings::fromEnvironment());
    } catch (const Error& e) {
        err << e.message() << '\n';
        return UsageError;
    }
    if (options.help) {
        out << usageText();
        return Success;
    }
    out << "Kapcsolódás: " << options.admin.describe() << '\n';
    out.flush();
    std::unique_ptr<AdminConnection> admin;
    try {
        admin = std::make_unique<AdminConnection>(options.admin);
    } catch (const Error& e) {
        err << e.message() << '\n'
            << "Fut a kiszolgáló? A helyi socketen root-ként (sudo) futtassa, vagy adja meg a "
               "--socket, --admin-user és --admin-password-env kapcsolókat.\n";
        return ServerFailure;
    }
    try {
        out << "Adatbázis: " << options.database << ", a program felhasználója: " << options.appUser
            << '\n';
        report(createSchema(*admin, options.database, options.appUser), out);
        return Success;
    } catch (const Error& e) {
        out.flush();
        err << e.message() << '\n';
        return ServerFailure;
    }
}

} // namespace setup
