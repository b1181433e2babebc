/*
 * Checks the splash window shown at start-up. Its size and layout in twips follow the picture
 * found in the program folder's Splash folder. Its check box stores a ShowAgain wish that the next
 * start honours, and it shows only when a usable, non-hidden picture exists. watchSplash arms a
 * zero-time single-shot timer before calling the show function, so the probe runs on the first
 * event pass inside the splash's wait, records what was on screen, then runs any clicks. Each test
 * gets its own configuration home and program folder, so stored settings never carry over between
 * rows.
 */
#include <QtTest>

#include <QCheckBox>
#include <QLabel>

#include "app/development_run.h"
#include "app/form1.h"
#include "app/splash.h"
#include "app/twips.h"
#include "scripted_dialogs.h"
#include "settings/settings_store.h"
#include "test_environment.h"

namespace {

const QColor kPictureColour(200, 30, 30);

// Fills the whole picture with one colour, so any pixel not covered by lines or the box can be
// matched against it.
void writePicture(const QString& path, QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(kPictureColour);
    QDir().mkpath(QFileInfo(path).path());
    QVERIFY(picture.save(path, "PNG"));
}

// What a splash looked like while it was up, seen from inside its wait.
struct SplashSeen {
    bool shown = false;
    QSize size;
    QImage image;
    QString title;
    bool mainWindowVisible = false;
    QString mainWindowTitle;
};

// Runs `show` with a probe that looks at the splash once the wait handles events, then runs
// `during` (say, clicks). A splash that never waits is never seen.
SplashSeen watchSplash(const std::function<Splash*()>& splash, const std::function<void()>& show,
                       const std::function<void()>& during = {}) {
    SplashSeen seen;
    // The timer lives on this stack: if show returns before any event pass, it dies unfired and
    // seen keeps its defaults.
    QTimer probe;
    probe.setSingleShot(true);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        Splash* window = splash();
        // A missing or hidden splash leaves shown false and skips the clicks.
        if (!window || !window->isVisible()) {
            return;
        }
        seen.shown = true;
        seen.size = window->size();
        seen.image = window->grab().toImage();
        seen.title = window->windowTitle();
        // The main-window fields are filled only when the splash's parent is a Form1; a standalone
        // Splash leaves them false and empty.
        if (auto* form = qobject_cast<Form1*>(window->parentWidget())) {
            seen.mainWindowVisible = form->isVisible();
            seen.mainWindowTitle = form->windowTitle();
        }
        if (during) {
            during();
        }
    });
    probe.start(0);
    show();
    return seen;
}

}  // namespace

class SplashTest : public QObject {
    Q_OBJECT

    // Shows a splash for the program folder; nothing else may show meanwhile.
    void showSplash(const QString& programDirectory, SplashSeen& seen,
                    const std::function<void(Splash&)>& during = {}) {
        // A fresh store and dialogs on each call, so a second call reads only what the first
        // stored under the configuration home.
        SettingsStore settings;
        ScriptedDialogs dialogs;
        Splash splash(settings, dialogs, programDirectory);
        seen = watchSplash([&] { return &splash; }, [&] { splash.SplashShow(); },
                           [&] {
                               if (during)
                                   during(splash);
                           });
        VERIFY_DIALOGS(dialogs);
        // The splash must be hidden again once SplashShow returns.
        QVERIFY(!splash.isVisible());
    }

private slots:
    // Set once before any test and never cleared, so every test in the process runs with it.
    void initTestCase() { qputenv(kDevelopmentRunVariable, "1"); }

    void sizeAndLinesFollowThePicture_data() {
        QTest::addColumn<QSize>("picture");
        QTest::newRow("landscape") << QSize(480, 240);
        QTest::newRow("beyond 10000 twips both ways") << QSize(800, 700);
        QTest::newRow("lower than the box") << QSize(300, 4);
        QTest::newRow("narrower than the box") << QSize(40, 40);
    }

    void sizeAndLinesFollowThePicture() {
        QFETCH(QSize, picture);
        TempConfigHome home;
        QTemporaryDir programDir;
        writePicture(programDir.filePath("Splash/picture.png"), picture);
        SettingsStore settings;
        ScriptedDialogs dialogs;
        Splash splash(settings, dialogs, programDir.path());
        const double dpi = splash.logicalDpiX();
        // At 1440 twips per inch and 96 dpi, a 480 × 240 picture gives 480 × 15 = 7200 twips wide
        // and 3600 + 300 = 3900 high. The extra 300 extends the window below the picture.
        const float width = float(picture.width()) * 1440.0f / float(dpi);
        const float height = float(picture.height()) * 1440.0f / float(dpi) + 300.0f;

        const SplashSeen seen = watchSplash([&] { return &splash; }, [&] { splash.SplashShow(); });

        QVERIFY(seen.shown);
        QCOMPARE(seen.title, QStringLiteral("Corvane"));
        QCOMPARE(splash.picturePath(), programDir.filePath("Splash/picture.png"));
        QCOMPARE(splash.image1Twips(), QRectF(0, 0, width, height));
        // The box is 375 high with its bottom 20 twips above the window's: 3900 − 375 − 20 = 3505
        // in the example above.
        QCOMPARE(splash.check1Twips(), QRectF(120, height - 375 - 20, 4215, 375));
        // The left and top lines start at the origin, and the right and bottom ones sit 10 twips
        // inside the edges. Each is 10000 twips long whatever the window's size, so on a larger
        // window they stop short.
        const std::array<QLineF, 4> lines{QLineF(0, 0, 0, 10000), QLineF(0, 0, 10000, 0),
                                          QLineF(width - 10, 0, width - 10, 10000),
                                          QLineF(0, height - 10, 10000, height - 10)};
        QCOMPARE(splash.linesTwips(), lines);
        const QSize windowSize(twipsToPixels(width, dpi), twipsToPixels(height, dpi));
        QCOMPARE(seen.size, windowSize);
        QCOMPARE(splash.Image1->pixmap().size(), picture);
        QCOMPARE(splash.Check1->geometry(),
                 twipsRect(120, height - 395, 4215, 375, splash.logicalDpiY()));
        QVERIFY(!splash.isVisible());

        // The lines as drawn: on the four edges, up to 10000 twips and no further.
        const int reach = twipsToPixels(10000, dpi);
        const auto isLine = [&seen](int x, int y) {
            return seen.image.pixelColor(x, y) == QColor(Qt::black);
        };
        const QSize drawn = seen.image.size();
        // Pixel 1 along each edge keeps clear of the corners where two lines meet.
        QVERIFY(isLine(0, 1) && isLine(1, 0));
        QVERIFY(isLine(drawn.width() - 1, 1));
        QVERIFY(isLine(1, drawn.height() - 1));
        // Checked only when the window reaches past the line's end; just beyond it, and two rows
        // down, the picture's own colour must show.
        if (drawn.width() > reach + 1) {
            QVERIFY(!isLine(reach + 1, 0));
            QCOMPARE(seen.image.pixelColor(reach + 1, 2), kPictureColour);
        }
        if (drawn.height() > reach + 1) {
            QVERIFY(!isLine(0, reach + 1));
        }
        // The box's white background covers the picture's bottom edge.
        const QRect box = splash.Check1->geometry();
        // A point 4 pixels in from the box's right, or from the window's if the box runs past it,
        // and 2 below the box's top.
        const QPoint inBox(std::min(box.right() - 4, drawn.width() - 4), box.top() + 2);
        // Checked only when that row lies on the picture. For the 300 × 4 row at 96 dpi the height
        // is 60 + 300 = 360 twips and the box top is −35, so it is skipped.
        if (inBox.y() >= 0 && inBox.y() < picture.height()) {
            QCOMPARE(seen.image.pixelColor(inBox), QColor(Qt::white));
        }
    }

    // The default "absent" marks no stored value; untick after tick stores 0 rather than removing
    // the value.
    void theBoxStoresTheWish_data() {
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QString>("stored");
        QTest::newRow("untouched") << 0 << "absent";
        QTest::newRow("ticked") << 1 << "1";
        QTest::newRow("ticked and unticked") << 2 << "0";
    }

    void theBoxStoresTheWish() {
        QFETCH(int, clicks);
        QFETCH(QString, stored);
        TempConfigHome home;
        QTemporaryDir programDir;
        writePicture(programDir.filePath("Splash/picture.png"), QSize(480, 240));

        SplashSeen first;
        // The clicks run inside the probe, while SplashShow waits, because the box is only up
        // then.
        showSplash(programDir.path(), first, [clicks](Splash& splash) {
            for (int i = 0; i < clicks; ++i) {
                QTest::mouseClick(splash.Check1, Qt::LeftButton, {}, QPoint(8, 12));
            }
        });
        QVERIFY(first.shown);
        SettingsStore settings;
        QCOMPARE(settings.ReadSetting("ShowAgain", "absent"), stored);

        // The next start honours it.
        SplashSeen next;
        showSplash(programDir.path(), next);
        // Only a stored "1" suppresses the next splash.
        QCOMPARE(next.shown, stored != "1");
    }

    // A folder at the settings file's path makes the store's write fail. The tick must then raise
    // exactly the one expected warning, naming the setting and titled with the program name.
    void aWishThatCannotBeStoredIsTold() {
        TempConfigHome home;
        QVERIFY(QDir().mkpath(SettingsStore::filePath()));  // a folder where the file belongs
        QTemporaryDir programDir;
        writePicture(programDir.filePath("Splash/picture.png"), QSize(480, 240));
        SettingsStore settings;
        ScriptedDialogs dialogs;
        dialogs.expectWarning();
        Splash splash(settings, dialogs, programDir.path());
        const SplashSeen seen = watchSplash(
            [&] { return &splash; }, [&] { splash.SplashShow(); },
            [&] { QTest::mouseClick(splash.Check1, Qt::LeftButton, {}, QPoint(8, 12)); });
        QVERIFY(seen.shown);
        VERIFY_DIALOGS(dialogs);
        QVERIFY(dialogs.shown.first().text.contains("ShowAgain"));
        QCOMPARE(dialogs.shown.first().title, QStringLiteral("Corvane"));
    }

    // A null QString means nothing is stored, and "yes" checks that text which is no number does
    // not suppress the splash. Entries ending in '/' become folders, a name with "notes" becomes
    // text under a .png name, and the rest become 64 × 32 pictures.
    void whenTheSplashShows_data() {
        QTest::addColumn<QString>("showAgain");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("shown");
        const QStringList picture{"Splash/picture.png"};
        QTest::newRow("first start") << QString() << picture << true;
        QTest::newRow("stored 0") << "0" << picture << true;
        QTest::newRow("stored 1") << "1" << picture << false;
        QTest::newRow("stored text that is no number") << "yes" << picture << true;
        QTest::newRow("no Splash folder") << QString() << QStringList() << false;
        QTest::newRow("empty Splash folder") << QString() << QStringList{"Splash/"} << false;
        QTest::newRow("only a hidden picture")
            << QString() << QStringList{"Splash/.picture.png"} << false;
        QTest::newRow("only a folder") << QString() << QStringList{"Splash/inner.png/"} << false;
        QTest::newRow("a file that is no picture")
            << QString() << QStringList{"Splash/notes.png"} << false;
    }

    void whenTheSplashShows() {
        QFETCH(QString, showAgain);
        QFETCH(QStringList, files);
        QFETCH(bool, shown);
        TempConfigHome home;
        // isNull rather than isEmpty, so only rows that carry a value write one.
        if (!showAgain.isNull()) {
            SettingsStore().write(Setting::ShowAgain, showAgain);
        }
        QTemporaryDir programDir;
        for (const QString& file : files) {
            const QString path = programDir.filePath(file);
            if (file.endsWith('/')) {
                QVERIFY(QDir().mkpath(path));
            } else if (file.contains("notes")) {
                writeFile(path, "a shopping list, not a picture");
            } else {
                writePicture(path, QSize(64, 32));
            }
        }
        SplashSeen seen;
        showSplash(programDir.path(), seen);
        QCOMPARE(seen.shown, shown);
    }

    // The hidden picture sorts first by name and differs in size, so picking it would change the
    // path checked below.
    void aHiddenFileIsNeverPicked() {
        TempConfigHome home;
        QTemporaryDir programDir;
        writePicture(programDir.filePath("Splash/.hidden.png"), QSize(100, 100));
        writePicture(programDir.filePath("Splash/shown.png"), QSize(60, 30));
        SettingsStore settings;
        ScriptedDialogs dialogs;
        Splash splash(settings, dialogs, programDir.path());
        const SplashSeen seen = watchSplash([&] { return &splash; }, [&] { splash.SplashShow(); });
        QVERIFY(seen.shown);
        QCOMPARE(splash.picturePath(), programDir.filePath("Splash/shown.png"));
    }

    void theStartUpShowsItBeforeTheWindow() {
        TempConfigHome home;
        QTemporaryDir programDir;
        writePicture(programDir.filePath("Splash/picture.png"), QSize(120, 60));
        ScriptedDialogs dialogs;
        Form1 form(dialogs, programDir.path());
        form.setSiteVisitRandom([] { return 0.5; });
        // The splash is read through the form while load runs; the 0.5 draw keeps the site visit
        // out.
        const SplashSeen seen = watchSplash([&] { return form.splash(); }, [&] { form.load(); });
        QVERIFY(seen.shown);
        QVERIFY(!seen.mainWindowVisible);
        // An empty title at the probe and "Corvane" afterwards show the main window is set up only
        // after the splash closes.
        QVERIFY(seen.mainWindowTitle.isEmpty());
        QCOMPARE(form.windowTitle(), QStringLiteral("Corvane"));
        QVERIFY(!form.splash()->isVisible());
        VERIFY_DIALOGS(dialogs);
    }
};

QTEST_MAIN(SplashTest)
#include "test_splash.moc"
