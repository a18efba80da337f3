// The structural results' statistics after an estimation and record 52.
//
// Record 52: seven text records (the A, B and long-run pattern names, the
// A, B and long-run cell texts, the coefficient names); seven object
// records (estimates as a column, A, B, the coefficient covariance and the
// (vec A, vec B) covariance as symmetric matrices, the score work matrix,
// the factor A^-1 B), an empty record for an absent one; three doubles
// (convergence, log likelihood, LR statistic); eleven 16-bit integers
// (status, restriction type, A identity, B identity, B fixed, iterations,
// start method, iteration limit, sign normalisation, trace,
// over-identification degrees of freedom).
#include "estimation/var/svar_results.h"

#include <cmath>

#include "core/files/disk_buffer.h"
#include "core/files/work_io_file.h"
#include "core/text/current_error.h"
#include "estimation/var/svar_algebra.h"
#include "estimation/var/var_record.h"

namespace {

constexpr double kLogTwoPi = 1.8378770664093453;
constexpr int kInitialBytes = 298;

}  // namespace

void SVARresults::Finalize(const VarMatrix& sigma, int T) {
    const int k = aMatrix.rows;
    VarMatrix aInverse, bInverse;
    factorMatrix.Clear();
    if (aIsIdentity) {
        factorMatrix = bMatrix;
    } else if (SvarInvert(aMatrix, &aInverse, nullptr)) {
        factorMatrix = SvarProduct(aInverse, bMatrix);
    }
    logLikelihood = NA;
    lrStatistic = NA;
    const int n = static_cast<int>(estimates.size());
    overidDF = k * (k + 1) / 2 - n;
    if (!SvarInvert(bMatrix, &bInverse, nullptr)) return;
    const VarMatrix nMatrix = SvarProduct(bInverse, aMatrix);
    const double d = SvarDeterminant(nMatrix);
    if (IsNA(d)) return;
    const VarMatrix spread = SvarProduct(SvarProduct(nMatrix, sigma), SvarTranspose(nMatrix));
    double trace = 0;
    for (int i = 0; i < k; ++i) trace += spread(i, i);
    logLikelihood = d != 0 ? T / 2.0 * (std::log(d * d) - k * kLogTwoPi - trace) : NA;
    if (overidDF < 1) return;
    const VarMatrix s = SvarProduct(SvarProduct(sigma, SvarTranspose(nMatrix)), nMatrix);
    const double ds = SvarDeterminant(s);
    if (!(ds > 0)) return;
    double traceS = 0;
    for (int i = 0; i < k; ++i) traceS += s(i, i);
    const double lr = T * (traceS - std::log(ds) - k);
    lrStatistic = lr < 0 ? NA : lr;
}

RecordHeader SVARresults::WriteRecord(workIOFile* file) const {
    RecordHeader header;
    if (ErrorPending() || !file) return header;
    diskBuffer record(file, 52, kInitialBytes);
    for (const std::string* text : {&aPatternName, &bPatternName, &lrPatternName, &aCellTexts, &bCellTexts,
                                    &lrCellTexts, &coefficientNames})
        record.AppendStringRecord(*text);
    VarMatrix column;
    if (!estimates.empty()) {
        column.Reset(static_cast<int>(estimates.size()), 1);
        column.values = estimates;
    }
    record.AppendRecordRef(WriteVarMatrix(file, column, false));
    record.AppendRecordRef(WriteVarMatrix(file, aMatrix, false));
    record.AppendRecordRef(WriteVarMatrix(file, bMatrix, false));
    record.AppendRecordRef(WriteVarMatrix(file, coefCovariance, true));
    record.AppendRecordRef(WriteVarMatrix(file, abCovariance, true));
    record.AppendRecordRef(WriteVarMatrix(file, scoreWork, false));
    record.AppendRecordRef(WriteVarMatrix(file, factorMatrix, false));
    record.AppendDouble(convergence);
    record.AppendDouble(logLikelihood);
    record.AppendDouble(lrStatistic);
    for (int value : {status, restrictionType, aIsIdentity, bIsIdentity, bIsFixed, iterations, startMethod,
                      maxIterations, normalizeSigns, trace, overidDF})
        record.AppendShort(static_cast<int16_t>(value));
    if (ErrorPending()) return header;
    record.Flush(&header, nullptr, 0);
    return header;
}

bool SVARresults::ReadRecord(workIOFile* file, const RecordHeader& header) {
    if (ErrorPending()) return false;
    diskBuffer record(header, file);
    for (std::string* text : {&aPatternName, &bPatternName, &lrPatternName, &aCellTexts, &bCellTexts, &lrCellTexts,
                              &coefficientNames})
        *text = record.ReadStringRecord();
    RecordHeader objects[7];
    for (RecordHeader& item : objects) item = record.ReadRecordHeader();
    convergence = record.ReadDouble();
    logLikelihood = record.ReadDouble();
    lrStatistic = record.ReadDouble();
    int* shorts[] = {&status, &restrictionType, &aIsIdentity, &bIsIdentity, &bIsFixed, &iterations, &startMethod,
                     &maxIterations, &normalizeSigns, &trace, &overidDF};
    for (int* value : shorts) *value = record.ReadShort();
    if (ErrorPending()) return false;
    VarMatrix column;
    VarMatrix* targets[] = {&column, &aMatrix, &bMatrix, &coefCovariance, &abCovariance, &scoreWork, &factorMatrix};
    for (int i = 0; i < 7; ++i)
        if (!ReadVarMatrix(file, objects[i], targets[i])) return false;
    estimates = column.values;
    return true;
}
