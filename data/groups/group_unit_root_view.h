// The view code of the group's unit-root view (UROOT), made with its
// options like the cross tabulation: a row of the group's keyword table.
#pragma once

#include "data/groups/series_list.h"
