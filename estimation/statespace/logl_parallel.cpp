// Gradient passes of a likelihood object side by side (see the header).
#include "estimation/statespace/logl_parallel.h"

#include <sched.h>

#include <algorithm>
#include <cstring>

#include "core/text/current_error.h"
#include "data/series/series.h"
#include "expr/eval/native_code.h"
#include "expr/eval/rpn_equation.h"
#include "expr/symbolic/rpn_equation_list.h"
#include "matrix/objects/matrix_objects.h"

namespace {

int gradientThreads = 0;

// Below this many observations a pass takes less than waking the threads.
constexpr int kObservationsForThreads = 4096;
constexpr int kMostThreads = 16;

int ProcessCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return std::max(1, CPU_COUNT(&set));
}

// Whether the code uses the registers that all formulas share.
bool UsesSharedRegisters(const RPNequation& formula) {
    if (formula.code.empty()) return false;
    for (int pc = kCodeHeaderWords; pc >= 0 && pc < formula.code[0]; pc = formula.NextInstruction(pc))
        if (formula.code[static_cast<size_t>(pc)] == OP_PUSH_TEMP || formula.code[static_cast<size_t>(pc)] == OP_STORE_TEMP)
            return true;
    return false;
}

template <typename T>
int IndexOf(const std::vector<T>& list, const T& item) {
    const auto at = std::find(list.begin(), list.end(), item);
    return at == list.end() ? -1 : static_cast<int>(at - list.begin());
}

}  // namespace

void SetLoglGradientThreads(int threads) { gradientThreads = std::max(0, threads); }

int LoglGradientLanes(int threads, size_t bytesPerLane) {
    // Each lane holds its own copy of the assigned series.
    constexpr size_t kLaneBytes = size_t{256} << 20;
    const size_t fit = bytesPerLane ? kLaneBytes / bytesPerLane : static_cast<size_t>(threads);
    return static_cast<int>(std::min(static_cast<size_t>(threads), std::max<size_t>(fit, 1)));
}

int LoglGradientThreads(int observations) {
    if (gradientThreads > 0) return gradientThreads;
    if (observations < kObservationsForThreads) return 1;
    return std::min(ProcessCores(), kMostThreads);
}

struct ParallelPasses::Lane {
    std::vector<std::unique_ptr<RPNequation>> copies;
    std::vector<int> targetOf;  // per formula, its target among the written series
    std::vector<std::vector<double>> buffers;  // per written series, the lane's copy of its values
    std::vector<double> values;  // per source, the coefficient value the copies read
    bool ready = false, broken = false;
};

ParallelPasses::ParallelPasses(RPNEquationList& formulas, const std::vector<nvMatrix*>& written, nvMatrix* likelihood,
                               const std::vector<double*>& parameters, int lanes)
    : written_(written) {
    const int count = formulas.Count();
    likelihood_ = IndexOf(written_, likelihood);
    if (lanes < 2 || count == 0 || likelihood_ < 0 || ErrorPending()) return;
    for (int f = 0; f < count; ++f) {
        const RPNequation& formula = *formulas.At(f);
        if (formula.targetKind != kTargetNumericSeries || formula.series.empty() ||
            !formula.specialFunctions.empty() || !formula.windowOperands.empty() || !formula.auxiliaries.empty() ||
            formula.arma || !formula.scalarValues.empty() || formula.drawCount != 0 || formula.addFactorSeries[0] ||
            formula.addFactorSeries[1] || !formula.ownedObjects.empty() || UsesSharedRegisters(formula))
            return;
        for (const SeriesSlot& slot : formula.series) {
            // Series whose values come from elsewhere (formula series, links)
            // are brought up to date when a pass on the page binds them.
            auto* stored = dynamic_cast<series*>(slot.object);
            if (slot.lag != 0 || slot.operand || !stored || stored->Kind() != kSeriesStored) return;
            auto* values = static_cast<nvMatrix*>(slot.object);
            if (IndexOf(written_, values) < 0 && IndexOf(inputs_, values) < 0) inputs_.push_back(values);
        }
        if (IndexOf(written_, dynamic_cast<nvMatrix*>(formula.series[0].object)) < 0) return;
        for (double* pointer : formula.coefficientPointers)
            if (IndexOf(sources_, pointer) < 0) sources_.push_back(pointer);
    }
    for (double* parameter : parameters) parameterSource_.push_back(IndexOf(sources_, parameter));
    for (const nvMatrix* input : inputs_) inputData_.push_back(input->Data());
    for (int l = 0; l < lanes; ++l) {
        auto lane = std::make_unique<Lane>();
        lane->values.assign(sources_.size(), 0.0);
        for (const nvMatrix* series : written_) {
            const double* data = series->Data();
            if (!data) return;
            lane->buffers.emplace_back(data, data + series->GetLength());
        }
        for (int f = 0; f < count; ++f) {
            const RPNequation& formula = *formulas.At(f);
            auto copy = std::make_unique<RPNequation>();
            copy->Compile(formula.text.c_str(), formula.compileFlags);
            // The copy must be the same formula over the same objects.
            bool same = !ErrorPending() && copy->code == formula.code && copy->series.size() == formula.series.size() &&
                        copy->coefficients.size() == formula.coefficients.size();
            for (size_t s = 0; same && s < formula.series.size(); ++s)
                same = copy->series[s].object == formula.series[s].object && copy->series[s].lag == formula.series[s].lag;
            for (size_t c = 0; same && c < formula.coefficients.size(); ++c)
                same = copy->coefficients[c].vector == formula.coefficients[c].vector &&
                       copy->coefficients[c].element == formula.coefficients[c].element;
            if (same) {
                copy->SelectEvaluator(true);
                same = copy->PrepareEvaluation(true) && copy->stringTemporaries == 0 &&
                       copy->coefficientPointers == formula.coefficientPointers;
            }
            if (!same) {
                ClearError();
                return;
            }
            // The copy reads the lane's values and writes the lane's series.
            for (SeriesSlot& slot : copy->series) {
                const int w = IndexOf(written_, static_cast<nvMatrix*>(slot.object));
                if (w >= 0) {
                    slot.data = lane->buffers[static_cast<size_t>(w)].data();
                } else if (slot.data != static_cast<nvMatrix*>(slot.object)->Data()) {
                    return;
                }
            }
            for (double*& pointer : copy->coefficientPointers)
                pointer = &lane->values[static_cast<size_t>(IndexOf(sources_, pointer))];
            lane->targetOf.push_back(IndexOf(written_, static_cast<nvMatrix*>(copy->series[0].object)));
            lane->copies.push_back(std::move(copy));
        }
        lanes_.push_back(std::move(lane));
    }
    usable_ = true;
    for (size_t l = 1; l < lanes_.size(); ++l) {
        try {
            threads_.emplace_back(&ParallelPasses::Serve, this, l);
        } catch (const std::system_error&) {
            // Fewer threads: the passes go to the lanes that have one.
            break;
        }
    }
}

ParallelPasses::~ParallelPasses() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

bool ParallelPasses::Bound() const {
    for (size_t i = 0; i < inputs_.size(); ++i)
        if (inputs_[i]->Data() != inputData_[i]) return false;
    for (size_t w = 0; w < written_.size(); ++w)
        if (!written_[w]->Data() || static_cast<size_t>(written_[w]->GetLength()) != lanes_[0]->buffers[w].size())
            return false;
    return true;
}

bool ParallelPasses::Run(size_t tasks, const Task& task, const std::vector<int>& rows, bool snapshot) {
    if (!usable_ || ErrorPending()) return false;
    if (!Bound()) {
        usable_ = false;
        return false;
    }
    if (!rows.empty() && (rows.front() < 0 || static_cast<size_t>(rows.back()) >= lanes_[0]->buffers[0].size()))
        return false;
    baseValues_.resize(sources_.size());
    for (size_t j = 0; j < sources_.size(); ++j) baseValues_[j] = *sources_[j];
    baseSeries_.resize(written_.size());
    for (size_t w = 0; w < written_.size() && snapshot; ++w) {
        const double* data = written_[w]->Data();
        baseSeries_[w].assign(data, data + written_[w]->GetLength());
    }
    task_ = &task;
    tasks_ = tasks;
    snapshot_ = snapshot;
    rows_ = &rows;
    next_ = 0;
    failed_ = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        busy_ = static_cast<int>(threads_.size());
        ++generation_;
    }
    wake_.notify_all();
    Work(*lanes_[0]);
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return busy_ == 0; });
    task_ = nullptr;
    rows_ = nullptr;
    // A lane without generated code never evaluates: the passes stay on
    // the page from now on.
    for (const std::unique_ptr<Lane>& lane : lanes_)
        if (lane->broken) usable_ = false;
    return !failed_;
}

void ParallelPasses::Serve(size_t lane) {
    // The lane's errors stay on the lane; its generated code, made here,
    // writes into this record.
    ThreadErrorScope ownErrors;
    unsigned seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) return;
            seen = generation_;
        }
        Work(*lanes_[lane]);
        std::lock_guard<std::mutex> lock(mutex_);
        if (--busy_ == 0) done_.notify_all();
    }
}

bool ParallelPasses::Prepare(Lane& lane) {
    // Generated code is made on the thread that runs it, so that it reads
    // that thread's error state; one translation at a time.
    std::lock_guard<std::mutex> lock(translation_);
    lane.ready = true;
    for (const std::unique_ptr<RPNequation>& copy : lane.copies)
        if (!copy->TranslateNativeCode() || !copy->native->range || ErrorPending()) {
            ClearError();
            lane.broken = true;
            break;
        }
    return !lane.broken;
}

void ParallelPasses::Work(Lane& lane) {
    if (!lane.ready) Prepare(lane);
    const PassRunner evaluate = [&](const Pass& pass) { return Evaluate(lane, pass); };
    for (size_t t = next_++; t < tasks_; t = next_++) {
        if (lane.broken || failed_) {
            failed_ = true;
            continue;
        }
        if (!(*task_)(t, evaluate)) failed_ = true;
    }
}

bool ParallelPasses::Evaluate(Lane& lane, const Pass& pass) {
    const std::vector<int>& rows = *rows_;
    std::copy(baseValues_.begin(), baseValues_.end(), lane.values.begin());
    if (pass.coefficient >= 0) {
        if (static_cast<size_t>(pass.coefficient) >= parameterSource_.size() ||
            parameterSource_[static_cast<size_t>(pass.coefficient)] < 0)
            return false;
        lane.values[static_cast<size_t>(parameterSource_[static_cast<size_t>(pass.coefficient)])] = pass.value;
    }
    const size_t first = pass.first, last = std::min(pass.last, rows.size());
    // Series that the pass does not evaluate hold the base point's values,
    // as the page's series do when the pass runs there.
    std::vector<char> evaluated(written_.size(), 0);
    for (int f : *pass.formulas) evaluated[static_cast<size_t>(lane.targetOf[static_cast<size_t>(f)])] = 1;
    // Rows that follow one another are copied whole.
    const bool together = first < last && static_cast<size_t>(rows[last - 1] - rows[first]) == last - 1 - first;
    auto copyRows = [&](const double* from, double* to) {
        if (together) std::memcpy(to + rows[first], from + rows[first], (last - first) * sizeof(double));
        else
            for (size_t r = first; r < last; ++r) to[rows[r]] = from[rows[r]];
    };
    for (size_t w = 0; w < written_.size(); ++w)
        if (!evaluated[w]) {
            if (!snapshot_) return false;
            copyRows(baseSeries_[w].data(), lane.buffers[w].data());
        }
    for (int f : *pass.formulas) {
        RPNequation& copy = *lane.copies[static_cast<size_t>(f)];
        const size_t w = static_cast<size_t>(lane.targetOf[static_cast<size_t>(f)]);
        double* data = lane.buffers[w].data();
        // Runs of consecutive rows, each in one call, as over the page.
        for (size_t r = first; r < last;) {
            size_t end = together ? last - 1 : r;
            while (end + 1 < last && rows[end + 1] == rows[end] + 1) ++end;
            EvaluateFormulaRun(copy, rows[r], rows[end], data + rows[r]);
            if (ErrorPending()) {
                ClearError();
                return false;
            }
            r = end + 1;
        }
    }
    if (pass.at && together) {
        *pass.at = lane.buffers[static_cast<size_t>(likelihood_)].data() + rows[first];
    } else if (pass.out) {
        const double* values = lane.buffers[static_cast<size_t>(likelihood_)].data();
        pass.out->resize(last - first);
        if (together) std::memcpy(pass.out->data(), values + rows[first], (last - first) * sizeof(double));
        else
            for (size_t r = first; r < last; ++r) (*pass.out)[r - first] = values[rows[r]];
        if (pass.at) *pass.at = pass.out->data();
    }
    // Each pass writes rows of its own, so the lanes publish side by side.
    // A failed pass leaves the page to be evaluated again from its first
    // row by the caller.
    if (pass.publish)
        for (size_t w = 0; w < written_.size(); ++w) copyRows(lane.buffers[w].data(), written_[w]->Data());
    return true;
}

