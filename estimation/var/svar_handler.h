// SVARhandler, the work of one SVAR procedure: the identifying restrictions
// read from the options, pattern matrices or the VAR's SVAR text into
// symbolic matrices A, B (and the long-run matrix LR), and their estimation
// by the method of scoring through the shared optimiser.
//
// A, B and LR are held in the model's orientation: cell (row i, column j)
// of A is A(i, j) of Ae = Bu. Their cells are constants or formulas linear
// in coefficients of the page's coefficient vectors (C(1), C(2), ...); the
// starting values are written into those vectors and the estimates stay
// there.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "estimation/equation/core/iterative_optimizer.h"
#include "estimation/var/svar_results.h"
#include "expr/symbolic/math_expr.h"

class SymbolicMatrix;
struct SvarDialogRecord;
class coef_list;
struct OptionList;

class SVARhandler : public OptimizerClient {
public:
    SVARhandler(VAR& var, SVARresults& results);
    ~SVARhandler() override;
    SVARhandler(const SVARhandler&) = delete;
    SVARhandler& operator=(const SVARhandler&) = delete;

    // The options (null: none given) read, then the restrictions built.
    // Without options the settings carried over from an earlier estimation
    // are used. 1 when A and B are ready, 0 with the error pending.
    int Setup(const OptionList* options);
    // The estimation into the results: 1 on success, 0 with the error
    // pending, or 0 without an error when the user declined to estimate a
    // fixed B.
    int Estimate();

    // The procedure options into the results and the handler; then
    // PrepareRestrictions.
    int ParseOptions(const OptionList& options);
    // A, B (and LR) from the restriction type, and the iteration settings.
    int PrepareRestrictions();

    // The exchange with the "SVAR Options" sheet. A text or name too long
    // for its field is shown cut and kept whole when the sheet gives its
    // cut form back unchanged.
    void FillDialogRecord(SvarDialogRecord& record) const;
    void ReadDialogRecord(const SvarDialogRecord& record);

    // The dialog's help text: the names of the residuals and a short-run
    // and a long-run example, one item per line ("\r\n").
    static std::string MakeHelpText(const std::vector<std::string>& names);

    // --- the optimiser's client ----------------------------------------------------------
    std::vector<double*> Parameters() override;
    void ReportMessage(const std::string& text) override { (void)text; }
    // log(det(N)^2) - trace(N Sigma N') at the current coefficients into
    // *value, N = B^-1 A; returns the log likelihood T/2 (value - k log 2 pi).
    // The most negative double when A or B cannot be evaluated or B is
    // singular.
    double LogLikelihood(double* value);
    // The scoring protocol: T in (0, 0), the score in (i, 0), the
    // information in the lower block.
    void FillGradient(BorderedMatrix& work);

    // The coefficient names, the A and B matrices' current values (model
    // orientation), for tests.
    const std::string& CoefficientNameText() const { return coefficientNames_; }
    bool EvaluateMatrices(VarMatrix* a, VarMatrix* b);

private:
    int ParseTextRestrictions();
    int ParseShortRunLine(const std::string& line, int equation);
    int ParseLongRunLine(const std::string& line);
    int PatternToSymbolic(const std::string& name, SymbolicMatrix& target);
    int LongRunToB();
    std::string NewCoefficient();

    int CheckFixedMatrices();
    int CollectCoefficients();
    int BuildJacobian();
    int MakeCoefficients();
    int CheckStartingValues();
    // The derivatives of N with respect to the coefficients (n matrices k
    // x k) at A and B, and the score and information of the value.
    bool ComputeInformation(const VarMatrix& a, const VarMatrix& b, std::vector<double>* score, VarMatrix* information);
    int StoreResults();
    void NormalizeSigns(std::vector<double>* signs);
    void ComputeCovariance(const std::vector<double>& signs);
    std::string CellTexts(const SymbolicMatrix& matrix) const;

    VAR& var_;
    SVARresults& results_;
    int k_ = 0;
    double T_ = 0;
    VarMatrix sigma_;
    std::unique_ptr<SymbolicMatrix> a_, b_, lr_;
    // The table that cell formulas are compiled against (C a coefficient
    // vector, other names the page's objects).
    mathsymtable cellTable_ = nullptr;
    std::string coefficientNames_;
    int freeCoefficients_ = 0;
    std::unique_ptr<coef_list> coefficients_;
    std::vector<double*> parameters_;
    // Rows: coefficients (A's first), columns: vec A then vec B.
    VarMatrix jacobian_;
    int aCoefficientCount_ = 0;
    bool simpleA_ = false, simpleB_ = false;
    double fixedStart_ = 0.1;
    int traceInterval_ = 0;
    int noStop_ = 0;
    IterationSettings settings_;
};
