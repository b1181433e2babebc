// Failures: the exit code, one line naming the file and the reason, and nothing left behind.
#include <sys/resource.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

#include "harness.h"

using namespace corvane::engine::test;

namespace {

// Root passes every permission check; the engine then runs as "nobody" to meet them.
void dropPrivileges() {
    // Runs in the child before exec. The group is changed first because once the user is no longer
    // root, setgid would be refused. Exit code 99 keeps a child that failed to drop from running
    // the engine.
    if (::geteuid() == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(99);
    }
}

// Names containing ".part-", which these tests treat as pieces still being written.
QStringList temporaries(const QString& folder) {
    return filesIn(folder).filter(".part-");
}

}  // namespace

// Fixtures are made once in initTestCase and only copied. Each case works in a new folder, so one
// case's leftovers never show in another's listing.
class FailureTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString regular_, faststart_, subtitlesOnly_, large_;
    int runs_ = 0;

    QString freshFolder() {
        // ++runs_ gives case1, case2 and so on, one per call.
        const QString folder = dir_.filePath(QString("case%1").arg(++runs_));
        QDir().mkpath(folder);
        // 0x7777 sets every Qt read, write and execute flag, so the engine running as nobody can
        // still write here.
        QFile::setPermissions(folder, QFile::Permissions(0x7777));
        return folder;
    }

    static QByteArray readAll(const QString& path) {
        QFile f(path);
        // A file that cannot be opened reads as empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static void writeFile(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // One line on stderr that names the file and gives the reason.
    static void checkMessage(const EngineRun& run, const QString& file, const QString& reason) {
        // Trimmed first, so a single line with its trailing newline passes.
        const QString err = QString::fromUtf8(run.err).trimmed();
        QVERIFY2(!err.contains('\n'), qPrintable(err));
        QVERIFY2(err.contains(file), qPrintable(err));
        QVERIFY2(err.contains(reason), qPrintable(err));
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // 0x7755 gives the owner every right and everyone else read and enter, so a child that
        // dropped to nobody can reach the fixtures.
        QFile::setPermissions(dir_.path(), QFile::Permissions(0x7755));
        // A keyframe on every 25th frame, one a second at videoSource's default 25 fps.
        const QStringList h264 = h264WithKeyframes("expr:eq(mod(n,25),0)");
        regular_ = dir_.filePath("regular.mp4");
        // -shortest ends the file with the shorter of the two 10-second streams.
        QVERIFY(makeMedia(regular_, videoSource(10) + audioSource(10) + h264 +
                                        QStringList{"-c:a", "aac", "-shortest"}));
        faststart_ = dir_.filePath("faststart.mp4");
        QVERIFY(
            makeMedia(faststart_, videoSource(10) + h264 + QStringList{"-movflags", "+faststart"}));
        const QString srt = dir_.filePath("only.srt");
        writeFile(srt, "1\n00:00:00,000 --> 00:00:02,000\nText\n\n");
        subtitlesOnly_ = dir_.filePath("subtitles.mp4");
        QVERIFY(makeMedia(subtitlesOnly_, {"-i", srt, "-c:s", "mov_text"}));
        // Lossless pictures: big enough that a signal finds the engine in mid-piece.
        large_ = dir_.filePath("large.mp4");
        QVERIFY(makeMedia(
            large_, videoSource(30) + QStringList{"-c:v", "libx264", "-preset", "ultrafast", "-qp",
                                                  "0", "-g", "25", "-s", "640x480"}));
    }

    // Usage errors, each expected to give exit code 2. "2147483648" is one past the largest 32-bit
    // int, and "2,5" uses a comma for the decimal point.
    void badSeconds_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("zero") << QStringList{"-split", "0"};
        QTest::newRow("negative") << QStringList{"-split", "-5"};
        QTest::newRow("text") << QStringList{"-split", "ten"};
        QTest::newRow("empty") << QStringList{"-split", ""};
        QTest::newRow("decimal comma") << QStringList{"-split", "2,5"};
        QTest::newRow("too large") << QStringList{"-split", "2147483648"};
        QTest::newRow("no seconds") << QStringList{"-split"};
        QTest::newRow("other option") << QStringList{"-cut", "5"};
        QTest::newRow("extra argument") << QStringList{"-split", "5", "x"};
    }
    void badSeconds() {
        QFETCH(QStringList, arguments);
        const QString folder = freshFolder();
        QFile::copy(regular_, folder + "/clip.mp4");
        // The file is appended after the row's arguments, so the "extra argument" row puts two
        // names after the seconds.
        const EngineRun run = runEngine(arguments << folder + "/clip.mp4");
        QVERIFY(!run.crashed);
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(QString::fromUtf8(run.err).trimmed().count('\n'), 0);
        QVERIFY(!run.err.trimmed().isEmpty());
        // The folder must still hold only the copy, with no pieces or temporaries.
        QCOMPARE(filesIn(folder), QStringList{"clip.mp4"});
    }

    void badFiles_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing"
                                 << "missing";
        QTest::newRow("empty") << "empty"
                               << "empty";
        QTest::newRow("text file") << "text"
                                   << "not an MP4 file";
        QTest::newRow("folder") << "folder"
                                << "not an MP4 file";
        QTest::newRow("index but half the data") << "half-faststart"
                                                 << "truncated or damaged";
        QTest::newRow("data but no index") << "half-regular"
                                           << "truncated or damaged";
        QTest::newRow("header then noise") << "noise"
                                           << "truncated or damaged";
        QTest::newRow("subtitles only") << "subtitles"
                                        << "no track to cut";
        QTest::newRow("unreadable") << "unreadable"
                                    << "unreadable";
        QTest::newRow("folder not writable") << "readonly-folder"
                                             << "folder not writable";
    }
    void badFiles() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString folder = freshFolder();
        const QString file = folder + "/clip.mp4";
        const QByteArray regular = readAll(regular_);
        // "missing" writes nothing. "unreadable" and "readonly-folder" start from a good copy and
        // differ only in the permissions set below.
        if (kind == "empty")
            writeFile(file, {});
        else if (kind == "text")
            writeFile(file, "These are not the pictures you are looking for.\n");
        else if (kind == "folder")
            QDir().mkpath(file);
        else if (kind == "half-faststart")
            writeFile(file, readAll(faststart_).left(readAll(faststart_).size() / 2));
        else if (kind == "half-regular")
            writeFile(file, regular.left(regular.size() / 2));
        else if (kind == "noise") {
            // Keeps a real file's first 64 bytes as its header and appends 4096 bytes of a fixed,
            // repeatable pattern.
            QByteArray bytes = regular.left(64);
            for (int i = 0; i < 4096; ++i)
                bytes.append(char((i * 7919 + 13) % 251));
            writeFile(file, bytes);
        } else if (kind == "subtitles")
            QFile::copy(subtitlesOnly_, file);
        else if (kind != "missing")
            QFile::copy(regular_, file);
        if (kind == "unreadable")
            QFile::setPermissions(file, QFile::Permissions());
        // Read and enter only, with no write bit for anyone, so the engine cannot create pieces
        // there.
        if (kind == "readonly-folder")
            QFile::setPermissions(
                folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
        // A folder named clip.mp4 is not a file, so it never shows in either listing.
        const QStringList before = filesIn(folder);

        // Privileges are dropped because root would pass the unreadable and read-only checks.
        const EngineRun run = runEngine({"-split", "2", file}, {}, dropPrivileges);
        // Rights are restored before any check, so the listing and the temporary folder's cleanup
        // still work if a check fails.
        QFile::setPermissions(folder, QFile::Permissions(0x7777));
        QVERIFY(!run.crashed);
        QCOMPARE(run.exitCode, 1);
        checkMessage(run, file, reason);
        QCOMPARE(filesIn(folder), before);
    }

    void diskFullLeavesOnlyCompletePieces() {
        const QString folder = freshFolder();
        const QString file = folder + "/clip.mp4";
        QFile::copy(regular_, file);
        writeFile(folder + "/clip_003.mp4", "an older piece");
        // The limit on file size fails writes the way a full disk does.
        const qint64 limit = QFileInfo(regular_).size() / 8;
        const EngineRun run = runEngine({"-split", "2", file}, {}, [limit] {
            // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of killing
            // the engine, as a full disk would.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit r{rlim_t(limit), rlim_t(limit)};
            ::setrlimit(RLIMIT_FSIZE, &r);
        });
        QVERIFY(!run.crashed);
        QCOMPARE(run.exitCode, 1);
        checkMessage(run, file, "disk full");
        QVERIFY(temporaries(folder).isEmpty());
        // Pieces written before the failure are whole; the older piece is untouched.
        QCOMPARE(readAll(folder + "/clip_003.mp4"), QByteArray("an older piece"));
        // Only the pieces 001 and 002 that exist are opened, and each must read back cleanly to
        // end of file.
        for (const QString& name : filesIn(folder).filter(QRegularExpression("clip_00[12]"))) {
            const Media m = readMedia(folder + "/" + name);
            QVERIFY2(m.ok, qPrintable(name));
        }
    }

    void signalMidPieceRemovesTemporary_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void signalMidPieceRemovesTemporary() {
        QFETCH(int, signal);
        const QString folder = freshFolder();
        const QString file = folder + "/big.mp4";
        QFile::copy(large_, file);
        QProcess engine;
        engine.start(CORVANE_ENGINE_PATH, {"-split", "1", file});
        QVERIFY(engine.waitForStarted());
        const pid_t pid = pid_t(engine.processId());
        // Catch the engine while a temporary piece exists, and hold it there.
        bool caught = false;
        // Polls about every millisecond until a temporary appears, then stops the engine. If the
        // temporary is gone by then, the engine resumes and polling goes on.
        while (!caught && engine.state() == QProcess::Running) {
            if (temporaries(folder).isEmpty()) {
                QTest::qSleep(1);
                continue;
            }
            ::kill(pid, SIGSTOP);
            caught = !temporaries(folder).isEmpty();
            if (!caught)
                ::kill(pid, SIGCONT);
        }
        QVERIFY2(caught, "the engine finished before it could be stopped in mid-piece");
        ::kill(pid, signal);
        ::kill(pid, SIGCONT);
        // The signal stays pending while the engine is stopped and is delivered once SIGCONT
        // resumes it.
        QVERIFY(engine.waitForFinished(60000));
        QCOMPARE(engine.exitStatus(), QProcess::NormalExit);
        // A normal exit rather than a crash: the engine exits with 128 plus the signal's number,
        // 143 for SIGTERM and 130 for SIGINT.
        QCOMPARE(engine.exitCode(), 128 + signal);
        QVERIFY(temporaries(folder).isEmpty());
        const QStringList pieces = filesIn(folder).filter("big_");
        // A full run of 30 seconds in 1-second pieces gives about 30, so fewer shows the engine
        // stopped early.
        QVERIFY(pieces.size() < 30);
        for (const QString& name : pieces)
            QVERIFY2(readMedia(folder + "/" + name).ok, qPrintable(name));
    }
};

QTEST_GUILESS_MAIN(FailureTest)
#include "test_failures.moc"
