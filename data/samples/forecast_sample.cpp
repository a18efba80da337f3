// Forecast samples: the forecast sample cut to the observations whose
// regressors exist, the presamples that start ARMA recursions before it,
// and the ARCH variance samples aligned with it. Unlike estimation samples
// the dependent variable need not exist (the forecast supplies it), nor,
// beyond the first forecast observation, its AR lags.
#include <algorithm>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "data/lists/var_list.h"
#include "data/samples/estimation_terms.h"
#include "data/samples/sample.h"

namespace {

// A missing value of the member at observation t (outside it counts as missing).
bool MissingAt(var_list& list, int member, int t) {
    double* x = list.ElementAt(member, t);
    return !x || IsMissing(*x);
}

}  // namespace

// The ends are first cut by lags, leads and AR reach alone; then each cross-section is scanned for
// missing values from a start that moves forward. Returns how many observations it took out of the
// mask.
int sample::AdjustForForecast(EstimationEquation& equation, bool firstOnly, bool ignoreArma) {
    if (ErrorPending()) return 0;
    var_list& variables = equation.Variables();
    // The dependent variable at its lag, and every regressor that is not text.
    var_list working(kListKindAny, variables.Count());
    // The dependent variable is kept even when it is text, so that index 0 of the working list
    // still means the dependent variable in the loops below.
    for (int i = 0; i < variables.Count(); ++i) {
        const VarListEntry& entry = variables.Entry(i);
        if (i > 0 && entry.object->GetValueTypeCode() == kTypeAlpha) continue;
        working.AddMember(entry.object, entry.shift, false, kAppendPosition, true, entry.writtenText.c_str());
    }
    ARMAstruct* arma = ignoreArma ? nullptr : equation.Arma();
    if (!arma && !firstOnly) return ExcludeEquationNA(equation);
    int p = 0;
    const int* arLags = nullptr;
    int arLagCount = 0;
    if (arma) {
        if (!arma->ExpandSeasonalLags()) return 0;
        p = arma->MaxArLag();
        arLags = arma->ArLags();
        arLagCount = arma->ArLagCount();
    }
    int excluded = 0;
    int minLag = 0, maxLag = 0;
    int endLimit = last;
    // Lags are negative, leads positive. With 100 observations a lead of 2 gives an end limit of
    // 97, since observation 98 would read 100; a lag of -1 gives 100 and cuts nothing.
    for (int i = 1; i < working.Count(); ++i) {
        int lag = working.GetMemberLag(i);
        minLag = std::min(minLag, lag);
        maxLag = std::max(maxLag, lag);
        endLimit = std::min(endLimit, count - lag - 1);
    }
    // A lead longer than the page would make the limit negative, and the loop that lowers last
    // would then read before the first mask byte.
    endLimit = std::max(endLimit, 0);
    // A residual p observations back needs its regressors there, at their own lags. A lag of -2
    // with a largest AR lag of 1 gives d = -3, so observations 0 to 2 are cut.
    const int d = minLag - p;
    const bool panel = Structure().HasIdentifiers();
    // On a panel a lag or lead may not cross into another cross-section, so the head and tail of
    // each section go, not just the ends of the page.
    if (panel)
        for (int t = first; t <= last; ++t)
            if (mask_[t] && ((d != 0 && !IsValidLag(t, d)) || (maxLag != 0 && !IsValidLag(t, maxLag)))) {
                mask_[t] = 0;
                ++excluded;
            }
    while (last > endLimit) {
        if (mask_[last]) {
            mask_[last] = 0;
            ++excluded;
        }
        --last;
    }
    while (first < -d && first <= last) {
        if (mask_[first]) {
            mask_[first] = 0;
            ++excluded;
        }
        ++first;
    }
    equation.BeginEvaluation();
    nobject* dependent = working.Count() > 0 ? working.Entry(0).object : nullptr;
    int sections = panel ? Structure().CrossSectionCount() : 1;
    for (int section = 0; section < sections; ++section) {
        int low = first, high = last;
        if (panel) {
            int sectionFirst, sectionLast;
            Structure().GetCrossSectionRange(section, &sectionFirst, &sectionLast);
            low = std::max(low, sectionFirst);
            high = std::min(high, sectionLast);
        }
        // Some tests apply only at start, so whenever it moves, all members are tested again at
        // the new place. Each repeat raises start, so the loop ends at the latest when start
        // passes high.
        int start = low;
        bool restart = true;
        while (restart && start <= high) {
            restart = false;
            for (int m = 0; m < working.Count() && !restart; ++m) {
                const VarListEntry& entry = working.Entry(m);
                // Coefficients and other objects hold no observations.
                if (!entry.object->IsSeries()) continue;
                bool isDependent = m == 0;
                bool laggedDependent = !isDependent && entry.object == dependent;
                for (int t = start; t <= high; ++t) {
                    if (!mask_[t]) continue;
                    bool missing = false;
                    // The dependent variable is never tested; when it comes
                    // back as a regressor, only at the start.
                    if (!isDependent && (!laggedDependent || t == start)) missing = MissingAt(working, m, t);
                    // The dependent variable is tested here too, because the AR recursion starts
                    // from its actual values. With AR lags 1 and 4 and firstOnly, a start of 10
                    // needs each series, at its own lag, at 9 and 6; later observations skip this
                    // test.
                    if (!missing && arLagCount > 0 && (!firstOnly || t == start))
                        for (int k = 0; k < arLagCount && !missing; ++k) missing = MissingAt(working, m, t - arLags[k]);
                    if (!missing) continue;
                    mask_[t] = 0;
                    ++excluded;
                    if (t == start) {
                        ++start;
                        restart = true;
                        break;
                    }
                }
            }
            // A start that was already excluded skipped the tests made only there, so the next
            // included observation has to go through them in another round.
            while (start <= high && !mask_[start]) {
                ++start;
                restart = true;
            }
        }
    }
    // Only without a panel does an empty result raise an error here; on a panel the caller has to
    // look at included.
    if (!panel) {
        UpdateBounds();
        if (included == 0) {
            SavedError saved;
            equation.EndEvaluation();
        }
        if (included == 0) {
            SetError(kErrorMissingData);
            return excluded;
        }
    }
    equation.EndEvaluation();
    UpdateBounds();
    MarkModified();
    return excluded;
}

// Without ARMA terms nothing is touched, neither the samples nor *initEnd. With them *initEnd is
// -1 unless the MA terms give an end above 0.
void sample::BuildArmaForecastSamples(EstimationEquation& equation, sample** backcast, sample** presample,
                                      int* initEnd, bool firstOnly) {
    ARMAstruct* arma = equation.Arma();
    if (!arma || ErrorPending()) return;
    if (!*presample) *presample = new sample(nullptr, -1, nullptr);
    *initEnd = -1;
    if (!arma->ExpandSeasonalLags()) return;
    const int p = arma->MaxArLag();
    if (Structure().HasIdentifiers()) {
        if (arma->MaTermCount() > 0) {
            SetErrorWithChars(kErrorPanelEquation, "MA and SMA terms not allowed", "");
            return;
        }
        (*presample)->SetAllTo(false);
        // In a section from 20 to 39 with observations 25 to 30 included and p = 2, the presample
        // takes 23 to 24 with firstOnly and 23 to 30 without. It never reaches back before the
        // section.
        for (int section = 0; section < Structure().CrossSectionCount(); ++section) {
            int low, high;
            Structure().GetCrossSectionRange(section, &low, &high);
            int firstIn = -1, lastIn = -1;
            for (int t = low; t <= high; ++t)
                if (mask_[t]) {
                    if (firstIn < 0) firstIn = t;
                    lastIn = t;
                }
            if (firstIn < 0) continue;
            int from = std::max(low, firstIn - p);
            int to = std::min(high, firstOnly ? firstIn - 1 : lastIn);
            for (int t = from; t <= to; ++t) (*presample)->Mask()[t] = 1;
        }
        (*presample)->UpdateBounds();
        (*presample)->AdjustForEquation(equation, false);
        return;
    }
    const int f = first;
    const int b = firstOnly ? f - 1 : last;
    if (arma->MaTermCount() > 0) {
        if (arma->MaInitEnd() > 0) *initEnd = std::min(arma->MaInitEnd(), count - 1);
        if (!*backcast) *backcast = new sample(nullptr, -1, nullptr);
        int c = arma->MaInitStart();
        if (c < 1 || f < 1) c = 0;
        c = std::min(c, f);
        // The backcast is empty when nothing precedes the forecast: f = 0 with firstOnly gives b =
        // -1.
        if (b < 0 || b < c) {
            (*backcast)->SetNone(c);
        } else {
            (*backcast)->SetRange(c, b);
            (*backcast)->AdjustForEquation(equation, true);
        }
        // The presample also covers the MA initialisation, which may end later than b: with b = 9
        // and *initEnd = 14 it runs from c to 14.
        int to = std::max(*initEnd, b);
        if (to < c)
            (*presample)->SetNone(c);
        else
            (*presample)->SetRange(c, to);
        (*presample)->AdjustForEquation(equation, true);
        if (arma->ArTermCount() > 0) (*presample)->ExtendForLags(p, &equation.Variables(), nullptr);
        return;
    }
    (*presample)->SetRange(f - p, b < 0 ? -1 : b);
    (*presample)->AdjustForEquation(equation, false);
}

void sample::AlignArchForecastSamples(sample& estimation, sample* presample, sample* output, bool firstOnly) {
    if (ErrorPending()) return;
    if (!output) {
        SetError(kErrorInternal);
        return;
    }
    // Copied first because the bounds of this sample change below, while output->first must still
    // give the original start.
    output->Copy(*this);
    if (Structure().HasIdentifiers()) {
        SetErrorWithChars(kErrorPanelEquation, "ARCH terms not allowed", "");
        return;
    }
    // The distance from the presample's start to the estimation start, put back below: starts of 8
    // and 10 give 2.
    const int a = presample ? estimation.first - presample->first : 0;
    first = std::max(first, estimation.first);
    last = std::max(last, estimation.first);
    // With firstOnly an estimation sample ending at 50 is stretched to 60 to meet a forecast from
    // 61 to 70; without firstOnly it ends with the forecast, at 70.
    estimation.last = firstOnly ? std::max(estimation.last, output->first - 1) : last;
    estimation.FillFromBounds();
    if (presample) {
        presample->first = std::max(estimation.first - a, 0);
        presample->last = estimation.last;
        presample->FillFromBounds();
    }
    FillFromBounds();
    if (firstOnly)
        output->FillFromBounds();
    else
        output->SetNone(last);
}
