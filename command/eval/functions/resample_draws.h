// The weighted draw shared by @RESAMPLE and the RESAMPLE procedures.
#pragma once

#include <vector>

// The smallest i with u <= cumulative[i] (cumulative weights divided by
// their total); the last index when u exceeds every one.
int CumulativeIndex(const std::vector<double>& cumulative, double u);
