// The factor object (type 17, record 109): the specification kept as text
// (the covariance input, the sample and up to 20 option items) and the
// results of its last estimation; its estimation, @-members, views and
// procedures, copying and its record.
#pragma once

#include <memory>
#include <string>

#include "core/objects/nobject.h"
#include "stats/factor/factor_results.h"

class FactAnalysisTransfer;
class Table;
class workIOFile;
struct RecordHeader;

// View and procedure codes of the keyword table.
enum FactorViewCode {
    kFactorViewSpec = 0,
    kFactorViewOutput = 1,
    kFactorViewFitStats = 10,
    kFactorViewRotateOut = 15,
    kFactorProcML = 200,
    kFactorProcPCOMP = 206,
    kFactorProcRotate = 250,
    kFactorProcRotateClear = 253,
};

class FactorAnalysis : public nobject {
public:
    static constexpr int kOptionCount = 20;

    FactorAnalysis();
    int GetTypeCode() const override { return 17; }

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
    int ViewTakesArguments(int viewCode) const override { return viewCode >= 200 && viewCode <= 206 ? 1 : 0; }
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

    int Write(diskBuffer* stream, void* context) override;

private:
    void PrepareCovariance(FactAnalysisTransfer& spec);
    object* MemberValue(const std::string& text);
};

// The reader of record 109 for the object factory.
object* ReadFactorRecord(workIOFile* file, const RecordHeader& header);
// The FACTOR declaration and the FACTEST command, and the record reader:
// registered by StartStats().
void RegisterFactorObjects();
