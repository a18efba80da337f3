// Row, moving-window and annuity bodies shared by every evaluator.
#include "expr/eval/window_functions.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "expr/eval/builtin_functions.h"
#include "expr/eval/rpn_code.h"
#include "expr/eval/rpn_equation.h"
#include "expr/eval/rpn_interpreter.h"
#include "expr/solvers/scalar_root_finder.h"

namespace {

// Sums over the non-NA values of a window: count, sum and the sums of
// powers of deviations from the mean, computed in two passes so that a
// large mean costs no digits.
struct Moments {
    double m = 0, s = 0, min = DBL_MAX, max = -DBL_MAX, sumsq = 0;
    double ss2 = 0, ss3 = 0, ss4 = 0;
};

// The statistic of a one-series opcode from its moments; n the requested
// window length (for @MOVNAS).
double FromMoments(int32_t op, const Moments& w, int n) {
    const double m = w.m;
    switch (op) {
    case OP_MOVOBS: return m;
    case OP_MOVNAS: return n - m;
    default: break;
    }
    if (m <= 0) return NA;
    switch (op) {
    case OP_MOVSUM: return w.s;
    case OP_MOVAV: case OP_MOVAVC: return w.s / m;
    case OP_MOVMAX: return w.max;
    case OP_MOVMIN: return w.min;
    case OP_MOVSUMSQ: return w.sumsq;
    case OP_MOVVAR: case OP_MOVVARP: return w.ss2 / m;
    case OP_MOVVARS: return m - 1 > 0 ? w.ss2 / (m - 1) : NA;
    case OP_MOVSTDEVP: return std::sqrt(w.ss2 / m);
    case OP_MOVSTDEV: case OP_MOVSTDEVS: return m - 1 > 0 ? std::sqrt(w.ss2 / (m - 1)) : NA;
    case OP_MOVSKEW: case OP_MOVKURT: {
        double sd = std::sqrt(w.ss2 / m);
        if (!(sd > 0)) return NA;
        return op == OP_MOVSKEW ? w.ss3 / m / (sd * sd * sd) : w.ss4 / m / (sd * sd * sd * sd);
    }
    default: return NA;
    }
}

// Adds the values with their weights (1, or one half at the ends of an
// even centred window).
Moments Accumulate(const std::vector<double>& values, const std::vector<double>& weights) {
    Moments w;
    for (size_t i = 0; i < values.size(); ++i) {
        double x = values[i];
        if (IsMissing(x)) continue;
        w.m += weights[i];
        w.s += weights[i] * x;
        w.sumsq += x * x;
        if (x < w.min) w.min = x;
        if (x > w.max) w.max = x;
    }
    if (w.m <= 0) return w;
    double mean = w.s / w.m;
    for (size_t i = 0; i < values.size(); ++i) {
        double x = values[i];
        if (IsMissing(x)) continue;
        double d = x - mean, d2 = d * d;
        w.ss2 += weights[i] * d2;
        w.ss3 += weights[i] * d2 * d;
        w.ss4 += weights[i] * d2 * d2;
    }
    return w;
}

bool WindowLength(double n, int* length) {
    if (IsMissing(n)) return false;
    double t = std::trunc(n);
    if (t > kMaxWindowLength) {
        // A longer window would read past what the lag range was bound for.
        SetError(kErrorIllegalWindow);
        return false;
    }
    if (t <= 0) return false;
    *length = static_cast<int>(t);
    return true;
}

// The window's observation offsets (relative to obs), newest first, and
// their weights: n going back from the series' lag, or for @MOVAVC and
// @MAVC centred on obs.
void WindowOffsets(int32_t partner, int lag, int n, std::vector<int>& offsets, std::vector<double>& weights) {
    offsets.clear();
    weights.clear();
    if (partner == OP_MOVAVC) {
        int half = n / 2;
        int terms = n % 2 == 0 ? n + 1 : n;
        for (int k = 0; k < terms; ++k) {
            offsets.push_back(lag + half - k);
            weights.push_back(n % 2 == 0 && (k == 0 || k == terms - 1) ? 0.5 : 1.0);
        }
        return;
    }
    for (int k = 0; k < n; ++k) {
        offsets.push_back(lag - k);
        weights.push_back(1.0);
    }
}

// Drops unreachable observations from both ends of a shrinking window;
// false when none is left.
bool ShrinkToPage(RPNequation* eq, int obs, std::vector<int>& offsets, std::vector<double>& weights) {
    size_t from = 0, to = offsets.size();
    while (from < to && !ObsOffsetInRange(eq, obs, offsets[from])) ++from;
    while (to > from && !ObsOffsetInRange(eq, obs, offsets[to - 1])) --to;
    if (from == to) return false;
    offsets = std::vector<int>(offsets.begin() + from, offsets.begin() + to);
    weights = std::vector<double>(weights.begin() + from, weights.begin() + to);
    return true;
}

inline double SlotValue(const SeriesSlot& slot, int t) { return slot.data[t]; }

// The statistics the sliding state can give as the direct form does: the
// strict averages, sums, variances, standard deviations and extremes, and
// their shrinking partners sixteen opcodes up with the counts @MOBS and
// @MNAS.
bool SlidesStrict(int32_t op) { return op == OP_MOVAV || op == OP_MOVSUM || (op >= OP_MOVSTDEV && op <= OP_MOVMIN); }
bool Slides(int32_t op) {
    if (op < OP_MAV) return SlidesStrict(op);
    const int32_t partner = op - 16;
    return SlidesStrict(partner) || partner == OP_MOVOBS || partner == OP_MOVNAS;
}

// Windows over consecutive observations. A call that follows the
// previous one's observation slides the window by one; any other call sums
// it afresh. A shrinking window holds the part of its observations that
// lies in the page, and its sums skip NA. Within a pass over a sample
// (SlidingPassScope), where the
// series read cannot change, the call after the first computes the
// results of a run of observations ahead in one loop, and the calls after
// it read them; a pass in another order keeps one sum per call.
//
// Sums are of deviations from a centre with compensated (Kahan) updates,
// and every n moves the window is summed afresh in two passes with its own
// mean as the new centre, so that rounding cannot accumulate beyond one
// window's worth of updates and a large mean costs no digits. Maxima and
// minima come from monotone queues of observation numbers in ring buffers
// (each observation enters and leaves a queue once). Evaluation never
// nests, so process-wide states serve.
class SlidingWindow {
public:
    // The statistic of the window ending at obs + lag into *value, or false
    // when this state does not serve the request (the caller computes it
    // directly).
    bool Serve(const RPNequation* eq, const SeriesSlot& slot, int32_t op, int n, int obs, double* value) {
        // Lags may not cross cross-section ends, and a formula that writes
        // the series it windows changes values the sums still hold.
        if (eq->panelPage || (eq->targetKind != 0 && !eq->series.empty() && eq->series[0].data == slot.data))
            return false;
        Key(eq, slot, op, n, obs);
        const int newest = obs + lag_;
        // A window outside the page (strict) or with nothing left of it
        // (shrinking) is the caller's NA.
        int lo = 0, hi = 0;
        if (!Clip(newest, &lo, &hi)) return false;
        const bool next = obs == lastObs_ + 1;
        lastObs_ = obs;
        if (InPass()) {
            const int offset = obs - first_;
            if (offset >= 0 && offset < static_cast<int>(results_.size())) {
                *value = results_[static_cast<size_t>(offset)];
                return true;
            }
            if (next) {
                Fill(obs);
                *value = results_[0];
                return true;
            }
        }
        // One observation: the window slides when it follows the last one
        // and is summed afresh otherwise, so that values that changed
        // between two calls at one observation are read again.
        if (running_ && next && newest == newest_ + 1) Slide(newest);
        else Rebuild(newest);
        *value = Result();
        return true;
    }
    // The statistics of the windows ending at first + i + lag for i below
    // count into out, sliding from one to the next; false when this state
    // does not serve the request.
    bool ServeBlock(const RPNequation* eq, const SeriesSlot& slot, int32_t op, int n, int first, int count,
                    double* out) {
        if (eq->panelPage || (eq->targetKind != 0 && !eq->series.empty() && eq->series[0].data == slot.data))
            return false;
        Key(eq, slot, op, n, first);
        results_.clear();
        for (int i = 0; i < count; ++i) {
            const int newest = first + i + lag_;
            int lo = 0, hi = 0;
            if (!Clip(newest, &lo, &hi)) {
                out[i] = NA;
                continue;
            }
            if (running_ && newest == newest_ + 1) Slide(newest);
            else Rebuild(newest);
            out[i] = Result();
        }
        lastObs_ = first + count - 1;
        return true;
    }
    // Whether this state holds the window of the request.
    bool Holds(const RPNequation* eq, const SeriesSlot& slot, int32_t op, int n) const {
        return eq == eq_ && slot.data == data_ && slot.lag == lag_ && op == op_ && n == n_ &&
               eq->observationLimit == limit_;
    }
    // Within a pass the series read do not change: results may be computed
    // ahead.
    static int& Passes() {
        static int depth = 0;
        return depth;
    }
    static bool InPass() { return Passes() > 0; }
    // Forgets the state (the data may have changed).
    void Reset() {
        eq_ = nullptr;
        results_.clear();
        running_ = false;
    }

private:
    // Observations computed ahead at a time: long enough that the loop's
    // set-up is paid rarely, short enough that a pass that stops early
    // wastes little.
    static constexpr int kRun = 4096;

    // A request for another window forgets the state.
    void Key(const RPNequation* eq, const SeriesSlot& slot, int32_t op, int n, int obs) {
        if (Holds(eq, slot, op, n)) return;
        eq_ = eq;
        data_ = slot.data;
        lag_ = slot.lag;
        op_ = op;
        n_ = n;
        limit_ = eq->observationLimit;
        shrinking_ = op >= OP_MAV;
        partner_ = shrinking_ ? op - 16 : op;
        extremes_ = partner_ == OP_MOVMAX || partner_ == OP_MOVMIN;
        results_.clear();
        running_ = false;
        lastObs_ = obs - 2;
    }

    static void Compensated(double& sum, double& carry, double value) {
        double y = value - carry;
        double t = sum + y;
        carry = (t - sum) - y;
        sum = t;
    }

    // The results of the observations first, first + 1, ... of one run.
    void Fill(int first) {
        first_ = first;
        const int count = std::min(kRun, std::max(limit_ - first, 1));
        results_.assign(static_cast<size_t>(count), NA);
        for (int k = 0; k < count; ++k) {
            const int newest = first + k + lag_;
            int lo = 0, hi = 0;
            if (!Clip(newest, &lo, &hi)) continue;
            if (running_ && newest == newest_ + 1) Slide(newest);
            else Rebuild(newest);
            results_[static_cast<size_t>(k)] = Result();
        }
    }

    // The observations lo ... hi of the window ending at newest that it
    // holds: all n inside the page for a strict window, else none; the part
    // inside the page for a shrinking one. False when there are none.
    bool Clip(int newest, int* lo, int* hi) const {
        *lo = newest - n_ + 1;
        *hi = newest;
        if (!shrinking_) return *lo >= 0 && *hi < limit_;
        *lo = std::max(*lo, 0);
        *hi = std::min(*hi, limit_ - 1);
        return *lo <= *hi;
    }

    double Result() const {
        // m: the valid values held.
        const int m = hi_ - lo_ + 1 - missing_;
        if (!shrinking_ && missing_ > 0) return NA;
        if (partner_ == OP_MOVOBS) return m;
        if (partner_ == OP_MOVNAS) return n_ - m;
        if (m <= 0) return NA;
        if (extremes_) return data_[ring_[head_ & mask_]];
        Moments w;
        w.m = m;
        w.s = centre_ * m + s1_;
        w.ss2 = std::max(s2_ - s1_ * s1_ / m, 0.0);
        return FromMoments(partner_, w, n_);
    }

    // From the window ending at newest - 1 to the one ending at newest:
    // each end moves by at most one.
    void Slide(int newest) {
        newest_ = newest;
        if (!shrinking_) {
            // A strict window keeps its n observations. The value that
            // leaves and the one that enters change each sum by one
            // compensated step: the difference of their deviations, and
            // of their squares as (a - b)(a + b).
            const double leaving = data_[lo_], entering = data_[hi_ + 1];
            if (!extremes_ && valid_ > 0 && !IsMissing(leaving) && !IsMissing(entering)) {
                const double out = leaving - centre_, in = entering - centre_;
                Compensated(s1_, c1_, in - out);
                Compensated(s2_, c2_, (in - out) * (in + out));
                ++lo_;
                ++hi_;
            } else {
                Remove(lo_++);
                Add(++hi_);
            }
        } else {
            int lo = 0, hi = 0;
            Clip(newest, &lo, &hi);
            for (int t = lo_; t < lo && t <= hi_; ++t) Remove(t);
            for (int t = std::max(hi_ + 1, lo); t <= hi; ++t) Add(t);
            lo_ = lo;
            hi_ = hi;
        }
        if (!extremes_ && ++moves_ >= n_) Rebuild(newest);
    }

    void Add(int t) {
        // The first valid value after none (a window of NA behind) is the
        // new centre, so that its deviations start small.
        if (!extremes_ && valid_ == 0 && !IsMissing(data_[t])) {
            centre_ = data_[t];
            s1_ = c1_ = s2_ = c2_ = 0;
        }
        Enter(t);
    }

    // Adds observation t about the present centre.
    void Enter(int t) {
        const double x = data_[t];
        if (IsMissing(x)) {
            ++missing_;
            return;
        }
        if (!extremes_) {
            ++valid_;
            const double d = x - centre_;
            Compensated(s1_, c1_, d);
            Compensated(s2_, c2_, d * d);
            return;
        }
        // One queue: of the largest values for @MOVMAX, the smallest for
        // @MOVMIN (the comparison flips the sign).
        const int* ring = ring_.data();
        if (partner_ == OP_MOVMAX)
            while (tail_ != head_ && data_[ring[(tail_ - 1) & mask_]] <= x) --tail_;
        else
            while (tail_ != head_ && data_[ring[(tail_ - 1) & mask_]] >= x) --tail_;
        ring_[tail_++ & mask_] = t;
    }

    void Remove(int t) {
        const double x = data_[t];
        if (IsMissing(x)) {
            --missing_;
            return;
        }
        if (!extremes_) {
            --valid_;
            const double d = x - centre_;
            Compensated(s1_, c1_, -d);
            Compensated(s2_, c2_, -d * d);
            return;
        }
        if (tail_ != head_ && ring_[head_ & mask_] == t) ++head_;
    }

    void Rebuild(int newest) {
        running_ = true;
        newest_ = newest;
        moves_ = 0;
        missing_ = 0;
        valid_ = 0;
        Clip(newest, &lo_, &hi_);
        double sum = 0;
        int count = 0;
        for (int t = lo_; t <= hi_; ++t)
            if (!IsMissing(data_[t])) sum += data_[t], ++count;
        centre_ = count > 0 ? sum / count : 0;
        s1_ = c1_ = s2_ = c2_ = 0;
        if (extremes_) {
            // A queue never holds more than the window.
            unsigned size = 1;
            while (size < static_cast<unsigned>(n_) + 1) size <<= 1;
            if (ring_.size() != size) ring_.assign(size, 0);
            mask_ = size - 1;
            head_ = tail_ = 0;
        }
        for (int t = lo_; t <= hi_; ++t) Enter(t);
    }

    // What the results were computed for.
    const RPNequation* eq_ = nullptr;
    const double* data_ = nullptr;
    int lag_ = 0;
    int32_t op_ = 0;
    int n_ = 0;
    int limit_ = 0;
    bool shrinking_ = false;
    int32_t partner_ = 0;
    bool extremes_ = false;
    // The results of observations first_ ... and the last observation
    // asked for.
    int first_ = 0;
    std::vector<double> results_;
    int lastObs_ = 0;
    // The running window, ending at newest_ when running_.
    bool running_ = false;
    int newest_ = 0;
    int lo_ = 0, hi_ = -1;
    int moves_ = 0;
    int missing_ = 0;
    int valid_ = 0;
    double centre_ = 0, s1_ = 0, c1_ = 0, s2_ = 0, c2_ = 0;
    std::vector<int> ring_;
    unsigned mask_ = 0, head_ = 0, tail_ = 0;
};

// A few windows at once, so that a formula with several (a short and a
// long average, a maximum beside a minimum) slides each of them rather than
// summing afresh whenever another one was asked for in between.
class SlidingWindows {
public:
    SlidingWindow& For(const RPNequation* eq, const SeriesSlot& slot, int32_t op, int n) {
        for (SlidingWindow& state : states_)
            if (state.Holds(eq, slot, op, n)) return state;
        SlidingWindow& taken = states_[next_];
        next_ = (next_ + 1) % kStates;
        return taken;
    }
    void Reset() {
        for (SlidingWindow& state : states_) state.Reset();
    }

private:
    static constexpr int kStates = 4;
    SlidingWindow states_[kStates];
    int next_ = 0;
};

SlidingWindows& Sliding() {
    static SlidingWindows windows;
    return windows;
}

}  // namespace

void ResetSlidingWindow() { Sliding().Reset(); }

SlidingPassScope::SlidingPassScope() {
    ++SlidingWindow::Passes();
    Sliding().Reset();
}

bool IsSlidingWindowOpcode(int32_t op) { return Slides(op); }

bool WindowBlock(int32_t op, RPNequation* eq, int slotIndex, int first, int count, double length, double* out) {
    if (!Slides(op) || slotIndex < 0 || slotIndex >= static_cast<int>(eq->series.size())) return false;
    // What WindowLength would say without its error: an overlong window is
    // left to the one-by-one call that reports it.
    if (IsMissing(length) || std::trunc(length) <= 0) {
        for (int i = 0; i < count; ++i) out[i] = NA;
        return true;
    }
    if (std::trunc(length) > kMaxWindowLength) return false;
    const SeriesSlot& slot = eq->series[static_cast<size_t>(slotIndex)];
    // An expression that failed somewhere raises its error observation by
    // observation.
    if (slot.operand && !slot.operand->failed.empty()) return false;
    const int n = static_cast<int>(std::trunc(length));
    return Sliding().For(eq, slot, op, n).ServeBlock(eq, slot, op, n, first, count, out);
}
SlidingPassScope::~SlidingPassScope() {
    --SlidingWindow::Passes();
    Sliding().Reset();
}

double RowFunction(int32_t op, const double* values, int count, double value) {
    if (op == OP_COLUMNS) return count;
    if (op == OP_RVALCOUNT) {
        int equal = 0;
        for (int i = 0; i < count; ++i)
            equal += IsMissing(value) ? IsMissing(values[i]) : (!IsMissing(values[i]) && values[i] == value);
        return equal;
    }
    int n = 0, first = -1, last = -1, imin = -1, imax = -1;
    double s = 0, sumsq = 0, mn = DBL_MAX, mx = -DBL_MAX;
    for (int i = 0; i < count; ++i) {
        double x = values[i];
        if (IsMissing(x)) continue;
        ++n;
        if (first < 0) first = i;
        last = i;
        s += x;
        sumsq += x * x;
        if (x < mn) mn = x, imin = i;
        if (x > mx) mx = x, imax = i;
    }
    if (op == OP_RNAS) return count - n;
    if (op == OP_ROBS) return n;
    if (n == 0) return NA;
    double mean = s / n, ss = 0;
    for (int i = 0; i < count; ++i)
        if (!IsMissing(values[i])) ss += (values[i] - mean) * (values[i] - mean);
    switch (op) {
    case OP_RFIRST: return values[first];
    case OP_RLAST: return values[last];
    case OP_RSUM: return s;
    case OP_RMEAN: return mean;
    case OP_RMIN: return mn;
    case OP_RMAX: return mx;
    case OP_RIMIN: return imin + 1;
    case OP_RIMAX: return imax + 1;
    case OP_RIFIRST: return first + 1;
    case OP_RILAST: return last + 1;
    case OP_RSTDEV: case OP_RSTDEVS: return n - 1 >= 1 ? std::sqrt(ss / (n - 1)) : NA;
    case OP_RSTDEVP: return std::sqrt(ss / n);
    case OP_RVAR: case OP_RVARP: return ss / n;
    case OP_RVARS: return n - 1 >= 1 ? ss / (n - 1) : NA;
    case OP_RSUMSQ: return sumsq;
    default: return NA;
    }
}

namespace {

double WindowOfSlot(int32_t op, RPNequation* eq, const SeriesSlot& slot, int obs, int n) {
    const bool shrinking = op >= OP_MAV;
    const int32_t partner = shrinking ? op - 16 : op;
    if (Slides(op)) {
        double value = NA;
        if (Sliding().For(eq, slot, op, n).Serve(eq, slot, op, n, obs, &value)) return value;
    }
    std::vector<int> offsets;
    std::vector<double> weights;
    WindowOffsets(partner, slot.lag, n, offsets, weights);
    if (shrinking) {
        if (!ShrinkToPage(eq, obs, offsets, weights)) return NA;
    } else {
        for (int offset : {offsets.front(), offsets.back()})
            if (!ObsOffsetInRange(eq, obs, offset)) return NA;
    }
    std::vector<double> values(offsets.size());
    bool anyMissing = false;
    for (size_t k = 0; k < offsets.size(); ++k) {
        values[k] = SlotValue(slot, obs + offsets[k]);
        anyMissing |= IsMissing(values[k]);
    }
    if (anyMissing && !shrinking && partner != OP_MOVOBS && partner != OP_MOVNAS) return NA;
    return FromMoments(partner, Accumulate(values, weights), n);
}

}  // namespace

double WindowFunction(int32_t op, RPNequation* eq, int slotIndex, int obs, double length) {
    int n = 0;
    if (!WindowLength(length, &n)) return NA;
    const SeriesSlot& slot = eq->series[slotIndex];
    const double value = WindowOfSlot(op, eq, slot, obs, n);
    // A missing value of an expression's window may come from an
    // observation where the expression failed: its error is raised then.
    if (slot.operand && IsMissing(value)) slot.operand->RaiseFailureIn(obs + slot.lag - n + 1, obs + slot.lag);
    return value;
}

double WindowFunction2(int32_t op, RPNequation* eq, int slotX, int slotY, int obs, double length) {
    int n = 0;
    if (!WindowLength(length, &n)) return NA;
    const bool shrinking = op >= OP_MCOV;
    const int32_t partner = shrinking ? op - 5 : op;
    const SeriesSlot& sx = eq->series[slotX];
    const SeriesSlot& sy = eq->series[slotY];
    double sumx = 0, sumy = 0, inner = 0;
    std::vector<double> xs, ys;
    for (int k = 0; k < n; ++k) {
        bool inX = ObsOffsetInRange(eq, obs, sx.lag - k), inY = ObsOffsetInRange(eq, obs, sy.lag - k);
        if (!inX || !inY) {
            if (!shrinking) return NA;
            continue;
        }
        double x = SlotValue(sx, obs + sx.lag - k), y = SlotValue(sy, obs + sy.lag - k);
        if (IsMissing(x) || IsMissing(y)) {
            if (!shrinking) return NA;
            continue;
        }
        xs.push_back(x);
        ys.push_back(y);
        sumx += x;
        sumy += y;
        inner += x * y;
    }
    const double m = static_cast<double>(xs.size());
    if (m == 0) return NA;
    if (partner == OP_MOVINNER) return inner;
    double mx = sumx / m, my = sumy / m, sxy = 0, sxx = 0, syy = 0;
    for (size_t k = 0; k < xs.size(); ++k) {
        sxy += (xs[k] - mx) * (ys[k] - my);
        sxx += (xs[k] - mx) * (xs[k] - mx);
        syy += (ys[k] - my) * (ys[k] - my);
    }
    switch (partner) {
    case OP_MOVCOV: case OP_MOVCOVP: return sxy / m;
    case OP_MOVCOVS: return m - 1 > 0 ? sxy / (m - 1) : NA;
    case OP_MOVCOR: return sxx > 0 && syy > 0 ? sxy / std::sqrt(sxx * syy) : NA;
    default: return NA;
    }
}

double AnnuityPV(double r, double n, double pmt, double fv, double type) {
    if (n <= 0) return NA;
    if (r == 0) return fv + n * pmt;
    double t = type != 0 ? 1 : 0;
    double a = std::pow(1 + r, n), b = std::pow(1 + r, n - t);
    return pmt * (a - 1) / (r * b) + fv / a;
}

double AnnuityPMT(double r, double n, double pv, double fv, double type) {
    if (n <= 0) return NA;
    if (r == 0) return (pv - fv) / n;
    double t = type != 0 ? 1 : 0;
    double a = std::pow(1 + r, n), b = std::pow(1 + r, n - t);
    return r * b / (a - 1) * (pv - fv / a);
}

double AnnuityFV(double r, double n, double pmt, double pv, double type) {
    if (n <= 0) return NA;
    if (r == 0) return pv - n * pmt;
    double t = type != 0 ? 1 : 0;
    double a = std::pow(1 + r, n), b = std::pow(1 + r, n - t);
    return a * (pv - pmt * (a - 1) / (r * b));
}

double AnnuityNPER(double r, double pmt, double pv, double fv, double type) {
    if (pmt == 0 || r < -1) return NA;
    if (r == 0) return (pv - fv) / pmt;
    double t = type != 0 ? 1 : 0;
    double q = pmt * (1 + r * t) / r;
    double ratio = (q - fv) / (q - pv);
    if (!(ratio > 0)) return NA;
    return std::log(ratio) / std::log(1 + r);
}

namespace {

// The annuity residual pv - pmt (A - 1)/(r B) - fv/A as a function of the
// rate, restricted to rates of one sign.
class annuityFunction : public ScalarFunction {
public:
    double nper = 0, pmt = 0, pv = 0, fv = 0, type = 0;
    int sign = 1;
    bool Evaluate(double* f, double r) override {
        if (r == 0 || (r > 0) != (sign > 0) || r <= -1) return true;
        double t = type != 0 ? 1 : 0;
        double a = std::pow(1 + r, nper), b = std::pow(1 + r, nper - t);
        double value = pv - pmt * (a - 1) / (r * b) - fv / a;
        if (!std::isfinite(value)) return true;
        *f = value;
        return false;
    }
    double Precision() override { return 2.220446049250313e-16; }
    bool HasDerivative() override { return false; }
};

}  // namespace

double AnnuityRATE(double n, double pmt, double pv, double fv, double type) {
    if (IsMissing(n) || IsMissing(pmt) || IsMissing(pv) || IsMissing(fv) || IsMissing(type) || n <= 0) return NA;
    if (pv == n * pmt + fv) return 0;
    annuityFunction residual;
    residual.nper = n;
    residual.pmt = pmt;
    residual.pv = pv;
    residual.fv = fv;
    residual.type = type;
    double start = pv < n * pmt + fv ? 0.1 : -0.1;
    residual.sign = start > 0 ? 1 : -1;
    ScalarRootFinder finder;
    finder.Init(&residual);
    if (!finder.Solve(start)) return NA;
    return finder.x;
}

namespace {

double Pv(const double* a) { return AnnuityPV(a[0], a[1], a[2], 0, 0); }
double Pmt(const double* a) { return AnnuityPMT(a[0], a[1], a[2], 0, 0); }
double Fv(const double* a) { return AnnuityFV(a[0], a[1], a[2], 0, 0); }
double Rate(const double* a) { return AnnuityRATE(a[0], a[1], a[2], 0, 0); }
double Nper(const double* a) { return AnnuityNPER(a[0], a[1], a[2], 0, 0); }
double Pv4(const double* a) { return AnnuityPV(a[0], a[1], a[2], a[3], 0); }
double Pmt4(const double* a) { return AnnuityPMT(a[0], a[1], a[2], a[3], 0); }
double Fv4(const double* a) { return AnnuityFV(a[0], a[1], a[2], a[3], 0); }
double Rate4(const double* a) { return AnnuityRATE(a[0], a[1], a[2], a[3], 0); }
double Nper4(const double* a) { return AnnuityNPER(a[0], a[1], a[2], a[3], 0); }
double Pv5(const double* a) { return AnnuityPV(a[0], a[1], a[2], a[3], a[4]); }
double Pmt5(const double* a) { return AnnuityPMT(a[0], a[1], a[2], a[3], a[4]); }
double Fv5(const double* a) { return AnnuityFV(a[0], a[1], a[2], a[3], a[4]); }
double Rate5(const double* a) { return AnnuityRATE(a[0], a[1], a[2], a[3], a[4]); }
double Nper5(const double* a) { return AnnuityNPER(a[0], a[1], a[2], a[3], a[4]); }

void Window1(FormulaCell* a, int32_t op, RPNequation* eq, int obs) {
    a[0].number = WindowFunction(op, eq, a[0].slot, obs, a[1].number);
}
void Window2(FormulaCell* a, int32_t op, RPNequation* eq, int obs) {
    a[0].number = WindowFunction2(op, eq, a[0].slot, a[1].slot, obs, a[2].number);
}

constexpr BuiltinFunction MakeWindowRow(int32_t op) { return {op, "d_rd", nullptr, Window1, true}; }
constexpr BuiltinFunction MakeWindow2Row(int32_t op) { return {op, "d_rrd", nullptr, Window2, true}; }

constexpr BuiltinFunction kWindows[] = {
    {OP_PV, "d_ddd", Pv, nullptr},     {OP_PMT, "d_ddd", Pmt, nullptr},     {OP_FV, "d_ddd", Fv, nullptr},
    {OP_RATE, "d_ddd", Rate, nullptr},   {OP_NPER, "d_ddd", Nper, nullptr},    {OP_PV4, "d_dddd", Pv4, nullptr},
    {OP_PMT4, "d_dddd", Pmt4, nullptr},  {OP_FV4, "d_dddd", Fv4, nullptr},    {OP_RATE4, "d_dddd", Rate4, nullptr},
    {OP_NPER4, "d_dddd", Nper4, nullptr}, {OP_PV5, "d_ddddd", Pv5, nullptr},   {OP_PMT5, "d_ddddd", Pmt5, nullptr},
    {OP_FV5, "d_ddddd", Fv5, nullptr},  {OP_RATE5, "d_ddddd", Rate5, nullptr}, {OP_NPER5, "d_ddddd", Nper5, nullptr},
    MakeWindowRow(OP_MOVAV), MakeWindowRow(OP_MOVSUM), MakeWindowRow(OP_MOVSTDEV), MakeWindowRow(OP_MOVSTDEVP), MakeWindowRow(OP_MOVSTDEVS), MakeWindowRow(OP_MOVVAR), MakeWindowRow(OP_MOVVARP),
    MakeWindowRow(OP_MOVVARS), MakeWindowRow(OP_MOVMAX), MakeWindowRow(OP_MOVMIN), MakeWindowRow(OP_MOVSUMSQ), MakeWindowRow(OP_MOVSKEW),
    MakeWindowRow(OP_MOVKURT), MakeWindowRow(OP_MOVOBS), MakeWindowRow(OP_MOVNAS), MakeWindowRow(OP_MAV), MakeWindowRow(OP_MAVC),
    MakeWindowRow(OP_MSUM), MakeWindowRow(OP_MSTDEV), MakeWindowRow(OP_MSTDEVP), MakeWindowRow(OP_MSTDEVS), MakeWindowRow(OP_MVAR),
    MakeWindowRow(OP_MVARP), MakeWindowRow(OP_MVARS), MakeWindowRow(OP_MMAX), MakeWindowRow(OP_MMIN), MakeWindowRow(OP_MSUMSQ),
    MakeWindowRow(OP_MSKEW), MakeWindowRow(OP_MKURT), MakeWindowRow(OP_MOBS), MakeWindowRow(OP_MNAS),
    MakeWindow2Row(OP_MOVCOV), MakeWindow2Row(OP_MOVCOVP), MakeWindow2Row(OP_MOVCOVS), MakeWindow2Row(OP_MOVCOR),
    MakeWindow2Row(OP_MOVINNER), MakeWindow2Row(OP_MCOV), MakeWindow2Row(OP_MCOVP), MakeWindow2Row(OP_MCOVS),
    MakeWindow2Row(OP_MCOR), MakeWindow2Row(OP_MINNER),
};

}  // namespace

BuiltinFunctionRows WindowFunctionRows() {
    return {kWindows, static_cast<int>(sizeof kWindows / sizeof kWindows[0])};
}
