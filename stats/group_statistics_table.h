// The descriptive statistics of a group: one column per member of mean,
// median, extremes, standard deviation, skewness, kurtosis, the Jarque-Bera
// test, sums and the observation count, over the common sample (where no
// member is missing) or over each member's own observations. A series
// shows the same table for a group of itself.
#pragma once

class ActiveDenseTable;
class sample;
class series_list;

// The table over the sample (the caller's copy, which the common variant
// narrows), owned by the caller; null with the error pending: 29 when no
// observation is left (or the group has no member), a member's own error
// otherwise.
ActiveDenseTable* MakeGroupStatisticsTable(series_list& group, sample& range, bool commonSample);
