// The factor object (type 17, record 109): the specification kept as text
// (the covariance input, the sample and up to 20 option items) and the
// results of its last estimation; its estimation, @-members, views and
// procedures, copying and its record.
#pragma once

#include <memory>
#include <string>

#include "core/objects/nobject.h"
#include "core/objects/type_codes.h"
#include "stats/factor/factor_results.h"

class FactAnalysisTransfer;
class Table;
class workIOFile;
struct OptionList;
struct RecordHeader;

// View and procedure codes of the keyword table.
enum FactorViewCode {
    kFactorViewSpec = 0,
    kFactorViewOutput = 1,
    kFactorViewObserved = 2,
    kFactorViewScaled = 3,
    kFactorViewFitted = 4,
    kFactorViewFittedCommon = 5,
    kFactorViewResid = 6,
    kFactorViewResidCommon = 7,
    kFactorViewReducedInitial = 8,
    kFactorViewReduced = 9,
    kFactorViewFitStats = 10,
    kFactorViewEigen = 11,
    kFactorViewMaxCorr = 12,
    kFactorViewSMC = 13,
    kFactorViewMSA = 14,
    kFactorViewRotateOut = 15,
    kFactorViewLoadings = 16,
    kFactorViewUnrotated = 17,
    kFactorViewLoadingsGraph = 18,
    kFactorViewScores = 19,
    kFactorViewStructure = 20,
    kFactorViewObservations = 21,
    kFactorViewAntiImage = 22,
    kFactorViewPartial = 23,
    kFactorViewRotateDialog = 31,
    kFactorViewScoresDialog = 32,
    kFactorViewNamesDialog = 33,
    kFactorViewClearRotation = 34,
    kFactorProcML = 200,
    kFactorProcPCOMP = 206,
    kFactorProcRotate = 250,
    kFactorProcMakeScores = 251,
    kFactorProcFactNames = 252,
    kFactorProcRotateClear = 253,
};

// The long title of a matrix kind 0-12 (error 500 and "" for another).
const char* FactorMatrixTitle(int kind);
// The matrix kind a matrix view shows, -1 for another view.
int FactorMatrixKindOfView(int viewCode);

class FactorAnalysis : public nobject {
public:
    static constexpr int kOptionCount = 20;

    FactorAnalysis();
    int GetTypeCode() const override { return kTypeFactor; }

    uint8_t reserved = 0;
    std::string source, sample;
    std::string options[kOptionCount];
    int estimated = 0;
    FactorEstResults results;

    void Reset();
    void CopyFrom(const FactorAnalysis& other);
    // Stores the record's covariance input, sample, method and printed
    // options (entry 0 on, the first empty entry ends the list).
    void StoreSpecification(const FactAnalysisTransfer& spec);
    // One estimation from the stored specification; failure through the
    // error channel, leaving the object not estimated.
    void Estimate();
    // The specification sheet over the stored specification (opened on its
    // data page when asked); false with error 999 on Cancel. After OK the
    // edited record is stored when it validates, else its error stays.
    bool EditSpecification(bool dataPage);
    // The window's estimate command: the sheet, then the estimation, the
    // sheet again after each failure (shown), until one succeeds (true).
    // Cancel, or a sheet that cannot open (error 1314 left pending), puts
    // the object back as it was and gives false.
    bool EditAndEstimate();
    // Procedures 200-206: a failure restores an estimated object.
    void EstimateByProcedure(int methodCode, const std::string& arguments, const OptionList& options);
    // 0 when usable, 1 (error 635 or 1312) when not; n = -1 needs no factor.
    int CheckFactors(int n, bool requireEstimates);

    // --- members ---
    const KeywordEntry* GetMemberTable() const override;
    vstring& EvaluateMember(const vstring& memberName) override;
    object* EvaluateMemberObject(const vstring& memberName) override;

    // --- views, procedures and the rest of the named-object interface ---
    const ObjectClassInfo* GetClassInfo() const override;
    int GetViewMenuIndex() const override { return estimated ? 122 : 120; }
    int GetProcMenuIndex() const override { return estimated ? 123 : 121; }
    viewObject* MakeView(int viewCode, int flag) override;
    viewObject* RunProc(int* code, const OptionList& options, const vstring& arguments) override;
    int ViewReadsOptions(int viewCode) const override { return viewCode >= 200 ? 1 : 0; }
    // The views whose options pick a variant or shape the view, and the
    // procedures with argument texts, run through RunProc.
    int ViewTakesArguments(int viewCode) const override;
    nobject* Copy(const vstring& nameCommand) override;
    // The estimation method code, -1 when not estimated.
    int GetEstimationMethod() override { return estimated ? results.method : -1; }
    int GetParameterCount() override;
    int GetDegreesOfFreedom() override;

    // The estimation output (view 1), the goodness-of-fit summary (view
    // 10) and the specification (view 0); null with the error set.
    Table* MakeOutputTable();
    Table* MakeFitStatsTable();
    viewObject* MakeSpecificationText();
    // The ROTATE procedure with its option items (the last rotation's
    // options when there are none); the rotation output (view 15), error
    // 1316 without a stored rotation.
    void RotateFactors(const OptionList& options);
    Table* MakeRotationOutputTable();

    // --- matrices, diagnostics and loadings (null with the error set) ---
    viewObject* MakeMatrixView(int kind);
    // Views 12 (maximum absolute correlation), 13 (SMC) and 14 (MSA).
    Table* MakeDiagnosticView(int viewCode);
    viewObject* MakeEigenvalueView(const OptionList* options);
    viewObject* MakeLoadingsView(const OptionList* options, const vstring& arguments, bool unrotatedView);
    viewObject* MakeStructureView();
    viewObject* MakeLoadingsGraph(const OptionList* options, const vstring& arguments);

    // --- scores and names ---
    // View 19 by its options; a cancelled dialog gives null and no error.
    viewObject* MakeScoresView(const OptionList* options, const vstring& arguments);
    // MAKESCORES: the score series (and the coefficient matrix) in the
    // current page.
    void MakeScores(const OptionList* options, const vstring& arguments);
    // FACTNAMES: the names of the factors.
    void NameFactors(const vstring& arguments);

    int Write(diskBuffer* stream, void* context) override;

private:
    void PrepareCovariance(FactAnalysisTransfer& spec);
    object* MemberValue(const std::string& text);
    object* MatrixMember(int code);
    // The view of a code, without the fallback of MakeView: null with the
    // error pending.
    viewObject* BuildView(int viewCode);
    Table* MakeVectorStatisticTable(const RealVector& values, const PackedSymMatrix& shown, const std::string& title,
                                    const std::string& heading, const std::string& matrixTitle, double summary,
                                    const std::string& summaryLabel, bool generalized);
};

// The reader of record 109 for the object factory.
object* ReadFactorRecord(workIOFile* file, const RecordHeader& header);
// The FACTOR declaration and the FACTEST command, and the record reader:
// registered by StartStats().
void RegisterFactorObjects();
