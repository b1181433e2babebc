/*
 * Checks the random visit to the program's site. A Browser takes over opening http and https
 * addresses for the process, so each address QDesktopServices is asked to open lands in its list
 * and no real browser opens. One test feeds RandomSiteVisit fixed draws and expects a visit only
 * for those the rows call n = 7. The other loads a Form1 with a splash picture and checks that the
 * visit happens while no window is up.
 */
#include <QtTest>

#include <QDesktopServices>

#include "app/development_run.h"
#include "app/form1.h"
#include "app/site_visit.h"
#include "app/splash.h"
#include "scripted_dialogs.h"
#include "test_environment.h"

// Stands in for the desktop's browser: records the addresses handed to it.
class Browser : public QObject {
    Q_OBJECT

public:
    // Registers the open slot by name for both schemes, so every such address is handed to this
    // object until the destructor removes it.
    explicit Browser(std::function<void()> onOpen = {}) : onOpen_(std::move(onOpen)) {
        for (const char* scheme : {"https", "http"}) {
            QDesktopServices::setUrlHandler(scheme, this, "open");
        }
    }
    // Unsets both schemes so no later open request reaches a destroyed object.
    ~Browser() override {
        for (const char* scheme : {"https", "http"}) {
            QDesktopServices::unsetUrlHandler(scheme);
        }
    }
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) {
        opened.append(url);
        if (onOpen_)
            onOpen_();
    }

private:
    std::function<void()> onOpen_;
};

class SiteVisitTest : public QObject {
    Q_OBJECT

private slots:
    // The rows read a draw as n = whole part of draw × 100, plus one: 0.065 gives 6 + 1 = 7 and
    // 0.0599999 gives 6. Only draws from 0.06 up to just below 0.07 expect a visit.
    void onlyDrawSevenVisits_data() {
        QTest::addColumn<double>("draw");
        QTest::addColumn<bool>("visits");
        QTest::newRow("n = 7, low end") << 0.06 << true;
        QTest::newRow("n = 7") << 0.065 << true;
        QTest::newRow("n = 7, high end") << 0.0699999 << true;
        QTest::newRow("n = 6") << 0.0599999 << false;
        QTest::newRow("n = 8") << 0.07 << false;
        QTest::newRow("n = 1") << 0.0 << false;
        QTest::newRow("n = 51") << 0.5 << false;
        QTest::newRow("n = 100") << 0.9999 << false;
    }

    void onlyDrawSevenVisits() {
        QFETCH(double, draw);
        QFETCH(bool, visits);
        Browser browser;
        RandomSiteVisit([draw] { return draw; });
        QCOMPARE(browser.opened, visits ? QList<QUrl>{QUrl(CORVANE_SITE_URL)} : QList<QUrl>{});
    }

    void theStartUpVisitsBeforeTheSplash() {
        qputenv(kDevelopmentRunVariable, "1");
        TempConfigHome home;
        QTemporaryDir programDir;
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        QDir().mkpath(programDir.filePath("Splash"));
        QVERIFY(picture.save(programDir.filePath("Splash/picture.png")));
        ScriptedDialogs dialogs;
        Form1 form(dialogs, programDir.path());
        // Starts true so the check below passes only if the callback ran and found every top-level
        // widget hidden.
        bool windowShownAtVisit = true;
        Browser browser([&] {
            const QWidgetList windows = QApplication::topLevelWidgets();
            windowShownAtVisit = std::any_of(windows.begin(), windows.end(),
                                             [](QWidget* w) { return w->isVisible(); });
        });
        // 0.06 is the low end of n = 7, so this start-up always visits.
        form.setSiteVisitRandom([] { return 0.06; });
        form.load();
        QCOMPARE(browser.opened, QList<QUrl>{QUrl(CORVANE_SITE_URL)});
        QVERIFY(!windowShownAtVisit);
        // The splash had a picture to show, so finding no visible window at the visit means the
        // visit came before the splash.
        QVERIFY(!form.splash()->picturePath().isEmpty());
        VERIFY_DIALOGS(dialogs);
    }
};

QTEST_MAIN(SiteVisitTest)
#include "test_site_visit.moc"
