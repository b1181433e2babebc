/*
 * Tests SettingsStore, which keeps named settings in a file under the configuration home. Each
 * test gets its own home through TempConfigHome. Reads fall back to a default when a setting is
 * missing or the file is unreadable. Each write reaches the disk before it returns, and a failed
 * write throws Failure. intervalIndex and splashHidden turn the stored text of Combo1 and
 * ShowAgain into an index and a flag, with their own fallbacks. DesktopFolderWithSlash is checked
 * against a replaced HOME.
 */
#include <QtTest>

#include "errors/failure.h"
#include "settings/settings_store.h"
#include "test_environment.h"

class SettingsStoreTest : public QObject {
    Q_OBJECT

private slots:
    // On an empty store, ReadSetting returns the default it is given, ShowAgain reads as "0" and
    // the interval index is 2. Reading must not create the file.
    void readsDefaultsFromAnEmptyStore() {
        TempConfigHome home;
        SettingsStore store;
        QCOMPARE(store.ReadSetting(QStringLiteral("Combo1"), QStringLiteral("2")),
                 QStringLiteral("2"));
        QCOMPARE(store.read(Setting::ShowAgain), QStringLiteral("0"));
        QCOMPARE(store.intervalIndex(), 2);
        QVERIFY(!store.splashHidden());
        QVERIFY(!QFile::exists(SettingsStore::filePath()));  // reading writes nothing
    }

    // The value holds spaces, non-ASCII letters, a semicolon, an equals sign, brackets and a
    // backslash, and it must come back unchanged.
    void writesAreOnDiskWhenTheCallReturns() {
        TempConfigHome home;
        SettingsStore store;
        const QString folder = QStringLiteral("/tmp/Ausgabe ünd Ölfeld; x=1 [a]\\");
        store.write(Setting::Text2, folder);
        store.write(Setting::Combo1, QStringLiteral("7"));
        store.write(Setting::Extension, QString());
        const QString onDisk = home.settingsFileText();
        QVERIFY2(onDisk.contains(QStringLiteral("[Corvane]")), qPrintable(onDisk));
        QVERIFY(onDisk.contains(QStringLiteral("Combo1=7")));
        // Another store (a later start) reads them back exactly; a stored empty text is a value.
        SettingsStore later;
        QCOMPARE(later.outputFolder(QStringLiteral("default")), folder);
        QCOMPARE(later.intervalIndex(), 7);
        // The stored empty text wins over the "mp4" default.
        QCOMPARE(later.ReadSetting(QStringLiteral("Extension"), QStringLiteral("mp4")), QString());
    }

    // Only whole numbers from 0 to 14 are used as they are. Anything else falls back to 2,
    // including a value too large for an int.
    void oddStoredValuesFallBack_data() {
        QTest::addColumn<QString>("combo1");
        QTest::addColumn<int>("index");
        QTest::newRow("first") << "0" << 0;
        QTest::newRow("last") << "14" << 14;
        QTest::newRow("past the end") << "15" << 2;
        QTest::newRow("negative") << "-1" << 2;
        QTest::newRow("text") << "ten" << 2;
        QTest::newRow("empty") << "" << 2;
        QTest::newRow("fraction") << "1.5" << 2;
        QTest::newRow("huge") << "99999999999999999999" << 2;
    }

    void oddStoredValuesFallBack() {
        QFETCH(QString, combo1);
        QFETCH(int, index);
        TempConfigHome home;
        SettingsStore store;
        store.write(Setting::Combo1, combo1);
        QCOMPARE(store.intervalIndex(), index);
    }

    // Any whole number other than 0 hides the splash; text that is not a number, or an empty
    // value, does not.
    void splashHiddenByAnyNumberButZero_data() {
        QTest::addColumn<QString>("showAgain");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("0") << "0" << false;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("2") << "2" << true;
        QTest::newRow("-1") << "-1" << true;
        QTest::newRow("text") << "yes" << false;
        QTest::newRow("empty") << "" << false;
    }

    void splashHiddenByAnyNumberButZero() {
        QFETCH(QString, showAgain);
        QFETCH(bool, hidden);
        TempConfigHome home;
        SettingsStore store;
        store.write(Setting::ShowAgain, showAgain);
        QCOMPARE(store.splashHidden(), hidden);
    }

    // The bytes include a NUL, an unclosed group header, an unclosed quote and an entry with no
    // key, and all of it must read as an empty store.
    void damagedOrUnreadableStoreReadsAsEmpty() {
        TempConfigHome home;
        writeFile(SettingsStore::filePath(), QByteArray("\x00\xff[Corvane\nCombo1=\"\n=\n", 20));
        SettingsStore store;
        QCOMPARE(store.intervalIndex(), 2);
        // A folder where the file should be: nothing can be read.
        TempConfigHome other;
        QDir().mkpath(SettingsStore::filePath());
        QCOMPARE(store.outputFolder(QStringLiteral("d/")), QStringLiteral("d/"));
    }

    // XDG_CONFIG_HOME is pointed below a regular file, so the settings folder cannot be created.
    // The resulting Failure must name the key being written.
    void aWriteThatFailsIsAFailure() {
        TempConfigHome home;
        // The configuration folder lies under a regular file: nothing can be written there, even
        // by root.
        const QString blocker = writeFile(home.path() + QStringLiteral("/blocker"), "x");
        qputenv("XDG_CONFIG_HOME", (blocker + QStringLiteral("/config")).toLocal8Bit());
        SettingsStore store;
        try {
            store.write(Setting::Combo1, QStringLiteral("3"));
            QFAIL("the write did not fail");
        } catch (const Failure& failure) {
            QVERIFY2(failure.description().contains(QStringLiteral("Combo1")),
                     qPrintable(failure.description()));
        }
    }

    // The returned path uses native separators and always ends with one. HOME is restored at the
    // end.
    void desktopFolderEndsWithASeparator() {
        TempConfigHome home;
        const QTemporaryDir fakeHome;
        const QByteArray previousHome = qgetenv("HOME");
        qputenv("HOME", fakeHome.path().toLocal8Bit());
        // No desktop folder: the home folder.
        QCOMPARE(DesktopFolderWithSlash(),
                 QDir::toNativeSeparators(fakeHome.path()) + QDir::separator());
        QDir(fakeHome.path()).mkdir(QStringLiteral("Desktop"));
        QCOMPARE(DesktopFolderWithSlash(),
                 QDir::toNativeSeparators(fakeHome.path() + QStringLiteral("/Desktop")) +
                     QDir::separator());
        qputenv("HOME", previousHome);
    }
};

QTEST_GUILESS_MAIN(SettingsStoreTest)
#include "test_settings_store.moc"
