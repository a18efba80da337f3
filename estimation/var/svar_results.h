// The structural factorisation of a VAR (SVARresults, record 52): the
// identifying restrictions as the user gave them, the optimiser settings of
// the SVAR procedure and the maximum-likelihood estimates of A and B in
// Ae = Bu, E[uu'] = I, with their covariance, the likelihood, the
// over-identification test and the impulse factor A^-1 B.
#pragma once

#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "estimation/var/var.h"

class workIOFile;
struct RecordHeader;

// How the restrictions were given.
enum SvarRestrictionKind : int {
    kSvarNotGiven = 0,
    kSvarShortRunPattern = 1,
    kSvarLongRunPattern = 2,
    kSvarShortRunText = 3,
    kSvarLongRunText = 4,
};

// The outcome of the last estimation.
enum SvarStatusCode : int {
    kSvarConverged = 0,
    kSvarNoImprovement = 2,
    kSvarIterationLimit = 3,
    kSvarNoEstimates = 4,
};

// The starting values.
enum SvarStartKind : int { kSvarStartFixed = 0, kSvarStartUniform = 1, kSvarStartNormal = 2, kSvarStartCurrent = 3 };

class SVARresults {
public:
    explicit SVARresults(VAR* var) : owner(var) {}
    // Copies every field (the matrices are values); the SVAR procedure
    // works on such a copy so that earlier settings carry over.
    SVARresults(const SVARresults&) = default;
    SVARresults& operator=(const SVARresults&) = default;

    // True when the estimation left estimates to show and use.
    bool HasEstimates() const { return status != kSvarNoEstimates && aMatrix.Present() && bMatrix.Present(); }
    bool IsLongRun() const { return restrictionType == kSvarLongRunPattern || restrictionType == kSvarLongRunText; }

    // From the estimated A and B (model orientation) and the VAR's residual
    // covariance sigma over T observations: the factor A^-1 B (B alone
    // when A is the identity), the log likelihood
    // T/2 (log det(N)^2 - k log 2 pi - trace(N sigma N')) with N = B^-1 A,
    // the over-identification degrees of freedom k(k+1)/2 - n and, when
    // they are at least 1, the LR statistic T (trace(S) - log det S - k),
    // S = sigma N'N. NA where a determinant or an inverse does not exist.
    void Finalize(const VarMatrix& sigma, int T);

    // Record 52 and its reader. Matrices are kept in the model's
    // orientation: row i of aMatrix is row i of A.
    RecordHeader WriteRecord(workIOFile* file) const;
    bool ReadRecord(workIOFile* file, const RecordHeader& header);

    VAR* owner = nullptr;
    int status = kSvarNoEstimates;
    int restrictionType = kSvarNotGiven;
    int aIsIdentity = 0;
    int bIsIdentity = 0;
    int bIsFixed = 0;
    int iterations = 0;
    std::string aPatternName, bPatternName, lrPatternName;
    // The cells' texts, row after row, joined by ", ".
    std::string aCellTexts, bCellTexts, lrCellTexts;
    int startMethod = kSvarStartFixed;
    int maxIterations = -1;  // negative: the user's default
    double convergence = NA;  // NA: the user's default
    int normalizeSigns = 1;
    int trace = 0;
    // The estimated coefficients, each name followed by a blank.
    std::string coefficientNames;
    std::vector<double> estimates;
    VarMatrix aMatrix, bMatrix;   // k x k
    VarMatrix coefCovariance;     // n x n
    VarMatrix abCovariance;       // 2k^2 x 2k^2 over (vec A, vec B), columns stacked
    VarMatrix scoreWork;          // 2k^2 x k^2, the last score computation's work
    double logLikelihood = NA;
    VarMatrix factorMatrix;       // A^-1 B, rows variables, columns shocks
    int overidDF = 0;
    double lrStatistic = NA;
    // The iteration history of an estimation with TRACE, shown under the
    // estimates; not kept in the record.
    std::string traceText;
};
