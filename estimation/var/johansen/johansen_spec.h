// The cointegration settings a VAR keeps (record 50): the trend case, lags,
// exogenous series, rank, restriction flag and iteration settings of the
// last Johansen test or of the VEC specification.
#pragma once

#include <string>

#include "core/files/record_layout.h"
#include "core/numbers/na.h"

class workIOFile;

struct JohansenSpec {
    int trendCase = 0;
    std::string exogenousText;  // not written: read back empty
    std::string lagText = "1 1";
    std::string saveName;       // not written: read back empty
    int restrictFlag = 0;
    int iterationLimit = 500;
    double convergence = 1e-4;
    int rank = 1;
    // The results of the last VEC estimation: whether the restricted
    // iteration converged and the restrictions identify the relations, the
    // iterations used, the degrees of freedom (-1 before any estimation)
    // and statistic of the test of binding restrictions, and the log
    // likelihood.
    int converged = 0;
    int identified = 0;
    int iterationsUsed = 0;
    int lrDegrees = -1;
    double lrStatistic = NA;
    double vecLogLikelihood = NA;

    // The record (type 50); an empty header with the error pending.
    RecordHeader WriteRecord(workIOFile* file) const;
    // Reads record 50 into this spec; false with the error pending.
    bool ReadRecord(workIOFile* file, const RecordHeader& header);
};

// An iteration limit as typed: a whole number no larger than the record's
// 16-bit field holds; otherwise error 998 "Invalid iteration limit: " with
// the text, and false.
bool ReadIterationLimit(const std::string& text, int* limit);
