// The cointegration settings a VAR keeps (record 50): the trend case, lags,
// exogenous series, rank, restriction flag and iteration settings of the
// last Johansen test or of the VEC specification.
#pragma once

#include <string>

#include "core/numbers/na.h"
#include "workfile/file/record_layout.h"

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
    // Kept through records and copies only.
    int spareIntegers[4] = {0, 0, 0, -1};
    double spareDoubles[2] = {NA, NA};

    // The record (type 50); an empty header with the error pending.
    RecordHeader WriteRecord(workIOFile* file) const;
    // Reads record 50 into this spec; false with the error pending.
    bool ReadRecord(workIOFile* file, const RecordHeader& header);
};
