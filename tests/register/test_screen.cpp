// The lot and owner registers on the operator's 1280x1024 screen, shown at their real size: print
// previews that settle and then sit idle, each print in its own template's orientation, and the
// owner detail panel with a long name.
#include "RegisterFixture.h"

#include "Unit4.h"
#include "Unit7.h"

#include "report/PreviewDialog.h"
#include "testsupport/TestDatabase.h"
#include "testsupport/TestMain.h"

#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QtTest>
#include <ctime>
#include <map>
#include <memory>

using namespace windowtest;
using testsupport::adminExec;

namespace {

void owners() {
    adminExec(QStringLiteral(
        "INSERT INTO tulaj (jKod,jNeve,jSzul,jAnyja,jIrszam,jHelyseg,jUtca,jAdoazon,jMegjegyzes,"
        "jBERLOkod) VALUES "
        "(1,'Űrös Ádám','1950','Nagy Mária','9941','Őriszentpéter','Fő út 3.','8312345678','',1),"
        "(2,'Őri Ödön','1962','Szabó Éva','9942','Szalafő','Templom u. 1.','8323456789','',1),"
        "(3,'Oláh Péter','1971','Kiss Anna','9941','Ispánk','Kossuth u. 8.','8334567890','',1)"));
}

void lots() {
    adminExec(QStringLiteral(
        "INSERT INTO hrsz (tKod,tHRSZ,tTelepules,tFekves,tHA,tAK,tHanyad,tMegjegyzes,tBERLOkod,"
        "tMuvag,tMo) VALUES "
        "(1,'012/3','Őriszentpéter','külterület',12.5,45.3,120,'',1,'szántó','3'),"
        "(2,'045/1','Szalafő','belterület',3.2104,10.2,24,'',1,'erdő','5')"));
}

// CPU time of the thread the windows run on.
double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

void runEventLoopFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Counts the events the widgets of one window receive, by type.
class EventCounter : public QObject {
public:
    explicit EventCounter(const QWidget* window) : m_window(window) {
        qApp->installEventFilter(this);
    }
    ~EventCounter() override { qApp->removeEventFilter(this); }
    int total = 0;
    std::map<int, int> byType;

    QString summary() const {
        QStringList parts;
        for (const auto& [type, n] : byType)
            parts << QStringLiteral("%1×%2").arg(type).arg(n);
        return parts.join(QLatin1Char(' '));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == m_window) {
            ++total;
            ++byType[event->type()];
        }
        return false;
    }

private:
    const QWidget* m_window;
};

struct Idle {
    double cpuMs = -1;
    int events = -1;
    QString eventTypes;
};

// Lets a shown window settle, then watches it for a second in which nothing happens.
Idle watchWhileIdle(QWidget* window) {
    if (!QTest::qWaitForWindowExposed(window))
        return {};
    runEventLoopFor(700);
    EventCounter counter(window);
    const double before = threadCpuMs();
    runEventLoopFor(1000);
    return {threadCpuMs() - before, counter.total, counter.summary()};
}

// Presses "Nyomtat" in a register and lets `whileShown` look at the real preview (run
// modally by the program) before it closes it. False when no preview came up.
bool printAndWatch(QDialog& reg, const std::function<void(report::PreviewDialog&)>& whileShown) {
    bool seen = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* preview = qobject_cast<report::PreviewDialog*>(QApplication::activeModalWidget());
        if (!preview || !preview->isVisible())
            return;
        poll.stop();
        seen = true;
        whileShown(*preview);
        preview->reject();
    });
    poll.start();
    click(reg, "Button4");
    return seen;
}

// A label's text fits its width on one line.
bool fitsOnOneLine(const QLabel& label) {
    const int indent = label.indent() >= 0      ? label.indent()
                       : label.frameWidth() > 0 ? label.fontMetrics().horizontalAdvance('x') / 2
                                                : 0;
    const int room = label.contentsRect().width() - 2 * label.margin() - indent;
    return label.fontMetrics().horizontalAdvance(label.text()) <= room;
}

} // namespace

class TestScreen : public QObject {
    Q_OBJECT
    std::unique_ptr<RegisterFixture> fx;

private slots:
    void initTestCase() {
        fx = std::make_unique<RegisterFixture>(QStringLiteral("t_screen"));
        QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(1280, 1024));
    }
    void cleanupTestCase() { fx.reset(); }
    void init() { fx->reset(); }

    // The real preview, run modally by the program, settles and then uses no CPU.
    void previewSettlesAndSitsIdle_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("landscape");
        QTest::newRow("owner list, landscape") << "Tulajdonos" << true;
        QTest::newRow("lot list, portrait") << "Helyrajzi szám" << false;
    }
    void previewSettlesAndSitsIdle() {
        QFETCH(QString, window);
        QFETCH(bool, landscape);
        owners();
        lots();
        std::unique_ptr<QDialog> reg;
        if (window == QLatin1String("Tulajdonos"))
            reg = std::make_unique<TForm7>();
        else
            reg = std::make_unique<TForm4>();
        reg->show();
        QVERIFY(QTest::qWaitForWindowExposed(reg.get()));

        Idle idle;
        bool shownLandscape = !landscape;
        QSize previewSize;
        QVERIFY(printAndWatch(*reg, [&](report::PreviewDialog& preview) {
            shownLandscape = preview.document().landscape();
            previewSize = preview.size();
            idle = watchWhileIdle(&preview);
        }));
        QVERIFY2(fx->messages.shown.empty(), qPrintable(fx->messages.texts().join('|')));
        QCOMPARE(shownLandscape, landscape);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(previewSize.width() <= screen.width() && previewSize.height() <= screen.height());
        QVERIFY2(idle.events >= 0, "the preview was never exposed");
        qInfo("idle second: %d events, %.1f ms CPU", idle.events, idle.cpuMs);
        // A settled window takes no events and no CPU.
        QVERIFY2(
            idle.events < 10,
            qPrintable(
                QStringLiteral("%1 events in a second: %2").arg(idle.events).arg(idle.eventTypes)));
        QVERIFY2(idle.cpuMs < 50,
                 qPrintable(QStringLiteral("%1 ms CPU in a second of idling").arg(idle.cpuMs)));
    }

    // A landscape print does not carry over: the lot list after the owner list is portrait.
    void eachPrintInItsTemplateOrientation() {
        owners();
        lots();
        std::vector<QPageLayout> layouts;
        std::vector<int> pages;
        const auto record = [&](QDialog& preview) {
            auto* dialog = qobject_cast<report::PreviewDialog*>(&preview);
            QVERIFY(dialog);
            layouts.push_back(dialog->document().pageLayout());
            pages.push_back(dialog->document().pageCount());
        };
        ModalScript script;
        script.then([](QDialog& reg) { click(reg, "Button4"); });
        script.then(record);
        script.then([](QDialog& reg) { click(reg, "Button4"); });
        script.then(record);
        {
            TForm7 ownerRegister;
            ui::showModal(ownerRegister);
        }
        {
            TForm4 lotRegister;
            ui::showModal(lotRegister);
        }
        QVERIFY(script.finished());
        QCOMPARE(script.shownWindows, (QStringList{"TForm7", "report::PreviewDialog", "TForm4",
                                                   "report::PreviewDialog"}));
        QCOMPARE(layouts.size(), size_t(2));
        QCOMPARE(layouts[0].orientation(), QPageLayout::Landscape);
        QCOMPARE(layouts[1].orientation(), QPageLayout::Portrait);
        const QSizeF lotPage = layouts[1].fullRect(QPageLayout::Millimeter).size();
        QVERIFY2(
            lotPage.width() < lotPage.height(),
            qPrintable(QStringLiteral("%1 x %2 mm").arg(lotPage.width()).arg(lotPage.height())));
        QCOMPARE(pages[1], 1);
    }

    // The detail panel: a long name is readable and runs under no other text; every label fits.
    void ownerPanelShowsLongName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("whole");
        const QString sixty =
            QStringLiteral("Dr. Szentgyörgyvölgyi-Nagykarácsonyi Erzsébet Ágnes Mária né");
        QCOMPARE(sixty.size(), 60);
        QTest::newRow("60 characters") << sixty << true;
        // The column's longest: shown whole or ended with "…" and the whole name as a hint.
        QTest::newRow("80 characters") << sixty + QStringLiteral(" Őrimagyarósdi Sárai") << false;
    }
    void ownerPanelShowsLongName() {
        QFETCH(QString, name);
        QFETCH(bool, whole);
        adminExec(QStringLiteral(
                      "INSERT INTO tulaj (jKod,jNeve,jSzul,jAnyja,jIrszam,jHelyseg,jUtca,jAdoazon,"
                      "jMegjegyzes,jBERLOkod) VALUES (1,'%1','1950',"
                      "'Szentgyörgyvölgyi-Nagykarácsonyi Erzsébet','9941','Őriszentpéter',"
                      "'Kossuth Lajos utca 123.','8312345678','örökösödési ügy folyamatban',1)")
                      .arg(name));
        TForm7 reg;
        reg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&reg));
        QCOMPARE(reg.size(), QSize(650, 401));

        auto* panel = reg.findChild<QGroupBox*>(QStringLiteral("GroupBox1"));
        auto* value = reg.findChild<QLabel*>(QStringLiteral("DBText3"));
        QVERIFY(panel && value);
        if (whole || value->toolTip().isEmpty()) {
            QCOMPARE(value->text(), name);
            QVERIFY2(fitsOnOneLine(*value) || value->wordWrap(), "the name is cut off");
            if (value->wordWrap())
                QVERIFY(value->heightForWidth(value->width()) <= value->height());
        } else {
            QCOMPARE(value->toolTip(), name);
            QVERIFY(value->text().endsWith(QChar(0x2026)));
            QVERIFY(name.startsWith(value->text().chopped(1)));
            QVERIFY(fitsOnOneLine(*value));
        }

        // Nothing of the panel overlaps or is cut off: labels and values each keep their place.
        const QList<QLabel*> labels = panel->findChildren<QLabel*>();
        for (const QLabel* a : labels) {
            if (!a->isVisible() || a->text().isEmpty())
                continue;
            QVERIFY2(panel->rect().contains(a->geometry()), qPrintable(a->objectName()));
            if (!a->inherits("app::DbText"))
                QVERIFY2(fitsOnOneLine(*a), qPrintable(a->objectName() + ": " + a->text()));
            for (const QLabel* b : labels)
                if (a != b && b->isVisible() && !b->text().isEmpty())
                    QVERIFY2(!a->geometry().intersects(b->geometry()),
                             qPrintable(a->objectName() + " overlaps " + b->objectName()));
        }
    }
};

int main(int argc, char* argv[]) {
    // The operator's screen: 1280x1024, offscreen unless an X server is chosen.
    testsupport::preferOffscreen();
    QApplication app(argc, argv);
    TestScreen test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_screen.moc"
