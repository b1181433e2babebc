// The pieces under the batch run: the engine image, its file, the runner and the staging.
#include <sys/stat.h>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "batch_fixtures.h"
#include "errors/failure.h"
#include "scripted_dialogs.h"
#include "split/engine_file.h"
#include "split/engine_image.h"
#include "split/engine_runner.h"
#include "split/staging.h"

namespace {

// Returns the inode of the file at path, following links as stat does, or 0 when stat fails;
// staging tests compare two of these to tell a hard link from a copy.
ino_t inodeOf(const QString& path) {
    struct stat entry {};
    return ::stat(QFile::encodeName(path).constData(), &entry) == 0 ? entry.st_ino : 0;
}

}  // namespace

class TestBatchEngine : public QObject {
    Q_OBJECT

private slots:
    void runAndWaitReportsTheEnd_data();
    void runAndWaitReportsTheEnd();
    void embeddedImageIsTheEngine();
    void writeBinaryFileReplacesWholly();
    void writeBinaryFileFailsOnAFolder();
    void engineFileFallsBackToPrivateFolder();
    void engineFileFailsWhenNeitherCanBeWritten();
    void sameFile_data();
    void sameFile();
    void stagingLinksOnOneFileSystem();
    void stagingCopiesAcrossFileSystems();
    void stagingNeverReplaces_data();
    void stagingNeverReplaces();
};

// Each row runs a real program through RunAndWait and gives the expected exit or launch-failure
// code, a prefix of the message, and the progress values that may be reported.
void TestBatchEngine::runAndWaitReportsTheEnd_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("message");
    // Expected progress must be ascending because the check uses std::includes. In the first row
    // "noise" has no number and 700 is out of range, so 5 is read first; "progress 9" and "0" come
    // a tenth of a second apart yet join into 90, giving {5, 90}.
    QTest::addColumn<QList<int>>("progress");

    // A line split across writes is read whole; a number out of range is no progress.
    QTest::newRow("success with progress, odd lines ignored")
        << "sh"
        << QStringList{"-c",
                       "echo progress 5; echo noise; echo progress 700; sleep 0.1; printf "
                       "'progress 9'; sleep 0.1; printf '0\\n'"}
        << 0 << QString() << QList<int>{5, 90};
    // The row expects the last stderr line that has text: the empty echo at the end must not
    // count, and the earlier warning is passed over.
    QTest::newRow("non-zero exit gives the last stderr line")
        << "sh"
        << QStringList{"-c",
                       "echo progress 1; echo 'warning: odd' >&2; echo 'clip.mp4: not an "
                       "MP4 file' >&2; echo >&2; exit 3"}
        << 3 << "clip.mp4: not an MP4 file" << QList<int>{1};
    // A path that does not exist gives kLaunchFailureBase plus QProcess::FailedToStart instead of
    // an exit code, and no progress.
    QTest::newRow("program that cannot be started")
        << "/nonexistent/m.exe" << QStringList{"-split", "10", "clip.mp4"}
        << int(kLaunchFailureBase + QProcess::FailedToStart)
        << "The splitting engine /nonexistent/m.exe could not be started" << QList<int>{};
    // The shell kills itself with SIGSEGV after writing to stderr; the row expects
    // kLaunchFailureBase plus QProcess::Crashed, and the last stderr line after the fixed
    // sentence.
    QTest::newRow("crash") << "sh" << QStringList{"-c", "echo 'last words' >&2; kill -SEGV $$"}
                           << int(kLaunchFailureBase + QProcess::Crashed)
                           << "The splitting engine stopped unexpectedly. last words"
                           << QList<int>{};
}

void TestBatchEngine::runAndWaitReportsTheEnd() {
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(int, result);
    QFETCH(QString, message);
    QFETCH(QList<int>, progress);

    ScriptedDialogs dialogs;
    QTemporaryDir programDir;
    Form1 form(dialogs, programDir.path());
    QList<int> seen;
    const EngineRun run =
        RunAndWait(form, program, arguments, [&](int percent) { seen.append(percent); });
    QCOMPARE(run.result, result);
    QCOMPARE(run.succeeded(), result == 0);
    QVERIFY2(run.message.startsWith(message), qPrintable(run.message));
    // Lines that arrive together show only the latest.
    QCOMPARE(seen.isEmpty(), progress.isEmpty());
    if (!seen.isEmpty()) {
        QCOMPARE(seen.last(), progress.last());
        QVERIFY(std::includes(progress.begin(), progress.end(), seen.begin(), seen.end()));
    }
    if (!run.succeeded()) {
        QVERIFY(!run.failureDescription().isEmpty());
    }
}

// Running the written image on a missing file must fail with the engine's own prefix, which shows
// that the embedded bytes are a working engine and that the written file can be executed.
void TestBatchEngine::embeddedImageIsTheEngine() {
    QTemporaryDir dir;
    const QString path = dir.filePath("m.exe");
    WriteBinaryFile(ReadEngineImage(), path);
    QVERIFY(QFileInfo(path).isExecutable());

    ScriptedDialogs dialogs;
    Form1 form(dialogs, dir.path());
    const EngineRun run = RunAndWait(form, path, {"-split", "0", "missing.mp4"});
    QVERIFY(!run.succeeded());
    QVERIFY2(run.message.startsWith("corvane-engine:"), qPrintable(run.message));
}

// Five bytes over a 1000-byte file must leave exactly those bytes, owner-executable, with no
// leftover file beside m.exe.
void TestBatchEngine::writeBinaryFileReplacesWholly() {
    QTemporaryDir dir;
    const QString path = writeFile(dir.filePath("m.exe"), QByteArray(1000, 'x'));
    WriteBinaryFile("short", path);
    QCOMPARE(fileBytes(path), QByteArray("short"));
    QVERIFY(QFileInfo(path).permissions().testFlag(QFileDevice::ExeOwner));
    QCOMPARE(entryNames(dir.path()), QStringList{"m.exe"});
}

// A folder at the target path must make WriteBinaryFile throw Failure and must stay the only
// entry.
void TestBatchEngine::writeBinaryFileFailsOnAFolder() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("m.exe"));
    QVERIFY_THROWS_EXCEPTION(Failure, WriteBinaryFile("image", dir.filePath("m.exe")));
    QCOMPARE(entryNames(dir.path()), QStringList{"m.exe"});
}

// A folder named m.exe blocks the program folder, so the engine goes to the private folder, which
// must have mode 0700; when the EngineFile is destroyed at the end of the block, the private copy
// must go and the blocking folder must stay.
void TestBatchEngine::engineFileFallsBackToPrivateFolder() {
    BatchEnvironment environment;
    QVERIFY(QDir(environment.programDir.path()).mkdir("m.exe"));
    const QString privatePath = environment.privateEngineFolder() + "/m.exe";
    {
        EngineFile engine(environment.programDir.path());
        engine.write("image");
        QCOMPARE(engine.path(), privatePath);
        QCOMPARE(fileBytes(privatePath), QByteArray("image"));
        struct stat folder {};
        QCOMPARE(::stat(QFile::encodeName(environment.privateEngineFolder()), &folder), 0);
        QCOMPARE(folder.st_mode & 0777, 0700u);
    }
    QVERIFY(!QFile::exists(privatePath));
    QVERIFY(QFileInfo(environment.programDir.filePath("m.exe")).isDir());
}

// Both places are blocked here. write must throw, and path() must still name the program folder's
// m.exe.
void TestBatchEngine::engineFileFailsWhenNeitherCanBeWritten() {
    BatchEnvironment environment;
    QVERIFY(QDir(environment.programDir.path()).mkdir("m.exe"));
    // A data home under a regular file can hold no folder.
    const QString blocked = writeFile(environment.work.filePath("file"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(blocked + "/data"));
    EngineFile engine(environment.programDir.path());
    QVERIFY_THROWS_EXCEPTION(Failure, engine.write("image"));
    QCOMPARE(engine.path(), environment.programDir.filePath("m.exe"));
}

void TestBatchEngine::sameFile_data() {
    QTest::addColumn<QString>("other");
    QTest::addColumn<bool>("same");
    QTest::newRow("the same path") << "in/clip.mp4" << true;
    QTest::newRow("written another way") << "in/./../in/clip.mp4" << true;
    QTest::newRow("through a linked folder") << "linked/clip.mp4" << true;
    QTest::newRow("a link to the file") << "in/link.mp4" << true;
    QTest::newRow("a hard link") << "in/hard.mp4" << true;
    QTest::newRow("a copy") << "in/copy.mp4" << false;
    QTest::newRow("missing") << "in/missing.mp4" << false;
}

// The setup holds a copy with equal bytes, a linked folder, a symbolic link to the file and a hard
// link. Equal bytes alone must not count, and a missing path must give false.
void TestBatchEngine::sameFile() {
    QFETCH(QString, other);
    QFETCH(bool, same);
    QTemporaryDir dir;
    const QString source = writeFile(dir.filePath("in/clip.mp4"), "video");
    writeFile(dir.filePath("in/copy.mp4"), "video");
    QVERIFY(QFile::link(dir.filePath("in"), dir.filePath("linked")));
    QVERIFY(QFile::link(source, dir.filePath("in/link.mp4")));
    QVERIFY(::link(QFile::encodeName(source), QFile::encodeName(dir.filePath("in/hard.mp4"))) == 0);
    QCOMPARE(SameFile(source, dir.filePath(other)), same);
}

// On one file system StageInput must hard-link, so the two inodes match. own is called only after
// StageInput returns; when staged leaves scope it must delete the target, and the source keeps its
// bytes.
void TestBatchEngine::stagingLinksOnOneFileSystem() {
    QTemporaryDir dir;
    const QString source = writeFile(dir.filePath("in/clip.mp4"), "video");
    QVERIFY(QDir(dir.path()).mkdir("out"));
    const QString target = dir.filePath("out/clip.mp4");
    {
        StagedInput staged;
        StageInput(source, target);
        staged.own(target);
        QCOMPARE(inodeOf(target), inodeOf(source));
    }
    QVERIFY(!QFile::exists(target));
    QCOMPARE(fileBytes(source), QByteArray("video"));
}

// A folder under /dev/shm serves as a second file system, and the test is skipped when it cannot
// be made. There StageInput must copy: the bytes are equal, but SameFile tells the files apart.
void TestBatchEngine::stagingCopiesAcrossFileSystems() {
    QTemporaryDir other(QStringLiteral("/dev/shm/corvane-test-XXXXXX"));
    if (!other.isValid()) {
        QSKIP("no second file system at /dev/shm");
    }
    QTemporaryDir dir;
    const QString source = writeFile(other.filePath("clip.mp4"), "video");
    const QString target = dir.filePath("clip.mp4");
    StageInput(source, target);
    QCOMPARE(fileBytes(target), QByteArray("video"));
    QVERIFY(!SameFile(source, target));
}

void TestBatchEngine::stagingNeverReplaces_data() {
    QTest::addColumn<QString>("sourceName");
    QTest::newRow("a file stands at the target") << "clip.mp4";
    QTest::newRow("the source is missing") << "missing.mp4";
}

// StageInput must throw and change nothing when a file already stands at the target or the source
// is missing. The source keeps its bytes, out keeps only what it held before, and the existing
// target keeps "keep me".
void TestBatchEngine::stagingNeverReplaces() {
    QFETCH(QString, sourceName);
    QTemporaryDir dir;
    writeFile(dir.filePath("in/clip.mp4"), "video");
    const QString target = dir.filePath("out/clip.mp4");
    if (sourceName == "clip.mp4") {
        writeFile(target, "keep me");
    } else {
        QDir(dir.path()).mkdir("out");
    }
    QVERIFY_THROWS_EXCEPTION(Failure, StageInput(dir.filePath("in/" + sourceName), target));
    QCOMPARE(fileBytes(dir.filePath("in/clip.mp4")), QByteArray("video"));
    QCOMPARE(entryNames(dir.filePath("out")),
             sourceName == "clip.mp4" ? QStringList{"clip.mp4"} : QStringList{});
    if (sourceName == "clip.mp4") {
        QCOMPARE(fileBytes(target), QByteArray("keep me"));
    }
}

QTEST_MAIN(TestBatchEngine)
#include "test_batch_engine.moc"
