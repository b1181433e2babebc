/*
 * Waits in fresh event loops so that window events keep being handled.
 */
#include "app/pause.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cmath>

void Pause(double seconds) {
    QElapsedTimer clock;
    clock.start();
    // Rounds up to whole milliseconds: 0.0004 seconds waits 1 ms.
    const qint64 total = static_cast<qint64>(std::ceil(seconds * 1000.0));
    while (clock.elapsed() < total) {
        QEventLoop turn;
        bool timeUp = false;
        // The timer belongs to turn, so it dies with the loop and cannot touch the locals of a
        // finished pass.
        QTimer::singleShot(total - clock.elapsed(), &turn, [&] {
            timeUp = true;
            turn.quit();
        });
        turn.exec();
        if (!timeUp) {
            // QCoreApplication::exit() ended the loop: the program is closing.
            return;
        }
    }
}
