// The test support's own server: starts, stops and comes back on the same settings, then vanishes.
#include "schema/AdminConnection.h"
#include "schema/Error.h"
#include "testsupport/PrivateServer.h"

#include <QDir>
#include <QtTest>

class PrivateServerTest : public QObject {
    Q_OBJECT

private slots:
    void stopsAndStartsAgainWithItsData();
};

// The server lives only in the inner block so that its destructor runs before the last check, and
// the socket directory is read first because it cannot be asked for once the object is gone.
// Between stop() and start() the admin login must throw setup::Error, so the server is really
// down, and after the restart the t_kept database made before the stop must still be listed.
void PrivateServerTest::stopsAndStartsAgainWithItsData() {
    QString socketDir;
    {
        testsupport::PrivateServer server;
        socketDir = QFileInfo(server.socket()).absolutePath();
        QVERIFY(server.port() > 0);
        QCOMPARE(server.settings(QStringLiteral("t_x")).port, server.port());
        {
            const setup::AdminConnection admin(server.adminLogin());
            admin.exec(QStringLiteral("CREATE DATABASE t_kept"));
        }

        server.stop();
        QVERIFY(!server.isRunning());
        QVERIFY_THROWS_EXCEPTION(setup::Error, setup::AdminConnection(server.adminLogin()));

        server.start();
        const setup::AdminConnection admin(server.adminLogin());
        QCOMPARE(admin.query(QStringLiteral("SHOW DATABASES LIKE 't\\_kept'")).size(), 1);
    }
    // Destroying the server removes the directory that held its socket.
    QVERIFY(!QDir(socketDir).exists());
}

QTEST_GUILESS_MAIN(PrivateServerTest)
#include "tst_private_server.moc"
