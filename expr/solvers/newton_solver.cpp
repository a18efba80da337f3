// Newton's method on the implicit forms of a simultaneous block: the
// Jacobian each iteration (analytic entries where the model has them,
// Richardson-extrapolated central differences elsewhere), the step from the
// bordered sparse solve, and step halving until the sum of squared
// residuals does not grow.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "expr/solvers/rpn_solver.h"

// Solves one simultaneous block by Newton steps on its implicit residuals. StartBlock picks the
// unfixed positions of the block, sets their starting values and computes the first sum of
// squares; Iterate then builds the Jacobian, solves for a step and shortens it until the sum does
// not grow. The vectors x_, residuals_ and newtonStep_ run parallel to activeList_, and objective_
// holds the sum of squares, of which this method returns the root. StartBlock has to succeed
// before Iterate is called.
double NewtonRPNSolver::Objective() const { return std::sqrt(objective_); }

void NewtonRPNSolver::SetupBlock() {
    first_ = structure_->blockStarts[static_cast<size_t>(block)];
    last_ = structure_->blockStarts[static_cast<size_t>(block) + 1] - 1;
    // The feedback variables are the last ones of a block: with first_ = 4, last_ = 9 and a count
    // of 2 they are positions 8 and 9. Without minimumFeedback the whole block counts as feedback.
    blockFeedback_ = minimumFeedback ? structure_->feedbackCounts[static_cast<size_t>(block)] : last_ - first_ + 1;
    for (int p = first_; p <= last_; ++p)
        if (!model_->PrepareEquation((*order_)[static_cast<size_t>(p)], true)) return;
    if (UsesAnalyticDerivatives()) {
        structure_->jacobian->PrepareDerivatives(first_, last_);
        structure_->jacobian->EvaluateEntries(first_, last_, obs, 0, kDerivativeAtStart | kDerivativeEachIteration);
    }
}

// The residuals read the model's own data, so x_ has no effect on them until it is written here.
void NewtonRPNSolver::WriteX() {
    for (size_t k = 0; k < activeList_.size(); ++k)
        model_->VariableData((*order_)[static_cast<size_t>(activeList_[k])])[obs] = x_[k];
}

bool NewtonRPNSolver::EvaluateResiduals() {
    for (size_t k = 0; k < activeList_.size(); ++k) {
        int e = (*order_)[static_cast<size_t>(activeList_[k])];
        currentEquation = e;
        residuals_[k] = model_->EvaluateImplicit(e, obs);
        if (ErrorPending()) return false;
    }
    return true;
}

int NewtonRPNSolver::StartBlock() {
    if (ErrorPending() || PumpMessages() == kErrorUserBreak) return 0;
    SetupBlock();
    if (ErrorPending()) return 0;
    activeList_.clear();
    listFeedback_ = 0;
    for (int p = first_; p <= last_; ++p) {
        if (model_->IsFixed((*order_)[static_cast<size_t>(p)], obs)) continue;
        activeList_.push_back(p);
        // Fixed variables have left the list, so the feedback count is taken again over those that
        // remain. They still come last, as the list keeps the order of positions.
        if (p > last_ - blockFeedback_) ++listFeedback_;
    }
    for (int p : activeList_) {
        bool checked = SelectEvaluatorAt((*order_)[static_cast<size_t>(p)]);
        structure_->jacobian->SelectDerivativeEvaluators(p, checked);
    }
    const size_t n = activeList_.size();
    nonFeedbackCount_ = static_cast<int>(n) - listFeedback_;
    if (x_.size() != n) {
        x_.resize(n);
        residuals_.resize(n);
        newtonStep_.resize(n);
        savedX_.resize(n);
    }
    // All starting values are put in place before the first residual is computed, because the
    // equations of the block read each other's variables.
    for (size_t k = 0; k < n; ++k) x_[k] = InitialValue((*order_)[static_cast<size_t>(activeList_[k])]);
    for (size_t k = 0; k < n && !ErrorPending(); ++k) {
        int e = (*order_)[static_cast<size_t>(activeList_[k])];
        currentEquation = e;
        residuals_[k] = model_->EvaluateImplicit(e, obs);
        // The loop goes on after a missing residual, so that each equation without a value is
        // reported, not just the first.
        if (IsMissing(residuals_[k]) && !ErrorPending()) {
            missingData = 1;
            ReportMissing(e);
        }
    }
    if (missingData) {
        if (stopOnMissing)
            SetError(kErrorMissingData);
        else
            for (int p : activeList_) model_->VariableData((*order_)[static_cast<size_t>(p)])[obs] = NA;
        return 0;
    }
    if (ErrorPending()) return 0;
    objective_ = 0;
    for (double r : residuals_) objective_ += r * r;
    // These entries wait until the starting values are in the data, unlike those evaluated in
    // SetupBlock.
    if (UsesAnalyticDerivatives())
        structure_->jacobian->EvaluateEntries(first_, last_, obs, kDerivativeAtStart, kDerivativeEachIteration);
    stallCount_ = 0;
    sparseWarningShown_ = false;
    return 1;
}

int NewtonRPNSolver::Iterate() {
    SparseJacobian& jacobian = *structure_->jacobian;
    if (UsesAnalyticDerivatives()) jacobian.EvaluateEntries(first_, last_, obs, kDerivativeEachIteration, 0);
    FillJacobianRows(activeList_, true);
    SparseBlockMatrix a = ExtractBlock(jacobian, activeList_);
    // ImplicitDerivative clears its own errors and returns NA, so a failed difference shows up
    // here as a missing entry.
    if (a.HasMissing() || ErrorPending()) {
        ClearError();
        SetError(kErrorJacobianNotEvaluable);
        return 0;
    }
    const int n = static_cast<int>(activeList_.size());
    newtonStep_ = residuals_;
    int failing = SolveBorderedBlock(newtonStep_.data(), a, listFeedback_, work_, pivots_);
    // The result counts from 1. A failure among the leading non-feedback equations may come from
    // the elimination order alone, so the system is solved again with all n variables in the
    // border.
    if (failing != 0 && failing <= n - listFeedback_) {
        if (!sparseWarningShown_ && messageLevel > 1) {
            int e = (*order_)[static_cast<size_t>(activeList_[static_cast<size_t>(failing - 1)])];
            AddMessage("\t" + ObsLabel() + "   Unable to use sparse solver: Equation " + std::to_string(e + 1) +
                           " is invariant to " + model_->VariableName(e),
                       1);
            sparseWarningShown_ = true;
        }
        // The right-hand side is overwritten in place by the solve, so it is loaded again before
        // the second attempt.
        newtonStep_ = residuals_;
        failing = SolveBorderedBlock(newtonStep_.data(), a, n, work_, pivots_);
    }
    if (failing != 0) {
        SetError(kErrorSingularJacobian);
        return 0;
    }
    // The system solved was J s = F, while the Newton step is -s.
    for (double& s : newtonStep_) s = -s;
    maxRelativeStep_ = 0;
    // The floor of 0.01 keeps variables near zero from dominating: x = 0.001 with a step of 0.0005
    // counts as 0.05, not 0.5.
    for (int k = 0; k < n; ++k)
        maxRelativeStep_ = std::max(maxRelativeStep_, std::fabs(newtonStep_[static_cast<size_t>(k)]) /
                                                           std::max(std::fabs(x_[static_cast<size_t>(k)]), 0.01));
    savedX_ = x_;
    // Halving stops once the shortened step would be below the tolerance. With tolerance 0.001 and
    // a largest relative step of 0.1, vmin is 0.01 and v runs from 1 down to 0.015625. If the full
    // step is already under the tolerance, vmin exceeds 1 and x stays as it is.
    double v = 1, vmin = tolerance / maxRelativeStep_, d = objective_;
    if (objective_ > 0) {
        while (v >= vmin) {
            if (PumpMessages() == kErrorUserBreak) break;
            // An error from a trial that went too far must not count against the shorter one that
            // follows.
            ClearError();
            for (int k = 0; k < n; ++k)
                x_[static_cast<size_t>(k)] = savedX_[static_cast<size_t>(k)] + v * newtonStep_[static_cast<size_t>(k)];
            WriteX();
            d = EvaluateResiduals() ? 0 : DBL_MAX;
            if (d == 0)
                for (double r : residuals_) d += r * r;
            if (!ErrorPending() && !IsMissing(d) && d <= objective_) break;
            v /= 2;
            if (IsMissing(d)) break;
        }
    }
    bool errorPending = ErrorPending();
    // A drop from 1 to 0.9995 is below the 0.1 percent required and counts as slow; ten such
    // iterations in a row end the block as stalled.
    if (errorPending || 1 - d / objective_ < 0.001)
        ++stallCount_;
    else
        stallCount_ = 0;
    if ((!errorPending && stallCount_ >= 10) || (v != 1 && (v < vmin || d == objective_))) {
        ClearError();
        SetError(kErrorSolverStalled);
    }
    objective_ = d;
    // 0 stands for both convergence and failure; Solve tells them apart by the pending error. The
    // test uses the full step, not the shortened one.
    return !ErrorPending() && maxRelativeStep_ > tolerance && d != 0 ? 1 : 0;
}
