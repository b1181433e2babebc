/*
 * Drives drag and drop onto the form's input list by sending Qt drag enter, drag move and drop
 * events to the list view's viewport. A dropped file becomes one row, and a dropped folder is
 * walked: folders whose names start with a dot are not entered, and files starting with a tilde
 * are skipped. Drag data with anything but local file URLs is refused at drag-over and at drop.
 * AtPump runs an action at a counted event pump, so that tests can delete a folder or close the
 * window in the middle of the walk.
 */
#include <QtTest>

#include <QDragEnterEvent>
#include <QMimeData>

#include "app/form1.h"
#include "input/input_list_view.h"
#include "scripted_dialogs.h"
#include "test_environment.h"
#include "tree_fixture.h"

using Kind = ScriptedDialogs::Kind;

namespace {

// The caller owns the data; it must outlive every event built on it, because the events only hold
// its address.
std::unique_ptr<QMimeData> filesData(const QStringList& paths) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths) {
        urls.append(QUrl::fromLocalFile(path));
    }
    data->setUrls(urls);
    return data;
}

// What the list answers while the data is dragged over it.
bool accepted(Form1& form, const QMimeData& data) {
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(form.ListView1->viewport(), &enter);
    QDragMoveEvent move(QPoint(6, 6), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(form.ListView1->viewport(), &move);
    // A mismatch between enter and move is logged and counted as refused, which fails the tests
    // that expect acceptance.
    if (enter.isAccepted() != move.isAccepted()) {
        qWarning("drag enter and move disagree");
        return false;
    }
    return enter.isAccepted();
}

// A drop as the platform delivers it, after the data was dragged over the list.
void drop(Form1& form, const QMimeData& data) {
    // The drag-over events are sent first, in the order the platform sends them; the answer is
    // ignored, so refused data is still dropped.
    accepted(form, data);
    QDropEvent event(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(form.ListView1->viewport(), &event);
}

// Sorted copy, so rows from one folder can be compared without depending on listing order.
QStringList sorted(QStringList rows) {
    rows.sort();
    return rows;
}

}  // namespace

class DropTest : public QObject {
    Q_OBJECT

    QTemporaryDir programDir_;
    TempConfigHome home_;
    QTemporaryDir tree_;

    QString at(const QString& name) const { return tree_.path() + '/' + name; }

private slots:
    // Runs before every test function and data row; rebuilding the tree undoes any folder an
    // earlier test deleted. A name ending in a slash is made as an empty folder.
    void init() {
        QDir(tree_.path()).removeRecursively();
        QDir().mkpath(tree_.path());
        makeTree(tree_.path(),
                 {"files/~a.txt", "files/what?.mkv", "files/#1 ü.mp4", "F/x.mp4", "F/~skip.mp4",
                  "F/.hidden", "F/mid~dle.doc", "F/sub/y.avi", "F/sub/deeper/z", "F/.secret/s.mp4",
                  "G/g.mp4", "empty/", ".hiddenfolder/h.mp4"});
    }

    void dropsAppendFilesAndFolderTrees_data() {
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<QList<QStringList>>("groups");
        // F's own files in any order; ~skip.mp4 is left out because it starts with a tilde,
        // .secret is not entered, and mid~dle.doc and .hidden stay.
        const QStringList treeOfF{at("F/x.mp4"), at("F/.hidden"), at("F/mid~dle.doc")};
        // Dropped files are taken as given, even with a leading tilde or characters such as ? and
        // #.
        QTest::newRow("three files, whatever their names")
            << QStringList{at("files/what?.mkv"), at("files/~a.txt"), at("files/#1 ü.mp4")}
            << QList<QStringList>{
                   {at("files/what?.mkv")}, {at("files/~a.txt")}, {at("files/#1 ü.mp4")}};
        QTest::newRow("a folder") << QStringList{at("F")}
                                  << QList<QStringList>{
                                         treeOfF, {at("F/sub/y.avi")}, {at("F/sub/deeper/z")}};
        QTest::newRow("a file and a folder")
            << QStringList{at("G/g.mp4"), at("F/sub")}
            << QList<QStringList>{{at("G/g.mp4")}, {at("F/sub/y.avi")}, {at("F/sub/deeper/z")}};
        QTest::newRow("two folders")
            << QStringList{at("F/sub"), at("G")}
            << QList<QStringList>{{at("F/sub/y.avi")}, {at("F/sub/deeper/z")}, {at("G/g.mp4")}};
        // Dropped directly, a dot folder is not walked but added as one row.
        QTest::newRow("a hidden folder is one row")
            << QStringList{at(".hiddenfolder")} << QList<QStringList>{{at(".hiddenfolder")}};
        QTest::newRow("an empty folder") << QStringList{at("empty")} << QList<QStringList>{};
        // A missing path is still added as a row, and no box is shown because none is scripted.
        QTest::newRow("a path that is gone")
            << QStringList{at("gone")} << QList<QStringList>{{at("gone")}};
    }

    // The row added before the drop must stay first; each group then takes its share of the
    // following rows, compared as a set, and no row may be left over.
    void dropsAppendFilesAndFolderTrees() {
        QFETCH(QStringList, dropped);
        QFETCH(QList<QStringList>, groups);
        ScriptedDialogs dialogs;
        Form1 form(dialogs, programDir_.path());
        form.load();
        form.inputList().append(QStringLiteral("/earlier.mp4"));
        const auto data = filesData(dropped);
        QVERIFY(accepted(form, *data));
        drop(form, *data);
        VERIFY_DIALOGS(dialogs);
        QStringList rows = form.inputList().paths();
        QCOMPARE(rows.takeFirst(), QStringLiteral("/earlier.mp4"));
        for (const QStringList& group : groups) {
            QCOMPARE(sorted(rows.mid(0, group.size())), sorted(group));
            rows = rows.mid(group.size());
        }
        QCOMPARE(rows, QStringList{});
    }

    void anythingButLocalFilesIsRefused_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text") << "text";
        QTest::newRow("a web address") << "web";
        QTest::newRow("local and web addresses") << "mixed";
        QTest::newRow("no address") << "none";
    }

    // Even when dropped after being refused, the data adds no row and shows no box. In the mixed
    // row, one web URL makes the whole drop refused.
    void anythingButLocalFilesIsRefused() {
        QFETCH(QString, kind);
        QMimeData data;
        if (kind == "text") {
            data.setText(at("G/g.mp4"));
        } else if (kind == "web") {
            data.setUrls({QUrl("https://example.org/a.mp4")});
        } else if (kind == "mixed") {
            data.setUrls({QUrl::fromLocalFile(at("G/g.mp4")), QUrl("https://example.org/a.mp4")});
        } else {
            data.setUrls({});
        }
        ScriptedDialogs dialogs;
        Form1 form(dialogs, programDir_.path());
        form.load();
        QVERIFY(!accepted(form, data));
        drop(form, data);
        VERIFY_DIALOGS(dialogs);
        QCOMPARE(form.inputList().count(), 0);
    }

    void aFolderThatCannotBeReadIsReportedOnce() {
        // Five empty subfolders lengthen the walk so that pump 19 falls after sub was found and
        // before its files are listed.
        makeTree(tree_.path(), {"F/e1/", "F/e2/", "F/e3/", "F/e4/", "F/e5/"});
        ScriptedDialogs dialogs;
        dialogs.expectWarning();
        Form1 form(dialogs, programDir_.path());
        form.load();
        // Pumps: 8 folders opened and 7 listed, then 7 appended. The walk is done by then: sub
        // goes before its files are listed.
        AtPump gone(19, [&] { QDir(at("F/sub")).removeRecursively(); });
        const auto data = filesData({at("G/g.mp4"), at("F"), at("files/~a.txt")});
        drop(form, *data);
        VERIFY_DIALOGS(dialogs);
        QCOMPARE(gone.count(), 19);
        const QString report = dialogs.shown[0].text;
        // The report names the vanished folder and is located in the drop handler with label 0.
        QVERIFY2(report.startsWith("Path not found: " + at("F/sub")), qPrintable(report));
        QVERIFY2(report.contains("in Tarvic11/7/2013.Form1.ListView1_OLEDragDrop at line 0"),
                 qPrintable(report));
        QCOMPARE(dialogs.shown[0].title, QStringLiteral("Application Error"));
        // What was found before sub stays; the drop ends there.
        const QStringList rows = form.inputList().paths();
        QCOMPARE(rows.first(), at("G/g.mp4"));
        QCOMPARE(sorted(rows.mid(1, 3)),
                 sorted({at("F/x.mp4"), at("F/.hidden"), at("F/mid~dle.doc")}));
        // The file dropped after F is never added: the failure ends the whole drop, not only the
        // folder.
        QVERIFY(!rows.contains(at("files/~a.txt")));
    }

    void closingTheWindowDuringTheWalkEndsTheDrop() {
        ScriptedDialogs dialogs;
        Form1 form(dialogs, programDir_.path());
        form.load();
        form.show();
        // Closing at the third pump leaves only the first dropped file added; form.closing()
        // confirms that the close was taken.
        AtPump closing(3, [&] { form.close(); });
        const auto data = filesData({at("G/g.mp4"), at("F"), at("files/~a.txt")});
        drop(form, *data);
        VERIFY_DIALOGS(dialogs);
        QCOMPARE(closing.count(), 3);
        QVERIFY(form.closing());
        QCOMPARE(form.inputList().paths(), QStringList{at("G/g.mp4")});
    }
};

QTEST_MAIN(DropTest)
#include "test_drop.moc"
