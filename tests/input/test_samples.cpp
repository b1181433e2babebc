/*
 * Drives the main window's PushButton5 command against a scratch program folder and checks what it
 * does with that folder's Samples subfolder. It asks a yes/no question, appends the sample files
 * after the rows already in the input list, and hands the folder to the desktop only on Yes. It
 * also moves the interval box to its second entry and writes that to settings. FileManager records
 * the folders opened during each test, and the dialog answers are scripted before the form is
 * built.
 */
#include <QtTest>

#include <QComboBox>
#include <QDesktopServices>
#include <QPushButton>

#include "app/form1.h"
#include "scripted_dialogs.h"
#include "test_environment.h"
#include "tree_fixture.h"

using Kind = ScriptedDialogs::Kind;

namespace {

// The first test compares the shown question with this exact text, so any change in wording has to
// be made here too.
const QString kQuestion = QStringLiteral(
    "Would you like this software to open the folder where these sample files are stored (so "
    "that you can view them before working with them)?");

// Sorts a copy so that lists whose order comes from the file system can be compared.
QStringList sorted(QStringList rows) {
    rows.sort();
    return rows;
}

}  // namespace

// Takes the desktop's "open this folder" requests instead of a file manager.
class FileManager : public QObject {
    Q_OBJECT

public:
    // Registering for the "file" scheme sends QDesktopServices::openUrl calls for local paths to
    // open(). The destructor removes the handler so it does not outlive the object that receives
    // the calls.
    FileManager() { QDesktopServices::setUrlHandler("file", this, "open"); }
    ~FileManager() override { QDesktopServices::unsetUrlHandler("file"); }

    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }
};

class SamplesTest : public QObject {
    Q_OBJECT

    TempConfigHome home_;

private slots:
    void addsEverySampleAndSelectsFiveSeconds_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No") << false;
        QTest::newRow("Yes") << true;
    }

    // Only the top level of Samples is taken: inner/five.mp4 is left out, while names beginning
    // with a tilde or a dot and non-video files are kept. The earlier row stays first, and the
    // opened URL ends with a slash.
    void addsEverySampleAndSelectsFiveSeconds() {
        QFETCH(bool, yes);
        QTemporaryDir programDir;
        const QString samples = programDir.path() + "/Samples";
        makeTree(programDir.path(), {"Samples/one.mp4", "Samples/~two.mp4", "Samples/.three",
                                     "Samples/four.txt", "Samples/inner/five.mp4"});
        FileManager fileManager;
        ScriptedDialogs dialogs;
        dialogs.expectYesNo(yes);
        Form1 form(dialogs, programDir.path());
        form.load();
        form.inputList().append(QStringLiteral("/earlier.mp4"));
        form.PushButton5->click();
        VERIFY_DIALOGS(dialogs);
        QCOMPARE(dialogs.shown[0].text, kQuestion);
        QCOMPARE(dialogs.shown[0].title, QStringLiteral("Corvane"));
        QCOMPARE(form.inputList().paths().first(), QStringLiteral("/earlier.mp4"));
        QCOMPARE(sorted(form.inputList().paths().mid(1)),
                 QStringList({samples + "/.three", samples + "/four.txt", samples + "/one.mp4",
                              samples + "/~two.mp4"}));
        QCOMPARE(fileManager.opened,
                 yes ? QList<QUrl>{QUrl::fromLocalFile(samples + '/')} : QList<QUrl>{});
        QCOMPARE(form.Combo1->currentText(), QStringLiteral("Split every 5 seconds"));
        // The selection is stored as its index text, so "Split every 5 seconds" is stored as "1".
        QCOMPARE(form.settings().read(Setting::Combo1), QStringLiteral("1"));
    }

    void withoutSamplesTheQuestionAndIntervalStill_data() {
        QTest::addColumn<QStringList>("programFiles");
        QTest::newRow("no Samples folder") << QStringList{};
        QTest::newRow("an empty Samples folder") << QStringList{"Samples/"};
    }

    // Whether Samples is missing or empty, the question is still asked and the interval still
    // changes, but no rows are added.
    void withoutSamplesTheQuestionAndIntervalStill() {
        QFETCH(QStringList, programFiles);
        QTemporaryDir programDir;
        makeTree(programDir.path(), programFiles);
        FileManager fileManager;
        ScriptedDialogs dialogs;
        dialogs.expectYesNo(false);
        Form1 form(dialogs, programDir.path());
        form.load();
        form.PushButton5->click();
        VERIFY_DIALOGS(dialogs);
        QCOMPARE(form.inputList().count(), 0);
        QCOMPARE(form.Combo1->currentIndex(), 1);
    }

    // A plain file named Samples makes the listing fail. The script expects, in this order, a
    // warning, a question whose display fails and a second warning.
    void failuresAreReportedAndTheCommandGoesOn() {
        QTemporaryDir programDir;
        makeTree(programDir.path(), {"Samples"});  // a file where the folder should be
        FileManager fileManager;
        ScriptedDialogs dialogs;
        dialogs.expectWarning().expectFailure(Kind::YesNo, "no box").expectWarning();
        Form1 form(dialogs, programDir.path());
        form.load();
        form.PushButton5->click();
        VERIFY_DIALOGS(dialogs);
        const QStringList reports = dialogs.texts(Kind::Warning);
        // The two reports name different locations in the command, which shows that it went on
        // past the first failure.
        QVERIFY(reports[0].contains("in Tarvic11/7/2013.Form1.PushButton5_Click at line 100"));
        QVERIFY(reports[1].startsWith("no box\r\n"));
        QVERIFY(reports[1].contains("in Tarvic11/7/2013.Form1.PushButton5_Click at line 106"));
        // A question that cannot be asked counts as Yes.
        QCOMPARE(fileManager.opened.size(), 1);
        QCOMPARE(form.inputList().count(), 0);
        QCOMPARE(form.Combo1->currentIndex(), 1);
    }

    // Runs against the built program's own folder, so it checks the samples that ship with it. A
    // second click appends the same three rows again instead of skipping them.
    void theBuiltProgramHasItsSamples() {
        FileManager fileManager;
        ScriptedDialogs dialogs;
        dialogs.expectYesNo(false).expectYesNo(false);
        SettingsStore().write(Setting::ShowAgain, "1");  // no splash from the program's folder
        Form1 form(dialogs, QStringLiteral(CORVANE_PROGRAM_DIR));
        form.load();
        form.PushButton5->click();
        form.PushButton5->click();
        VERIFY_DIALOGS(dialogs);
        const QStringList rows = form.inputList().paths();
        QCOMPARE(rows.size(), 6);
        QCOMPARE(rows.mid(3), rows.mid(0, 3));
        qint64 bytes = 0;
        for (const QString& row : rows.mid(0, 3)) {
            QVERIFY2(row.endsWith(".mp4"), qPrintable(row));
            bytes += QFileInfo(row).size();
        }
        QVERIFY2(bytes > 0 && bytes < 1000 * 1000, qPrintable(QString::number(bytes)));
    }
};

QTEST_MAIN(SamplesTest)
#include "test_samples.moc"
