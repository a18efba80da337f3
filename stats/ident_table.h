// IdentTable, the correlogram view of one series: a seven-column table of
// autocorrelation and partial-correlation bars, lags, AC, PAC, Ljung-Box
// Q-statistics and their probabilities. Series, groups (their first
// member) and the residuals of equations show it.
#pragma once

#include "output/table/dense_table.h"

class sample;
class series_list;

class IdentTable : public ActiveDenseTable {
public:
    // The table for the group's first member, or its difference of the
    // order (1 or 2), over the sample: storedLags 0 takes the default
    // count. Q-statistic probabilities lose armaTerms degrees of freedom.
    // Null with the error pending (1719 or 1720 for a member that is not a
    // numeric series, 29, 413, 15, 1); the caller owns the table.
    // A title other than "Correlogram of " and the member's text may be
    // given (the residuals of an equation).
    static IdentTable* Make(series_list& group, int storedLags, int difference, sample& range, int armaTerms,
                            const char* title = nullptr);

    int LagCount() const { return lags_; }

private:
    using ActiveDenseTable::ActiveDenseTable;
    bool Fill(series_list& group, sample& range, int storedLags, int armaTerms, const char* title);

    int lags_ = 0;
};
