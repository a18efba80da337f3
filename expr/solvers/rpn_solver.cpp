// The solver framework: preparation from the model's block structure, the
// loop over blocks for one observation, starting values, recursive blocks,
// the per-block report and the trace table.
#include "expr/solvers/rpn_solver.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "expr/solvers/scalar_root_finder.h"

namespace {

// Solves a model for one observation, block by block in dependency order. AnalyzeBlockStructure
// derives the order, the block bounds and the Jacobian pattern; Prepare fetches that structure
// once, and Solve then walks the blocks. A block without feedback is evaluated equation by
// equation, while a simultaneous one goes through StartBlock and repeated Iterate calls of the
// solver chosen by CreateRPNSolver. The members obs, block, iteration, converged and missingData
// carry the state between these steps and into the report and the trace, and failures travel as
// the pending error.
constexpr double kEps = 2.220446049250313e-16;
constexpr double kUnusableStart = 1e20;

// Values beyond 1e20 in magnitude are refused as starting points, just like missing ones.
bool Usable(double v) { return !IsMissing(v) && std::fabs(v) <= kUnusableStart; }

bool Broken() { return PumpMessages() == kErrorUserBreak; }

// The residual of an implicit equation as a function of its variable.
class ImplicitFunction : public ScalarFunction {
public:
    ImplicitFunction(SolverModel* model, int equation, int obs)
        : model_(model), equation_(equation), obs_(obs), data_(model->VariableData(equation)) {}
    bool Evaluate(double* f, double x) override {
        // Clearing first makes the result reflect this point alone, not an earlier trial. Each
        // trial also overwrites the series value, so the caller has to store the root afterwards.
        ClearError();
        data_[obs_] = x;
        *f = model_->EvaluateImplicit(equation_, obs_);
        return ErrorPending();
    }
    bool HasDerivative() override { return false; }

private:
    SolverModel* model_;
    int equation_, obs_;
    double* data_;
};

// A steady clock does not jump when the system time is set; its origin is arbitrary, so only
// differences between two readings mean anything.
long long NowMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::unique_ptr<ModelBlockStructure> AnalyzeBlockStructure(const ModelIncidence& incidence,
                                                           const std::vector<char>* selfLoops) {
    auto structure = std::make_unique<ModelBlockStructure>();
    std::vector<int> sizes;
    structure->blockCount = BlockDecomposition(incidence, structure->order, sizes, structure->feedbackCounts, true);
    if (selfLoops) {
        // A recursive run is split around each self-looping equation; the
        // run stays in dependency order, so the parts do too.
        std::vector<int> splitSizes, splitFeedback;
        size_t p = 0;
        for (size_t b = 0; b < sizes.size(); ++b) {
            const size_t end = p + static_cast<size_t>(sizes[b]);
            // A block that already has feedback is solved as a whole, so a self-loop inside it
            // needs no split.
            if (structure->feedbackCounts[b] != 0) {
                splitSizes.push_back(sizes[b]);
                splitFeedback.push_back(structure->feedbackCounts[b]);
                p = end;
                continue;
            }
            int run = 0;
            for (; p < end; ++p) {
                const int e = structure->order[p];
                // For a run with order 3, 5, 2, 7 in which 2 refers to itself, the sizes become 2,
                // 1, 1 and the feedback counts 0, 1, 0. The single equation is then solved by
                // iteration instead of being evaluated once.
                if (e >= 0 && static_cast<size_t>(e) < selfLoops->size() && (*selfLoops)[static_cast<size_t>(e)]) {
                    if (run > 0) splitSizes.push_back(run), splitFeedback.push_back(0);
                    splitSizes.push_back(1);
                    splitFeedback.push_back(1);
                    run = 0;
                } else {
                    ++run;
                }
            }
            if (run > 0) splitSizes.push_back(run), splitFeedback.push_back(0);
        }
        // Just the sizes change, not the order. The replacement has to come before the pattern and
        // the block starts are built, since both are derived from sizes.
        sizes = std::move(splitSizes);
        structure->feedbackCounts = std::move(splitFeedback);
        structure->blockCount = static_cast<int>(sizes.size());
    }
    ModelIncidence ordered = RestrictIncidence(incidence, structure->order);
    std::vector<unsigned char> flags(sizes.size());
    // Only blocks with feedback ask for a pattern inside the block, because the others are never
    // iterated.
    for (size_t b = 0; b < sizes.size(); ++b) flags[b] = structure->feedbackCounts[b] ? kPatternInside : 0;
    structure->jacobian = std::make_unique<SparseJacobian>(BuildBlockPattern(ordered, sizes, flags));
    structure->blockStarts = BlockStarts(sizes);
    return structure;
}

RPNsolver::RPNsolver(SolverModel* model, const SolveSpec& spec)
    : solveMode(spec.solveMode),
      startFromActuals(spec.startFromActuals),
      terminalType(spec.terminalType),
      analyticDerivatives(spec.analyticDerivatives),
      minimumFeedback(spec.minimumFeedback),
      tolerance(spec.tolerance),
      maxIterations(spec.maxIterations),
      stopOnMissing(spec.stopOnMissing),
      model_(model) {}

RPNsolver::~RPNsolver() = default;

std::unique_ptr<RPNsolver> CreateRPNSolver(int type, SolverModel* model, const SolveSpec& spec) {
    switch (type) {
        case 0:
            return std::make_unique<GSRPNSolver>(model, spec);
        case 1:
            return std::make_unique<NewtonRPNSolver>(model, spec);
        case 2:
            return std::make_unique<BroydenRPNSolver>(model, spec);
        default:
            // An unknown type leaves an internal error pending and returns null, so the caller has
            // to check the result.
            SetErrorWithChars(kErrorInternal, "", "Unknown solver type");
            return nullptr;
    }
}

void RPNsolver::AddMessage(const std::string& text, int level) {
    if (messageLevel < level) return;
    // Longer texts are cut to their first 128 bytes before they reach the log.
    model_->LogMessage(text.size() > 128 ? text.substr(0, 128) : text);
}

void RPNsolver::Prepare() {
    // prepared_ is set at the very end, so a run that returned early is repeated on the next call,
    // whereas a completed one is not.
    if (prepared_) return;
    structure_ = model_->BlockStructure();
    if (!structure_) return;
    order_ = &structure_->order;
    blockCount_ = structure_->blockCount;
    // analyticBuilt lives in the structure, not in the solver, so derivatives already built for
    // that structure are not parsed again.
    if (solveMode && UsesAnalyticDerivatives() && !structure_->analyticBuilt) {
        AddMessage("Parsing Analytic Jacobian:", 1);
        if (!model_->BuildAnalyticJacobian(*structure_)) return;
        structure_->analyticBuilt = true;
        int kept = structure_->jacobian->AnalyticCount();
        int discarded = structure_->jacobian->Pattern().EntryCount() - kept;
        AddMessage(std::to_string(kept) + " derivatives kept, " + std::to_string(discarded) + " derivatives discarded",
                   1);
        AddMessage("", 1);
    }
    // Outside solve mode the results are collected here by equation number and written to the
    // series once all blocks are done.
    if (!solveMode) fitValues_.assign(static_cast<size_t>(model_->EquationCount()), NA);
    prepared_ = true;
}

double RPNsolver::InitialValue(int e) {
    double* data = model_->VariableData(e);
    double current = data[obs];
    // A value already present is kept, however large. A gap is filled from the previous
    // observation if that is usable and otherwise with 0.00001, and the value is stored in the
    // series because the residuals read it there.
    if (!IsMissing(current) || model_->IsFixed(e, obs)) return current;
    double previous = obs > 0 ? data[obs - 1] : current;
    double candidates[2] = {startFromActuals ? current : previous, startFromActuals ? previous : current};
    double start = 0.00001;
    for (double c : candidates)
        if (Usable(c)) {
            start = c;
            break;
        }
    data[obs] = start;
    return start;
}

void RPNsolver::InitialiseStartValues(int at) {
    const int n = model_->EquationCount();
    for (int e = 0; e < n && !ErrorPending(); ++e) {
        double* data = model_->VariableData(e);
        // The first observation has no predecessor, so its own value stands in for the lag.
        double b = data[at], c = at > 0 ? data[at - 1] : b;
        if (!model_->PrepareEquation(e, false)) return;
        double start;
        if (!solveMode || model_->IsFixed(e, at)) {
            start = b;
        } else {
            start = startFromActuals ? b : c;
            // The preferred source comes first, then the other one, then the default. With 5 at
            // the previous observation and 7 at this one, startFromActuals keeps 7, and without it
            // 5 replaces 7; InitialValue, by contrast, touches only gaps.
            if (!Usable(start)) start = startFromActuals ? c : b;
            if (!Usable(start)) start = DefaultStartValue();
        }
        data[at] = start;
        int leads = model_->LeadCount(e);
        for (int j = 1; j <= leads; ++j) {
            int t = at + j;
            if (t >= model_->ObservationCount()) break;
            // Equations with leads would otherwise read NA ahead of the solved period. Values
            // already there are kept, and cells past the sample are filled only if a terminal type
            // other than 0 is set.
            if (IsMissing(data[t]) && (t <= model_->LastSampleObservation() || terminalType != 0)) data[t] = start;
        }
    }
}

// Finds out whether the equation's lags or leads leave the page and picks its evaluators
// accordingly. The widest reach known to fit and the narrowest known not to are remembered, so
// InPage is asked only between them: once -1 fits and -4 does not, -5 is judged at once while -3
// is still looked up.
bool RPNsolver::SelectEvaluatorAt(int e) {
    int lag = 0, lead = 0;
    model_->LagRange(e, &lag, &lead);
    bool outside = false;
    if (lag < 0) {
        if (lag <= badLag_) {
            outside = true;
        } else if (lag < goodLag_) {
            if (model_->InPage(obs, lag))
                goodLag_ = lag;
            else {
                badLag_ = lag;
                outside = true;
            }
        }
    }
    if (lead > 0) {
        if (lead >= badLead_) {
            outside = true;
        } else if (lead > goodLead_) {
            if (model_->InPage(obs, lead))
                goodLead_ = lead;
            else {
                badLead_ = lead;
                outside = true;
            }
        }
    }
    model_->SelectEvaluators(e, outside);
    return outside;
}

void RPNsolver::ReportMissing(int e) {
    if (messageLevel > 0) AddMessage("\t" + ObsLabel() + "   NA generated for " + model_->VariableName(e), 1);
}

bool RPNsolver::SolveImplicit(int e) {
    ImplicitFunction function(model_, e, obs);
    ScalarRootFinder finder;
    finder.Init(&function);
    double* data = model_->VariableData(e);
    // The search starts from the stored value, so InitialValue has to run first.
    bool solved = finder.Solve(data[obs]);
    if (solved) {
        // Trial points on the way may have failed and left an error that no longer matters once a
        // root is found.
        ClearError();
        data[obs] = finder.x;
        return true;
    }
    // An error takes precedence over a missing residual, and what remains after both is a plain
    // failure to converge.
    if (ErrorPending()) return false;
    if (IsMissing(finder.f)) {
        data[obs] = NA;
        return true;  // a missing result, reported by the caller
    }
    AddMessage("\t" + ObsLabel() + "   Unable to solve for " + model_->VariableName(e) + " using equation " +
                   std::to_string(e + 1),
               1);
    SetError(kErrorNoConvergence);
    return false;
}

void RPNsolver::SolveRecursiveBlock(int first, int last) {
    const std::vector<int>& blockStarts = structure_->blockStarts;
    // A negative first asks for the whole current block; otherwise the caller gives the range of
    // positions.
    if (first < 0) {
        first = blockStarts[static_cast<size_t>(block)];
        last = blockStarts[static_cast<size_t>(block) + 1] - 1;
    }
    for (int p = first; p <= last; ++p) {
        int e = (*order_)[static_cast<size_t>(p)];
        currentEquation = e;
        bool implicit = solveMode && model_->IsImplicit(e);
        if (!model_->PrepareEquation(e, implicit)) return;
        if (model_->IsFixed(e, obs)) continue;
        bool outside = SelectEvaluatorAt(e);
        double result;
        double* data = model_->VariableData(e);
        if (implicit) {
            InitialValue(e);
            SolveImplicit(e);
            // SolveImplicit returns its answer through the series, so the result is read back from
            // there, including the NA of a missing residual.
            result = data[obs];
        } else {
            result = model_->Evaluate(e, obs);
        }
        // An NA from an equation whose lags or leads fall off the page is expected and is stored
        // without being counted as missing data.
        if (IsMissing(result) && !ErrorPending() && !outside) {
            missingData = 1;
            // With stopOnMissing the error ends the block below; without it the NA is stored and
            // the later equations are still evaluated.
            if (stopOnMissing) SetError(kErrorMissingData);
            ReportMissing(e);
        }
        if (ErrorPending()) {
            AppendErrorText((" in \"" + model_->EquationText(e) + "\"").c_str());
            return;
        }
        // In solve mode later equations have to see this result. Otherwise they should go on
        // reading the original data, so the fitted value is held back until Solve copies it.
        if (solveMode)
            data[obs] = result;
        else
            fitValues_[static_cast<size_t>(e)] = result;
    }
}

void RPNsolver::ReportBlock(int level) {
    if (level <= 0) return;
    const std::vector<int>& blockStarts = structure_->blockStarts;
    // Higher levels log a line for each block, while level 1 just updates the status display after
    // the last block or on an error.
    if (level != 1) {
        bool recursive = structure_->feedbackCounts[static_cast<size_t>(block)] == 0;
        std::string status;
        if (ErrorPending())
            status = "Not solved";
        else if (recursive)
            status = "Solved (recursive block)";
        else if (!solveMode)
            status = "Solved (no interactions)";
        else if (missingData)
            status = "Unable to solve due to missing data";
        else
            status = std::string(converged ? "Convergence" : "No convergence") + " after " + std::to_string(iteration) +
                     " iterations";
        std::string line = "\t" + ObsLabel() + "  \t";
        if (blockCount_ > 1) {
            int size = blockStarts[static_cast<size_t>(block) + 1] - blockStarts[static_cast<size_t>(block)];
            line += "Block " + std::to_string(block + 1) + " - " + std::to_string(size) + " eqns    \t";
        }
        AddMessage(line + " " + status, 1);
        return;
    }
    if (block == blockCount_ - 1 || ErrorPending()) {
        const char* text = ErrorPending() ? "Not solved" : "Solved successfully";
        long long now = NowMilliseconds();
        // At most one update in 50 ms keeps the display from slowing down a run over many quick
        // observations.
        if (now - lastStatusUpdate_ > 50) {
            model_->ShowStatus(ObsLabel() + " -  " + text);
            lastStatusUpdate_ = now;
        }
    }
}

void RPNsolver::InitTrace() {
    Prepare();
    if (!prepared_) return;
    TraceSink* table = model_->Trace();
    tracedCounts_.assign(static_cast<size_t>(blockCount_), 0);
    tracedEquations_.clear();
    tracedBlocks_ = 0;
    const std::vector<int>& blockStarts = structure_->blockStarts;
    for (int b = 0; b < blockCount_; ++b) {
        for (int p = blockStarts[static_cast<size_t>(b)]; p < blockStarts[static_cast<size_t>(b) + 1]; ++p) {
            int e = (*order_)[static_cast<size_t>(p)];
            if (!model_->IsTraced(e)) continue;
            ++tracedCounts_[static_cast<size_t>(b)];
            tracedEquations_.push_back(e);
        }
        if (tracedCounts_[static_cast<size_t>(b)]) ++tracedBlocks_;
    }
    tracedStarts_ = BlockStarts(tracedCounts_);
    // Without a table or traced equations TraceRow returns at once.
    tracing_ = table && !tracedEquations_.empty();
    if (table && tracedEquations_.empty()) {
        table->Reset(1, 4);
        table->SetText(0, 0, "Most recent solve had no traced variables");
    } else if (tracing_) {
        // Four columns cover date, block, iteration and objective; with a single block the block
        // column is left out and the rest move one to the left.
        table->Reset(50, static_cast<int>(tracedEquations_.size()) + 4);
        int column = 0;
        table->SetText(0, column++, "Date");
        if (blockCount_ > 1) table->SetText(0, column++, "Block");
        table->SetText(0, column++, "Iteration");
        table->SetText(0, column++, "Objective");
        firstTraceColumn_ = column;
        for (size_t k = 0; k < tracedEquations_.size(); ++k)
            table->SetText(0, column++, model_->VariableName(tracedEquations_[k]));
        traceRow_ = 1;
    }
    // No observation or block is -1, so the first row traced shows both its date and its block.
    lastTracedObs_ = lastTracedBlock_ = -1;
}

void RPNsolver::TraceRow() {
    if (!tracing_ || tracedCounts_[static_cast<size_t>(block)] == 0) return;
    SavedError saved;
    TraceSink* table = model_->Trace();
    if (traceRow_ >= table->RowCount()) table->AddRows(50);
    int blockColumn = blockCount_ > 1 ? 1 : -1;
    int iterationColumn = blockCount_ > 1 ? 2 : 1;
    table->SetNumber(traceRow_, iterationColumn, iteration);
    // The date and the block number are written only where they change, so the iterations of one
    // block read as a group under its first row.
    if (obs != lastTracedObs_ || block != lastTracedBlock_) {
        if (blockColumn > 0) table->SetNumber(traceRow_, blockColumn, block + 1);
        if (obs != lastTracedObs_) table->SetText(traceRow_, 0, ObsLabel());
        lastTracedObs_ = obs;
        lastTracedBlock_ = block;
    }
    if (solveMode && structure_->feedbackCounts[static_cast<size_t>(block)] != 0) {
        double objective = Objective();
        if (!IsMissing(objective)) table->SetNumber(traceRow_, iterationColumn + 1, objective);
    }
    // k counts over the traced equations of all blocks, which gives each variable a fixed column;
    // cells of the other blocks stay blank in this row.
    for (int k = tracedStarts_[static_cast<size_t>(block)]; k < tracedStarts_[static_cast<size_t>(block) + 1]; ++k) {
        int e = tracedEquations_[static_cast<size_t>(k)];
        double value = solveMode ? model_->VariableData(e)[obs] : fitValues_[static_cast<size_t>(e)];
        table->SetNumber(traceRow_, firstTraceColumn_ + k, value);
    }
    ++traceRow_;
}

int RPNsolver::Solve(int at, int initialise, int level) {
    Prepare();
    if (!prepared_ || ErrorPending()) return 0;
    obs = at;
    messageLevel = level;
    if (initialise) InitialiseStartValues(obs);
    int anyMissing = 0;
    for (block = 0; block < blockCount_ && !ErrorPending(); ++block) {
        if (Broken()) break;
        missingData = 0;
        // The known reach of lags and leads depends on the observation, so it is forgotten before
        // each block.
        goodLag_ = goodLead_ = 0;
        badLag_ = -1000000000;
        badLead_ = 1000000000;
        // Outside solve mode equations read the data as it stands and not each other's results, so
        // even a block with feedback needs one pass.
        bool simultaneous = structure_->feedbackCounts[static_cast<size_t>(block)] != 0 && solveMode;
        if (!simultaneous) {
            iteration = 1;
            SolveRecursiveBlock();
            converged = 1;
            if (messageLevel > 0) TraceRow();
            ReportBlock(messageLevel);
            anyMissing |= missingData;
            continue;
        }
        iteration = 0;
        converged = 0;
        int started = StartBlock();
        if (messageLevel > 0) TraceRow();
        if (ErrorPending()) break;
        bool exceeded = false;
        if (!started) {
            converged = !missingData;
        } else if (!missingData) {
            iteration = 1;
            while (maxIterations > 0 && !Broken()) {
                int more = Iterate();
                if (messageLevel > 0) TraceRow();
                if (!more) break;
                // With maxIterations = 3, Iterate runs for 1, 2 and 3; the counter then reaches 4
                // and marks the limit as exceeded. A block that finishes in its third iteration
                // leaves the loop before the increment and still counts as converged.
                if (++iteration > maxIterations) break;
            }
            exceeded = iteration > maxIterations;
            if (exceeded) {
                iteration = maxIterations;
                converged = 0;
            } else {
                converged = !ErrorPending() && !missingData;
            }
        }
        ReportBlock(messageLevel);
        // The error is raised after the report, which would otherwise read "Not solved" instead of
        // giving the number of iterations.
        if (exceeded) SetError(kErrorNoConvergence);
        anyMissing |= missingData;
    }
    if (!solveMode && !ErrorPending()) {
        // Storing the fitted values any earlier would let later equations read them in place of
        // the data.
        for (int e = 0; e < model_->EquationCount(); ++e) {
            if (!model_->PrepareEquation(e, false)) break;
            model_->VariableData(e)[obs] = fitValues_[static_cast<size_t>(e)];
        }
    }
    return anyMissing;
}

double RPNsolver::ImplicitDerivative(int e, int v, bool extrapolate) {
    double* data = model_->VariableData(v);
    double x0 = data[obs];
    static const double relative = std::cbrt(kEps), minimum = std::sqrt(kEps);
    // The step scales with x0 but has a floor: about 6.1e-4 for x0 = 100 and 1.5e-8 for x0 = 0,
    // where a purely relative step would vanish.
    double h = std::max(std::fabs(x0) * relative, minimum);
    auto central = [&](double step) {
        data[obs] = x0 + step;
        double up = model_->EvaluateImplicit(e, obs);
        data[obs] = x0 - step;
        double down = model_->EvaluateImplicit(e, obs);
        // A point where the formula fails makes the entry missing, which
        // the solvers report as a Jacobian they cannot evaluate.
        if (ErrorPending()) {
            ClearError();
            return NA;
        }
        if (IsMissing(up) || IsMissing(down)) return NA;
        return (up - down) / (2 * step);
    };
    double value = central(h);
    if (extrapolate && !IsMissing(value)) {
        double half = central(h / 2);
        // Combining both steps cancels the error in h squared. For x^3 at 1 with h = 0.2 the
        // differences are 3.04 and 3.01, and (4 * 3.01 - 3.04) / 3 gives 3.
        value = IsMissing(half) ? NA : (4 * half - value) / 3;
    }
    // The differences moved the model's own data, so the value has to be put back before another
    // entry or residual is computed.
    data[obs] = x0;
    return value;
}

bool RPNsolver::FillJacobianRows(const std::vector<int>& list, bool extrapolate) {
    SparseJacobian& jacobian = *structure_->jacobian;
    const int n = jacobian.Rows();
    std::vector<char> listed(static_cast<size_t>(n), 0);
    for (int p : list) listed[static_cast<size_t>(p)] = 1;
    bool analytic = UsesAnalyticDerivatives();
    for (int p : list) {
        if (ErrorPending()) return false;
        int e = (*order_)[static_cast<size_t>(p)];
        currentEquation = e;
        for (int entry = jacobian.RowStart(p); entry < jacobian.RowEnd(p); ++entry) {
            int column = jacobian.Column(entry);
            // Variables outside the list are not being solved for, so their entries are left as
            // they are.
            if (!listed[static_cast<size_t>(column)]) continue;
            // Entries with an analytic derivative are filled by EvaluateEntries and must not be
            // overwritten by a difference.
            if (analytic && jacobian.Derivative(entry)) continue;
            jacobian.Value(entry) = ImplicitDerivative(e, (*order_)[static_cast<size_t>(column)], extrapolate);
        }
    }
    return !ErrorPending();
}
