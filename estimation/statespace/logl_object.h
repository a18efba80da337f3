// MLEobject (type 14, LOGL), the likelihood object: a text of formulas that
// fill a series of log likelihood contributions from coefficients, with
// statements that name that series and steer evaluation and derivatives,
// and the maximum-likelihood estimates obtained from it. MLEobjHandler
// turns the text into an objective and its per-observation derivatives
// for one estimation, view or procedure.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/files/record_types.h"
#include "core/objects/modification_stamp.h"
#include "core/objects/type_codes.h"
#include "estimation/equation/core/iterative_optimizer.h"
#include "expr/symbolic/rpn_equation_list.h"

class ParallelPasses;
class SimulationCoef;
class Table;
class coef_list;
class nvMatrix;
class sample;
class series;
class series_list;
class workfile;

class MLEobject : public RPNModel {
public:
    static constexpr int kOptionCount = 20;
    static constexpr int kMaxMessages = 10;

    MLEobject();
    ~MLEobject() override;
    MLEobject(const MLEobject&) = delete;
    MLEobject& operator=(const MLEobject&) = delete;

    int GetTypeCode() const override { return kTypeLogl; }
    // Its text is one of its views, not the object's only face.
    int IsViewObject() const override { return 0; }
    int RecordType() const override { return kRecordLogl; }
    // Record 44 (logl_record.cpp).
    int Write(diskBuffer* stream, void* context) override;

    void ClearEstimates();
    bool IsEstimated() const { return estimated != 0; }
    // The option strings read into the flags and the iteration settings.
    void ApplyEstimationOptions();
    // ML: the option strings replaced (when given), the estimates cleared,
    // the page's sample taken, the start values applied, one estimation.
    void EstimateWithOptions(const std::vector<std::string>* optionItems);
    // The estimation through the options dialog, shown again until its
    // entries are valid; Cancel estimates nothing. 1 when it estimated.
    int EstimateWithDialog();
    void CopyFrom(const MLEobject& source);
    // The estimates into the coefficient objects (keep: their own values
    // saved for RestoreCoefs, nothing marked modified) and back.
    void PutEstimatesInCoefs(bool keep);
    void RestoreCoefs();

    // --- members, views and procedures (logl_views.cpp) -------------------------------------
    const KeywordEntry* GetMemberTable() const override;
    vstring& EvaluateMember(const vstring& memberName) override;
    object* EvaluateMemberObject(const vstring& memberName) override;
    object* GetDataMember(const std::string& text);
    const ObjectClassInfo* GetClassInfo() const override;
    viewObject* MakeView(int viewCode, int flag) override;
    viewObject* RunProc(int* code, const OptionList& options, const vstring& arguments) override;
    // WALD, GRADS and ELLIPSE typed as commands are made by RunProc.
    int ViewTakesArguments(int viewCode) const override;
    nobject* Copy(const vstring& nameCommand) override;
    int CanMakeModel() const override;
    int GetEstimationMethod() override { return estimated; }
    int GetObservationCount() override { return nobs; }
    int GetParameterCount() override { return k; }
    Table* MakeOutputTable();
    Table* MakeGradientSummaryTable();
    Table* MakeDerivativeCheckTable();
    void MakeGradients(const std::string& names, const OptionList& options);
    // --- gradient views, tests and the model text (logl_graph_views.cpp) --------------------
    // GRAD(T) and GRAD(G): the per-observation gradients at the estimates
    // (or at the coefficients' values, over the page's sample, when not
    // estimated) as a sheet or as line graphs.
    viewObject* MakeGradientView(bool table);
    // WALD: the restrictions tested at the estimates (error 635).
    Table* MakeWaldView(const std::string& restrictions);
    // ELLIPSE: confidence ellipses of coefficient expressions, all the
    // coefficients when the text is empty (error 635).
    viewObject* MakeEllipseView(const OptionList& options, const std::string& expressions);
    // The formula lines with the estimates in place of the coefficients.
    vstring* GetSpecificationText() override;
    // The same lines with @COEF(i) for the i-th coefficient, to be read
    // from the vector of MakeSimulationCoefficients (a model's link).
    vstring* GetIndexedSpecificationText();
    // The estimates with their covariance, from which a stochastic solve
    // draws; null when not estimated. The caller owns it.
    SimulationCoef* MakeSimulationCoefficients() const;
    // Takes back the text edited in the object's window. An estimated
    // object asks first, outside a program, whether the edits may discard
    // its estimates: Yes clears them and commits, No drops the edits,
    // Cancel keeps them in the editor. 1 committed (or nothing to commit),
    // 0 refused (the caller sets 999).
    int CommitEdits();
    double GetAkaike() const;
    double GetSchwarz() const;
    double GetHannanQuinn() const;

    // --- fields ------------------------------------------------------------------------------
    int16_t textWord = 0;
    std::string sampleText;
    std::string options[kOptionCount];
    std::vector<std::string> messages;
    int estimated = 0;
    uint32_t estimationTime = 0;
    std::string loglSeriesName;
    std::vector<std::string> coefficientNames;
    double logLikelihood;
    int nobs = 0, k = 0;
    std::vector<double> estimates;   // k
    std::vector<double> covariance;  // k x k, row-major
    int bhhh = 0, showOptions = 0, fastDerivatives = 0;
    int maxIterations = 500;
    double convergence = 0.0001;

private:
    // Start values, then one estimation over the sample text.
    void EstimateFromSample();

    std::unique_ptr<coef_list> coefficientList_;
    std::vector<double> savedValues_;
    bool coefsHeld_ = false;
};

class MLEobjHandler : public OptimizerClient {
public:
    // Reads the statements, prepares the sample (error 637 at the first NA
    // of the likelihood series at the start values) and the coefficients;
    // a failing step leaves its error pending.
    explicit MLEobjHandler(MLEobject& object);
    // Deletes the @TEMP series (the pending error kept).
    ~MLEobjHandler() override;
    MLEobjHandler(const MLEobjHandler&) = delete;
    MLEobjHandler& operator=(const MLEobjHandler&) = delete;

    std::vector<double*> Parameters() override { return parameters_; }
    void ReportMessage(const std::string& text) override;

    // The sum of the contributions at the current coefficients; the most
    // negative double when a contribution is NA or the formulas fail (the
    // first such failure kept for the message of a failed estimation).
    double EvaluateObjective();
    // Per-observation derivative of coefficient i into out (n values, the
    // included observations in order) from the base contributions.
    void NumericDerivative(int i, const std::vector<double>& base, std::vector<double>& out);
    // Row i + 1 of the gradient matrix for every coefficient (n values each,
    // coefficient-major).
    bool ComputeGradients(std::vector<double>& gradients);
    // S = G G' with the border row of ones.
    void GradientCrossProduct(BorderedMatrix& matrix);
    // Whether the values of a pass follow from the coefficients alone, so
    // that a point evaluated again is restored from a kept pass.
    bool RepeatablePasses() const { return repeatable_; }
    void Estimate();

    MLEobject& object;
    int k = 0;
    bool byEquation = false, oneSided = false;
    std::vector<int> rows;  // the included observations
    std::vector<double> relativeSteps, minimumSteps;
    std::vector<series*> derivativeSeries;  // per coefficient, or null
    std::vector<std::string> derivativeNames;
    series* likelihood = nullptr;
    IterativeOptimizer* optimizer = nullptr;
    std::unique_ptr<coef_list> coefficients;
    // Whether the last gradient's numeric passes ran on several threads.
    bool gradientsOnThreads = false;

private:
    void ReadEvaluationStatements();
    void PrepareSample();
    void PrepareCoefficients();
    void ReadDerivativeStatements();
    // Every formula over the sample; false (the error cleared and kept in
    // the failure text) when the formulas could not be evaluated. A
    // repeatable pass is kept with keep (a point the optimiser may return
    // to), and a kept pass at the current point is restored, not evaluated.
    bool EvaluateFormulas(bool keep = true);
    void Contributions(std::vector<double>& out) const;

    // A pass of the formulas is repeatable when its values follow from the
    // coefficients and from series that no formula writes: every formula
    // assigns a series at its own observation, reads no written series at a
    // lead or before the pass has written it there, and draws no random
    // numbers. The values of the last such passes are kept, so that an
    // evaluation at a point already evaluated (the optimiser's base point
    // before a gradient, the return to it afterwards, a step length tried
    // again) restores them instead of evaluating again.
    struct KeptPass {
        std::vector<double> key;     // every coefficient and parameter the formulas read
        std::vector<double> values;  // the written series at the included observations, series-major
        std::vector<ModificationStamp> inputs;
        unsigned lastUse = 0;
        // The sum of the likelihood series over the rows, once taken.
        double sum = 0.0;
        bool summed = false;
    };
    void PlanRepeatablePasses();
    // Lines with ARMA terms (RPNequation::arma): their innovations are
    // computed before the lines are evaluated, all together when the terms
    // read only series no line writes (armaFromData_), else each before
    // its line in a pass by equation; error 474 when such a pass would
    // read other values than the evaluation by observation asked for.
    void PlanArmaPasses();
    bool EvaluateArmaPass();
    bool armaTerms_ = false;
    bool armaFromData_ = false;
    std::vector<double> PassKey() const;
    std::vector<ModificationStamp> InputStamps() const;
    // The kept pass at the current point, or -1.
    int FindKeptPass() const;
    // The written series given the values of kept pass entry.
    void ShowKeptPass(int entry);
    // True when the series now hold the values of a kept pass at the
    // current point (restored when they held another).
    bool RestoreKeptPass();
    // The error of a pass cleared into the failure text; false when there
    // was one.
    bool FinishPass();
    // For each coefficient, the formulas (in order) whose values follow it
    // and that the likelihood series follows; empty when every formula is
    // evaluated for each (by observation, or passes not repeatable).
    void PlanMovedFormulas();
    // The formulas given, by equation, over the sample.
    bool EvaluateSomeFormulas(const std::vector<int>& which);
    void KeepPass();
    // A slot for the pass at the present point (the least recently used
    // when all are taken), shown, its values to be filled.
    KeptPass& KeepSlot();
    // The written series at rows first to before last into a kept pass's
    // values.
    void KeepRows(double* values, size_t first, size_t last) const;
    // Where the sample's rows of target lie one after another in its data,
    // the first of them; nullptr for a sample with gaps or rows past its end.
    double* RowsInPlace(nvMatrix* target) const;
    // The step of coefficient i's numeric derivative at its present value.
    double DerivativeStep(int i) const;
    // The rows of the numeric coefficients' derivatives from passes on
    // several threads; false when they cannot run there (one core, a short
    // sample, formulas that read the page in other ways, a pass that
    // failed), and the passes are then evaluated one after another.
    bool ParallelGradients(const double* base, std::vector<double>& gradients);
    // The lanes of passes on threads, made at the first use; null when the
    // passes stay on the page.
    ParallelPasses* Parallel();
    // A pass of every formula at the present coefficients, its rows shared
    // among the threads (kept with keep); false when it stays on the page.
    bool EvaluateOnThreads(bool keep);

    std::unique_ptr<ParallelPasses> parallel_;
    bool parallelPlanned_ = false;
    std::vector<std::vector<int>> moved_;
    bool movedPlanned_ = false;
    bool repeatable_ = false;
    // Repeatable, and by observation the same values as by equation.
    bool eitherOrder_ = false;
    std::vector<nvMatrix*> written_;  // the series the formulas assign, once each
    std::vector<nobject*> inputs_;    // the series they read and do not assign
    std::vector<KeptPass> kept_;
    bool contiguous_ = false;  // the rows follow one another
    bool loglWritten_ = false;  // the likelihood series is among the written ones
    int shown_ = -1;  // the kept pass the written series hold, or -1
    unsigned useClock_ = 0;

    // Work vectors of n (k n for the gradients) values, kept between
    // gradients so that each one does not take fresh pages.
    std::vector<double> scratchBase_, scratchColumn_, scratchUp_, scratchDown_, scratchHalf_, scratchGradients_;

    std::vector<double*> parameters_;
    std::unique_ptr<sample> sample_;
    std::vector<std::string> temporaries_;
    std::string failure_, firstFailure_;
};

// The declaration LOGL name[.method(options) arguments] and the reader of
// record 44, registered by StartStateSpace.
void RegisterLoglObjects();
