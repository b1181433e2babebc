// Closing the window while the engine runs. A program of its own: closing ends every event loop
// of the process for good.
#include <QDirIterator>
#include <QTest>

#include "batch_fixtures.h"
#include "scripted_dialogs.h"

namespace {

// Processes whose command line names `text`.
int processesNaming(const QString& text) {
    int count = 0;
    QDirIterator proc(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (proc.hasNext()) {
        const QByteArray commandLine = fileBytes(proc.next() + QStringLiteral("/cmdline"));
        if (commandLine.contains(QFile::encodeName(text))) {
            ++count;
        }
    }
    return count;
}

}  // namespace

class TestBatchClose : public QObject {
    Q_OBJECT

private slots:
    void closingStopsTheEngineAndLeavesOnlyPieces();
};

void TestBatchClose::closingStopsTheEngineAndLeavesOnlyPieces() {
    BatchEnvironment environment;
    const QString in = environment.work.filePath("in/long.mp4");
    const QString out = environment.work.filePath("out/");
    QVERIFY(makeClip(in, 300));
    QVERIFY(QDir().mkpath(out));
    const QByteArray before = fileBytes(in);

    ScriptedDialogs dialogs;
    RecordingForm form(dialogs, environment.programDir.path());
    form.load();
    form.selectInterval(0);
    form.setOutputFolderText(out);
    form.inputList().append({in, in});
    form.show();
    form.onProgressText = [&] { form.close(); };
    form.PushButton2->click();

    VERIFY_DIALOGS(dialogs);
    QVERIFY(dialogs.shown.isEmpty());
    QVERIFY(form.closing());
    QCOMPARE(processesNaming(environment.programDir.path()), 0);
    QCOMPARE(entryNames(environment.programDir.path()), QStringList{});
    // Stopped early: complete pieces only, no copy, no half-written piece.
    const QStringList left = entryNames(out);
    QVERIFY2(left.size() < 300, qPrintable(QString::number(left.size())));
    QCOMPARE(left, expectedPieces("long", left.size()));
    QCOMPARE(fileBytes(in), before);
}

QTEST_MAIN(TestBatchClose)
#include "test_batch_close.moc"
