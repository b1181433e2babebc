#include "app/site_visit.h"

void RandomSiteVisit() {}
