// The folder scan against find(1) on the same generated tree, in one run:
//   walk_bench [folders (10000)] [files per folder (10)] [rounds (3)]
// Times "Add All MP4 File(s) In Folder" on a shown window from the click until its rows are
// painted, and `find DIR -type f -name '*.mp4'`, each on a warm cache, and prints the ratio.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "app/form1.h"
#include "input/input_list_view.h"
#include "scripted_dialogs.h"
#include "test_environment.h"

namespace {

// Top folders with sub-folders of their own, `perFolder` files in each, all but one "*.mp4".
int makeTree(const QString& root, int folders, int perFolder) {
    int made = 0;
    int mp4 = 0;
    for (int t = 0; made < folders; ++t) {
        const QString upper = QStringLiteral("%1/top%2").arg(root).arg(t);
        for (int s = 0; s < 100 && made < folders; ++s) {
            const QString folder = s == 0 ? upper : QStringLiteral("%1/sub%2").arg(upper).arg(s);
            QDir().mkpath(folder);
            ++made;
            for (int f = 0; f < perFolder; ++f) {
                const bool clip = f + 1 < perFolder || perFolder == 1;
                QFile file(
                    QStringLiteral("%1/file%2.%3").arg(folder).arg(f).arg(clip ? "mp4" : "txt"));
                file.open(QIODevice::WriteOnly);
                mp4 += clip;
            }
        }
    }
    return mp4;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct ScanTimes {
    double listed;   // click until the command has returned
    double painted;  // until the window has painted its rows
    int rows;
};

ScanTimes timeScan(const QString& root) {
    ScriptedDialogs dialogs;
    dialogs.expectInput(QStringLiteral("mp4")).expectPickFolder(root);
    QTemporaryDir programDir;
    Form1 form(dialogs, programDir.path());
    form.load();
    form.show();
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    form.PushButton4->click();
    const double listed = clock.nsecsElapsed() / 1e9;
    QCoreApplication::processEvents();
    form.ListView1->scrollToBottom();
    form.repaint();
    const double painted = clock.nsecsElapsed() / 1e9;
    return {listed, painted, form.inputList().count()};
}

std::pair<double, int> timeFind(const QString& root) {
    QElapsedTimer clock;
    clock.start();
    QProcess find;
    find.start(QStringLiteral("find"), {root, QStringLiteral("-type"), QStringLiteral("f"),
                                        QStringLiteral("-name"), QStringLiteral("*.mp4")});
    find.waitForFinished(-1);
    const int lines = int(find.readAllStandardOutput().count('\n'));
    return {clock.nsecsElapsed() / 1e9, lines};
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int folders = args.size() > 1 ? args[1].toInt() : 10000;
    const int perFolder = args.size() > 2 ? args[2].toInt() : 10;
    const int rounds = args.size() > 3 ? args[3].toInt() : 3;

    TempConfigHome home;
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/tree");
    std::printf("making %d folders with %d files each...\n", folders, perFolder);
    const int clips = makeTree(root, folders, perFolder);
    timeFind(root);  // warm the cache

    std::vector<double> ratios, paints;
    for (int round = 0; round < rounds; ++round) {
        const auto [findSeconds, found] = timeFind(root);
        const ScanTimes scan = timeScan(root);
        if (found != clips || scan.rows != clips) {
            std::printf("count mismatch: %d clips, find %d, scan %d\n", clips, found, scan.rows);
            return 1;
        }
        ratios.push_back(scan.listed / findSeconds);
        paints.push_back(scan.painted - scan.listed);
        std::printf("round %d: find %.3f s, scan %.3f s, painted %.3f s later\n", round + 1,
                    findSeconds, scan.listed, scan.painted - scan.listed);
    }
    std::printf("%d files (%d clips) in %d folders, median of %d rounds:\n", folders * perFolder,
                clips, folders, rounds);
    std::printf("scan/find = %.2f (goal: 3 or less)\n", median(ratios));
    std::printf("rows painted %.3f s after the scan returned (goal: 1 s or less)\n",
                median(paints));
    return 0;
}
