// Estimation samples: the current sample narrowed to the observations an
// estimator can use (every variable present at every lag it is used at,
// lags inside the page and the cross-section, the formula defined, the
// residuals of AR terms present), and the two header lines of estimation
// output. Each operation works on this sample in place and counts what it
// excluded.
#include <algorithm>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/type_codes.h"
#include "core/settings/program_settings.h"
#include "core/settings/settings_keys.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "data/lists/var_list.h"
#include "data/samples/estimation_terms.h"
#include "data/samples/sample.h"
#include "data/series/series.h"

namespace {

// The exclusions of the window trimming differ in one bound.
enum class WindowKind { kMissing, kWithText };

bool AutoSeriesReportsErrors() { return GetProgramSettings().Option(kKeyAutoSerReportErr) != 0; }

bool IsTextMember(nobject* member) { return member->GetValueTypeCode() == kTypeAlpha; }
// Members with one value per observation: series, and vectors and
// matrices as long as the page. Coefficient vectors (the constant C of a
// regressor list) hold parameters, not observations.
bool HoldsObservations(nobject* member, int count) {
    // The order of the tests matters: the cast to nvMatrix runs only for type codes from
    // kTypeAnyMatrix up that are neither coefficients nor groups. On a page of 100 observations a
    // vector of 100 rows takes part, while one of 80 rows is passed over by the exclusions and not
    // treated as missing.
    if (member->IsSeries()) return true;
    int type = member->GetTypeCode();
    return type >= kTypeAnyMatrix && type != kTypeCoef && type != kTypeGroup &&
           static_cast<nvMatrix*>(member)->GetLength() >= count;
}
bool IsNumericMember(nobject* member, int count) {
    return member->GetValueTypeCode() != kTypeAlpha && HoldsObservations(member, count);
}

}  // namespace

// Shared by the list exclusions: the ends where a lag, a lead or the AR
// window leaves the page, and on panels every observation whose lag leaves
// its cross-section.
static int TrimWindow(sample& s, var_list& list, int p, WindowKind kind) {
    unsigned char* mask = s.Mask();
    int excluded = 0;
    // Lags are negative and leads positive, the value for t being read at t + lag. Clamping to 0
    // keeps the current observation inside the window even when every member is lagged or every
    // member is led.
    int minLag = std::min(list.GetMinLag(), 0);
    int maxLag = std::max(list.GetMaxLag(), 0);
    int endLimit = s.last;
    // A lead shortens the end: with 100 observations and a lead of 2 the last usable index is 97.
    // A lagged member gives a limit beyond the page, which the minimum ignores.
    for (int i = 0; i < list.Count(); ++i) endLimit = std::min(endLimit, s.count - 1 - list.GetMemberLag(i));
    if (s.Structure().HasIdentifiers()) {
        for (int t = s.first; t <= s.last; ++t) {
            if (!mask[t]) continue;
            // The AR order deepens the longest lag, so with minLag -1 and p 2 the observation t -
            // 3 must lie in the same cross-section as t. A zero offset needs no test.
            if ((minLag - p != 0 && !s.IsValidLag(t, minLag - p)) || (maxLag != 0 && !s.IsValidLag(t, maxLag))) {
                mask[t] = 0;
                ++excluded;
            }
        }
    }
    // With kMissing the end stops at first - 1, which is an empty sample; with kWithText it may
    // fall below first, down to 0. For first 10, last 11, 12 observations and a lead of 5,
    // endLimit is 6: kMissing stops at 9, kWithText at 6.
    int limit = kind == WindowKind::kWithText ? std::max(endLimit, 0) : std::max(endLimit, s.first - 1);
    while (s.last > limit) {
        // Only a byte that is still set is counted, so an observation already dropped by the
        // cross-section pass is not counted twice. The range test keeps an end that lies outside
        // the page from indexing the mask.
        if (s.last >= 0 && s.last < s.count && mask[s.last]) {
            mask[s.last] = 0;
            ++excluded;
        }
        --s.last;
    }
    // Afterwards either the sample is empty or first is at least p - minLag, so the callers' reads
    // at t - k plus a lag do not fall below 0. With p 2 and minLag -1, first rises to 3.
    while (s.first < p - minLag && (kind == WindowKind::kWithText || s.first < s.last + 1)) {
        if (s.first >= 0 && s.first < s.count && mask[s.first]) {
            mask[s.first] = 0;
            ++excluded;
        }
        ++s.first;
    }
    return excluded;
}

// Trims the window first and then scans each member in turn over what is left. When arma is given,
// its highest AR lag replaces arOrder; if its seasonal lags cannot be expanded, the sample is left
// untouched and 0 is returned.
int sample::ExcludeMissing(var_list& list, ARMAstruct* arma, int arOrder) {
    if (ErrorPending()) return 0;
    int p = arOrder;
    if (arma) {
        if (!arma->ExpandSeasonalLags()) return 0;
        p = arma->MaxArLag();
    }
    int excluded = TrimWindow(*this, list, std::max(p, 0), WindowKind::kMissing);
    p = std::max(p, 0);
    double** values = list.GetDataPointers(0);
    bool reportErrors = AutoSeriesReportsErrors();
    for (int m = 0; m < list.Count() && values; ++m) {
        // The reads below use column[t - k] with no shift added, so the member's lag has to be in
        // the pointer already. Without pointers only the window trimming takes effect.
        const double* column = values[m];
        nobject* member = list.Entry(m).object;
        if (!column || !HoldsObservations(member, count)) continue;
        bool automatic = member->IsUnnamedDerivedSeries() != 0;
        for (int t = first; t <= last; ++t) {
            if (!mask_[t]) continue;
            // AR residuals at t need the p observations before it as well. With p 2, a value
            // missing at 10 excludes 10, 11 and 12. The break, together with the mask test above,
            // counts an observation once however many values are missing.
            for (int k = 0; k <= p; ++k) {
                double x = column[t - k];
                if (!IsMissing(x)) continue;
                // An automatic series carries the error of its computation
                // in the missing value (a log of a negative number).
                if (k == 0 && automatic && reportErrors && DoubleBits(x) != kNABits) {
                    // Reached only for the value at t itself. A missing value met at k > 0, or one
                    // with the plain NA bits, excludes the observation without raising anything.
                    SetErrorFromNA(x);
                    if (ErrorPending()) return excluded;
                }
                mask_[t] = 0;
                ++excluded;
                break;
            }
        }
    }
    // The scan clears mask bytes but does not move first and last, so the bounds are refreshed
    // once, after the last member. Refreshing them inside the loops would shift the range being
    // walked.
    UpdateBounds();
    MarkModified();
    return excluded;
}

// The counterpart of ExcludeMissing for lists that may hold text: an empty string counts as a
// missing value. It reads element by element instead of through column pointers, and does not
// raise the error codes carried by automatic series.
int sample::ExcludeMissingWithText(var_list& list, int arOrder) {
    if (ErrorPending()) return 0;
    int p = std::max(arOrder, 0);
    int excluded = TrimWindow(*this, list, p, WindowKind::kWithText);
    for (int m = 0; m < list.Count(); ++m) {
        nobject* member = list.Entry(m).object;
        int lag = list.Entry(m).shift;
        bool text = IsTextMember(member) && member->IsSeries();
        // Text that is not a series, parameter vectors and matrices shorter than the page have no
        // value per observation, so they exclude nothing here.
        if (!text && !IsNumericMember(member, count)) continue;
        // The value of the member at observation s (before its lag).
        auto missingAt = [&](int s) {
            // GetText is given the shifted index, whereas ElementAt below takes the member's
            // position and the unshifted one. An element that cannot be reached counts as missing.
            if (text) return static_cast<series*>(member)->GetText(s + lag).IsEmpty();
            double* x = list.ElementAt(m, s);
            return !x || IsMissing(*x);
        };
        for (int t = first; t <= last; ++t) {
            if (!mask_[t]) continue;
            for (int k = 0; k <= p; ++k) {
                if (!missingAt(t - k)) continue;
                mask_[t] = 0;
                ++excluded;
                break;
            }
        }
    }
    UpdateBounds();
    MarkModified();
    return excluded;
}

// Wraps the member in a list of one and takes the text-aware route, so one call serves numeric and
// text series alike. A null member changes nothing and gives 0.
int sample::ExcludeMissingForSeries(nobject* member, int lag) {
    if (ErrorPending() || !member) return 0;
    var_list one(kListKindAny, 1);
    one.AddMember(member, lag, false, kAppendPosition, true, "");
    return ExcludeMissingWithText(one, 0);
}

// Drops an observation only when no member has a usable value there. With two series, NA and 5 at
// t keep the observation, NA and NA drop it. The window trimming still follows the lags of the
// whole list.
int sample::ExcludeAllMissing(var_list& list, int arOrder) {
    if (ErrorPending()) return 0;
    int excluded = TrimWindow(*this, list, std::max(arOrder, 0), WindowKind::kMissing);
    double** values = list.GetDataPointers(0);
    for (int t = first; t <= last; ++t) {
        if (!mask_[t]) continue;
        bool allMissing = true;
        // The first member with its values present settles the matter and ends the loop. Members
        // without observations are skipped and have no vote.
        for (int m = 0; m < list.Count() && allMissing; ++m) {
            if (!HoldsObservations(list.Entry(m).object, count)) continue;
            bool memberMissing = false;
            const double* column = values ? values[m] : nullptr;
            // One missing value among t to t - arOrder makes the whole member missing at t. A
            // member without a column counts as present and so keeps the observation.
            for (int k = 0; k <= arOrder && column && !memberMissing; ++k) memberMissing = IsMissing(column[t - k]);
            allMissing = memberMissing;
        }
        if (allMissing) {
            mask_[t] = 0;
            ++excluded;
        }
    }
    UpdateBounds();
    MarkModified();
    return excluded;
}

// --- the equation's formula --------------------------------------------------------------

namespace {

// The dependent value at t and the formula value there are both present.
// An error code carried by a missing dependent value is kept when the
// setting asks for it; every other evaluation error is dropped.
bool FormulaPresentAt(EstimationEquation& equation, int t, bool keepErrors, DeferredError& errors) {
    var_list& variables = equation.Variables();
    // The dependent variable is the first entry of the list. If the list is empty or the element
    // cannot be reached, y stays NA and the observation is reported as not present.
    double* dependent = variables.Count() > 0 ? variables.ElementAt(0, t) : nullptr;
    double y = dependent ? *dependent : NA;
    double value = equation.EvaluateAt(t);
    bool present = !IsMissing(value) && !IsMissing(y);
    // Raised after EvaluateAt, so the formula does not run with this error pending. The capture or
    // clearing that follows deals with it before the next observation is evaluated; with
    // keepErrors set, an error left by the evaluation itself is gathered as well.
    if (IsMissing(y) && keepErrors && DoubleBits(y) != kNABits) SetErrorFromNA(y);
    if (keepErrors)
        errors.Capture();
    else
        ClearErrorExceptBreak();
    return present;
}

}  // namespace

// Puts back what BeginEvaluation changed and updates the bounds with any
// error set aside, then raises the first gathered error.
static int FinishEquationPass(sample& s, EstimationEquation& equation, DeferredError& errors, int excluded) {
    {
        // The inner block ends the life of this object before errors.Raise() runs, so the clean-up
        // is over when the gathered error is raised.
        SavedError saved;
        equation.EndEvaluation();
        s.UpdateBounds();
        s.MarkModified();
    }
    errors.Raise();
    return excluded;
}

// Keeps the observations at which both the formula and the dependent variable are present, and
// with AR terms also present at the p observations before. Once BeginEvaluation has run, both
// branches must lead to FinishEquationPass, which makes the matching EndEvaluation call.
int sample::AdjustForEquation(EstimationEquation& equation, bool withAR) {
    if (ErrorPending()) return 0;
    equation.BeginEvaluation();
    int excluded = 0;
    DeferredError errors;
    bool reportErrors = AutoSeriesReportsErrors();
    var_list& variables = equation.Variables();
    int d = variables.Count() > 0 ? variables.GetMemberLag(0) : 0;
    ARMAstruct* arma = withAR ? equation.Arma() : nullptr;
    if (arma && arma->ExpandSeasonalLags()) {
        int p = arma->MaxArLag();
        // One state per observation so that the formula runs once at each.
        enum : unsigned char { kUndecided, kValid, kMissing };
        std::vector<unsigned char> state(static_cast<size_t>(count), kUndecided);
        // The far end of the dependent variable's reach. With a lead d it is t + d; otherwise the
        // AR order deepens the lag, so d -1 and p 2 give -3.
        int w = d > 0 ? d : d - p;
        for (int t = first; t <= last; ++t) {
            if (!mask_[t]) continue;
            // The cross-section tests come first, so the formula is not evaluated on behalf of an
            // observation that is dropped anyway.
            bool keep = IsValidLag(t, -p) && IsValidLag(t, w);
            // Stops at the first absent value. Neighbouring observations share most of their
            // window: with p 2, observations 10 and 11 both need 9 and 10, and the second one
            // finds them in state.
            for (int k = 0; keep && k <= p && t - k >= 0; ++k) {
                int s = t - k;
                // Observations before the sample are evaluated too, as presample values. Because
                // mask_[s] enters the keepErrors argument, one that is outside the sample, or
                // already dropped in this pass, excludes its followers without raising an error.
                if (state[static_cast<size_t>(s)] == kUndecided)
                    state[static_cast<size_t>(s)] =
                        FormulaPresentAt(equation, s, reportErrors && mask_[s], errors) ? kValid : kMissing;
                keep = state[static_cast<size_t>(s)] == kValid;
            }
            if (!keep) {
                mask_[t] = 0;
                ++excluded;
            }
        }
    } else {
        // This branch is also taken when the seasonal lags could not be expanded. An error left by
        // that attempt would otherwise be gathered as if it came from the first observation.
        ClearErrorExceptBreak();
        if (d != 0)
            for (int t = first; t <= last; ++t)
                if (mask_[t] && !IsValidLag(t, d)) mask_[t] = 0;
        for (int t = first; t <= last; ++t) {
            if (!mask_[t]) continue;
            if (!FormulaPresentAt(equation, t, reportErrors, errors)) {
                mask_[t] = 0;
                ++excluded;
            }
        }
    }
    return FinishEquationPass(*this, equation, errors, excluded);
}

// Tests the formula value alone, without looking at the dependent variable or AR lags. Evaluation
// errors are gathered whatever the automatic series setting says.
int sample::ExcludeEquationNA(EstimationEquation& equation) {
    if (ErrorPending()) return 0;
    equation.BeginEvaluation();
    int excluded = 0;
    DeferredError errors;
    for (int t = first; t <= last; ++t) {
        if (!mask_[t]) continue;
        double value = equation.EvaluateAt(t);
        // Captured at each observation so that the pass runs to the end of the sample; the error
        // surfaces only in FinishEquationPass, once the bounds are right.
        errors.Capture();
        if (IsMissing(value)) {
            mask_[t] = 0;
            ++excluded;
        }
    }
    return FinishEquationPass(*this, equation, errors, excluded);
}

// --- trimming, presamples, continuity ----------------------------------------------------

int sample::TrimToRange(int lag, int lead) {
    if (ErrorPending()) return 0;
    int excluded = 0;
    // lag is expected as zero or negative and lead as zero or positive. With lag -3 a sample
    // starting at 0 starts at 3; with lead 2 on 100 observations it ends at 97. Both loops stop
    // when one observation remains.
    while (first + lag < 0 && first < last) {
        mask_[first] = 0;
        ++first;
        ++excluded;
    }
    while (last + lead >= count && last > first) {
        mask_[last] = 0;
        --last;
        ++excluded;
    }
    // The loops above handle only the ends of the page. In a panel each cross-section has its own
    // ends, so every included observation is tested.
    if (Structure().HasIdentifiers()) {
        for (int t = first; t <= last; ++t) {
            if (mask_[t] && (!IsValidLag(t, lag) || !IsValidLag(t, lead))) {
                mask_[t] = 0;
                ++excluded;
            }
        }
    }
    UpdateBounds();
    MarkModified();
    return excluded;
}

// Adds up to n observations before each included one and then excludes those whose data are
// missing. The result counts what was excluded from the widened sample, not the net change from
// the sample before the call.
int sample::ExtendForLags(int n, var_list* list, EstimationEquation* equation) {
    if (ErrorPending()) return 0;
    // Only observations marked in this copy are extended; added ones are not extended in turn.
    // With n 2, observations 5 to 9 become 3 to 9.
    std::vector<unsigned char> before(mask_, mask_ + count);
    bool panel = Structure().HasIdentifiers();
    for (int t = 0; t < count; ++t) {
        if (!before[static_cast<size_t>(t)]) continue;
        for (int k = 1; k <= n; ++k) {
            // Presamples must not run into the preceding cross-section; without identifiers only
            // the start of the page limits them.
            if (panel ? !IsValidLag(t, -k) : t - k < 0) continue;
            mask_[t - k] = 1;
            // The exclusion passes below walk from first to last, so first has to move down for
            // them to reach the added observations. last needs no change because t - k lies before
            // t.
            first = std::min(first, t - k);
        }
    }
    int excluded = 0;
    // An equation takes precedence over the list. AR terms are left out of the check, so the added
    // observations need no further presample of their own.
    if (equation) {
        excluded = AdjustForEquation(*equation, false);
    } else if (list && list->Count() > 0) {
        // ExcludeMissing reads numeric columns, so text members are left out of the copied list.
        // The shifts are carried over, since the window trimming depends on them.
        var_list numeric(kListKindAny, list->Count());
        for (int i = 0; i < list->Count(); ++i)
            if (!IsTextMember(list->Entry(i).object))
                numeric.AddMember(list->Entry(i).object, list->Entry(i).shift, false, kAppendPosition, true,
                                  list->Entry(i).writtenText.c_str());
        excluded = ExcludeMissing(numeric, nullptr, 0);
    } else {
        UpdateBounds();
    }
    MarkModified();
    return excluded;
}

bool sample::MakeContinuous(bool report) {
    // Read before the mask changes, because the result tells whether there were gaps on entry.
    bool hadGaps = gaps != 0;
    if (hadGaps) {
        (void)report;  // the status-bar notice belongs to the shell
        int sections = Structure().HasIdentifiers() ? Structure().CrossSectionCount() : 1;
        // Each cross-section keeps its own last run. A section with the mask 1 1 0 1 1 1 0 keeps
        // positions 3 to 5; one with nothing included stays empty.
        for (int section = 0; section < sections; ++section) {
            int low = 0, high = count - 1;
            if (sections > 1) Structure().GetCrossSectionRange(section, &low, &high);
            // Everything before the last run of included observations goes.
            int t = high;
            while (t >= low && !mask_[t]) --t;
            while (t >= low && mask_[t]) --t;
            for (; t >= low; --t) mask_[t] = 0;
        }
        UpdateBounds();
    }
    // Runs even without gaps, since it also brings the stored sample text into line with the mask.
    // With no lines wanted, only the text is affected.
    DescribeForOutput(nullptr, false);
    return hadGaps;
}

int sample::ExcludeNonBinary(nvMatrix& values) {
    if (ErrorPending()) return 0;
    int excluded = 0;
    for (int t = first; t <= last; ++t) {
        if (!mask_[t]) continue;
        double* x = values.ElementAt(0, t);
        if (!x) continue;
        // NA stays in the sample here; only values that are present and differ from 0 and 1 go,
        // such as 0.5 or 2.
        if (!IsNA(*x) && *x != 0.0 && *x != 1.0) {
            mask_[t] = 0;
            ++excluded;
        }
    }
    UpdateBounds();
    MarkModified();
    return excluded;
}

// --- the output header ---------------------------------------------------------------------

namespace {

// The earliest start and latest end date of a set of observation spans.
struct DateSpan {
    // While this is false, start and end hold no meaningful dates, and the first call to Widen
    // takes both dates as given.
    bool any = false;
    DateValue start, end;
    void Widen(const DateValue& from, const DateValue& to) {
        if (!any || from.IsBefore(start)) start = from;
        if (!any || to.IsAfter(end)) end = to;
        any = true;
    }
    bool Same(const DateSpan& other) const {
        // Two dates count as equal when neither is before the other.
        return any == other.any && !start.IsBefore(other.start) && !other.start.IsBefore(start) &&
               !end.IsBefore(other.end) && !other.end.IsBefore(end);
    }
};

}  // namespace

// The pairs of a dated panel's sample text narrowed to the included
// observations over all cross-sections: each pair becomes the earliest
// included start date and the latest included end date. A pair with an
// offset leaves the text as it is (false). Adjusted when a span differs
// from the one its pair reaches before narrowing.
bool sample::DescribeDatedPanelPairs(const char* expanded, std::string* rewritten, bool* adjusted) {
    const SampleStructure& structure = Structure();
    const int sections = structure.CrossSectionCount();
    command pairs(expanded);
    bool changed = false;
    std::string out;
    for (;;) {
        vstring startToken(pairs.NextWord());
        if (startToken.IsEmpty() || ErrorPending()) break;
        vstring endToken(pairs.NextWord());
        // A start without an end cannot be described, so the caller keeps its text. rewritten and
        // adjusted are written only on success.
        if (endToken.IsEmpty() || ErrorPending()) return false;
        DateValue startDate, endDate;
        long long startOffset = 0, endOffset = 0;
        ResolveDateToken(&startDate, &startOffset, pairs, startToken, true);
        if (ErrorPending()) break;
        ResolveDateToken(&endDate, &endOffset, pairs, endToken, false);
        if (ErrorPending()) break;
        if (startOffset != 0 || endOffset != 0) return false;
        // The span the pair reaches over the cross-sections, and the span of
        // its included observations.
        DateSpan reach, used;
        for (int section = 0; section < sections; ++section) {
            long long a, b;
            // The same dates are resolved anew for each cross-section, since they fall on
            // different observations in each. A section where the pair finds no valid range is
            // skipped.
            ResolveDateToObs(&a, startDate, 0, true, section, nullptr);
            ResolveDateToObs(&b, endDate, 0, false, section, nullptr);
            if (a < 0 || b >= count || a > b) continue;
            // reach has to be widened before the two loops below move a and b inward. If one
            // section is included from 2002 and another from 2001, used starts at 2001.
            reach.Widen(structure.GetObsDate(a, false), structure.GetObsDate(b, false));
            while (a <= b && !mask_[a]) ++a;
            while (b >= a && !mask_[b]) --b;
            if (a <= b) used.Widen(structure.GetObsDate(a, false), structure.GetObsDate(b, false));
        }
        // A pair with no included observations disappears from the text, which counts as an
        // adjustment.
        if (!used.any) {
            changed = true;
            continue;
        }
        if (!used.Same(reach)) changed = true;
        if (!out.empty()) out += "  ";
        out += FormatDatePair(used.start, 0, true).c_str();
        out += " ";
        out += FormatDatePair(used.end, 0, false).c_str();
    }
    // Errors break out of the loop and end up here, before either output is written.
    if (ErrorPending()) return false;
    *rewritten = out;
    *adjusted = changed;
    return true;
}

// Narrows the stored sample text to the included observations where its form allows, then builds
// the two header lines from it. The result tells whether the text was adjusted.
bool sample::DescribeForOutput(std::vector<std::string>* lines, bool casesLabel) {
    if (ErrorPending()) return false;
    bool adjusted = false;
    std::string expanded = GetText(true).c_str();
    SetStoredText(expanded.c_str());
    DropExpandedText();
    std::string upper = expanded;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string rewritten;
    bool rewrite = false;
    // The search runs on an upper-case copy, so the condition is found in any case. A sample with
    // a condition keeps its expanded text and is not reported as adjusted.
    const bool condition = upper.find(" IF ") != std::string::npos;
    const bool oneSection = !Structure().HasIdentifiers() || Structure().CrossSectionCount() == 1;
    if (!condition && !oneSection && Structure().IsDatedPanel()) {
        rewrite = DescribeDatedPanelPairs(expanded.c_str(), &rewritten, &adjusted);
        if (ErrorPending()) {
            // A text that cannot be rewritten is no failure of the estimation: the error is
            // dropped and the expanded text stays.
            ClearError();
            rewrite = false;
        }
        if (!rewrite) adjusted = false;
    } else if (!condition && oneSection) {
        command pairs(expanded.c_str());
        rewrite = true;
        for (;;) {
            vstring startToken(pairs.NextWord());
            if (startToken.IsEmpty() || ErrorPending()) break;
            vstring endToken(pairs.NextWord());
            if (endToken.IsEmpty() || ErrorPending()) {
                rewrite = false;
                break;
            }
            long long a = ParseObsToken(startToken, 0, false);
            long long b = ParseObsToken(endToken, 0, true);
            if (ErrorPending()) {
                rewrite = false;
                break;
            }
            // Clamped before the comparison below, so a pair that merely runs past the page is not
            // called adjusted. On 100 observations an end index of 119 becomes 99 and is compared
            // as 99.
            a = std::max<long long>(a, 0);
            b = std::min<long long>(b, count - 1);
            long long start = a, end = b;
            while (start <= end && !mask_[start]) ++start;
            while (end >= start && !mask_[end]) --end;
            // Only the ends of the pair count. If 0 to 99 has its first three observations
            // excluded, start becomes 3 and the sample is adjusted; a gap in the middle leaves
            // both the pair and the flag alone.
            if (start != a || end != b) adjusted = true;
            if (start > end) continue;
            if (!rewritten.empty()) rewritten += "  ";
            rewritten += FormatObsLabel(start).c_str();
            rewritten += " ";
            rewritten += FormatObsLabel(end).c_str();
        }
        if (ErrorPending()) {
            ClearError();
            rewrite = false;
            adjusted = false;
        }
        // The flag is reported only together with a rewritten text, so the header does not say
        // adjusted above a range that was left as it was.
        if (!rewrite) adjusted = false;
    }
    if (rewrite) {
        SetStoredText(rewritten.c_str());
        DropExpandedText();
    }
    if (lines) {
        lines->clear();
        // Built after the text has been replaced, so the line shows the narrowed range. An
        // adjusted sample of 97 reads "Included observations: 97 after adjustments".
        lines->push_back(std::string("Sample") + (adjusted ? " (adjusted)" : "") + ": " + text.c_str());
        lines->push_back(std::string(casesLabel ? "Included cases: " : "Included observations: ") +
                         std::to_string(included) + (adjusted ? " after adjustments" : ""));
    }
    return adjusted;
}
