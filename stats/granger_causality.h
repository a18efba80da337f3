// Pairwise Granger causality tests of the members of a group: for every
// pair and both directions, the F test that L lags of one series add
// nothing to an autoregression of the other with a constant, each pair on
// its own common sample.
#pragma once

#include <vector>

class ActiveDenseTable;
class sample;
class series_list;

// The sum of squared residuals of the least-squares regression of the
// first item on the others: moments is the cross-product matrix (order
// items.size(), row-major, full) of the columns, data the columns of the
// included observations (one vector per item, all of one length). The
// coefficients come from a Cholesky factor of the regressors' block (a
// pivot at or below 1e-11 of its diagonal fails); NA when it fails, after
// clearing the error unless it is a user break.
double RegressionSSR(const std::vector<double>& moments, int order, const std::vector<int>& items,
                     const std::vector<std::vector<double>>& data);

// One direction of one pair: "cause does not Granger cause effect".
struct GrangerRow {
    int effect = 0, cause = 0;
    int observations = 0;
    double fStatistic = 0, probability = 0;
};

// The rows in table order (pair (i, j), i < j: first j on i, then i on j);
// pairs without a common observation give none. False with a user break
// (nothing usable) or another error pending.
bool ComputeGrangerTests(series_list& group, int lags, const sample& range, std::vector<GrangerRow>& rows);

// The view; the caller owns the table. Errors 1719 and 1720 for a member
// that is not a numeric series, 29 for a group of fewer than two members.
ActiveDenseTable* MakeGrangerTable(series_list& group, int lags, sample& range);
