// "Start Splitting" end to end: the real window, the embedded engine, clips made here.
#include <QRegularExpression>
#include <QTest>

#include "batch_fixtures.h"
#include "scripted_dialogs.h"

using Kind = ScriptedDialogs::Kind;

namespace {

// The labels that the error reports named, in order.
QList<int> reportedLabels(const ScriptedDialogs& dialogs) {
    // Reads the number after "at line" in each warning, in order; a warning without that text
    // gives 0, since toInt of an empty capture is 0.
    static const QRegularExpression atLine(QStringLiteral("at line (\\d+)"));
    QList<int> labels;
    for (const QString& text : dialogs.texts(Kind::Warning)) {
        labels.append(atLine.match(text).captured(1).toInt());
    }
    return labels;
}

}  // namespace

// One run's world: fresh settings, a program folder, input and output folders, the window.
struct Bench {
    // Members are built in declaration order, so environment and dialogs exist before form
    // receives the program folder and the dialogs. Moving form above them would hand it objects
    // not yet built. The out folder is created before its path goes into the form.
    Bench() : form(dialogs, environment.programDir.path()) {
        form.load();
        form.selectInterval(0);  // every second
        QDir(environment.work.path()).mkpath("out");
        form.setOutputFolderText(out());
    }

    QString in(const QString& name = {}) const { return environment.work.filePath("in/" + name); }
    QString out(const QString& name = {}) const { return environment.work.filePath("out/" + name); }
    QString programDir() const { return environment.programDir.path(); }

    BatchEnvironment environment;
    ScriptedDialogs dialogs;
    RecordingForm form;
};

class TestBatchRun : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void emptyListSaysNoFilesAdded();
    void splitsEveryFileAndLeavesOnlyPieces();
    void entriesThatAskForTheNumber_data();
    void entriesThatAskForTheNumber();
    void outputFolderThatCannotTakeTheCopy_data();
    void outputFolderThatCannotTakeTheCopy();
    void outputFolderIsTheInputsOwn_data();
    void outputFolderIsTheInputsOwn();
    void existingTargetIsLeftAlone_data();
    void existingTargetIsLeftAlone();
    void twoInputsWithTheSameName();
    void fileThatIsNoMp4_data();
    void fileThatIsNoMp4();
    void rowRemovedDuringTheRun();
    void changesDuringTheRunApplyFromTheNextPass();
    void secondClickIsIgnored();
    void engineGoesToPrivateFolderWhenProgramFolderIsBlocked();
    void engineThatCannotBeWrittenAnywhere();
    void targetBeginningWithDash();

private:
    // Copies a fixture clip (2 or 4 seconds) to `path`.
    QString clip(int seconds, const QString& path);
    // Reads a fixture's bytes, so a test can check that an input still holds its original clip
    // after a run.
    QByteArray clipBytes(int seconds) { return fileBytes(fixtures_.filePath(clipName(seconds))); }
    static QString clipName(int seconds) { return QStringLiteral("clip%1.mp4").arg(seconds); }

    // Holds the 2- and 4-second fixtures, made once in initTestCase and copied by clip for each
    // test.
    QTemporaryDir fixtures_;
};

// Both fixtures are made once for the whole test case, and each test copies them instead of making
// new ones.
void TestBatchRun::initTestCase() {
    QVERIFY(makeClip(fixtures_.filePath(clipName(2)), 2));
    QVERIFY(makeClip(fixtures_.filePath(clipName(4)), 4));
}

// The parent folder is created first because QFile::copy makes no folders. The path is returned so
// calls can sit inside append.
QString TestBatchRun::clip(int seconds, const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile::copy(fixtures_.filePath(clipName(seconds)), path);
    return path;
}

// An empty list must end in one "No files added." message. The bar must stay untouched, the custom
// pointer must stay as set, and no engine may be written into the program folder.
void TestBatchRun::emptyListSaysNoFilesAdded() {
    Bench bench;
    bench.form.setPointer(Pointer::Custom);
    bench.dialogs.expectMessage();
    bench.form.PushButton2->click();
    VERIFY_DIALOGS(bench.dialogs);
    QCOMPARE(bench.dialogs.texts(Kind::MessageBox), QStringList{"No files added."});
    QCOMPARE(bench.dialogs.shown.first().title, QString("Corvane"));
    QVERIFY(bench.form.progressValues.isEmpty());
    QCOMPARE(bench.form.pointer(), Pointer::Custom);
    QVERIFY(entryNames(bench.programDir()).isEmpty());
}

// Three clips of 4, 2 and 4 seconds are cut into one-second pieces. The action given to then,
// placed before the final message in the script, records the pointer and the bar at that moment.
void TestBatchRun::splitsEveryFileAndLeavesOnlyPieces() {
    Bench bench;
    bench.form.inputList().append(
        {clip(4, bench.in("a.mp4")), clip(2, bench.in("b.mp4")), clip(4, bench.in("c.mp4"))});
    bool hourglassAtDone = false;
    double progressAtDone = 0;
    bench.dialogs
        .then([&] {
            hourglassAtDone = bench.form.pointer() == Pointer::Hourglass;
            progressAtDone = bench.form.progress();
        })
        .expectMessage();
    bench.form.PushButton2->click();

    VERIFY_DIALOGS(bench.dialogs);
    QCOMPARE(bench.dialogs.texts(Kind::MessageBox), QStringList{"Done."});
    QCOMPARE(entryNames(bench.out()),
             expectedPieces("a", 4) + expectedPieces("b", 2) + expectedPieces("c", 4));
    // Inputs must keep their bytes, and the program folder must end up empty, so the engine
    // written for the run is gone.
    QCOMPARE(fileBytes(bench.in("a.mp4")), clipBytes(4));
    QCOMPARE(fileBytes(bench.in("b.mp4")), clipBytes(2));
    QCOMPARE(entryNames(bench.programDir()), QStringList{});

    QVERIFY(hourglassAtDone);
    QCOMPARE(progressAtDone, 100.0);
    const QList<double>& values = bench.form.progressValues;
    // The bar moves once per finished file: 100/3, 200/3 and 100 for three files, then back to 0
    // when the run ends.
    QCOMPARE(values.size(), 4);
    QCOMPARE(values[0], 100.0 / 3);
    QCOMPARE(values[1], 200.0 / 3);
    QCOMPARE(values[2], 100.0);
    QCOMPARE(values[3], 0.0);
    QCOMPARE(bench.form.pointer(), Pointer::Default);

    // The engine's progress goes to the bar's text only, which is cleared at the end.
    const QStringList texts = bench.form.progressTexts;
    QVERIFY(texts.size() > 3);
    QCOMPARE(texts.last(), QString());
    // Each text before the final empty one must read like "2 of 3: b.mp4 — 40 %". Consecutive
    // texts of one pass collapse into one entry of passes, which gives the order of the files.
    static const QRegularExpression shape(QStringLiteral("^(\\d) of 3: (\\w)\\.mp4 — (\\d+) %$"));
    QStringList passes;
    for (const QString& text : texts.first(texts.size() - 1)) {
        const auto match = shape.match(text);
        QVERIFY2(match.hasMatch(), qPrintable(text));
        const QString pass = match.captured(1) + match.captured(2);
        if (passes.isEmpty() || passes.last() != pass) {
            passes.append(pass);
        }
    }
    QCOMPARE(passes, (QStringList{"1a", "2b", "3c"}));
    QVERIFY(texts.contains("3 of 3: c.mp4 — 100 %"));
}

void TestBatchRun::entriesThatAskForTheNumber_data() {
    // The script: "?x" answers an input box with x, "!" closes an error report.
    QTest::addColumn<int>("entry");
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QList<int>>("labels");
    QTest::addColumn<int>("piecesA");
    QTest::addColumn<int>("piecesB");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("prompt");

    // Entry 4 asks for seconds. Answers 1 and 2 cut the two 4-second clips into 4 and 2 pieces.
    QTest::newRow("seconds, each file its own answer")
        << 4 << QStringList{"?1", "?2"} << QList<int>{} << 4 << 2 << "Done."
        << "Enter seconds: ";
    // 0 seconds is no length the engine takes: the first file fails at the engine.
    QTest::newRow("seconds cancelled for the first file")
        << 4 << QStringList{"?", "!", "!", "?2"} << QList<int>{142, 192} << 0 << 2 << "Done."
        << "Enter seconds: ";
    // a gets 1 second and 4 pieces. b's empty answer is reported once, the 1 kept from a still
    // applies, and b also gives 4 pieces.
    QTest::newRow("seconds cancelled after an answer")
        << 4 << QStringList{"?1", "?", "!"} << QList<int>{142} << 4 << 4 << "Done."
        << "Enter seconds: ";
    // 35791395 minutes times 60 leaves the 32-bit range. One report appears, and the typed number
    // stays as seconds, longer than the 4-second clip, so a becomes one piece. b's answer of 1
    // minute also gives one piece.
    QTest::newRow("minutes that overflow keep the number typed")
        << 11 << QStringList{"?35791395", "!", "?1"} << QList<int>{172} << 1 << 1 << "Done."
        << "Enter minutes: ";
    // Entry 14 asks for hours. Letters for each file give a report and then an engine failure, so
    // nothing is split and the final message says so.
    QTest::newRow("hours with letters for every file")
        << 14 << QStringList{"?abc", "!", "!", "?abc", "!", "!"} << QList<int>{184, 192, 184, 192}
        << 0 << 0 << "No file was split."
        << "Enter hours: ";
}

// The script is queued in order: each "?x" as an input answered with x, each "!" as a warning.
// Every file must get its own prompt.
void TestBatchRun::entriesThatAskForTheNumber() {
    QFETCH(int, entry);
    QFETCH(QStringList, script);
    QFETCH(QList<int>, labels);
    QFETCH(int, piecesA);
    QFETCH(int, piecesB);
    QFETCH(QString, message);
    QFETCH(QString, prompt);

    Bench bench;
    bench.form.selectInterval(entry);
    bench.form.inputList().append({clip(4, bench.in("a.mp4")), clip(4, bench.in("b.mp4"))});
    for (const QString& step : script) {
        if (step.startsWith('?')) {
            bench.dialogs.expectInput(step.mid(1));
        } else {
            bench.dialogs.expectWarning();
        }
    }
    bench.dialogs.expectMessage();
    bench.form.PushButton2->click();

    VERIFY_DIALOGS(bench.dialogs);
    QCOMPARE(bench.dialogs.texts(Kind::InputBox), (QStringList{prompt, prompt}));
    QCOMPARE(reportedLabels(bench.dialogs), labels);
    QCOMPARE(pieceNames(bench.out(), "a"), expectedPieces("a", piecesA));
    QCOMPARE(pieceNames(bench.out(), "b"), expectedPieces("b", piecesB));
    // Counting all entries also catches any piece whose name fits neither clip.
    QCOMPARE(entryNames(bench.out()).size(), piecesA + piecesB);
    QCOMPARE(bench.dialogs.texts(Kind::MessageBox), QStringList{message});
}

// Output paths that cannot take the staged copy: a missing folder, and one whose parent is a
// regular file.
void TestBatchRun::outputFolderThatCannotTakeTheCopy_data() {
    QTest::addColumn<QString>("folder");
    QTest::newRow("missing") << "missing/";
    QTest::newRow("under a regular file") << "file/sub/";
}

// Each of the two files must give one report labelled 120, and the run ends with "No file was
// split.". The inputs stay as they were, the engine is removed, the bar returns to 0 and the
// pointer to default.
void TestBatchRun::outputFolderThatCannotTakeTheCopy() {
    QFETCH(QString, folder);
    Bench bench;
    writeFile(bench.environment.work.filePath("file"), "plain");
    bench.form.setOutputFolderText(bench.environment.work.filePath(folder));
    bench.form.inputList().append({clip(2, bench.in("a.mp4")), clip(2, bench.in("b.mp4"))});
    bench.dialogs.expectWarning().expectWarning().expectMessage();
    bench.form.PushButton2->click();

    VERIFY_DIALOGS(bench.dialogs);
    QCOMPARE(reportedLabels(bench.dialogs), (QList<int>{120, 120}));
    QCOMPARE(bench.dialogs.texts(Kind::MessageBox), QStringList{"No file was split."});
    QCOMPARE(entryNames(bench.in()), (QStringList{"a.mp4", "b.mp4"}));
    QCOMPARE(fileBytes(bench.in("a.mp4")), clipBytes(2));
    QCOMPARE(entryNames(bench.programDir()), QStringList{});
    QCOMPARE(bench.form.progress(), 0.0);
    QCOMPARE(bench.form.pointer(), Pointer::Default);
}

// The input folder written three ways: plainly, with .. and ., and through a symbolic link made by
// the test.
void TestBatchRun::outputFolderIsTheInputsOwn_data() {
    QTest::addColumn<QString>("folder");
    QTest::newRow("the same folder") << "in/";
    QTest::newRow("written another way") << "out/../in/./";
    QTest::newRow("through a link") << "linked/";
}

// When the output folder is the input folder, the source must not be reported as an existing
// target. The run ends with "Done." and leaves the original beside its pieces.
void TestBatchRun::outputFolderIsTheInputsOwn() {
    QFETCH(QString, folder);
    Bench bench;
    const QString source = clip(4, bench.in("a.mp4"));
    QVERIFY(QFile::link(bench.in(), bench.environment.work.filePath("linked")));
    bench.form.setOutputFolderText(bench.environment.work.filePath(folder));
    bench.form.inputList().append(source);
    bench.dialogs.expectMessage();
    bench.form.PushButton2->click();

    VERIFY_DIALOGS(bench.dialogs);
    QCOMPARE(bench.dialogs.texts(Kind::MessageBox), QStringList{"Done."});
    QCOMPARE(entryNames(bench.in()), QStringList{"a.mp4"} + expectedPieces("a", 4));
    QCOMPARE(fileBytes(source), clipBytes(4));
}

// A dangling symbolic link must count as taken, even though the file it names does not exist.
void TestBatchRun::existingTargetIsLeftAlone_data() {
    QTest::addColumn<bool>("danglingLink");
    QTest::newRow("a file") << false;
    QTest::newRow("a link that leads nowhere") << true;
}

// a.mp4 is skipped with report 120, which names both paths, while b is still split, so the run
// ends with "Done.". The existing entry keeps its bytes or its link target.
void TestBatchRun::existingTargetIsLeftAlone() {
    QFETCH(bool, danglingLink);
    Bench bench;
    if (danglingLink) {
        QVERIFY(QFile::link(bench.environment.work.filePath("nowhere"), bench.out("a.mp4")));
    } else {
        writeFile(bench.out("a.mp4"), "keep me");
    }
    bench.form.inputList().append({clip(4, bench.in("a.mp4")), clip(2, bench.in("b.mp4"))});
    bench.dialogs.expectWarning().expectMessage();
    bench.form.PushButton2->click();

    VERIFY_DIALOGS(bench.dialogs);
    QCOMPARE(reportedLabels(bench.dialogs), QList<int>{120});
    const QString report = bench.dialogs.texts(Kind::Warning).first();
    QVERIFY2(report.startsWith(bench.out("a.mp4") + " already exists; " + bench.in("a.mp4") +
                               " was not split."),
             qPrintable(report));
    QCOMPARE(bench.dialogs.texts(Kind::MessageBox), QStringList{"Done."});
    QCOMPARE(entryNames(bench.out()), QStringList{"a.mp4"} + expectedPieces("b", 2));
    if (danglingLink) {
        QCOMPARE(QFileInfo(bench.out("a.mp4")).symLinkTarget(),
                 bench.environment.work.filePath("nowhere"));
    } else {
        QCOMPARE(fileBytes(bench.out("a.mp4")), QByteArray("keep me"));
    }
    QCOMPARE(fileBytes(bench.in("a.mp4")), clipBytes(4));
}

// Both inputs are named clip.mp4, so both are staged to out/clip.mp4 in turn. No warning is
// scripted, so the first staged copy must be gone before the second is staged; otherwise the
// second would meet an existing target and be reported.
void TestBatchRun::twoInputsWithTheSameName() {
    Bench bench;
    const QString first = clip(4, bench.in("one/clip.mp4"));
    const QString second = clip(2, bench.in("two/clip.mp4"));
    bench.form.inputList().append({first, second});
    bench.dialogs.expectMessage();
    bench.form.PushButton2->click();

    VERIFY_DIALOGS(bench.dialogs);
    QCOMPARE(bench.dialogs.texts(Kind::MessageBox), QStringList{"Done."});
    // One target, one after the other: the second file's pieces follow the first's.
    QCOMPARE(entryNames(bench.out()), expectedPieces("clip", 4));
    QCOMPARE(fileBytes(first), clipBytes(4));
    QCOMPARE(fileBytes(second), clipBytes(2));
}

void TestBatchRun::fileThatIsNoMp4_data() {
    QTest::addColumn<bool>("withGoodFile");
    QTest::newRow("beside a good file") << true;
    QTest::newRow("alone") << false;
}

// Plain text named .mp4 must fail at the engine with report 192. A good file listed after it must
// still be split.
void TestBatchRun::fileThatIsNoMp4() {
    QFETCH(bool, withGoodFile);
    Bench bench;
    bench.form.inputList().append(writeFile(bench.in("bad.mp4"), "no video here"));
    if (withGoodFile) {
        bench.form.inputList().append(clip(2, bench.in("a.mp4")));
    }
    bench.dialogs.expectWarning().expectMessage();
    bench.form.PushButton2->click();

    VERIFY_DIALOGS(bench.dialogs);
    QCOMPARE(reportedLabels(bench.dialogs), QList<int>{192});
    // The engine's own words lead the report.
    const QString firstLine = bench.dialogs.texts(Kind::Warning).first().section("\r\n", 0, 0);
    QVERIFY2(firstLine.startsWith("corvane-engine: ") && firstLine.contains("bad.mp4"),
             qPrintable(firstLine));
    QCOMPARE(bench.dialogs.texts(Kind::MessageBox),
             QStringList{withGoodFile ? "Done." : "No file was split."});
    QCOMPARE(entryNames(bench.out()), withGoodFile ? expectedPieces("a", 2) : QStringList{});
    QCOMPARE(fileBytes(bench.in("bad.mp4")), QByteArray("no video here"));
    QCOMPARE(entryNames(bench.programDir()), QStringList{});
}

// Entry 4 asks once per file. The action given to then removes the third row during the run, so
// the third pass reports 110 instead of prompting, and only a and b are split.
void TestBatchRun::rowRemovedDuringTheRun() {
    Bench bench;
    bench.form.selectInterval(4);
    bench.form.inputList().append(
        {clip(2, bench.in("a.mp4")), clip(2, bench.in("b.mp4")), clip(2, bench.in("c.mp4"))});
    bench.dialogs.then([&] { bench.form.inputList().remove(2); })
        .expectInput("1")
        .expectInput("1")
        .expectWarning()
        .expectMessage();
    bench.form.PushButton2->click();

    VERIFY_DIALOGS(bench.dialogs);
    QCOMPARE(bench.dialogs.texts(Kind::InputBox).size(), 2);
    QCOMPARE(reportedLabels(bench.dialogs), QList<int>{110});
    QCOMPARE(bench.dialogs.texts(Kind::MessageBox), QStringList{"Done."});
    QCOMPARE(entryNames(bench.out()), expectedPieces("a", 2) + expectedPieces("b", 2));
}

// The action given to then changes the folder and the interval during a's pass. a keeps its
// 2-second answer and goes to out; b uses the new folder and 30-second pieces, one piece for a
// 4-second clip.
void TestBatchRun::changesDuringTheRunApplyFromTheNextPass() {
    Bench bench;
    bench.form.selectInterval(4);
    bench.form.inputList().append({clip(4, bench.in("a.mp4")), clip(4, bench.in("b.mp4"))});
    const QString other = bench.environment.work.filePath("other/");
    QVERIFY(QDir().mkpath(other));
    bench.dialogs
        .then([&] {
            bench.form.setOutputFolderText(other);
            bench.form.selectInterval(3);  // every 30 seconds: no prompt for the next file
        })
        .expectInput("2")
        .expectMessage();
    bench.form.PushButton2->click();

    VERIFY_DIALOGS(bench.dialogs);
    QCOMPARE(entryNames(bench.out()), expectedPieces("a", 2));
    QCOMPARE(entryNames(other), expectedPieces("b", 1));
}

// A click made from inside the run must add no dialog of its own, since the script allows only a's
// prompt and the final message.
void TestBatchRun::secondClickIsIgnored() {
    Bench bench;
    bench.form.selectInterval(4);
    bench.form.inputList().append(clip(2, bench.in("a.mp4")));
    bench.dialogs.then([&] { bench.form.PushButton2->click(); }).expectInput("1").expectMessage();
    bench.form.PushButton2->click();

    VERIFY_DIALOGS(bench.dialogs);
    QCOMPARE(bench.dialogs.texts(Kind::MessageBox), QStringList{"Done."});
    QCOMPARE(entryNames(bench.out()), expectedPieces("a", 2));

    // Once the run has ended, the button works again.
    bench.form.inputList().clear();
    bench.dialogs.expectMessage();
    bench.form.PushButton2->click();
    VERIFY_DIALOGS(bench.dialogs);
    QCOMPARE(bench.dialogs.texts(Kind::MessageBox).last(), QString("No files added."));
}

// A folder named m.exe blocks the program folder, so the engine goes to the private folder. The
// run must succeed and leave that folder empty.
void TestBatchRun::engineGoesToPrivateFolderWhenProgramFolderIsBlocked() {
    Bench bench;
    QVERIFY(QDir(bench.programDir()).mkdir("m.exe"));
    bench.form.inputList().append(clip(2, bench.in("a.mp4")));
    bench.dialogs.expectMessage();
    bench.form.PushButton2->click();

    VERIFY_DIALOGS(bench.dialogs);
    QCOMPARE(bench.dialogs.texts(Kind::MessageBox), QStringList{"Done."});
    QCOMPARE(entryNames(bench.out()), expectedPieces("a", 2));
    QCOMPARE(entryNames(bench.environment.privateEngineFolder()), QStringList{});
    QVERIFY(QFileInfo(bench.programDir() + "/m.exe").isDir());
}

// With both engine places blocked, the failed write is reported as 104 and the file then fails as
// 192. No pieces are made and the input keeps its bytes.
void TestBatchRun::engineThatCannotBeWrittenAnywhere() {
    Bench bench;
    QVERIFY(QDir(bench.programDir()).mkdir("m.exe"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(writeFile(bench.environment.work.filePath("file"))));
    bench.form.inputList().append(clip(2, bench.in("a.mp4")));
    bench.dialogs.expectWarning().expectWarning().expectMessage();
    bench.form.PushButton2->click();

    VERIFY_DIALOGS(bench.dialogs);
    QCOMPARE(reportedLabels(bench.dialogs), (QList<int>{104, 192}));
    QCOMPARE(bench.dialogs.texts(Kind::MessageBox), QStringList{"No file was split."});
    QCOMPARE(entryNames(bench.out()), QStringList{});
    QCOMPARE(fileBytes(bench.in("a.mp4")), clipBytes(2));
}

// An empty output folder text makes the pieces land in the current folder, set here to out. The
// input named -split.mp4 must still be split. The current folder is restored before any check, so
// a failing check cannot leave it changed.
void TestBatchRun::targetBeginningWithDash() {
    Bench bench;
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(bench.out()));
    bench.form.setOutputFolderText(QString());
    bench.form.inputList().append(clip(2, bench.in("-split.mp4")));
    bench.dialogs.expectMessage();
    bench.form.PushButton2->click();
    QDir::setCurrent(previous);

    VERIFY_DIALOGS(bench.dialogs);
    QCOMPARE(bench.dialogs.texts(Kind::MessageBox), QStringList{"Done."});
    QCOMPARE(entryNames(bench.out()), expectedPieces("-split", 2));
}

QTEST_MAIN(TestBatchRun)
#include "test_batch_run.moc"
