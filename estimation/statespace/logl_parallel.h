// Passes of a likelihood object's formulas evaluated side by side, by
// stretches of rows: each thread holds its own compiled copies of the
// formulas, reading its own coefficient values and writing its own copies
// of the assigned series, so that the passes of a numeric gradient (at
// shifted coefficients) never touch the page's objects, and a pass at the
// present coefficients writes the page's rows only where its stretch lies;
// every value is the one that a pass after another on the page gives.
#pragma once

#include <atomic>
#include <cstddef>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class RPNequation;
class RPNEquationList;
class nvMatrix;

// How many threads the gradient passes of a likelihood object take: 0 (the
// default) as many as the process may run on once the sample is long
// enough to pay for them, 1 one pass after another, more that many
// whatever the sample. For the options of the process and the tests.
void SetLoglGradientThreads(int threads);
int LoglGradientThreads(int observations);
// Of threads, as many lanes as fit in the memory the lanes may take when
// each holds the bytes given.
int LoglGradientLanes(int threads, size_t bytesPerLane);

class ParallelPasses {
public:
    // One pass: coefficient (an index into the parameters; -1 for none)
    // set to value, the formulas given evaluated in order over the rows
    // from first to before last, and the likelihood series at those rows
    // left in out; with publish (every formula evaluated) the values of
    // every assigned series go into the page's series at those rows.
    struct Pass {
        int coefficient = 0;
        double value = 0.0;
        const std::vector<int>* formulas = nullptr;
        std::vector<double>* out = nullptr;
        size_t first = 0, last = 0;
        bool publish = false;
        // With at, where those likelihood values lie is left there: the
        // lane's own series, until its next pass, when the rows follow one
        // another (out is then not written), otherwise out.
        const double** at = nullptr;
    };

    // Copies of the formulas for lanes threads (the calling one among
    // them). Usable() is false when some formula cannot be evaluated apart
    // from the page: it reads text, registers shared between formulas, a
    // series at a lag, or a value that is not a plain stored series.
    ParallelPasses(RPNEquationList& formulas, const std::vector<nvMatrix*>& written, nvMatrix* likelihood,
                   const std::vector<double*>& parameters, int lanes);
    ~ParallelPasses();
    ParallelPasses(const ParallelPasses&) = delete;
    ParallelPasses& operator=(const ParallelPasses&) = delete;

    bool Usable() const { return usable_; }
    // A task of a run: its number and the evaluation of a pass on the lane
    // that runs it; false when a pass failed.
    using PassRunner = std::function<bool(const Pass&)>;
    using Task = std::function<bool(size_t task, const PassRunner& evaluate)>;
    // Runs the tasks on the lanes from the present coefficient values and
    // series (a snapshot of the assigned series with snapshot, for passes
    // that do not evaluate every formula). False when a pass could not be
    // evaluated (its error cleared) or the copies no longer match the page:
    // the caller evaluates the passes itself.
    bool Run(size_t tasks, const Task& task, const std::vector<int>& rows, bool snapshot);
    size_t LaneCount() const { return lanes_.size(); }

private:
    struct Lane;
    bool Bound() const;
    void Work(Lane& lane);
    bool Prepare(Lane& lane);
    bool Evaluate(Lane& lane, const Pass& pass);
    void Serve(size_t lane);

    bool usable_ = false;
    std::vector<double*> sources_;  // the coefficient values the formulas read, each once
    std::vector<int> parameterSource_;  // per parameter, its index in sources_ (or -1)
    std::vector<nvMatrix*> written_;
    int likelihood_ = -1;  // the likelihood series among written_
    std::vector<const double*> inputData_;  // the data the copies read, as bound
    std::vector<nvMatrix*> inputs_;
    std::vector<std::unique_ptr<Lane>> lanes_;
    // The present job and its snapshot of the page.
    const Task* task_ = nullptr;
    size_t tasks_ = 0;
    bool snapshot_ = false;
    const std::vector<int>* rows_ = nullptr;
    std::vector<double> baseValues_;
    std::vector<std::vector<double>> baseSeries_;
    std::atomic<size_t> next_{0};
    std::atomic<bool> failed_{false};
    // The threads besides the calling one, each serving its lane.
    std::vector<std::thread> threads_;
    std::mutex mutex_, translation_;
    std::condition_variable wake_, done_;
    unsigned generation_ = 0;
    int busy_ = 0;
    bool stopping_ = false;
};
