// Backup files without a server: what the dump reader accepts, counts and renames, the client
// option file, and the automatic backups folder.
#include "backup/BackupError.h"
#include "backup/BackupFolder.h"
#include "backup/ClientOptions.h"
#include "backup/DumpScanner.h"
#include "backup/RegisterTables.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

namespace {

// A dump as mariadb-dump writes it; each table gets its CREATE and, for some, rows.
QByteArray createTable(const QString& table, const QString& idColumn) {
    // Builds one table's section as the dump writes it, with `%1` as the table and `%2` as the
    // AUTO_INCREMENT primary key, plus one varchar column. It stops after DISABLE KEYS, leaving
    // the section open so dump() can append rows and then the ENABLE KEYS and UNLOCK TABLES lines.
    return QStringLiteral("\n--\n-- Table structure for table `%1`\n--\n\n"
                          "DROP TABLE IF EXISTS `%1`;\n"
                          "/*!40101 SET @saved_cs_client     = @@character_set_client */;\n"
                          "/*!40101 SET character_set_client = utf8mb4 */;\n"
                          "CREATE TABLE `%1` (\n"
                          "  `%2` int(11) NOT NULL AUTO_INCREMENT,\n"
                          "  `x` varchar(80) DEFAULT NULL,\n"
                          "  PRIMARY KEY (`%2`)\n"
                          ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 "
                          "COLLATE=utf8mb4_hungarian_ci;\n"
                          "/*!40101 SET character_set_client = @saved_cs_client */;\n\n"
                          "--\n-- Dumping data for table `%1`\n--\n\n"
                          "LOCK TABLES `%1` WRITE;\n"
                          "/*!40000 ALTER TABLE `%1` DISABLE KEYS */;\n")
        .arg(table, idColumn)
        .toUtf8();
}

// The first line has a space before its newline. renamingTouchesOnlyTableNames expects the
// scanner's output to drop that space.
const QByteArray kHead = "/*M!999999\\- enable the sandbox mode */ \n"
                         "-- MariaDB dump 10.19  Distrib 10.11.19-MariaDB, for debian-linux-gnu\n"
                         "--\n-- Host: 127.0.0.1    Database: merovan\n"
                         "/*!40101 SET NAMES utf8mb4 */;\n"
                         "/*!40101 SET @OLD_SQL_MODE=@@SQL_MODE, "
                         "SQL_MODE='NO_AUTO_VALUE_ON_ZERO' */;\n";
// The timestamp on the closing line is what completedAt is compared against. The refused cases cut
// the text just before "-- Dump completed" to make a dump that is not finished.
const QByteArray kTail = "/*!40101 SET SQL_MODE=@OLD_SQL_MODE */;\n\n"
                         "-- Dump completed on 2024-05-03 17:15:09\n";

// rows: extra text per table, placed after its DISABLE KEYS line.
QByteArray dump(const QHash<QString, QByteArray>& rows = {}, const QByteArray& tail = kTail) {
    // Tables are written in registerTables() order, one section each, so an untouched dump names
    // every registered table and no other.
    QByteArray text = kHead;
    for (const backup::RegisterTable& t : backup::registerTables()) {
        text += createTable(t.name, t.idColumn);
        // A table missing from rows gets an empty QByteArray, so its section has no INSERT and is
        // expected to count 0 rows, as hrsz is checked.
        text += rows.value(t.name);
        text += "/*!40000 ALTER TABLE `" + t.name.toLatin1() +
                "` ENABLE KEYS */;\n"
                "UNLOCK TABLES;\n";
    }
    // Passing an empty tail gives a dump without its closing line, used by the "no closing line at
    // all" case.
    return text + tail;
}

// Tricky texts: Hungarian letters, quotes, backslashes, a "),(" and a line break inside a value.
const QByteArray kOwnerRows = "INSERT INTO `tulaj` VALUES\n"
                              "(1,'Őrségi \\\"Öreg\\\" Ügyvéd'),\n"
                              "(2,'O\\'Brien \\\\ társa'),\n"
                              "(3,'),(;-- #'),\n"
                              "(4,NULL),\n"
                              "(5,'két\\nsor');\n";

// Sends the text in consecutive slices of at most piece bytes, the last one holding the remainder:
// 10 bytes with piece 4 go as 4, 4 and 2. A piece larger than the text sends it in one call. When
// out is given, the scanner's output is collected there.
void feedInPieces(backup::DumpScanner& scanner, const QByteArray& text, int piece,
                  QByteArray* out = nullptr) {
    for (qsizetype i = 0; i < text.size(); i += piece)
        scanner.feed(text.constData() + i, qMin<qsizetype>(piece, text.size() - i), out);
}

// The renaming function handed to the scanner: "tulaj" becomes "new_tulaj", which the expected
// text in renamingTouchesOnlyTableNames mirrors.
QString renamedForTest(const QString& table) {
    return QStringLiteral("new_") + table;
}

} // namespace

// Each private slot is a Qt Test case. A slot ending in _data supplies the rows for the slot of
// the same name.
class BackupFilesTest : public QObject {
    Q_OBJECT

private slots:
    void completeDumpIsCountedWhateverTheSlices_data();
    void completeDumpIsCountedWhateverTheSlices();
    void refused_data();
    void refused();
    void renamingTouchesOnlyTableNames();
    void optionFileIsTheOwnersAloneAndQuotesValues();
    void folderNamesDueAndPrune();
};

// 1 << 30 is larger than any dump here, so that row feeds everything at once. With piece 1, every
// quote, escape and "),(" is split across feed calls, so the scanner must carry its state between
// calls.
void BackupFilesTest::completeDumpIsCountedWhateverTheSlices_data() {
    QTest::addColumn<int>("piece");
    QTest::newRow("whole") << (1 << 30);
    for (int piece : {1, 7, 4096, 1 << 20})
        QTest::newRow(qPrintable(QStringLiteral("slices of %1").arg(piece))) << piece;
}

void BackupFilesTest::completeDumpIsCountedWhateverTheSlices() {
    QFETCH(int, piece);
    // The dij rows mix negatives, NULL, an exponent and decimals in two single-line INSERTs. The
    // first has 2 rows and the second has 1, which gives the expected 3.
    const QByteArray text =
        dump({{QStringLiteral("tulaj"), kOwnerRows},
              // Older dumps write a whole statement on one line, several per table.
              {QStringLiteral("dij"),
               "INSERT INTO `dij` VALUES (1,-1,1,1,'2009',1234.5000),(2,3,1,2,'2010',-0.5);\n"
               "INSERT INTO `dij` VALUES (3,-1,NULL,1,'2011',1e3);\n"}});
    backup::DumpScanner scanner;
    feedInPieces(scanner, text, piece);
    const backup::DumpSummary summary = scanner.finish();
    // Five rows, not more: the "),(" and ";-- #" inside the third value and the escaped newline in
    // the fifth must not end a row.
    QCOMPARE(summary.rowsOf(QStringLiteral("tulaj")), 5);
    QCOMPARE(summary.rowsOf(QStringLiteral("dij")), 3);
    QCOMPARE(summary.rowsOf(QStringLiteral("hrsz")), 0);
    // Eight entries are expected even though only two tables have INSERTs, so tables without rows
    // are listed too.
    QCOMPARE(summary.rows.size(), 8);
    QCOMPARE(summary.completedAt, QDateTime(QDate(2024, 5, 3), QTime(17, 15, 9)));
}

// Each row pairs an input with a regular expression that the BackupError message must contain,
// which is why the parentheses in the expected texts are escaped.
void BackupFilesTest::refused_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");
    const QString notADump = QStringLiteral("nem a Tavrelo adatmentése");
    const QString incomplete = QStringLiteral("A mentés hiányos");
    const QString foreignLine = QStringLiteral("sora nem a Tavrelo adatmentésébe való");
    // A complete, acceptable dump. Most rows below change exactly one thing in it.
    const QByteArray whole = dump({{QStringLiteral("tulaj"), kOwnerRows}});

    // Empty input has its own message, distinct from the not-a-dump one.
    QTest::newRow("empty") << QByteArray() << QStringLiteral("A fájl üres");
    QTest::newRow("text of another kind")
        << QByteArray("Kedves Ügyfelünk!\nEz egy levél.\n") << notADump;
    // 100000 bytes with no newline, spread over a hundred 1000-byte feeds.
    QTest::newRow("binary") << QByteArray(100000, '\x01') << notADump;
    // Every table is present, and only the closing line is missing.
    QTest::newRow("cut before the closing line")
        << whole.left(whole.indexOf("-- Dump completed")) << incomplete;
    // The cut falls inside the second tulaj value, while a quote is still open.
    QTest::newRow("cut inside a row") << whole.left(whole.indexOf("O\\'Brien")) << incomplete;
    QTest::newRow("no closing line at all") << dump({}, "") << incomplete;
    // Removing the text from berlo's header up to meghatalm's header drops berlo's section. The
    // expected message names berlo.
    const qsizetype berlo = whole.indexOf("\n--\n-- Table structure for table `berlo`");
    const qsizetype meghatalm = whole.indexOf("\n--\n-- Table structure for table `meghatalm`");
    QTest::newRow("a table missing") << QByteArray(whole).remove(berlo, meghatalm - berlo)
                                     << QStringLiteral("hiányzik a\\(z\\) berlo tábla");
    // A DROP for a table that is not registered, placed where the tail's SQL_MODE line stood.
    QTest::newRow("a foreign table")
        << QByteArray(whole).replace("/*!40101 SET SQL_MODE=@OLD_SQL_MODE */;",
                                     "DROP TABLE IF EXISTS `users`;")
        << QStringLiteral("kívüli tábla is van \\(users\\)");
    // This and the next four rows add text that the dump format does not contain: a DELETE of its
    // own, a client command line, a second statement after a row list, and a subquery or function
    // call as a value. Each expects the foreign-line message.
    QTest::newRow("a statement of its own")
        << QByteArray(whole).replace("UNLOCK TABLES;\n", "UNLOCK TABLES;\nDELETE FROM hrsz;\n")
        << foreignLine;
    // In the command-line client, a line starting with \! runs a shell command.
    QTest::newRow("a client command")
        << QByteArray(whole).replace("UNLOCK TABLES;\n", "UNLOCK TABLES;\n\\! rm -rf /tmp/x\n")
        << foreignLine;
    QTest::newRow("a second statement after a row")
        << QByteArray(whole).replace("(5,'két\\nsor');", "(5,'két\\nsor'); DROP TABLE hrsz;")
        << foreignLine;
    // Values must be literals, so a parenthesised SELECT inside a row is refused even though the
    // row's shape is kept.
    QTest::newRow("a query in a row")
        << QByteArray(whole).replace("(4,NULL)", "(4,(SELECT jNeve FROM tulaj LIMIT 1))")
        << foreignLine;
    QTest::newRow("a function in a row")
        << QByteArray(whole).replace("(4,NULL)", "(4,SLEEP(5))") << foreignLine;
    // Closes the CREATE TABLE early and opens another, so a definition line carries extra
    // statements.
    QTest::newRow("a statement hidden in a table's definition")
        << QByteArray(whole).replace(
               "  PRIMARY KEY (`IDj`)\n",
               "  PRIMARY KEY (`IDj`)\n); DROP TABLE hrsz; CREATE TABLE x (\n")
        << foreignLine;
    // An INSERT with no preceding CREATE TABLE section for its table.
    QTest::newRow("rows before the table's definition")
        << QByteArray(kHead) + "INSERT INTO `hrsz` VALUES (1,'x');\n" + kTail << foreignLine;
    // Replacing every `IDt` changes a table's key column away from the registered one. The message
    // names the missing column.
    QTest::newRow("another table's columns")
        << QByteArray(whole).replace("`IDt`", "`id`") << QStringLiteral("nincs IDt oszlopa");
    // Anything after the closing line is refused, so the completion line must come last.
    QTest::newRow("something after the closing line") << whole + "DELETE FROM hrsz;\n"
                                                      << foreignLine;
}

// The error may come from feed or from finish, and the try covers both. Reaching QFAIL means the
// text was accepted. On a mismatch the actual message is printed.
void BackupFilesTest::refused() {
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    backup::DumpScanner scanner;
    try {
        feedInPieces(scanner, text, 1000);
        scanner.finish();
        QFAIL("accepted");
    } catch (const backup::BackupError& e) {
        QVERIFY2(e.message().contains(QRegularExpression(message)), qPrintable(e.message()));
    }
}

void BackupFilesTest::renamingTouchesOnlyTableNames() {
    const QByteArray text = dump({{QStringLiteral("tulaj"), kOwnerRows}});
    // The scanner gets the renaming function, and the renamed text is collected in out in 333-byte
    // feeds.
    backup::DumpScanner scanner(&renamedForTest);
    QByteArray out;
    feedInPieces(scanner, text, 333, &out);
    // finish also receives out, and whatever it writes there is part of the comparison.
    scanner.finish(&out);
    // Every statement that names a table names the new one; the rows are the same bytes.
    QByteArray expected = text;
    // Names are replaced only right after the five statement prefixes. The "Table structure for
    // table `x`" comment lines and the row values keep the old names.
    for (const backup::RegisterTable& t : backup::registerTables()) {
        const QByteArray from = '`' + t.name.toLatin1() + '`';
        const QByteArray to = "`new_" + t.name.toLatin1() + '`';
        for (const char* statement : {"DROP TABLE IF EXISTS ", "CREATE TABLE ", "LOCK TABLES ",
                                      "ALTER TABLE ", "INSERT INTO "})
            expected.replace(statement + from, statement + to);
    }
    // The expected text also loses the trailing space of the first head line.
    expected.replace("enable the sandbox mode */ \n", "enable the sandbox mode */\n");
    // The comparison is made as QString, so a failure prints readable text rather than bytes.
    QCOMPARE(QString::fromUtf8(out), QString::fromUtf8(expected));
    // The rows with escaped quotes and backslashes pass through byte for byte.
    QVERIFY(out.contains("(1,'Őrségi \\\"Öreg\\\" Ügyvéd'),\n(2,'O\\'Brien \\\\ társa'),"));
}

// text() builds the option file's contents without writing anything. Values are double-quoted with
// quote, backslash and tab escaped, so a"b\c becomes "a\"b\\c" while # and ' stay as they are.
void BackupFilesTest::optionFileIsTheOwnersAloneAndQuotesValues() {
    sql::Settings settings;
    settings.user = QStringLiteral("merovan");
    settings.password = QStringLiteral("a\"b\\c #d 'ő\te");
    const QByteArray text = backup::ClientOptions::text(settings);
    QVERIFY(text.contains("password=\"a\\\"b\\\\c #d 'ő\\te\"\n"));
    QVERIFY(text.contains("protocol=TCP\nhost=\"127.0.0.1\"\nport=3306\n"));
    // Setting a socket switches the protocol line to SOCKET and writes the socket path instead.
    settings.socket = QStringLiteral("/run/mysqld/mysqld.sock");
    QVERIFY(backup::ClientOptions::text(settings).contains(
        "protocol=SOCKET\nsocket=\"/run/mysqld/mysqld.sock\"\n"));

    // Declared outside the block so the file can be checked after the options object is destroyed.
    QString path;
    {
        const backup::ClientOptions options(settings);
        const QStringList arguments = options.arguments();
        // The only argument is --defaults-file=path, so the password never appears on the command
        // line.
        QCOMPARE(arguments.size(), 1);
        QVERIFY(arguments.first().startsWith(QStringLiteral("--defaults-file=")));
        QVERIFY(!arguments.first().contains(settings.password));
        // section('=', 1) takes everything after the first '=', so a path that itself contains '='
        // stays whole.
        path = arguments.first().section(QLatin1Char('='), 1);
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        // Only the permission bits are compared: 0600 means the owner can read and write, and
        // nobody else has access.
        QCOMPARE(info.st_mode & 0777, mode_t(0600));
    }
    QVERIFY2(!QFile::exists(path), "the option file outlives its run");

    settings.database = QStringLiteral("--all-databases");
    // The braced construction is the expression expected to throw, so the constructor itself
    // rejects a database name beginning with "--".
    QVERIFY_THROWS_EXCEPTION(backup::BackupError, backup::ClientOptions{settings});
}

void BackupFilesTest::folderNamesDueAndPrune() {
    QTemporaryDir dir;
    // The backups subfolder does not exist yet, and due() is expected to be true while no backup
    // exists.
    const backup::BackupFolder folder(dir.filePath(QStringLiteral("tavrelo/backups")));
    const QDateTime now(QDate(2024, 5, 3), QTime(17, 15, 9));
    QVERIFY(folder.due(QStringLiteral("merovan"), now));

    // Names are the database, the date and an hhmmss time, then an optional "-suffix", then
    // .sql.gz.
    const QString first = folder.newFile(QStringLiteral("merovan"), now.addDays(-40));
    QCOMPARE(QFileInfo(first).fileName(), QStringLiteral("merovan-2024-03-24_171509.sql.gz"));
    QCOMPARE(
        QFileInfo(folder.newFile(QStringLiteral("merovan"), now, QStringLiteral("x-y"))).fileName(),
        QStringLiteral("merovan-2024-05-03_171509-x-y.sql.gz"));
    // 35 daily backups and some files that are not this database's backups.
    for (int day = 0; day < 35; ++day)
        QFile(folder.newFile(QStringLiteral("merovan"), now.addDays(-35 + day).addSecs(-60)))
            .open(QIODevice::WriteOnly);
    // The loop above opened 35 files, one per day, from 35 days to 1 day before now and each a
    // minute early. Here three lookalikes are added that must be ignored: another database whose
    // name starts the same way, an unrelated text file, and a .gz with an extra suffix.
    for (const char* other : {"merovan_2-2024-05-03_170000.sql.gz", "jegyzet.txt",
                              "merovan-2024-05-03_170000.sql.gz.Ab12Cd"})
        QFile(QDir(folder.path()).filePath(QLatin1String(other))).open(QIODevice::WriteOnly);

    // The newest daily file is 1 day and 60 s old. The 40-day file and the "x-y" name were only
    // named and never opened here.
    QCOMPARE(folder.newest(QStringLiteral("merovan")), now.addDays(-1).addSecs(-60));
    // At now, the newest file is 1 day and 60 s old, so a backup is due. At now minus 120 s it is
    // 1 day minus 60 s old, so none is due.
    QVERIFY(folder.due(QStringLiteral("merovan"), now));
    QVERIFY(!folder.due(QStringLiteral("merovan"), now.addSecs(-120)));
    // The other database's only file is 15 minutes and 9 seconds older than now, so it is not due.
    QVERIFY(!folder.due(QStringLiteral("merovan_2"), now));

    const QStringList removed = folder.prune(QStringLiteral("merovan"));
    // 35 daily files with 30 kept means 5 are removed.
    QCOMPARE(removed.size(), 5);
    const QStringList left = QDir(folder.path()).entryList(QDir::Files, QDir::Name);
    // The 30 kept backups plus the 3 lookalikes, which prune left alone.
    QCOMPARE(left.size(), 30 + 3);
    // The newest daily file survives and the oldest, 35 days back, is gone.
    QVERIFY(left.contains(QStringLiteral("merovan-2024-05-02_171409.sql.gz")));
    QVERIFY(!left.contains(QStringLiteral("merovan-2024-03-29_171409.sql.gz")));
    QVERIFY(left.contains(QStringLiteral("jegyzet.txt")));
}

// Runs the test object without a GUI application.
QTEST_GUILESS_MAIN(BackupFilesTest)
#include "tst_backup_files.moc"
