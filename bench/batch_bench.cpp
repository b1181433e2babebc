// "Start Splitting" headless against the bare engine on the same files, side by side.
//   batch_bench [large-files] [large-seconds] [small-files]
#include <sys/resource.h>
#include <unistd.h>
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

// Each side runs three times, and median then takes the middle value of each measure.
constexpr int kRounds = 3;

// Wall time and this process's own processor time, children not included.
struct Cost {
    double wallMs = 0;
    double cpuMs = 0;
};

// User plus system time of this process only, so the engine processes it starts add nothing.
double cpuMs() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

class Meter {
public:
    // The processor reading is taken before the timer starts. cost() gives milliseconds since
    // construction.
    Meter() : cpu_(cpuMs()) { timer_.start(); }
    Cost cost() const { return {timer_.nsecsElapsed() / 1e6, cpuMs() - cpu_}; }

private:
    QElapsedTimer timer_;
    double cpu_;
};

bool ffmpeg(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("ffmpeg"), QStringList{"-v", "error", "-y"} + arguments);
    // Waits without a time limit. A crash or a non-zero exit counts as failure.
    return process.waitForFinished(-1) && process.exitCode() == 0;
}

// Files of `seconds` each in `folder`: one clip encoded, then looped without re-encoding.
QStringList makeInputs(const QString& folder, const QString& stem, int count, int seconds,
                       const QString& size) {
    QDir().mkpath(folder);
    const QString seed = folder + "/seed.mp4";
    // The clip is encoded only once, at no more than ten seconds, with a keyframe every 25 frames
    // at 25 frames a second.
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
    // Looping replays the seed that many extra times: 600 seconds gives 59 more plays of a
    // 10-second seed, 600 seconds in all. A length that is not a multiple of ten rounds down, so
    // 605 also gives 600.
    if (!ffmpeg({"-stream_loop", QString::number(seconds / seedSeconds - 1), "-i", seed, "-c",
                 "copy", looped})) {
        return {};
    }
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        // Names are the stem and a three-digit index, such as large000.mp4.
        const QString path =
            QStringLiteral("%1/%2%3.mp4").arg(folder, stem).arg(i, 3, 10, QLatin1Char('0'));
        QFile::copy(looped, path);
        paths.append(path);
    }
    // Only the numbered copies stay in the folder.
    QFile::remove(seed);
    QFile::remove(looped);
    return paths;
}

// Also waits for the disk, so no run pays for the writes of the one before.
void emptyFolder(const QString& folder) {
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    ::sync();
}

// The bare engine: each file already in place, one process after the other.
Cost bareEngine(const QString& engine, const QStringList& inputs, const QString& folder,
                const QString& seconds) {
    emptyFolder(folder);
    QStringList targets;
    for (const QString& input : inputs) {
        const QString target = folder + u'/' + QFileInfo(input).fileName();
        QFile::link(input, target);  // a symbolic link: placing the file costs nothing here
        targets.append(target);
    }
    // The timer starts only after the links are made, so it measures the engine runs alone.
    const Meter meter;
    for (const QString& target : targets) {
        QProcess process;
        process.start(engine, {"-split", seconds, target});
        process.waitForFinished(-1);
    }
    return meter.cost();
}

Cost program(const QString& programDir, const QStringList& inputs, const QString& folder,
             int interval) {
    emptyFolder(folder);
    ScriptedDialogs dialogs;
    // Each call builds a fresh window, loaded, and sets the interval entry, the output folder with
    // a trailing slash and the inputs as a user would.
    Form1 form(dialogs, programDir);
    form.load();
    form.selectInterval(interval);
    form.setOutputFolderText(folder + u'/');
    form.inputList().append(inputs);
    // One message box is scripted for the end of the run.
    dialogs.expectMessage();
    const Meter meter;
    form.PushButton2->click();
    // The cost is read when click() returns, so only work done inside the click is counted.
    const Cost cost = meter.cost();
    // A run that shows any other dialog or message is reported on stderr but is still timed.
    if (!dialogs.unexpected.isEmpty() ||
        dialogs.texts(ScriptedDialogs::Kind::MessageBox) != QStringList{QStringLiteral("Done.")}) {
        std::fprintf(stderr, "the run did not end with Done.:\n%s\n", qPrintable(dialogs.report()));
    }
    return cost;
}

Cost median(QList<Cost> costs) {
    // Each field is sorted on its own through a member pointer, so the wall and processor medians
    // can come from different rounds.
    const auto middle = [&](auto field) {
        QList<double> values;
        for (const Cost& cost : costs) {
            values.append(cost.*field);
        }
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    return {middle(&Cost::wallMs), middle(&Cost::cpuMs)};
}

void compare(const char* what, const QString& engine, const QString& programDir,
             const QStringList& inputs, const QString& work, int interval, const QString& seconds) {
    QList<Cost> bare;
    QList<Cost> ours;
    // Taking turns at going first, so neither side always meets a warmer cache.
    for (int round = 0; round < kRounds; ++round) {
        // With three rounds the order is bare first, then program first, then bare first.
        if (round % 2 == 0) {
            bare.append(bareEngine(engine, inputs, work + "/bare", seconds));
        }
        ours.append(program(programDir, inputs, work + "/program", interval));
        if (round % 2 == 1) {
            bare.append(bareEngine(engine, inputs, work + "/bare", seconds));
        }
    }
    const Cost b = median(bare);
    const Cost p = median(ours);
    const double files = inputs.size();
    QStringList rounds;
    // Each round prints as bare/program wall milliseconds.
    for (int round = 0; round < kRounds; ++round) {
        rounds.append(QStringLiteral("%1/%2")
                          .arg(bare[round].wallMs, 0, 'f', 0)
                          .arg(ours[round].wallMs, 0, 'f', 0));
    }
    std::printf("  rounds, bare/program ms: %s\n", qPrintable(rounds.join(QStringLiteral("  "))));
    // The ratio is program over bare wall time. Per-file figures divide the medians by the file
    // count: for example, 200 files at 4000 against 3000 ms give 5 ms more per file.
    std::printf(
        "%s, %lld files\n"
        "  wall: bare engine %.1f ms, program %.1f ms, ratio %.3f, %.2f ms more per file\n"
        "  own processor time per file: program %.2f ms, bare driver %.2f ms\n",
        what, static_cast<long long>(inputs.size()), b.wallMs, p.wallMs, p.wallMs / b.wallMs,
        (p.wallMs - b.wallMs) / files, p.cpuMs / files, b.cpuMs / files);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[]) {
    // Set before QApplication is built, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList args = application.arguments();
    // Defaults are three large files of 600 seconds and 200 small files of 2 seconds. Zero skips
    // that size.
    const int largeFiles = args.size() > 1 ? args[1].toInt() : 3;
    const int largeSeconds = args.size() > 2 ? args[2].toInt() : 600;
    const int smallFiles = args.size() > 3 ? args[3].toInt() : 200;

    QTemporaryDir work;
    QTemporaryDir config;
    QTemporaryDir programDir;
    // Settings read and written through these XDG locations stay in a temporary folder.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", config.path().toLocal8Bit());
    const QString engine = work.filePath("engine");
    // The engine is written from ReadEngineImage's bytes into the work folder and run from there.
    WriteBinaryFile(ReadEngineImage(), engine);

    std::printf("making inputs...\n");
    std::fflush(stdout);
    // Entry 6 is every 5 minutes, entry 0 every second.
    if (largeFiles > 0) {
        const QStringList large =
            makeInputs(work.filePath("large"), "large", largeFiles, largeSeconds, "1280x720");
        // makeInputs returns an empty list when either ffmpeg step fails.
        if (large.isEmpty()) {
            std::fprintf(stderr, "ffmpeg could not make the inputs\n");
            return 1;
        }
        // Size is shown in whole megabytes, shifted down by 20 bits.
        std::printf("large: %lld MB each, %d s\n",
                    static_cast<long long>(QFileInfo(large.first()).size() >> 20), largeSeconds);
        compare("large files, every 5 minutes", engine, programDir.path(), large, work.path(), 6,
                "300");
    }
    if (smallFiles > 0) {
        const QStringList small =
            makeInputs(work.filePath("small"), "small", smallFiles, 2, "160x120");
        if (small.isEmpty()) {
            std::fprintf(stderr, "ffmpeg could not make the inputs\n");
            return 1;
        }
        compare("small files, every second", engine, programDir.path(), small, work.path(), 0, "1");
    }
    return 0;
}
