// The Broyden solver: a simultaneous block reduced to its feedback
// variables (the other equations solved in turn once those are given), whose
// residuals the hybrid trust-region engine drives to zero over the reduced
// Jacobian of the block.
#include <algorithm>
#include <cmath>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "expr/solvers/rpn_solver.h"

BroydenRPNSolver::~BroydenRPNSolver() = default;

// Zero while no engine exists; afterwards the residual norm at the engine's accepted point, which
// a rejected trial does not change.
double BroydenRPNSolver::Objective() const { return engine_ ? engine_->fnorm : 0; }

void BroydenRPNSolver::SetupBlock() {
    first_ = structure_->blockStarts[static_cast<size_t>(block)];
    last_ = structure_->blockStarts[static_cast<size_t>(block) + 1] - 1;
    // Without the minimum feedback ordering every position counts as feedback and nothing is
    // substituted: a block at positions 4 to 8 with two feedback variables gives 2 with the
    // ordering and 5 without it.
    blockFeedback_ = minimumFeedback ? structure_->feedbackCounts[static_cast<size_t>(block)] : last_ - first_ + 1;
    bool analytic = UsesAnalyticDerivatives();
    for (int p = first_; p <= last_; ++p) {
        int e = (*order_)[static_cast<size_t>(p)];
        // The feedback equations are the tail of the block: with last_ 8 and blockFeedback_ 2,
        // positions 7 and 8 qualify. They need the implicit form because Evaluate takes their
        // residuals from EvaluateImplicit.
        bool feedback = p > last_ - blockFeedback_;
        bool implicitForm = feedback || model_->IsImplicit(e) || !analytic || structure_->jacobian->RowNeedsNumeric(p);
        if (!model_->PrepareEquation(e, implicitForm)) return;
    }
    if (analytic) {
        structure_->jacobian->PrepareDerivatives(first_, last_);
        structure_->jacobian->EvaluateEntries(first_, last_, obs, 0, kDerivativeAtStart | kDerivativeEachIteration);
    }
}

// A return of 0 ends the block here, on a pending error, a user break or a block that could be
// solved outright; 1 hands over to Iterate.
int BroydenRPNSolver::StartBlock() {
    if (ErrorPending() || PumpMessages() == kErrorUserBreak) return 0;
    SetupBlock();
    if (ErrorPending()) return 0;
    activeList_.clear();
    listFeedback_ = 0;
    for (int p = first_; p <= last_; ++p) {
        // Fixed variables drop out, but positions stay ascending, so the feedback entries still
        // come last. With positions 4 to 8, two of them feedback, and 7 fixed, the list is 4, 5,
        // 6, 8 with listFeedback_ 1 and nonFeedbackCount_ 3. Evaluate and Jacobian index the list
        // by that split.
        if (model_->IsFixed((*order_)[static_cast<size_t>(p)], obs)) continue;
        activeList_.push_back(p);
        if (p > last_ - blockFeedback_) ++listFeedback_;
    }
    for (int p : activeList_) {
        bool checked = SelectEvaluatorAt((*order_)[static_cast<size_t>(p)]);
        structure_->jacobian->SelectDerivativeEvaluators(p, checked);
    }
    nonFeedbackCount_ = static_cast<int>(activeList_.size()) - listFeedback_;
    // Fixing variables can remove the last feedback one; what remains needs no root finding and is
    // solved in order.
    if (listFeedback_ == 0) {
        SolveRecursiveBlock(first_, last_);
        return 0;
    }
    work_.resize(static_cast<size_t>(listFeedback_));
    // The constructor sizes its arrays from Dimensions and never resizes them, so the active list
    // has to be settled first and each block start builds a new engine.
    engine_ = std::make_unique<HybridRootFinder>(this);
    std::vector<double> x0(static_cast<size_t>(listFeedback_));
    // The results are dropped here because the engine iterates on the feedback variables alone; x0
    // takes only their values.
    for (int k = 0; k < nonFeedbackCount_; ++k) InitialValue((*order_)[static_cast<size_t>(activeList_[static_cast<size_t>(k)])]);
    for (int k = 0; k < listFeedback_; ++k)
        x0[static_cast<size_t>(k)] =
            InitialValue((*order_)[static_cast<size_t>(activeList_[static_cast<size_t>(nonFeedbackCount_ + k)])]);
    if (UsesAnalyticDerivatives())
        structure_->jacobian->EvaluateEntries(first_, last_, obs, kDerivativeAtStart, kDerivativeEachIteration);
    engine_->SetTolerances(0, tolerance, maxIterations);
    int status = engine_->Start(x0.data(), 514);
    if (status != kHybridRunning && !ErrorPending()) {
        if (missingData) {
            if (stopOnMissing)
                SetError(kErrorMissingData);
            else
                for (int p : activeList_) model_->VariableData((*order_)[static_cast<size_t>(p)])[obs] = NA;
        } else {
            int code = status == kHybridJacobianFailed ? kErrorJacobianNotEvaluable
                       : status == kHybridZeroJacobian || status == kHybridSingular ? kErrorSingularJacobian
                                                                                     : kErrorResidualsNotEvaluable;
            SetErrorWithChars(code, "", "at starting values");
        }
    }
    return 1;
}

// Runs one engine iteration. Both success and failure return 0, so a caller tells them apart by
// the pending error.
int BroydenRPNSolver::Iterate() {
    if (ErrorPending()) return 0;
    int status = engine_->Iterate();
    if (status == kHybridRunning) return ErrorPending() ? 0 : 1;
    if (engine_->Succeeded()) {
        // The engine's trials and differences leave the variables at other
        // points: the solution is written back with the block solved on it.
        Evaluate(engine_->x.data(), work_.data());
        return 0;
    }
    if (!ErrorPending()) SetError(kErrorSolverStalled);
    return 0;
}

// Puts x into the feedback variables, solves the others in list order and leaves the feedback
// residuals in f. Returns 0 or the error code, which the engine takes as a failed point. The model
// is left standing at x, on which Iterate and Jacobian rely.
int BroydenRPNSolver::Evaluate(const double* x, double* f) {
    // A trial point may fail and the engine then tries a shorter step, so an error left by the
    // previous point must go or both loops below would be skipped.
    ClearError();
    for (int k = 0; k < listFeedback_; ++k)
        model_->VariableData((*order_)[static_cast<size_t>(activeList_[static_cast<size_t>(nonFeedbackCount_ + k)])])[obs] =
            x[k];
    for (int k = 0; k < nonFeedbackCount_ && !ErrorPending(); ++k) {
        int e = (*order_)[static_cast<size_t>(activeList_[static_cast<size_t>(k)])];
        currentEquation = e;
        double* data = model_->VariableData(e);
        double result;
        if (model_->IsImplicit(e)) {
            if (!SolveImplicit(e)) {
                if (!ErrorPending()) break;
                if (ErrorCode() == kErrorNoConvergence)
                    AddMessage("\tSwitching off minimum feedback ordering may help make the model solve", 1);
                break;
            }
            result = data[obs];
        } else {
            result = model_->Evaluate(e, obs);
        }
        // Stored at once, since equations later in the list may read this variable.
        data[obs] = result;
        if (IsMissing(result) && !ErrorPending()) {
            missingData = 1;
            ReportMissing(e);
        }
    }
    for (int k = 0; k < listFeedback_ && !ErrorPending(); ++k) {
        int e = (*order_)[static_cast<size_t>(activeList_[static_cast<size_t>(nonFeedbackCount_ + k)])];
        currentEquation = e;
        f[k] = model_->EvaluateImplicit(e, obs);
        if (IsMissing(f[k]) && !ErrorPending()) {
            missingData = 1;
            ReportMissing(e);
        }
    }
    return ErrorCode();
}

// Marks every column as provided, so NumericJacobian does no differencing of its own. A return of
// 1 means the Jacobian could not be formed.
int BroydenRPNSolver::Jacobian(const double* x, const double* f, double* j, int* provided) {
    for (int k = 0; k < listFeedback_; ++k) provided[k] = 1;
    // The derivatives are taken where the block stands at x.
    std::vector<double> here(static_cast<size_t>(listFeedback_));
    if (Evaluate(x, here.data())) return 1;
    (void)f;
    if (UsesAnalyticDerivatives())
        structure_->jacobian->EvaluateEntries(first_, last_, obs, kDerivativeEachIteration, 0);
    if (!FillJacobianRows(activeList_, false)) return 1;
    // The matrix covers all active equations; the reduction leaves listFeedback_ rows and columns
    // in j, the size the engine works with.
    SparseBlockMatrix a = ExtractBlock(*structure_->jacobian, activeList_);
    if (a.HasMissing()) return 1;
    std::vector<double> w;
    return ReducedBlockJacobian(j, a, listFeedback_, w) ? 1 : 0;
}
