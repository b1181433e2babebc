/*
 * Builds a source of uniform draws seeded from the time of day, and uses one draw to decide
 * whether to open the program's web address.
 */
#include "app/site_visit.h"

#include <QDesktopServices>
#include <QTime>
#include <QUrl>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>

UnitRandom TimeOfDayRandom() {
    const float secondsSinceMidnight = float(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0f;
    // The generator is held in a shared_ptr, so every copy of the returned function advances the
    // same state.
    auto generator =
        std::make_shared<std::mt19937>(std::bit_cast<std::uint32_t>(secondsSinceMidnight));
    return [generator] { return std::generate_canonical<double, 32>(*generator); };
}

void RandomSiteVisit(const UnitRandom& random) {
    const int n = int(std::floor(random() * 100.0)) + 1;
    if (n == 7) {
        // Starts the browser detached; the start-up does not wait for it.
        QDesktopServices::openUrl(QUrl(QStringLiteral(CORVANE_SITE_URL)));
    }
}
