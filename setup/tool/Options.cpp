/*
 * Turns the set-up tool's command line into ToolOptions, starting from the sql::Settings passed
 * in. A loop over ArgumentReader first collects the raw value of each switch, then checks on the
 * combination (names, socket against host and port, --yes, administrator switches) run before
 * anything connects. ArgumentReader remembers an inline "=value" from nextName() so the following
 * value() call can use it, so the two must be called in that order. Backup and restore end with a
 * copy of the settings as their connection; set-up instead fills the administrator login by a
 * fixed order of precedence.
 */
#include "Options.h"

#include "schema/Error.h"
#include "schema/Identifier.h"

#include <QtGlobal>

namespace setup {

namespace {

// Splits "--name=value" or "--name value" and hands back the value; throws when it is missing.
class ArgumentReader {
public:
    // Holds only a reference, so the list must outlive the reader; parseOptions keeps both in one
    // scope.
    explicit ArgumentReader(const QStringList& arguments) : arguments_(arguments) {}

    bool atEnd() const { return next_ >= arguments_.size(); }

    // Consumes one argument: "--port=3307" returns "--port" and stores "3307" for value(). Without
    // '=' (indexOf gives -1) any stored value is cleared. An argument not starting with "--", such
    // as "a=b", is returned whole and later rejected as an unknown switch.
    QString nextName() {
        QString argument = arguments_.at(next_++);
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        if (argument.startsWith(QStringLiteral("--")) && equals > 0) {
            inlineValue_ = argument.mid(equals + 1);
            hasInlineValue_ = true;
            argument.truncate(equals);
        } else {
            hasInlineValue_ = false;
        }
        return argument;
    }

    // A stored inline value is used once and cleared; otherwise the next argument is taken as the
    // value whatever it looks like, so "--database --user" makes "--user" the database name.
    QString value(const QString& name) {
        if (hasInlineValue_) {
            hasInlineValue_ = false;
            return inlineValue_;
        }
        if (atEnd())
            throw Error(QStringLiteral("A(z) %1 kapcsolóhoz érték kell.").arg(name));
        return arguments_.at(next_++);
    }

private:
    const QStringList& arguments_;
    qsizetype next_ = 0;
    QString inlineValue_;
    bool hasInlineValue_ = false;
};

// Accepts 1..65535; ok is false for text that is not a whole number, and 0 is refused as well
// because the code uses 0 to mean the port was not given.
unsigned parsePort(const QString& text) {
    bool ok = false;
    const unsigned port = text.toUInt(&ok);
    if (!ok || port == 0 || port > 65535)
        throw Error(QStringLiteral("Hibás portszám: „%1”.").arg(text));
    return port;
}

} // namespace

ToolOptions parseOptions(const QStringList& arguments, const sql::Settings& settings) {
    ToolOptions options;
    options.database = settings.database;
    options.appUser = settings.user;
    // Connection switches are held back until the action is known: for set-up they go to the
    // administrator login, for backup and restore to the copied settings.
    QString socket, host, passwordVariable;
    unsigned port = 0;
    // Set by either administrator switch, so backup and restore refuse them even when the value
    // given equals the default.
    bool adminGiven = false;
    // A second --backup or --restore, including a repeat of the same one, finds the action no
    // longer Setup and throws. An empty file name, as from "--backup=", is refused.
    const auto takeAction = [&options](ToolOptions::Action action, const QString& name,
                                       const QString& file) {
        if (options.action != ToolOptions::Action::Setup)
            throw Error(QStringLiteral("A --backup és a --restore közül csak egy adható meg."));
        if (file.isEmpty())
            throw Error(QStringLiteral("A(z) %1 kapcsolóhoz fájlnév kell.").arg(name));
        options.action = action;
        options.file = file;
    };

    ArgumentReader reader(arguments);
    // A repeated switch simply overwrites the earlier value, except the two actions.
    while (!reader.atEnd()) {
        const QString name = reader.nextName();
        if (name == QLatin1String("--help") || name == QLatin1String("-h"))
            options.help = true;
        else if (name == QLatin1String("--database"))
            options.database = reader.value(name);
        else if (name == QLatin1String("--user"))
            options.appUser = reader.value(name);
        else if (name == QLatin1String("--admin-user")) {
            options.admin.user = reader.value(name);
            adminGiven = true;
        } else if (name == QLatin1String("--admin-password-env")) {
            passwordVariable = reader.value(name);
            adminGiven = true;
        } else if (name == QLatin1String("--backup"))
            takeAction(ToolOptions::Action::Backup, name, reader.value(name));
        else if (name == QLatin1String("--restore"))
            takeAction(ToolOptions::Action::Restore, name, reader.value(name));
        else if (name == QLatin1String("--yes"))
            options.assumeYes = true;
        else if (name == QLatin1String("--socket"))
            socket = reader.value(name);
        else if (name == QLatin1String("--host"))
            host = reader.value(name);
        else if (name == QLatin1String("--port"))
            port = parsePort(reader.value(name));
        else
            throw Error(QStringLiteral("Ismeretlen kapcsoló: %1 (segítség: --help)").arg(name));
    }
    // Help returns before the checks below, so bad names or combinations go unreported; errors
    // thrown inside the loop, such as an unknown switch or a bad port, still stop it.
    if (options.help)
        return options;

    // Checked here so that a bad name is refused before anything connects.
    quotedIdentifier(options.database);
    // Called only for its throw; the quoted result is discarded.
    quotedIdentifier(options.appUser);
    // The default is "root", so this is reached only through an explicitly empty value such as
    // "--admin-user=".
    if (options.admin.user.isEmpty())
        throw Error(QStringLiteral("Az --admin-user nem lehet üres."));

    if (!socket.isEmpty() && (!host.isEmpty() || port != 0))
        throw Error(QStringLiteral("A --socket mellett nem adható meg --host vagy --port."));
    // --yes only skips the restore question, so it is refused with any other action.
    if (options.assumeYes && options.action != ToolOptions::Action::Restore)
        throw Error(QStringLiteral("A --yes csak a --restore mellett adható meg."));

    if (options.action != ToolOptions::Action::Setup) {
        if (adminGiven)
            throw Error(QStringLiteral("A --backup és a --restore a program felhasználójával "
                                       "kapcsolódik: az --admin-user és az --admin-password-env "
                                       "nem adható meg mellettük."));
        // The connection starts as a full copy of the settings; only the database, user and any
        // given socket, host or port replace its fields.
        options.connection = settings;
        options.connection.database = options.database;
        options.connection.user = options.appUser;
        if (!socket.isEmpty()) {
            options.connection.socket = socket;
        } else if (!host.isEmpty() || port != 0) {
            // A host or port switch drops the socket taken from the settings; whichever of the two
            // is not given keeps the settings' value.
            options.connection.socket.clear();
            if (!host.isEmpty())
                options.connection.host = host;
            if (port != 0)
                options.connection.port = port;
        }
        return options;
    }
    // A default-constructed Settings is the yardstick for whether the settings name a host or port
    // of their own. If neither differs, the login keeps no host, port or socket, which means the
    // client library's default local socket. With settings port 3307 and the default host, the
    // login gets the settings' host and 3307.
    const sql::Settings registerDefaults;
    if (!socket.isEmpty()) {
        options.admin.socket = socket;
    } else if (!host.isEmpty() || port != 0) {
        // "--port 3307" alone keeps the settings' host; "--host db" alone keeps the settings'
        // port.
        options.admin.host = host.isEmpty() ? settings.host : host;
        options.admin.port = port != 0 ? port : settings.port;
    } else if (!settings.socket.isEmpty()) {
        options.admin.socket = settings.socket;
    } else if (settings.host != registerDefaults.host || settings.port != registerDefaults.port) {
        options.admin.host = settings.host;
        options.admin.port = settings.port;
    }

    // Without --admin-password-env the password stays empty. A named variable that is not set is
    // refused, while one set to an empty string gives an empty password.
    if (!passwordVariable.isEmpty()) {
        if (!qEnvironmentVariableIsSet(passwordVariable.toLocal8Bit().constData()))
            throw Error(QStringLiteral("A(z) %1 környezeti változó nincs beállítva.")
                            .arg(passwordVariable));
        options.admin.password = qEnvironmentVariable(passwordVariable.toLocal8Bit().constData());
    }
    return options;
}

QString usageText() {
    return QStringLiteral(
        "Használat: tavrelo-setup [kapcsolók]\n"
        "\n"
        "Létrehozza a Tavrelo adatbázisát a helyi MariaDB/MySQL kiszolgálón: az adatbázist,\n"
        "a program jelszó nélküli, csak helyi felhasználóját és a nyolc táblát az indexeikkel.\n"
        "Csak azt hozza létre, ami hiányzik; meglévő adatot nem töröl és nem módosít, így\n"
        "többször is futtatható. Kapcsolók nélkül rendszergazdaként (root) a kiszolgáló\n"
        "helyi socketjén át kapcsolódik.\n"
        "\n"
        "Kapcsolók:\n"
        "  --database NÉV            az adatbázis neve (alapértelmezés: TAVRELO_DB_NAME, ill. "
        "merovan)\n"
        "  --user NÉV                a program felhasználója (alapértelmezés: TAVRELO_DB_USER, "
        "ill. merovan)\n"
        "  --admin-user NÉV          a rendszergazda felhasználó (alapértelmezés: root)\n"
        "  --admin-password-env VÁLT a rendszergazda jelszavát tartalmazó környezeti változó neve\n"
        "                            (jelszó a parancssorban nem adható meg)\n"
        "  --socket ÚTVONAL          kapcsolódás ezen a socketen (alapértelmezés: "
        "TAVRELO_DB_SOCKET,\n"
        "                            ill. a kiszolgáló alapértelmezett socketje)\n"
        "  --host GÉP                kapcsolódás TCP-n ehhez a géphez (TAVRELO_DB_HOST)\n"
        "  --port SZÁM               TCP port (TAVRELO_DB_PORT, alapértelmezés: 3306)\n"
        "  --backup FÁJL             adatmentés a fájlba (gzip-tömörített mariadb-dump) a\n"
        "                            program kapcsolati beállításaival; menet közben fut a\n"
        "                            program is\n"
        "  --restore FÁJL            adatvisszatöltés a fájlból: ellenőrzi, rákérdez, menti a\n"
        "                            jelenlegi adatokat (~/.local/share/tavrelo/backups), majd\n"
        "                            egy lépésben cseréli a táblákat; csak ha a program nem fut\n"
        "  --yes                     a --restore nem kérdez rá (ütemezett futtatáshoz)\n"
        "  --help                    ez a leírás\n"
        "\n"
        "A --backup és a --restore a program felhasználójával kapcsolódik (TAVRELO_DB_*\n"
        "változók, ill. a --database, --user, --socket, --host, --port kapcsolók); a jelszót\n"
        "a TAVRELO_DB_PASSWORD változóból veszi.\n"
        "Nevekben csak angol betű, számjegy és aláhúzás állhat.\n"
        "Kilépési kód: 0 siker, 1 kiszolgálóhiba vagy elmaradt mentés/visszatöltés,\n"
        "2 hibás kapcsoló.\n");
}

} // namespace setup
