// "Start Splitting" headless against the bare engine on the same files, side by side.
//   batch_bench [large-files] [large-seconds] [small-files]
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "app/form1.h"
#include "scripted_dialogs.h"
#include "split/engine_image.h"
#include "split/engine_runner.h"

namespace {

constexpr int kRounds = 3;

bool ffmpeg(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("ffmpeg"), QStringList{"-v", "error", "-y"} + arguments);
    return process.waitForFinished(-1) && process.exitCode() == 0;
}

// Files of `seconds` each in `folder`: one clip encoded, then looped without re-encoding.
QStringList makeInputs(const QString& folder, const QString& stem, int count, int seconds,
                       const QString& size) {
    QDir().mkpath(folder);
    const QString seed = folder + "/seed.mp4";
    const int seedSeconds = std::min(seconds, 10);
    if (!ffmpeg({"-f",
                 "lavfi",
                 "-i",
                 QStringLiteral("testsrc2=size=%1:rate=25:duration=%2").arg(size).arg(seedSeconds),
                 "-f",
                 "lavfi",
                 "-i",
                 QStringLiteral("sine=duration=%1").arg(seedSeconds),
                 "-c:v",
                 "libx264",
                 "-preset",
                 "ultrafast",
                 "-g",
                 "25",
                 "-crf",
                 "12",
                 "-c:a",
                 "aac",
                 "-shortest",
                 seed})) {
        return {};
    }
    const QString looped = folder + "/looped.mp4";
    if (!ffmpeg({"-stream_loop", QString::number(seconds / seedSeconds - 1), "-i", seed, "-c",
                 "copy", looped})) {
        return {};
    }
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path =
            QStringLiteral("%1/%2%3.mp4").arg(folder, stem).arg(i, 3, 10, QLatin1Char('0'));
        QFile::copy(looped, path);
        paths.append(path);
    }
    QFile::remove(seed);
    QFile::remove(looped);
    return paths;
}

void emptyFolder(const QString& folder) {
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
}

// The bare engine: each file already in place, one process after the other.
double bareEngine(const QString& engine, const QStringList& inputs, const QString& folder,
                  const QString& seconds) {
    emptyFolder(folder);
    QStringList targets;
    for (const QString& input : inputs) {
        const QString target = folder + u'/' + QFileInfo(input).fileName();
        QFile::link(input, target);  // a symbolic link: placing the file costs nothing here
        targets.append(target);
    }
    QElapsedTimer timer;
    timer.start();
    for (const QString& target : targets) {
        QProcess process;
        process.start(engine, {"-split", seconds, target});
        process.waitForFinished(-1);
    }
    return timer.nsecsElapsed() / 1e6;
}

double program(const QString& programDir, const QStringList& inputs, const QString& folder,
               int interval) {
    emptyFolder(folder);
    ScriptedDialogs dialogs;
    Form1 form(dialogs, programDir);
    form.load();
    form.selectInterval(interval);
    form.setOutputFolderText(folder + u'/');
    form.inputList().append(inputs);
    dialogs.expectMessage();
    QElapsedTimer timer;
    timer.start();
    form.PushButton2->click();
    const double elapsed = timer.nsecsElapsed() / 1e6;
    if (!dialogs.unexpected.isEmpty() ||
        dialogs.texts(ScriptedDialogs::Kind::MessageBox) != QStringList{QStringLiteral("Done.")}) {
        std::fprintf(stderr, "the run did not end with Done.:\n%s\n", qPrintable(dialogs.report()));
    }
    return elapsed;
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void compare(const char* what, const QString& engine, const QString& programDir,
             const QStringList& inputs, const QString& work, int interval, const QString& seconds) {
    QList<double> bare;
    QList<double> ours;
    for (int round = 0; round < kRounds; ++round) {
        bare.append(bareEngine(engine, inputs, work + "/bare", seconds));
        ours.append(program(programDir, inputs, work + "/program", interval));
    }
    const double b = median(bare);
    const double p = median(ours);
    std::printf(
        "%-28s files %4lld  bare engine %9.1f ms  program %9.1f ms  ratio %.3f  "
        "program's own time %.2f ms per file\n",
        what, static_cast<long long>(inputs.size()), b, p, p / b, (p - b) / inputs.size());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList args = application.arguments();
    const int largeFiles = args.size() > 1 ? args[1].toInt() : 3;
    const int largeSeconds = args.size() > 2 ? args[2].toInt() : 600;
    const int smallFiles = args.size() > 3 ? args[3].toInt() : 200;

    QTemporaryDir work;
    QTemporaryDir config;
    QTemporaryDir programDir;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", config.path().toLocal8Bit());
    const QString engine = work.filePath("engine");
    WriteBinaryFile(ReadEngineImage(), engine);

    std::printf("making inputs...\n");
    std::fflush(stdout);
    const QStringList large =
        makeInputs(work.filePath("large"), "large", largeFiles, largeSeconds, "1280x720");
    const QStringList small = makeInputs(work.filePath("small"), "small", smallFiles, 2, "160x120");
    if (large.isEmpty() || small.isEmpty()) {
        std::fprintf(stderr, "ffmpeg could not make the inputs\n");
        return 1;
    }
    std::printf("large: %lld MB each, %d s\n",
                static_cast<long long>(QFileInfo(large.first()).size() >> 20), largeSeconds);

    // Entry 6 is every 5 minutes, entry 0 every second.
    compare("large files, every 5 minutes", engine, programDir.path(), large, work.path(), 6,
            "300");
    compare("small files, every second", engine, programDir.path(), small, work.path(), 0, "1");
    return 0;
}
