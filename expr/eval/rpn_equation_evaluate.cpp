// The evaluation of a compiled formula over a sample into its numeric or text
// target, the series assignment command's road to it, and the residuals of
// an assignment.
#include <algorithm>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/observation_sample.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "data/samples/sample.h"
#include "data/series/alpha_series.h"
#include "expr/compiler/rpn_compiler.h"
#include "expr/eval/rpn_code.h"
#include "expr/eval/rpn_equation.h"
#include "expr/eval/native_code.h"
#include "expr/eval/rpn_interpreter.h"
#include "expr/eval/window_functions.h"
#include "matrix/objects/matrix_objects.h"
#include "numerics/random/rnd_gen.h"

namespace {

// The target's values before a long run, kept against a user break. One
// buffer serves every run and keeps its largest size: a fresh allocation of
// a long series' size for each run cost more in page faults than the run
// itself. A run that starts while another holds it (an assignment made
// while a break is looked for) takes a buffer of its own. The values are
// kept stretch by stretch, each just before the run writes it (a break can
// only put back what was overwritten), so that the run finds the stretch in
// the cache where the copy read it; the copies are written past the cache,
// being read again only after a break.
class SavedTargetValues {
public:
    SavedTargetValues() : values_(busy_ ? &own_ : &shared_) {
        if (values_ == &shared_) busy_ = true;
    }
    ~SavedTargetValues() {
        if (values_ == &shared_) busy_ = false;
    }
    SavedTargetValues(const SavedTargetValues&) = delete;
    SavedTargetValues& operator=(const SavedTargetValues&) = delete;
    // Room for a run of count values, none kept yet.
    void Start(size_t count) {
        if (values_->size() < count) values_->resize(count);
        kept_ = 0;
    }
    // Appends the values from ... to - 1 after those kept before.
    void Keep(const double* from, const double* to) {
        double* into = values_->data() + kept_;
        kept_ += static_cast<size_t>(to - from);
#if defined(__SSE2__)
        if ((reinterpret_cast<uintptr_t>(into) & 15) != 0 && from < to) *into++ = *from++;
        for (; to - from >= 2; from += 2, into += 2) _mm_stream_pd(into, _mm_loadu_pd(from));
        if (from < to) *into = *from;
        _mm_sfence();
#else
        std::copy(from, to, into);
#endif
    }
    // Where the value of observation obs goes, for a run from observation
    // first whose values before obs are kept.
    double* KeptAt(int first) const {
        const uintptr_t start = reinterpret_cast<uintptr_t>(values_->data());
        return reinterpret_cast<double*>(start - static_cast<uintptr_t>(first) * sizeof(double));
    }
    // Takes the values up to a count from the run's start as kept by others.
    void KeptThrough(size_t count) {
        if (count > kept_) kept_ = count;
    }
    // Puts the kept values back from into on.
    void Restore(double* into) const { std::copy(values_->begin(), values_->begin() + kept_, into); }

private:
    static inline std::vector<double> shared_;
    static inline bool busy_ = false;
    std::vector<double> own_;
    std::vector<double>* values_;
    size_t kept_ = 0;
};

// Around a run through the range entry: whether the entry takes the
// observations one at a time and in order (a formula that reads its own
// target), with nothing kept until the caller asks, and neither once the
// run ends.
class SequentialRun {
public:
    SequentialRun(RPNequation& equation, bool sequential) : equation_(equation) { Set(sequential ? 1 : 0); }
    ~SequentialRun() { Set(0); }
    SequentialRun(const SequentialRun&) = delete;
    SequentialRun& operator=(const SequentialRun&) = delete;

private:
    void Set(int32_t sequential) {
        if (!equation_.native) return;
        equation_.native->bindings.sequential = sequential;
        equation_.native->bindings.saved = nullptr;
    }
    RPNequation& equation_;
};

// A long run pays for the translation of its formula at once, rather than
// after the interpreter's count of evaluations partway through it.
constexpr int kRunWorthTranslating = 4096;

// A formula that is one standard normal draw and nothing else (SERIES E =
// NRND): its observations take the generator's deviates in their order,
// and nothing in it can fail.
bool IsLoneNormalDraw(const RPNequation& eq) {
    const std::vector<int32_t>& code = eq.code;
    const size_t end = kCodeHeaderWords + 1 + OperandWordCount(OP_NRND);
    return eq.freshDraws && eq.drawCount == 1 && code.size() > end && code[kCodeHeaderWords] == OP_NRND &&
           code[end] == OP_END;
}

}  // namespace

nobject* RPNequation::EvaluateOverSample(const char* formula, const ObservationSample* sample, nobject* target,
                                         int flags) {
    if (ErrorPending()) return nullptr;
    Compile(formula, flags);
    if (ErrorPending()) return nullptr;
    if (!sample) sample = CurrentPageSample();
    if (!PrepareEvaluation(false)) return nullptr;
    if (!target && targetKind == kTargetCoefficient && !coefficients.empty()) {
        // A coefficient is set once, at the sample's first observation at
        // which every lag of the formula exists.
        SelectEvaluator(true);
        int obs = sample ? sample->FirstIncluded() : 0;
        obs = std::max(obs, -smallestLag);
        // An error the evaluation leaves stays pending with NA stored.
        *coefficientPointers[0] = evaluator(this, obs);
        coefficients[0].vector->MarkModified();
        return coefficients[0].vector;
    }
    if (!target && targetKind != kTargetCoefficient) target = GetResultObject();
    if (!target) return nullptr;
    if (targetKind != kTargetNumericSeries && targetKind != kTargetAlphaSeries) return nullptr;
    const bool textTarget = targetKind == kTargetAlphaSeries;
    nvMatrix* values = textTarget ? nullptr : dynamic_cast<nvMatrix*>(target);
    seriesAlpha* texts = textTarget ? dynamic_cast<seriesAlpha*>(target) : nullptr;
    if (textTarget ? !texts : (!values || !values->Data())) {
        SetErrorWithText(kErrorCannotModify, target->GetNameText(), vstring());
        return nullptr;
    }

    const int size = observationLimit;
    int first = sample ? sample->FirstIncluded() : 0;
    int last = sample ? sample->LastIncluded() : size - 1;
    first = std::max(first, 0);
    last = std::min(last, size - 1);
    const int lagT = series[0].lag;
    // Samples read at a lag reach as far as series do.
    for (const AuxiliarySlot& slot : auxiliaries) {
        if (!dynamic_cast<::sample*>(slot.object)) continue;
        smallestLag = std::min(smallestLag, slot.lag);
        largestLag = std::max(largestLag, slot.lag);
    }
    if (panelPage && (smallestLag != 0 || largestLag != 0)) {
        // Lags can cross a cross-section's end only where one lies within
        // their reach: without one in the observations the run reads, the
        // run needs no section tests.
        int from = std::max(first + std::min(smallestLag, 0), 0);
        int to = std::min(last + std::max(largestLag, 0), size - 1);
        bool boundary = false;
        viewObject* page = GetCurrentPage();
        for (int t = from; t < to && !boundary; ++t) boundary = !IsSameCrossSectionOf(page, t, 1);
        panelPage = boundary ? 1 : 0;
    }
    bool checked = (panelPage && (smallestLag != 0 || largestLag != 0)) || first + smallestLag < 0 ||
                   last + largestLag >= size;
    SelectEvaluator(checked);
    if (last - first + 1 >= kRunWorthTranslating) TranslateNativeCode();
    // The target itself stays inside the page.
    if (first + lagT < 0) first = -lagT;
    if (last + lagT >= size) last = size - lagT - 1;

    const unsigned char* mask = sample ? sample->Mask() : nullptr;
    auto included = [&](int obs) { return !sample || (mask ? mask[obs] != 0 : sample->IsIncluded(obs)); };
    DeferredError kept;
    if (textTarget) {
        // Each text is stored as the formula gives it, widening the series
        // up to the longest text it may hold; a longer one is cut, and told
        // once after the run.
        int longest = 0;
        for (int obs = first; obs <= last; ++obs) {
            if (!included(obs)) continue;
            evaluator(this, obs);
            const vstring& result = LastStringResult();
            const bool failed = ErrorPending();
            if (failed) kept.Capture();
            const char* text = failed ? "" : result.c_str();
            longest = std::max(longest, failed ? 0 : result.Length());
            texts->SetText(obs + lagT, text, 1);
            if (ErrorPending()) kept.Capture();
            // Widening moves the text array: slots that read the target
            // follow it.
            for (SeriesSlot& slot : series) {
                if (slot.object != target) continue;
                slot.width = texts->Width();
                slot.texts = slot.width > 0 ? texts->ElementBytes(0) : nullptr;
                if (!slot.texts) {
                    slot.texts = "";
                    slot.width = 0;
                }
            }
        }
        kept.Raise();
        if (!ErrorPending() && longest > GlobalMaximumAlphaLength()) SetError(kErrorAlphaTruncated);
        target->MarkModified();
        return target;
    }
    double* out = values->Data();
    // A long run looks for the user break every so many observations; a
    // break puts the target back as it was, so that the statement either
    // completes or changes nothing.
    constexpr int kBreakInterval = 1 << 14;
    const bool watchBreak = last - first + 1 > kBreakInterval;
    // A target that is NA all through the run (a series just made) has
    // nothing to keep: a break writes NA back, and no buffer of the run's
    // length is taken (it would stay with the program as long again as the
    // series).
    const bool keepsValues =
        watchBreak && std::any_of(out + first + lagT, out + last + lagT + 1, [](double x) { return !IsNA(x); });
    SavedTargetValues before;
    if (keepsValues) before.Start(static_cast<size_t>(last - first + 1));
    // Observations first ... keptTo - 1 have their earlier values kept. Every
    // road below writes the target in increasing order of observations and
    // keeps what it is about to write first, at least a break interval ahead.
    int keptTo = first;
    auto keepThrough = [&](int obs) {
        if (!keepsValues || obs < keptTo) return;
        const int end = std::min(last, std::max(obs, keptTo + kBreakInterval - 1));
        before.Keep(out + keptTo + lagT, out + end + lagT + 1);
        keptTo = end + 1;
    };
    int sinceCheck = 0;
    bool broken = false;
    auto breakSeen = [&](int observations) {
        if (!watchBreak || (sinceCheck += observations) < kBreakInterval) return false;
        sinceCheck = 0;
        if (ErrorPending()) kept.Capture();
        if (PumpMessages() == kErrorUserBreak) broken = true;
        return broken;
    };
    auto evaluateOneByOne = [&](int from, int to) {
        keepThrough(to);
        for (int obs = from; obs <= to && !broken; ++obs) {
            if (breakSeen(1)) break;
            if (!included(obs)) continue;
            out[obs + lagT] = evaluator(this, obs);
            if (ErrorPending()) kept.Capture();
        }
    };
    // Blocks of observations run in one dispatch when every observation reads
    // only data that no earlier observation of the run writes (the target
    // appears on the right at most as itself, unlagged) and lags cannot cross
    // cross-section ends; a block that meets an error runs one by one.
    bool independent = true;
    for (size_t s = 1; independent && s < series.size(); ++s)
        if (series[s].object == target) independent = false;
    bool blocks = independent && blockEvaluable && !(panelPage && checked);
    // Generated code runs the observations at which every read it inlines
    // exists (all of them unless the range tests are on) through its main
    // entry, or through its range entry in one loop of its own where each
    // observation is independent of the others; the others one by one
    // through its checking entry. Each run of included observations is one
    // range call, which stops after an observation that leaves an error so
    // that it is kept. A formula that reads its target at a lag runs through
    // the range entry's loop too, told to take the observations one at a
    // time in order, so that each reads the values stored before it: the
    // same evaluations as the main entry's, without a call for each.
    // Code without a range entry leaves a formula that runs in blocks to the
    // block interpreter, which is faster than an observation at a time.
    const bool nativeCode = native && (evaluator == native->checking || evaluator == native->main);
    if (IsLoneNormalDraw(*this)) {
        // The draws of each run of included observations a batch at a time:
        // the deviates the draws one by one give, in the same order.
        for (int from = first; from <= last && !broken;) {
            if (!included(from)) {
                ++from;
                continue;
            }
            int end = std::min(last, from + kBreakInterval - 1);
            for (int t = from + 1; t <= end; ++t)
                if (!included(t)) {
                    end = t - 1;
                    break;
                }
            if (breakSeen(end - from + 1)) break;
            keepThrough(end);
            CurrentRndGen().Normals(out + from + lagT, end - from + 1);
            drawCells[0] = out[end + lagT];
            from = end + 1;
        }
    } else if (nativeCode && (native->range || !blocks) && !(blocks && blockEvaluable == 2)) {
        // A formula whose distribution functions the block form takes over
        // a whole block at once runs in blocks even where code exists.
        const RPNRangeEvaluator range = native->range;
        const SequentialRun sequential(*this, !independent);
        const RPNEvaluator mainEntry = native->main;
        // With the range tests on, a page with cross-section ends among the
        // observations has no interior: every observation is checked.
        int from = first, to = last;
        if (checked) {
            from = panelPage ? last + 1 : std::max(first, -native->smallestLag);
            to = std::min(last, size - 1 - native->largestLag);
        }
        const bool whole = !sample || (mask ? first > last || std::find(mask + first, mask + last + 1, 0) == mask + last + 1
                                            : sample->GapCount() == 0);
        // A recursion over a sample without gaps runs one observation at a
        // time, waiting on the one before: the range entry keeps each value
        // it overwrites while it waits, rather than a pass of its own read
        // in the recursion's stead. Observations the range entry writes are
        // contiguous from the run's start, so what it keeps stays in order
        // with what the other roads keep.
        const bool rangeKeeps = keepsValues && range && !independent && whole;
        auto runInterior = [&](int low, int high) {
            for (int obs = low; obs <= high && !broken;) {
                if (!whole && !included(obs)) {
                    ++obs;
                    continue;
                }
                int end = std::min(high, obs + kBreakInterval - 1);
                if (!whole)
                    for (int t = obs + 1; t <= end; ++t)
                        if (!included(t)) {
                            end = t - 1;
                            break;
                        }
                if (breakSeen(end - obs + 1)) break;
                if (!rangeKeeps) keepThrough(end);
                if (range) {
                    // Values kept before are kept again, unchanged: the
                    // observations were not yet written.
                    if (rangeKeeps) native->bindings.saved = before.KeptAt(first);
                    for (int next = obs; next <= end;) {
                        next = range(this, next, end, out + next + lagT);
                        if (ErrorPending()) kept.Capture();
                    }
                    if (rangeKeeps) {
                        native->bindings.saved = nullptr;
#if defined(__SSE2__)
                        _mm_sfence();
#endif
                        before.KeptThrough(static_cast<size_t>(end - first + 1));
                        keptTo = std::max(keptTo, end + 1);
                    }
                } else {
                    for (int t = obs; t <= end; ++t) {
                        out[t + lagT] = mainEntry(this, t);
                        if (ErrorPending()) kept.Capture();
                    }
                }
                obs = end + 1;
            }
        };
        SlidingPassScope pass;
        if (from > to) {
            evaluateOneByOne(first, last);
        } else {
            evaluateOneByOne(first, from - 1);
            runInterior(from, to);
            evaluateOneByOne(to + 1, last);
        }
    } else if (!blocks) {
        // Only the target changes while the sample is walked.
        SlidingPassScope pass;
        evaluateOneByOne(first, last);
    } else {
        // A sample that includes every observation of the run takes the
        // block's results straight into the target (the observations of a
        // block that fails are all evaluated again); one with gaps takes them
        // through a buffer, observation by included observation. A mask is
        // read once for the run, a byte an observation.
        const bool whole = !sample || (mask ? first > last || std::find(mask + first, mask + last + 1, 0) == mask + last + 1
                                            : sample->GapCount() == 0);
        double buffer[kBlockObservations];
        for (int from = first; from <= last && !broken; from += kBlockObservations) {
            int count = std::min(kBlockObservations, last - from + 1);
            if (breakSeen(count)) break;
            keepThrough(from + count - 1);
            if (!RPNEvaluateBlock(this, from, count, whole ? out + from + lagT : buffer)) {
                evaluateOneByOne(from, from + count - 1);
                continue;
            }
            if (!whole)
                for (int i = 0; i < count; ++i)
                    if (included(from + i)) out[from + i + lagT] = buffer[i];
        }
    }
    if (broken) {
        // The break is what the statement reports, not an error of the
        // observations before it.
        if (keepsValues) before.Restore(out + first + lagT);
        else std::fill(out + first + lagT, out + last + lagT + 1, NA);
        kept.Raise();
        ClearError();
        SetError(kErrorUserBreak);
        return target;
    }
    kept.Raise();
    // The kept error stays pending for the caller; the target was written
    // where the formula could be evaluated.
    SavedError saved;
    target->MarkModified();
    return target;
}

int EvaluateFormulaRun(RPNequation& equation, int first, int last, double* out) {
    // Still counting towards its translation (neither the interpreter
    // chosen for good nor code installed).
    if (!equation.native && equation.evaluator != RPNEvaluate && last - first + 1 >= kRunWorthTranslating)
        equation.TranslateNativeCode();
    const NativeCode* native = equation.native.get();
    const RPNEvaluator evaluator = equation.evaluator;
    auto oneByOne = [&](int from, int to) {
        for (int obs = from; obs <= to; ++obs) {
            out[obs - first] = equation.evaluator(&equation, obs);
            if (ErrorPending()) return obs + 1;
        }
        return to + 1;
    };
    const bool nativeCode = native && native->range && (evaluator == native->checking || evaluator == native->main);
    const std::vector<SeriesSlot>& series = equation.series;
    if (!nativeCode || series.empty() || (equation.checkFlag && equation.panelPage) || ErrorPending())
        return oneByOne(first, last);
    // A formula that reads its own target has the range entry take the
    // observations one at a time and in order, each after the store of the
    // one before: the evaluations of the calls one by one, without a call
    // and an error test in this loop for each (a recursion run pass after
    // pass by an estimation pays them at every observation otherwise).
    bool independent = true;
    for (size_t s = 1; independent && s < series.size(); ++s)
        if (series[s].object == series[0].object) independent = false;
    const SequentialRun sequential(equation, !independent);
    int from = first, to = last;
    if (equation.checkFlag) {
        from = std::max(first, -native->smallestLag);
        to = std::min(last, equation.observationLimit - 1 - native->largestLag);
    }
    if (from > to) return oneByOne(first, last);
    const int before = oneByOne(first, from - 1);
    if (ErrorPending()) return before;
    for (int next = from; next <= to;) {
        next = native->range(&equation, next, to, out + (next - first));
        if (ErrorPending()) return next;
    }
    return oneByOne(to + 1, last);
}

nobject* RPNequation::Assign(const char* formula, const ObservationSample* sample) {
    if (ErrorPending()) return nullptr;
    nobject* target = nullptr;
    {
        // Series assignments take lags chosen by the data whatever the
        // procedure around them allows.
        ObservationFormulaScope permitted(1);
        target = EvaluateOverSample(formula, sample, nullptr, 0xa100);
    }
    if (!target) return nullptr;
    if (ErrorPending() && ErrorCode() != kErrorUserBreak && targetKind == kTargetNumericSeries)
        AppendErrorText("- Missing data generated");
    // Formula series that read the target follow its new values; the
    // warning of this assignment stays pending through their recomputation.
    const int type = target->GetTypeCode();
    if (type == kTypeSeries || type == kTypeAlpha) target->RecalculateDependents(-1, true);
    return target;
}

void RPNequation::ComputeResiduals(nobject* out, const ObservationSample* sample) {
    auto* residuals = dynamic_cast<nvMatrix*>(out);
    if (ErrorPending() || !residuals || !residuals->Data()) return;
    double* values = residuals->Data();
    const int length = residuals->GetLength();
    std::fill(values, values + length, NA);
    if (series.empty() || !PrepareEvaluation(false)) return;
    if (!sample) sample = CurrentPageSample();
    const SeriesSlot& target = series[0];
    if (!target.data) return;
    // Lags may reach past the page's ends: the evaluations test them.
    SelectEvaluator(true);
    const int first = std::max(sample ? sample->FirstIncluded() : 0, -smallestLag);
    const int last = std::min({sample ? sample->LastIncluded() : length - 1, length - 1, observationLimit - 1});
    for (int obs = std::max(first, 0); obs <= last && !ErrorPending(); ++obs) {
        if (sample && !sample->IsIncluded(obs)) continue;
        const double left = ObsOffsetInRange(this, obs, target.lag) ? target.data[obs + target.lag] : NA;
        const double right = evaluator(this, obs);
        values[obs] = IsMissing(left) || IsMissing(right) ? NA : left - right;
    }
}
