// The VAR's workfile record (type 36) and its reader.
//
// Prefix, 558 bytes: ten text records (the endogenous, exogenous, sample
// and lag texts, the three impulse texts, the endogenous, regressor and
// cointegration names); six object records (coefficients, equation sums,
// standard errors, residual covariance, cointegrating vectors and their
// standard errors); five text records (the sample lines); eleven 16-bit
// integers (type, rank, trend case, impulse periods, table, multiple-graph
// and response flags, ncoef, sample line count, neq, estimated); two 32-bit
// integers (nobs, estimation stamp); eight object records (structural
// results, cointegration settings, impulse-response settings, structural
// and cointegration restriction texts, adjustment coefficients and their
// standard errors, (X'X)^-1); three 16-bit integers (lag count, largest
// lag, the third view setting). Empty object records stand for absent
// objects. Files before 800430 end after the two 32-bit integers, and only
// files after 800430 carry (X'X)^-1.
#include "estimation/var/var_record.h"

#include <memory>

#include "core/files/disk_buffer.h"
#include "core/files/work_io_file.h"
#include "core/objects/text_object.h"
#include "core/text/current_error.h"
#include "estimation/var/impulse_response.h"
#include "estimation/var/johansen/johansen_spec.h"
#include "estimation/var/svar_results.h"
#include "estimation/var/var.h"
#include "estimation/var/var_lags.h"
#include "matrix/objects/matrix_objects.h"
#include "workfile/file/object_factory.h"

namespace {

constexpr int kPrefixBytes = 558;
constexpr int kTailVersion = 800430;

}  // namespace

RecordHeader WriteVarMatrix(workIOFile* file, const VarMatrix& values, bool symmetric) {
    RecordHeader header;
    if (!values.Present()) return header;
    if (symmetric) {
        TriangularMatrix stored(values.rows);
        if (ErrorPending()) return header;
        for (int i = 0; i < values.rows; ++i)
            for (int j = 0; j <= i; ++j) *stored.At(i, j) = values(i, j);
        WriteObjectRecord(file, &stored, &header);
        return header;
    }
    Matrix stored(values.columns, values.rows);
    if (ErrorPending()) return header;
    for (int i = 0; i < values.rows; ++i)
        for (int j = 0; j < values.columns; ++j) *stored.ElementAt(j, i) = values(i, j);
    WriteObjectRecord(file, &stored, &header);
    return header;
}

bool ReadVarMatrix(workIOFile* file, const RecordHeader& header, VarMatrix* values) {
    values->Clear();
    if (header.IsEmpty()) return true;
    std::unique_ptr<object> built(ReadObject(file, header, nullptr));
    if (ErrorPending()) return false;
    if (auto* symmetric = dynamic_cast<TriangularMatrix*>(built.get())) {
        const int n = symmetric->Order();
        values->Reset(n, n);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j <= i; ++j) (*values)(i, j) = (*values)(j, i) = *symmetric->At(i, j);
        return true;
    }
    auto* matrix = dynamic_cast<Matrix*>(built.get());
    if (!matrix) {
        SetErrorWithChars(kErrorRecordOverrun, "", "- a VAR's result is no matrix");
        return false;
    }
    const int rows = matrix->GetRowCount(), columns = matrix->GetColumnCount();
    values->Reset(rows, columns);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) (*values)(i, j) = *matrix->ElementAt(j, i);
    return true;
}

namespace {

RecordHeader WriteText(workIOFile* file, const std::unique_ptr<std::string>& text) {
    RecordHeader header;
    if (!text) return header;
    TextObject stored;
    stored.SetText(text->c_str());
    WriteObjectRecord(file, &stored, &header);
    return header;
}

bool ReadText(workIOFile* file, const RecordHeader& header, std::unique_ptr<std::string>* text) {
    text->reset();
    if (header.IsEmpty()) return true;
    std::unique_ptr<object> built(ReadObject(file, header, nullptr));
    if (ErrorPending()) return false;
    if (auto* stored = dynamic_cast<TextObject*>(built.get())) *text = std::make_unique<std::string>(stored->Text());
    return true;
}

// Whether the sizes the record states agree with the results it holds: the
// views index the matrices by neq, ncoef and rank and walk the sample
// lines by their count, so a damaged size would read outside them. An
// absent matrix is allowed where the views test for it (a VAR never
// estimated holds none); an estimated one must hold the four it always
// writes. Sets error 502 and returns false when they disagree.
bool SizesAgree(const VAR& var) {
    auto shaped = [](const VarMatrix& values, int rows, int columns, bool required) {
        if (!values.Present()) return !required;
        return values.rows == rows && values.columns == columns;
    };
    const bool estimated = var.estimated != 0;
    const int neq = var.neq, ncoef = var.ncoef;
    bool agree = neq >= 0 && ncoef >= 0 && var.sampleLineCount >= 0 && var.sampleLineCount <= VAR::kSampleLines &&
                 shaped(var.coefficients, neq, ncoef, estimated) && shaped(var.standardErrors, neq, ncoef, estimated) &&
                 shaped(var.equationSums, neq, 3, estimated) && shaped(var.residualCovariance, neq, neq, estimated) &&
                 shaped(var.inverseCrossProducts, ncoef, ncoef, false);
    // A VEC's relations: rank rows of cointegrating vectors (their errors
    // alike) and rank rows of adjustments, one column an equation.
    if (agree && estimated && var.type == 1 && var.cointegratingVectors.Present()) {
        const VarMatrix& vectors = var.cointegratingVectors;
        agree = var.rank >= 1 && var.rank <= neq && vectors.rows == var.rank &&
                shaped(var.cointegratingErrors, vectors.rows, vectors.columns, false) &&
                shaped(var.adjustment, var.rank, neq, false) &&
                shaped(var.adjustmentErrors, var.adjustment.rows, var.adjustment.columns, false);
    }
    if (!agree) SetErrorWithChars(kErrorRecordOverrun, "", "- a VAR's sizes disagree with its results");
    return agree;
}

}  // namespace

int VAR::Write(diskBuffer* stream, void* /*context*/) {
    if (ErrorPending() || !stream || !stream->File()) return 0;
    workIOFile* file = stream->File();
    diskBuffer record(file, kRecordVar, kPrefixBytes);
    for (const std::string* text : {&endogenousText, &exogenousText, &sampleText, &lagText, &impulseOrdering,
                                    &impulseResponses, &impulseImpulses, &endogenousNames, &regressorNames,
                                    &cointegrationNames})
        record.AppendStringRecord(*text);
    record.AppendRecordRef(WriteVarMatrix(file, coefficients, false));
    record.AppendRecordRef(WriteVarMatrix(file, equationSums, false));
    record.AppendRecordRef(WriteVarMatrix(file, standardErrors, false));
    record.AppendRecordRef(WriteVarMatrix(file, residualCovariance, true));
    record.AppendRecordRef(WriteVarMatrix(file, cointegratingVectors, false));
    record.AppendRecordRef(WriteVarMatrix(file, cointegratingErrors, false));
    for (const std::string& line : sampleLines) record.AppendStringRecord(line);
    for (int value : {type, rank, trendCase, impulsePeriods, impulseTable, impulseMultipleGraphs, impulseResponse, ncoef,
                      sampleLineCount, neq, estimated})
        record.AppendShort(static_cast<int16_t>(value));
    record.AppendInt(nobs);
    record.AppendInt(static_cast<int32_t>(stamp));
    record.AppendRecordRef(structuralResults ? structuralResults->WriteRecord(file) : RecordHeader());
    record.AppendRecordRef(cointegrationSpec ? cointegrationSpec->WriteRecord(file) : RecordHeader());
    record.AppendRecordRef(impulseSettings ? impulseSettings->WriteRecord(file) : RecordHeader());
    record.AppendRecordRef(WriteText(file, structuralRestrictions));
    record.AppendRecordRef(WriteText(file, cointegrationRestrictions));
    record.AppendRecordRef(WriteVarMatrix(file, adjustment, false));
    record.AppendRecordRef(WriteVarMatrix(file, adjustmentErrors, false));
    record.AppendRecordRef(WriteVarMatrix(file, inverseCrossProducts, true));
    record.AppendShort(static_cast<int16_t>(totalLagCount));
    record.AppendShort(static_cast<int16_t>(maximumLag));
    record.AppendShort(static_cast<int16_t>(viewSettings[2]));
    if (ErrorPending()) return 0;
    return record.Flush(&stream->written, nullptr, 0);
}

object* ReadVarRecord(workIOFile* file, const RecordHeader& header) {
    if (ErrorPending()) return nullptr;
    const int version = file->GetVersion();
    auto made = std::make_unique<VAR>();
    VAR& var = *made;
    diskBuffer record(header, file);
    for (std::string* text : {&var.endogenousText, &var.exogenousText, &var.sampleText, &var.lagText,
                              &var.impulseOrdering, &var.impulseResponses, &var.impulseImpulses, &var.endogenousNames,
                              &var.regressorNames, &var.cointegrationNames})
        *text = record.ReadStringRecord();
    RecordHeader matrices[6];
    for (RecordHeader& item : matrices) item = record.ReadRecordHeader();
    for (std::string& line : var.sampleLines) line = record.ReadStringRecord();
    int* shorts[] = {&var.type, &var.rank, &var.trendCase, &var.impulsePeriods, &var.impulseTable,
                     &var.impulseMultipleGraphs, &var.impulseResponse, &var.ncoef, &var.sampleLineCount, &var.neq,
                     &var.estimated};
    for (int* value : shorts) *value = record.ReadShort();
    var.nobs = record.ReadInt();
    var.stamp = static_cast<uint32_t>(record.ReadInt());
    if (ErrorPending()) return nullptr;
    VarMatrix* targets[] = {&var.coefficients, &var.equationSums, &var.standardErrors, &var.residualCovariance,
                            &var.cointegratingVectors, &var.cointegratingErrors};
    for (int i = 0; i < 6; ++i)
        if (!ReadVarMatrix(file, matrices[i], targets[i])) return nullptr;
    var.impulseErrorMethod = 1;
    var.impulseReplications = 100;
    if (version >= kTailVersion) {
        RecordHeader tail[8];
        for (int i = 0; i < 7; ++i) tail[i] = record.ReadRecordHeader();
        if (version > kTailVersion) tail[7] = record.ReadRecordHeader();
        if (ErrorPending()) return nullptr;
        if (!tail[1].IsEmpty()) {
            var.cointegrationSpec = std::make_unique<JohansenSpec>();
            if (!var.cointegrationSpec->ReadRecord(file, tail[1])) return nullptr;
            // A VEC's restriction settings live in its cointegration record.
            if (var.type == 1) {
                var.imposeRestrictions = var.cointegrationSpec->restrictFlag;
                var.restrictionIterations = var.cointegrationSpec->iterationLimit;
                var.restrictionConvergence = var.cointegrationSpec->convergence;
            }
        }
        if (!tail[0].IsEmpty()) {
            var.structuralResults = std::make_unique<SVARresults>(&var);
            if (!var.structuralResults->ReadRecord(file, tail[0])) return nullptr;
        }
        if (!tail[2].IsEmpty()) {
            var.impulseSettings = std::make_unique<ImpRsp>(&var, 0);
            if (!var.impulseSettings->ReadRecord(file, tail[2])) return nullptr;
        }
        if (!ReadText(file, tail[3], &var.structuralRestrictions) ||
            !ReadText(file, tail[4], &var.cointegrationRestrictions) || !ReadVarMatrix(file, tail[5], &var.adjustment) ||
            !ReadVarMatrix(file, tail[6], &var.adjustmentErrors) ||
            !ReadVarMatrix(file, tail[7], &var.inverseCrossProducts))
            return nullptr;
        var.totalLagCount = record.ReadShort();
        var.maximumLag = record.ReadShort();
        var.viewSettings[2] = record.ReadShort();
    } else {
        std::vector<int> lags;
        ParseLagPairs(var.lagText, nullptr, &lags);
        ClearError();
        var.totalLagCount = static_cast<int>(lags.size());
        var.maximumLag = lags.empty() ? 0 : lags.back();
        const int defaults[5] = {0, 2, 12, 12, 12};
        for (int i = 0; i < 5; ++i) var.viewSettings[i] = defaults[i];
        if (var.type == 1) var.estimated = 0;
    }
    if (ErrorPending() || !SizesAgree(var)) return nullptr;
    if (!var.estimated)
        if (ObjectHeader* objectHeader = var.Header()) objectHeader->lastViewCode = 0;
    return made.release();
}

void RegisterVarRecords() { RegisterRecordTypeReader(kRecordVar, ReadVarRecord); }
