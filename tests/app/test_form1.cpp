/*
 * Tests Form1's start-up and settings handling, its fixed layout and its folder button. Each test
 * gets a temporary configuration home and ScriptedDialogs, and VERIFY_DIALOGS checks that the
 * scripted dialogs were all used. The tests check that the drop-down index and the output folder
 * text are read from SettingsStore, checked and written back at load. Edits are stored at once,
 * and a store that cannot be written causes one warning and no failure. Further checks cover the
 * geometry in twips, the look of the window, the tab order and closing.
 */
#include <QtTest>

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "app/form1.h"
#include "app/twips.h"
#include "input/input_list_view.h"
#include "scripted_dialogs.h"
#include "settings/settings_store.h"
#include "test_environment.h"

using Kind = ScriptedDialogs::Kind;

class Form1Test : public QObject {
    Q_OBJECT

    QTemporaryDir programDir_;

private slots:
    void firstStartShowsTheDefaultsAndStoresThem() {
        TempConfigHome home;
        ScriptedDialogs dialogs;
        Form1 form(dialogs, programDir_.path());
        form.load();
        VERIFY_DIALOGS(dialogs);
        // Index 2 is the default entry, "Split every 10 seconds".
        QCOMPARE(form.Combo1->currentIndex(), 2);
        QCOMPARE(form.intervalText(), QStringLiteral("Split every 10 seconds"));
        // With nothing stored, the output folder defaults to the desktop folder followed by a
        // separator.
        QCOMPARE(form.Text2->text(), DesktopFolderWithSlash());
        QVERIFY(form.Text2->text().endsWith(QDir::separator()));
        SettingsStore store;
        // A default of "none" shows that the value was really written, not just defaulted on read.
        QCOMPARE(store.ReadSetting(QStringLiteral("Combo1"), QStringLiteral("none")),
                 QStringLiteral("2"));
        QCOMPARE(store.ReadSetting(QStringLiteral("Text2"), QStringLiteral("none")),
                 DesktopFolderWithSlash());
    }

    void storedValuesAreShownAndWrittenBack_data() {
        QTest::addColumn<QString>("storedCombo1");
        QTest::addColumn<int>("shownIndex");
        QTest::addColumn<QString>("storedText2");
        QTest::newRow("as stored") << "1" << 1 << "any text at all";
        // Blanks around the stored index are accepted, and the test expects "12" to be written
        // back, not " 12 ".
        QTest::newRow("blanks around the index") << " 12 " << 12 << "/srv/out/";
        // Text that is no number falls back to the default index 2.
        QTest::newRow("odd index") << "abc" << 2 << "";
        // There are fifteen entries with indices 0 to 14, so 15 is out of range and falls back to
        // 2.
        QTest::newRow("index out of range") << "15" << 2 << "relative";
    }

    void storedValuesAreShownAndWrittenBack() {
        QFETCH(QString, storedCombo1);
        QFETCH(int, shownIndex);
        QFETCH(QString, storedText2);
        TempConfigHome home;
        SettingsStore store;
        store.write(Setting::Combo1, storedCombo1);
        store.write(Setting::Text2, storedText2);
        ScriptedDialogs dialogs;
        Form1 form(dialogs, programDir_.path());
        form.load();
        VERIFY_DIALOGS(dialogs);
        QCOMPARE(form.Combo1->currentIndex(), shownIndex);
        QCOMPARE(form.Text2->text(), storedText2);  // a stored empty text is not replaced
        // The checked index is written back at load, replacing the odd stored text.
        QCOMPARE(store.read(Setting::Combo1), QString::number(shownIndex));
        QCOMPARE(store.read(Setting::Text2), storedText2);
    }

    void changesAreStoredAtOnce() {
        TempConfigHome home;
        ScriptedDialogs dialogs;
        Form1 form(dialogs, programDir_.path());
        form.load();
        form.Text2->clear();
        QTest::keyClicks(form.Text2, QStringLiteral("/out"));
        SettingsStore store;
        QCOMPARE(store.read(Setting::Text2), QStringLiteral("/out"));
        form.Combo1->setCurrentIndex(13);
        QCOMPARE(store.read(Setting::Combo1), QStringLiteral("13"));
        form.Text2->clear();
        // Clearing the box stores an empty string rather than removing the key, so the "none"
        // default is not returned.
        QCOMPARE(store.ReadSetting(QStringLiteral("Text2"), QStringLiteral("none")), QString());
        VERIFY_DIALOGS(dialogs);
    }

    void aStoreThatCannotBeWrittenIsToldOnceAndTheWindowStillStarts() {
        TempConfigHome home;
        // A plain file stands where a folder is needed, so the configuration folder below it
        // cannot be created.
        const QString blocker = writeFile(home.path() + QStringLiteral("/blocker"), "x");
        qputenv("XDG_CONFIG_HOME", (blocker + QStringLiteral("/config")).toLocal8Bit());
        ScriptedDialogs dialogs;
        // Exactly one warning is scripted, although load and the typing would both try to write.
        dialogs.expectWarning();
        Form1 form(dialogs, programDir_.path());
        form.load();
        QTest::keyClicks(form.Text2, QStringLiteral("abc"));
        VERIFY_DIALOGS(dialogs);
        QCOMPARE(dialogs.shown.first().title, QStringLiteral("Corvane"));
        QVERIFY(dialogs.shown.first().text.contains(QStringLiteral("could not be saved")));
        // The window still loads its defaults when nothing can be stored.
        QCOMPARE(form.Combo1->currentIndex(), 2);
    }

    void windowIsLaidOutInTwips_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("twips");
        QTest::newRow("ListView1") << "ListView1" << QRect(120, 120, 7800, 1815);
        QTest::newRow("ProgressBar1") << "ProgressBar1" << QRect(120, 5340, 7800, 405);
        QTest::newRow("Frame1") << "Frame1" << QRect(120, 3000, 7800, 800);
        QTest::newRow("Combo1") << "Combo1" << QRect(240, 300, 7335, 345);
        QTest::newRow("PushButton1") << "PushButton1" << QRect(120, 2040, 3840, 405);
        QTest::newRow("PushButton4") << "PushButton4" << QRect(4080, 2040, 3840, 405);
        QTest::newRow("PushButton2") << "PushButton2" << QRect(120, 4800, 7800, 405);
        QTest::newRow("PushButton3") << "PushButton3" << QRect(120, 2550, 3840, 405);
        QTest::newRow("PushButton5") << "PushButton5" << QRect(4080, 2550, 3840, 405);
        QTest::newRow("Frame2") << "Frame2" << QRect(120, 3870, 7800, 810);
        QTest::newRow("Text2") << "Text2" << QRect(240, 300, 6630, 345);
        QTest::newRow("PushButton6") << "PushButton6" << QRect(6960, 300, 600, 345);
    }

    void windowIsLaidOutInTwips() {
        QFETCH(QString, name);
        QFETCH(QRect, twips);
        TempConfigHome home;
        ScriptedDialogs dialogs;
        Form1 form(dialogs, programDir_.path());
        form.load();
        const double dpi = form.logicalDpiY();
        const std::map<QString, QWidget*> controls{{"ListView1", form.ListView1},
                                                   {"ProgressBar1", form.ProgressBar1},
                                                   {"Frame1", form.Frame1},
                                                   {"Combo1", form.Combo1},
                                                   {"PushButton1", form.PushButton1},
                                                   {"PushButton4", form.PushButton4},
                                                   {"PushButton2", form.PushButton2},
                                                   {"PushButton3", form.PushButton3},
                                                   {"PushButton5", form.PushButton5},
                                                   {"Frame2", form.Frame2},
                                                   {"Text2", form.Text2},
                                                   {"PushButton6", form.PushButton6}};
        // Each control's geometry must equal its design rectangle in twips, converted at the
        // window's vertical dpi.
        QCOMPARE(controls.at(name)->geometry(),
                 twipsRect(twips.x(), twips.y(), twips.width(), twips.height(), dpi));
        QCOMPARE(form.size(), QSize(twipsToPixels(8040, dpi), twipsToPixels(5865, dpi)));
        // Equal minimum and maximum sizes mean the window cannot be resized.
        QCOMPARE(form.minimumSize(), form.maximumSize());
    }

    void windowShowsItsControlsAsDesigned() {
        TempConfigHome home;
        ScriptedDialogs dialogs;
        Form1 form(dialogs, programDir_.path());
        form.load();
        QCOMPARE(form.windowTitle(), QStringLiteral("Corvane"));
        const QList<QSize> iconSizes = form.windowIcon().availableSizes();
        for (int size : {256, 128, 48, 32}) {
            QVERIFY2(iconSizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
        }
        const Qt::WindowFlags flags = form.windowFlags();
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QCOMPARE(form.palette().color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(form.font().family(), QStringLiteral("Arial"));
        QVERIFY(form.font().bold());
        QCOMPARE(form.font().pointSizeF(), 9.0);
        QCOMPARE(form.PushButton2->font().pointSizeF(), 11.25);
        QVERIFY(form.PushButton2->font().bold());
        QCOMPARE(form.PushButton2->text(), QStringLiteral("Start Splitting"));
        QCOMPARE(form.Frame1->title(), QStringLiteral("How often would you like to split?"));
        QCOMPARE(form.Frame2->title(), QStringLiteral("Save Results To This Folder"));
        QCOMPARE(form.ListView1->model()->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("MP4 File(s)"));
        QCOMPARE(form.ListView1->columnWidth(0), twipsToPixels(7000, form.logicalDpiX()));
        QVERIFY(form.ListView1->toolTip().startsWith(QStringLiteral("Drag and drop files here.")));
        QVERIFY(!form.Combo1->isEditable());
        QCOMPARE(form.Combo1->count(), 15);
        QCOMPARE(form.Combo1->itemText(4), QStringLiteral("Split every x seconds"));
        QVERIFY(form.ListView1->acceptDrops());

        // Tab order: list, drop-down, the five buttons in their order, the box, "...".
        const QList<QWidget*> order{form.ListView1,   form.Combo1,      form.PushButton1,
                                    form.PushButton4, form.PushButton2, form.PushButton3,
                                    form.PushButton5, form.Text2,       form.PushButton6};
        QWidget* widget = form.ListView1;
        // Each step walks the focus chain and skips widgets that cannot take tab focus, such as
        // frames and the progress bar.
        for (qsizetype i = 1; i < order.size(); ++i) {
            do {
                widget = widget->nextInFocusChain();
            } while (!(widget->focusPolicy() & Qt::TabFocus));
            QCOMPARE(widget, order.at(i));
        }
    }

    void folderButtonPutsTheFolderWithASeparatorIntoText2_data() {
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("text2");
        QTest::newRow("folder") << "/srv/videos"
                                << "/srv/videos/";
        QTest::newRow("root keeps its one separator") << "/"
                                                      << "/";
        // An empty pick stands for a cancelled dialog, which leaves the stored "/kept/" as it is.
        QTest::newRow("cancel leaves the text") << ""
                                                << "/kept/";
    }

    void folderButtonPutsTheFolderWithASeparatorIntoText2() {
        QFETCH(QString, picked);
        QFETCH(QString, text2);
        TempConfigHome home;
        SettingsStore store;
        store.write(Setting::Text2, QStringLiteral("/kept/"));
        ScriptedDialogs dialogs;
        dialogs.expectPickFolder(picked);
        Form1 form(dialogs, programDir_.path());
        form.load();
        form.PushButton6->click();
        VERIFY_DIALOGS(dialogs);
        QCOMPARE(dialogs.shown.first().text, QStringLiteral("Please select folder:"));
        QCOMPARE(form.Text2->text(), text2);
        QCOMPARE(store.read(Setting::Text2), text2);
    }

    void folderPickerThatFailsIsReportedAtLine100AndChangesNothing() {
        TempConfigHome home;
        ScriptedDialogs dialogs;
        dialogs
            .expectFailure(Kind::PickFolder, QStringLiteral("The folder dialog cannot be shown."))
            .expectWarning();
        Form1 form(dialogs, programDir_.path());
        form.load();
        const QString before = form.Text2->text();
        form.PushButton6->click();
        VERIFY_DIALOGS(dialogs);
        const QStringList reports = dialogs.texts(Kind::Warning);
        QCOMPARE(reports.size(), 1);
        // The report holds the failure text, the handler and the line, separated by CR LF.
        QVERIFY(reports.first().startsWith(
            QStringLiteral("The folder dialog cannot be shown.\r\nin "
                           "Tarvic11/7/2013.Form1.PushButton6_Click at line 100\r\r")));
        QCOMPARE(form.Text2->text(), before);
    }

    void textTypedIntoText2StaysAsTyped() {
        TempConfigHome home;
        ScriptedDialogs dialogs;
        Form1 form(dialogs, programDir_.path());
        form.load();
        form.Text2->clear();
        QTest::keyClicks(form.Text2, QStringLiteral("/no/such/folder"));
        // outputFolderText returns the typed text unchanged; no check is made that the folder
        // exists.
        QCOMPARE(form.outputFolderText(), QStringLiteral("/no/such/folder"));
    }

    void closingMarksTheWindowClosing() {
        TempConfigHome home;
        ScriptedDialogs dialogs;
        Form1 form(dialogs, programDir_.path());
        form.load();
        form.show();
        QVERIFY(!form.closing());
        QVERIFY(form.close());
        // closing() only becomes true once close() has run on a shown window.
        QVERIFY(form.closing());
    }
};

QTEST_MAIN(Form1Test)
#include "test_form1.moc"
