// The auto-specification of a state-space object: the record its three
// wizard pages edit, and the specification text it generates for time-
// varying regressions (fixed, recursive and stochastic coefficients, an
// ARMA error, and the variance structures of the errors).
#pragma once

#include <string>

#include "core/objects/dialog_host.h"

class nobject;

struct SSAutoSpecRecord {
    std::string dependents, fixedRegressors, recursiveRegressors;
    std::string arOrder = "0", maOrder = "0";
    std::string basename = "c";
    std::string constantMean, ar1, randomWalk, randomWalkDrift;
    // Variance structure: 0 identity, 1 common diagonal, 2 diagonal, 3
    // unrestricted (the signal and the state errors); covariance of the two
    // 0 none, 1 unrestricted.
    int signalVariance = 2, stateVariance = 2, covariance = 0;

    // The order texts evaluated as integers (a non-positive order: none).
    int GetAROrder() const;
    int GetMAOrder() const;
    // 0 without an ARMA error, else max(p, q + 1).
    int GetStateLagCount() const;
};

// The specification text for the record, lines ended by CR LF.
std::string GenerateAutoSpecificationText(const SSAutoSpecRecord& record);

// The record of the three pages of the "Auto-Specification" sheet, run
// through the dialog host and owned by the object's window: the sheet
// answers 1 on OK (the specification edited), otherwise 0 (2 when the
// sheet cannot be made).
struct SSAutoSpecSheetRecord : DialogRecord {
    explicit SSAutoSpecSheetRecord(SSAutoSpecRecord& edited) : spec(edited) {}
    SSAutoSpecRecord& spec;
    // The object specified, whose window owns the sheet.
    nobject* object = nullptr;
};

