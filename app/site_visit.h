#pragma once

#include <functional>

// A draw uniform in [0, 1).
using UnitRandom = std::function<double()>;

// Draws from a generator seeded from the time of day, as each start seeds it anew.
UnitRandom TimeOfDayRandom();

// On about one start in a hundred (n = 7 of 1 to 100), hands the maker's web address to the
// desktop's browser without waiting for it.
void RandomSiteVisit(const UnitRandom& random);
