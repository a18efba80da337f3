// Damped Gauss-Seidel sweeps over a simultaneous block: each equation moves
// its variable towards its computed value at once, with a damping factor
// that grows while the sweeps shrink the changes and falls while they grow.
#include <algorithm>
#include <cmath>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "expr/solvers/rpn_solver.h"

// NA until the first sweep of a block, because StartBlock resets the sum. Afterwards it is the
// norm of the relative changes of the last sweep, not of equation residuals.
double GSRPNSolver::Objective() const { return IsMissing(sumSquares_) ? NA : std::sqrt(sumSquares_); }

void GSRPNSolver::SetupBlock() {
    if (minimumFeedback) {
        sweepOrder_ = order_;
    } else {
        // Built once and reused for later blocks. Sorting stays within each block's bounds, so the
        // blocks keep their solution order: blocks (5, 2) and (9, 1) become (2, 5) and (1, 9).
        if (sortedOrder_.empty()) {
            // The block order with each block's positions in model order.
            sortedOrder_ = *order_;
            const std::vector<int>& starts = structure_->blockStarts;
            for (int b = 0; b < blockCount_; ++b)
                std::sort(sortedOrder_.begin() + starts[static_cast<size_t>(b)],
                          sortedOrder_.begin() + starts[static_cast<size_t>(b) + 1]);
        }
        sweepOrder_ = &sortedOrder_;
    }
    first_ = structure_->blockStarts[static_cast<size_t>(block)];
    last_ = structure_->blockStarts[static_cast<size_t>(block) + 1] - 1;
    blockFeedback_ = structure_->feedbackCounts[static_cast<size_t>(block)];
    for (int p = first_; p <= last_; ++p) {
        int e = (*sweepOrder_)[static_cast<size_t>(p)];
        if (!model_->PrepareEquation(e, model_->IsImplicit(e))) return;
    }
}

int GSRPNSolver::StartBlock() {
    SetupBlock();
    if (ErrorPending()) return 0;
    sweepList_.clear();
    for (int p = first_; p <= last_; ++p)
        if (!model_->IsFixed((*sweepOrder_)[static_cast<size_t>(p)], obs)) sweepList_.push_back(p);
    for (int p : sweepList_) SelectEvaluatorAt((*sweepOrder_)[static_cast<size_t>(p)]);
    previousValues_.assign(sweepList_.size(), NA);
    // All starting values are set before the first sweep, since an equation may read variables
    // that the sweep reaches only later.
    for (int p : sweepList_) InitialValue((*sweepOrder_)[static_cast<size_t>(p)]);
    sumSquares_ = NA;
    return 1;
}

// Returns 1 while another sweep is needed, and 0 on convergence, an error or missing data.
int GSRPNSolver::Iterate() {
    // Comparing changes takes two finished sweeps, so the first two factors are set outright. From
    // 1.0, growing changes give 0.9; shrinking ones then give 0.9 + 0.95 * 0.1 = 0.995. Repeated
    // growth never takes the factor below 0.6.
    if (iteration == 1)
        damping = 0.25;
    else if (iteration == 2)
        damping = 1.0;
    else if (maxChange_ > previousMaxChange_)
        damping = std::max(0.6, 0.9 * damping);
    else
        damping = damping + 0.95 * (1 - damping);
    previousMaxChange_ = maxChange_;
    maxChange_ = 0;
    sumSquares_ = 0;
    bool missing = false, errorReported = false;
    for (size_t k = 0; k < sweepList_.size(); ++k) {
        int e = (*sweepOrder_)[static_cast<size_t>(sweepList_[k])];
        double* data = model_->VariableData(e);
        double before = data[obs];
        currentEquation = e;
        double computed;
        if (model_->IsImplicit(e)) {
            // An equation not written for its variable gives the value that
            // solves it, the others held.
            SolveImplicit(e);
            computed = data[obs];
            // The old value goes back so that the damping below starts from it, and so that an
            // error leaves the variable unmoved.
            data[obs] = before;
        } else {
            computed = model_->Evaluate(e, obs);
        }
        // The sweep continues past an error, but only the first one in a sweep is announced.
        if (ErrorPending()) {
            if (!errorReported && messageLevel > 0)
                AddMessage("\t" + ObsLabel() + "   NA generated for " + model_->VariableName(e) + " - " +
                               GetErrorMessage().c_str(),
                           1);
            errorReported = true;
            continue;
        }
        previousValues_[k] = before;
        if (IsMissing(computed)) {
            ReportMissing(e);
            data[obs] = NA;
            missing = true;
            continue;
        }
        // The floor of 0.01 keeps values near zero from giving huge relative changes: 0.001
        // against 0.002 counts as 0.1, not 1. The change is taken before damping, so a small
        // factor cannot pass for convergence. With damping 0.25, a move from 10 towards 14 stores
        // 11.
        double change = (before - computed) / std::max(std::fabs(before), 0.01);
        sumSquares_ += change * change;
        maxChange_ = std::max(maxChange_, std::fabs(change));
        data[obs] = before * (1 - damping) + computed * damping;
    }
    // One missing value spoils the block for this observation: either an error is raised or every
    // swept variable becomes NA.
    if (missing) {
        missingData = 1;
        if (stopOnMissing)
            SetError(kErrorMissingData);
        else
            for (int p : sweepList_) model_->VariableData((*sweepOrder_)[static_cast<size_t>(p)])[obs] = NA;
    }
    if (ErrorPending() || missing) return 0;
    return maxChange_ > tolerance ? 1 : 0;
}
