#pragma once

// On about one start in a hundred, opens the maker's web site in the browser.
void RandomSiteVisit();
