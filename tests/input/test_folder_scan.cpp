/*
 * Tests the scan command behind PushButton4. It asks for an extension in an input box that
 * proposes mp4, stores the answer in the settings, asks for a folder, then walks the tree and
 * appends the matching files folder by folder while the pointer shows the hourglass. Extensions
 * match without regard to case; "*" matches every file; files starting with a tilde are skipped,
 * and folders starting with a dot are not entered. Failures are reported with the label of the
 * step that failed, and the scan goes on where it can, while a cancel ends it without a box.
 * AtPump lets tests delete a folder, start the command again or close the window in the middle of
 * a walk.
 */
#include <QtTest>

#include <QPushButton>

#include "app/form1.h"
#include "scripted_dialogs.h"
#include "settings/settings_store.h"
#include "test_environment.h"
#include "tree_fixture.h"

using Kind = ScriptedDialogs::Kind;

namespace {

// The \r\r leaves a blank line between the question and the hint in parentheses.
const QString kPrompt = QStringLiteral(
    "Enter file extension to load:\r\r(* for all files, txt for all txt files, doc for all doc "
    "files, etc.)");

// Location text of a report for a given label, used to tell which step failed.
QString reportLine(int label) {
    return QStringLiteral("in Tarvic11/7/2013.Form1.PushButton4_Click at line %1").arg(label);
}

// Rows come folder by folder in the walk's order; within a folder in listing order, which the
// groups leave open by comparing each folder's rows as a set.
void compareGroups(QStringList rows, const QList<QStringList>& groups) {
    // Each group is copied by value so it can be sorted; an empty group takes no rows.
    for (QStringList group : groups) {
        QStringList head = rows.mid(0, group.size());
        rows = rows.mid(group.size());
        head.sort();
        group.sort();
        QCOMPARE(head, group);
    }
    QCOMPARE(rows, QStringList{});
}

}  // namespace

class FolderScanTest : public QObject {
    Q_OBJECT

    QTemporaryDir programDir_;
    TempConfigHome home_;
    QTemporaryDir tree_;

    QString at(const QString& name) const { return tree_.path() + '/' + name; }

private slots:
    void init() {
        QDir(tree_.path()).removeRecursively();
        QDir().mkpath(tree_.path());
        // Removing the settings file lets the tests check whether the command wrote the Extension
        // key.
        QFile::remove(SettingsStore::filePath());
        makeTree(tree_.path(), {"a.mp4", "~skip.mp4", "mid~dle.mp4", ".hidden.mp4", "notes.txt",
                                "noext", "sub/B.MP4", "sub/~b.mp4", "sub/deep/c.Mp4",
                                "sub/deep/readme.TXT", ".hiddenfolder/h.mp4"});
    }

    void addsTheMatchingFilesOfTheTree_data() {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QList<QStringList>>("groups");
        // The top folder's own files come first (~skip.mp4 left out, .hidden.mp4 kept), then sub,
        // then sub/deep; .hiddenfolder is never entered.
        const QList<QStringList> mp4{{at("a.mp4"), at("mid~dle.mp4"), at(".hidden.mp4")},
                                     {at("sub/B.MP4")},
                                     {at("sub/deep/c.Mp4")}};
        QTest::newRow("mp4") << "mp4" << mp4;
        QTest::newRow("MP4") << "MP4" << mp4;
        // The middle group is empty because sub holds no txt file; readme.TXT still matches "txt".
        QTest::newRow("txt") << "txt"
                             << QList<QStringList>{
                                    {at("notes.txt")}, {}, {at("sub/deep/readme.TXT")}};
        QTest::newRow("Txt") << "Txt"
                             << QList<QStringList>{
                                    {at("notes.txt")}, {}, {at("sub/deep/readme.TXT")}};
        // "*" also takes noext, a file with no extension.
        QTest::newRow("*") << "*"
                           << QList<QStringList>{{at("a.mp4"), at("mid~dle.mp4"), at(".hidden.mp4"),
                                                  at("notes.txt"), at("noext")},
                                                 {at("sub/B.MP4")},
                                                 {at("sub/deep/c.Mp4"), at("sub/deep/readme.TXT")}};
        // No matching file means no rows and no warning.
        QTest::newRow("no match") << "mkv" << QList<QStringList>{};
    }

    void addsTheMatchingFilesOfTheTree() {
        QFETCH(QString, extension);
        QFETCH(QList<QStringList>, groups);
        ScriptedDialogs dialogs;
        dialogs.expectInput(extension).expectPickFolder(tree_.path());
        Form1 form(dialogs, programDir_.path());
        form.load();
        form.inputList().append(QStringLiteral("/earlier.mp4"));
        Pointer duringWalk = Pointer::Default;
        // Records the pointer at the first pump, during the walk, to check that the hourglass
        // shows then and is reset afterwards.
        AtPump firstPump(1, [&] { duringWalk = form.pointer(); });
        form.PushButton4->click();
        VERIFY_DIALOGS(dialogs);
        QCOMPARE(dialogs.shown[0].text, kPrompt);
        QCOMPARE(dialogs.shown[0].title, QStringLiteral("Corvane"));
        // extra holds the answer the box proposes, mp4.
        QCOMPARE(dialogs.shown[0].extra, QStringLiteral("mp4"));
        QCOMPARE(dialogs.shown[1].text, QStringLiteral("Please select folder:"));
        QCOMPARE(form.inputList().paths().first(), QStringLiteral("/earlier.mp4"));
        compareGroups(form.inputList().paths().mid(1), groups);
        QCOMPARE(duringWalk, Pointer::Hourglass);
        QCOMPARE(form.pointer(), Pointer::Default);
        // The extension is stored as typed, keeping its case, such as "MP4" or "Txt".
        QCOMPARE(form.settings().read(Setting::Extension), extension);
    }

    void cancelEndsTheCommandQuietly_data() {
        QTest::addColumn<bool>("atPrompt");
        QTest::addColumn<bool>("failing");
        QTest::newRow("cancel at the prompt") << true << false;
        QTest::newRow("the prompt fails to show") << true << true;
        QTest::newRow("cancel at the folder picker") << false << false;
        QTest::newRow("the folder picker fails to show") << false << true;
    }

    // An empty answer means cancel and ends without a box. A failing dialog gives one warning with
    // label 100 for the prompt or 106 for the picker. The Extension key is written only once the
    // prompt has been answered.
    void cancelEndsTheCommandQuietly() {
        QFETCH(bool, atPrompt);
        QFETCH(bool, failing);
        ScriptedDialogs dialogs;
        if (atPrompt) {
            failing ? dialogs.expectFailure(Kind::InputBox, "no box") : dialogs.expectInput("");
        } else {
            dialogs.expectInput("avi");
            failing ? dialogs.expectFailure(Kind::PickFolder, "no picker")
                    : dialogs.expectPickFolder("");
        }
        if (failing) {
            dialogs.expectWarning();
        }
        Form1 form(dialogs, programDir_.path());
        form.load();
        form.PushButton4->click();
        VERIFY_DIALOGS(dialogs);
        if (failing) {
            QVERIFY(dialogs.texts(Kind::Warning)[0].contains(reportLine(atPrompt ? 100 : 106)));
        }
        QCOMPARE(form.inputList().count(), 0);
        QCOMPARE(form.pointer(), Pointer::Default);
        QCOMPARE(home_.settingsFileText().contains("Extension"), !atPrompt);
        if (!atPrompt) {
            QCOMPARE(form.settings().read(Setting::Extension), QStringLiteral("avi"));
        }
    }

    // The second use proposes mp4 again even though txt was stored; the same file is appended
    // twice because rows are not checked for duplicates.
    void everyUseProposesMp4AndAddsAgain() {
        ScriptedDialogs dialogs;
        dialogs.expectInput("txt").expectPickFolder(tree_.path() + "/sub/deep");
        dialogs.expectInput("txt").expectPickFolder(tree_.path() + "/sub/deep");
        Form1 form(dialogs, programDir_.path());
        form.load();
        form.PushButton4->click();
        form.PushButton4->click();
        VERIFY_DIALOGS(dialogs);
        QCOMPARE(dialogs.shown[2].extra, QStringLiteral("mp4"));
        QCOMPARE(form.inputList().paths(),
                 QStringList({at("sub/deep/readme.TXT"), at("sub/deep/readme.TXT")}));
    }

    // "mp4/x" becomes the pattern *.mp4/x, which the listing rejects. Each walked folder (the top,
    // sub and sub/deep) gives one warning with label 120, and no row is added.
    void aPatternTheListingRejectsFailsForEveryFolder() {
        ScriptedDialogs dialogs;
        dialogs.expectInput("mp4/x").expectPickFolder(tree_.path());
        dialogs.expectWarning().expectWarning().expectWarning();
        Form1 form(dialogs, programDir_.path());
        form.load();
        form.PushButton4->click();
        VERIFY_DIALOGS(dialogs);
        for (const QString& text : dialogs.texts(Kind::Warning)) {
            QVERIFY2(text.contains("*.mp4/x") && text.contains(reportLine(120)), qPrintable(text));
        }
        QCOMPARE(form.inputList().count(), 0);
        QCOMPARE(form.pointer(), Pointer::Default);
    }

    void aFolderGoneAfterTheWalkIsReportedAndTheScanGoesOn() {
        // Six empty subfolders of sub lengthen the walk so that pump 21 falls after deep was found
        // and before its files are listed.
        makeTree(tree_.path(), {"sub/e1/", "sub/e2/", "sub/e3/", "sub/e4/", "sub/e5/", "sub/e6/"});
        ScriptedDialogs dialogs;
        dialogs.expectInput("mp4").expectPickFolder(tree_.path()).expectWarning();
        Form1 form(dialogs, programDir_.path());
        form.load();
        // Pumps: 9 folders opened and 8 listed, then 8 appended. The walk is done by then: deep
        // goes before its files are listed.
        AtPump gone(21, [&] { QDir(at("sub/deep")).removeRecursively(); });
        form.PushButton4->click();
        VERIFY_DIALOGS(dialogs);
        QCOMPARE(gone.count(), 21);
        const QString report = dialogs.texts(Kind::Warning)[0];
        // Only deep is reported; the other folders keep their rows and the pointer is reset.
        QVERIFY2(report.contains(at("sub/deep")) && report.contains(reportLine(120)),
                 qPrintable(report));
        compareGroups(form.inputList().paths(),
                      {{at("a.mp4"), at("mid~dle.mp4"), at(".hidden.mp4")}, {at("sub/B.MP4")}});
        QCOMPARE(form.pointer(), Pointer::Default);
    }

    // A picked folder that does not exist gives two warnings: label 114 first, then label 120
    // naming the path.
    void aPickedFolderThatIsGoneIsReported() {
        ScriptedDialogs dialogs;
        dialogs.expectInput("mp4").expectPickFolder(at("gone"));
        dialogs.expectWarning().expectWarning();
        Form1 form(dialogs, programDir_.path());
        form.load();
        form.PushButton4->click();
        VERIFY_DIALOGS(dialogs);
        const QStringList reports = dialogs.texts(Kind::Warning);
        QVERIFY(reports[0].contains(reportLine(114)));
        QVERIFY(reports[1].contains(reportLine(120)));
        QVERIFY(reports[1].contains(at("gone")));
        QCOMPARE(form.inputList().count(), 0);
        QCOMPARE(form.pointer(), Pointer::Default);
    }

    void anUnwritableStoreIsReportedAndTheFolderStillAsked() {
        ScriptedDialogs dialogs;
        dialogs.expectInput("txt").expectWarning().expectPickFolder(tree_.path() + "/sub/deep");
        Form1 form(dialogs, programDir_.path());
        form.load();
        QFile::remove(SettingsStore::filePath());
        // A folder in place of the settings file makes the write fail with label 104; the command
        // still asks for a folder and scans it.
        QDir().mkpath(SettingsStore::filePath());  // a folder where the file should be
        form.PushButton4->click();
        QDir(SettingsStore::filePath()).removeRecursively();
        VERIFY_DIALOGS(dialogs);
        QVERIFY(dialogs.texts(Kind::Warning)[0].contains(reportLine(104)));
        QCOMPARE(form.inputList().paths(), QStringList{at("sub/deep/readme.TXT")});
    }

    // At pump 2 the list is cleared and a second scan of sub runs to its end inside the first. The
    // nested scan's row therefore comes first, the first scan's rows follow, and /earlier.mp4 is
    // gone.
    void commandsStayUsableDuringTheWalk() {
        ScriptedDialogs dialogs;
        dialogs.expectInput("mp4").expectPickFolder(tree_.path());
        dialogs.expectInput("txt").expectPickFolder(tree_.path() + "/sub");
        Form1 form(dialogs, programDir_.path());
        form.load();
        form.inputList().append(QStringLiteral("/earlier.mp4"));
        // The user clears the list and starts a second scan while the first one walks.
        AtPump nested(2, [&] {
            form.PushButton3->click();
            form.PushButton4->click();
        });
        form.PushButton4->click();
        VERIFY_DIALOGS(dialogs);
        QCOMPARE(nested.count(), 2);
        compareGroups(form.inputList().paths(),
                      {{at("sub/deep/readme.TXT")},
                       {at("a.mp4"), at("mid~dle.mp4"), at(".hidden.mp4")},
                       {at("sub/B.MP4")},
                       {at("sub/deep/c.Mp4")}});
        QCOMPARE(form.pointer(), Pointer::Default);
    }

    void closingTheWindowDuringTheWalkEndsTheCommand() {
        ScriptedDialogs dialogs;
        dialogs.expectInput("mp4").expectPickFolder(tree_.path());
        Form1 form(dialogs, programDir_.path());
        form.load();
        form.show();
        // Closing at pump 2 ends the scan before any row is appended.
        AtPump closing(2, [&] { form.close(); });
        form.PushButton4->click();
        VERIFY_DIALOGS(dialogs);
        QVERIFY(form.closing());
        QCOMPARE(closing.count(), 2);
        QCOMPARE(form.inputList().count(), 0);
    }
};

QTEST_MAIN(FolderScanTest)
#include "test_folder_scan.moc"
