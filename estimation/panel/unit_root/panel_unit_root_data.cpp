// The run of a panel unit-root test: loading the cross-sections, the
// sample check with the automatic maximum lags, the preparation and the
// lag of every cross-section.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "estimation/panel/unit_root/panel_root_support.h"
#include "estimation/panel/unit_root/panel_unit_root.h"
#include "stats/unit_root/unit_root_test.h"
#include "stats/view_tables.h"
#include "workfile/pages/wf_structure.h"
#include "workfile/pages/workfile.h"

namespace {

// The longest run of consecutive included observations.
int LongestRun(const std::vector<unsigned char>& mask) {
    int best = 0, run = 0;
    for (unsigned char m : mask) {
        // A gap restarts the count, so the mask 1 1 0 1 1 1 gives 3, not 5.
        run = m ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

int Count(const std::vector<unsigned char>& mask) { return static_cast<int>(std::count(mask.begin(), mask.end(), 1)); }

std::string RunSampleText(workfile& page) {
    sample* current = page.pageSample;
    if (!current) return "";
    return SampleTextOf(*current).c_str();
}

}  // namespace

void SetPendingErrorDetail(const std::string& detail) {
    if (!ErrorPending()) return;
    // Code and subject are copied out first, because the error is cleared before it is set again
    // with the new detail.
    const int code = ErrorCode();
    const std::string subject = CurrentError().subject.c_str();
    ClearError();
    SetErrorWithChars(code, subject.c_str(), detail.c_str());
}

// Sizes every per-cross-section array from sections, which must therefore be filled before. In the
// lag arrays -1 stands for not set, which the sample check and the lag choice both test for.
void PanelUnitRootData::ResetArrays() {
    const size_t n = sections.size();
    observations.assign(n, 0);
    maxLag.assign(n, -1);
    userLag.assign(n, -1);
    lag.assign(n, -1);
    status.assign(n, 0);
    bandwidth.assign(n, -1);
    intermediate.assign((n + 1) * 7, NA);
    bandwidthRecord.assign(n * 7, -1);
    for (PanelRootResult& result : results) {
        result.code = 0;
        for (double& v : result.values) v = NA;
    }
    resultCount = 0;
}

PanelUnitRootData PanelUnitRootData::FromSections(std::vector<PanelCrossSection> sections, bool panelMode,
                                                  const PanelUnitRootOptions& options) {
    PanelUnitRootData run;
    run.panelMode = panelMode;
    run.sections = std::move(sections);
    run.ResetArrays();
    // The sample check reads the options and the arrays just reset, so it comes last. When the
    // options fail the run is still returned, unchecked, and Prepare stops on the pending error.
    if (run.ApplyOptions(options)) run.CheckSamples();
    return run;
}

PanelUnitRootData PanelUnitRootData::FromPanelSeries(series& shown, workfile& page,
                                                     const PanelUnitRootOptions& options) {
    WFStructure* structure = page.structure;
    sample* current = page.pageSample;
    if (!structure || !current || !page.IsPanel()) {
        SetError(kErrorIllegalVariableList);
        return PanelUnitRootData();
    }
    const int count = structure->CrossSectionCount();
    std::vector<PanelCrossSection> sections(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        PanelCrossSection& section = sections[static_cast<size_t>(i)];
        section.label = structure->GetCrossSectionLabel(i);
        int first = 0, last = -1;
        // A cross-section without a range keeps its label and place with empty arrays, so index i
        // stays aligned; the sample check then counts no observations and gives it status 0.
        if (!structure->GetCrossSectionRange(i, &first, &last) || last < first) continue;
        const size_t length = static_cast<size_t>(last - first + 1);
        section.values.resize(length);
        section.inSample.assign(length, 0);
        for (int t = first; t <= last; ++t) {
            // Rows past the end of the series read as NA. With a range of 40 to 59 the arrays hold
            // 20 entries and page observation 40 sits at index 0.
            const double v = t < shown.Count() ? shown.Value(t) : NA;
            // The value is stored even outside the sample; only the mask leaves it out. Lags of
            // the first sample observations can so reach pre-sample data.
            section.values[static_cast<size_t>(t - first)] = v;
            if (current->IsIncluded(t) && !IsNA(v)) section.inSample[static_cast<size_t>(t - first)] = 1;
        }
    }
    // The sample's text first: describing it gives up on a pending error
    // and would clear an error of the options.
    const std::string text = RunSampleText(page);
    PanelUnitRootData run = FromSections(std::move(sections), true, options);
    run.sampleText = text;
    return run;
}

PanelUnitRootData PanelUnitRootData::FromSeriesList(const std::vector<series*>& members,
                                                    const std::vector<std::string>& names, workfile& page,
                                                    const PanelUnitRootOptions& options) {
    if (members.empty()) {
        SetError(kErrorIllegalVariableList);
        return PanelUnitRootData();
    }
    sample* current = page.pageSample;
    const int length = page.ObservationCount();
    std::vector<PanelCrossSection> sections(members.size());
    for (size_t i = 0; i < members.size(); ++i) {
        PanelCrossSection& section = sections[i];
        section.label = i < names.size() ? names[i] : "";
        // Each member spans the whole page, so index t means the same observation in every
        // section. A null or short member is left NA there and is masked out.
        section.values.assign(static_cast<size_t>(length), NA);
        section.inSample.assign(static_cast<size_t>(length), 0);
        series* member = members[i];
        for (int t = 0; t < length; ++t) {
            const double v = member && t < member->Count() ? member->Value(t) : NA;
            section.values[static_cast<size_t>(t)] = v;
            // Without a current sample every non-missing observation is taken.
            if ((!current || current->IsIncluded(t)) && !IsNA(v)) section.inSample[static_cast<size_t>(t)] = 1;
        }
    }
    const std::string text = RunSampleText(page);
    PanelUnitRootData run = FromSections(std::move(sections), false, options);
    run.sampleText = text;
    return run;
}

// Sets the observation count, status and maximum lag of one cross-section. Status becomes 1 when
// it is usable and stays -1 when it has too few observations; CheckSamples turns -1 into 0 when
// there are none at all.
void PanelUnitRootData::CheckCrossSection(int i) {
    const PanelCrossSection& section = sections[static_cast<size_t>(i)];
    const size_t at = static_cast<size_t>(i);
    observations[at] = Count(section.inSample);
    status[at] = -1;
    // The least length a test needs: one difference with intercept and trend gives 1 + 2 + 1 = 4.
    // Both the total count and the longest unbroken run must reach it, so ten observations
    // scattered in pairs do not pass.
    const int m = differences + deterministic + 1;
    if (observations[at] < m) return;
    const int T = LongestRun(section.inSample);
    if (T < m) return;
    status[at] = 1;
    ++usable;
    if (!autoSelect || userLag[at] >= 0) {
        // Zero rather than -1, since DetermineLags leaves out a cross-section whose maximum lag is
        // negative. A positive user lag replaces this zero there.
        maxLag[at] = 0;
    } else if (maxLag[at] < 0) {
        // trunc(min(trunc((T - m) / 3), 12) * (T / 100)^(1/4)), the
        // division by 3 in whole numbers.
        const int q = std::min((T - m) / 3, 12);
        // With T = 30 and m = 2, 28 / 3 gives 9, and 9 * 0.740 = 6.66 is cut to 6. A maximum lag
        // that is already set is not recomputed.
        const int rule = static_cast<int>(std::trunc(q * std::pow(T / 100.0, 0.25)));
        maxLag[at] = std::max(rule, 0);
    }
}

void PanelUnitRootData::CheckSamples() {
    if (ErrorPending()) return;
    // CheckCrossSection adds to this count, so it must start from zero.
    usable = 0;
    // Large panels report every 50 cross-sections, lists every 10 members.
    PanelProgress progress("Checking sample ... ", N());
    const int every = panelMode ? (N() > 2000 ? 50 : 0) : 10;
    for (int i = 0; i < N(); ++i) {
        if (every > 0 && i % every == 0) progress.Report(i);
        CheckCrossSection(i);
        if (observations[static_cast<size_t>(i)] == 0 && status[static_cast<size_t>(i)] == -1)
            status[static_cast<size_t>(i)] = 0;
    }
    // An empty cross-section counts here too and makes the smallest count 0, which stops a
    // balanced run in Prepare.
    smallestObs = N() > 0 ? *std::min_element(observations.begin(), observations.end()) : 0;
    largestObs = N() > 0 ? *std::max_element(observations.begin(), observations.end()) : 0;
    totalObs = 0;
    for (int count : observations) totalObs += count;
    // Only the largest count decides: one cross-section with two observations is enough to go on,
    // even if the others are empty.
    if (largestObs <= 1) SetErrorWithChars(kErrorInsufficientObservations, "", "for unit root test");
}

void PanelUnitRootData::NoteLag(int p) {
    // A negative lag marks a cross-section left out and must not enter the range.
    if (p < 0) return;
    if (smallestLag < 0 || p < smallestLag) smallestLag = p;
    if (largestLag < 0 || p > largestLag) largestLag = p;
}

bool PanelUnitRootData::Prepare() {
    if (ErrorPending()) return false;
    if (N() <= 0) {
        SetErrorWithChars(kErrorInsufficientObservations, "", "encountered in UROOT");
        return false;
    }
    // Lags come before the common sample, because its reach depends on userLag[0], which
    // DetermineLags may fill in. The lags are thus judged on each member's own sample.
    if (!DetermineLags()) return false;
    if (balanced) {
        // One common sample: the observations where every member, lagged as
        // far as the test reaches, exists.
        if (smallestObs < deterministic + 2) {
            SetErrorWithChars(kErrorInsufficientObservations, "", "for unit root testing");
            return false;
        }
        const int a = userLag[0];
        // One difference and lag 2 reach back 1 + 1 + 2 = 4 observations; the next two lines
        // shorten this for tests that use no lagged differences.
        int reach = differences + 1 + std::max(a, 0);
        if (testCode == kPanelRootFisherPp) reach = differences + 1;
        if (testCode == kPanelRootHadri) reach = differences;
        const size_t length = sections[0].values.size();
        std::vector<unsigned char> common(length, 1);
        for (const PanelCrossSection& section : sections)
            for (size_t t = 0; t < length; ++t) {
                bool ok = section.inSample[t] != 0;
                for (int j = 1; ok && j <= reach; ++j)
                    ok = t >= static_cast<size_t>(j) && !IsNA(section.values[t - static_cast<size_t>(j)]);
                if (!ok) common[t] = 0;
            }
        // The common sample keeps the lag reach as pre-sample data.
        if (Count(common) < deterministic + 2) {
            SetErrorWithChars(kErrorInsufficientObservations, "", "for unit root testing");
            return false;
        }
        for (PanelCrossSection& section : sections) section.inSample = common;
        equalObservations = true;
        const bool lagBased = testCode != kPanelRootFisherPp && testCode != kPanelRootHadri &&
                              testCode != kPanelRootHarrisTzavalis;
        // userLag[0] is still negative here when the first cross-section was passed over before a
        // common lag was set, so there is no lag to share.
        if (a < 0 && lagBased) {
            SetErrorWithChars(kErrorIllegalLag, "", "in UROOT");
            return false;
        }
        for (int i = 0; i < N(); ++i) observations[static_cast<size_t>(i)] = Count(common);
    }
    if (deterministic == 0) {
        if (testCode == kPanelRootHadri) {
            SetErrorWithChars(kErrorInvalidOption, "NONE", "for Hadri UROOT test");
            return false;
        }
        if (testCode == kPanelRootIps) {
            SetErrorWithChars(kErrorInvalidOption, "NONE", "for IPS UROOT test");
            return false;
        }
    }
    // Only code 2, intercept and trend, passes when Breitung is the chosen test; a summary run is
    // not stopped here.
    if (testCode == kPanelRootBreitung && deterministic != 2) {
        SetErrorWithChars(kErrorInvalidOption, "NONE or CONST", "for Breitung UROOT test");
        return false;
    }
    return true;
}

// Gives each cross-section that takes part a lag of 0 or more and leaves the others at -1. It
// returns false only when the whole run must end. The order of the cases matters: tests without
// lags, unusable sections and a user lag of 0 are settled before the balanced, automatic and
// user-lag branches.
bool PanelUnitRootData::DetermineLags() {
    if (ErrorPending()) return false;
    const bool withLags = testCode == kPanelRootSummary || testCode == kPanelRootLlc ||
                          testCode == kPanelRootBreitung || testCode == kPanelRootIps ||
                          testCode == kPanelRootFisherAdf;
    PanelProgress progress(withLags ? "Determining lags ... " : "Determining bandwidth ... ", usable);
    int processed = 0;
    for (int j = 0; j < N(); ++j) {
        const size_t at = static_cast<size_t>(j);
        // A true result ends the run at once, with the remaining lags undecided.
        if (PumpMessages()) return false;
        if (status[at] == 1) {
            if (processed % 5 == 0) progress.Report(processed);
            ++processed;
        }
        const PanelCrossSection& section = sections[at];
        if (!withLags) {
            // The tests without lags need only enough observations.
            const int count = Count(section.inSample);
            // With an intercept, code 1, at least 4 observations are needed, while Hadri takes 2.
            // The lag 0 here only marks the cross-section as taking part.
            if (status[at] < 1) lag[at] = -1;
            else if (testCode == kPanelRootHadri) lag[at] = count >= 2 ? 0 : -1;
            else lag[at] = count > deterministic + 2 ? 0 : -1;
            continue;
        }
        if (maxLag[at] < 0 || status[at] < 1) {
            lag[at] = -1;
            continue;
        }
        if (userLag[at] == 0) {
            lag[at] = 0;
            continue;
        }
        UnitRootTest test;
        test.values = section.values;
        test.inSample = section.inSample;
        test.differences = differences;
        test.exogenous = deterministic;
        test.criterion = criterion;
        test.minLag = 0;
        if (balanced) {
            int f = userLag[0];
            if (f < 0) {
                // The smallest count sets one lag for all: 60 gives 1, 61 gives 2 and 101 gives 4.
                // Storing it in userLag lets later members, and Prepare, read it from the first
                // one.
                f = smallestObs <= 60 ? 1 : smallestObs <= 100 ? 2 : 4;
                userLag[at] = f;
            }
            // The common lag must leave enough observations.
            int left = 0;
            // Counts sample observations whose farthest needed value exists. With no difference
            // and f = 2 that is the value three rows back.
            for (size_t t = 0; t < section.values.size(); ++t)
                if (section.inSample[t] && t >= static_cast<size_t>(differences + f + 1) &&
                    !IsNA(section.values[t - static_cast<size_t>(differences + f + 1)]))
                    ++left;
            if (f > 0 && left <= deterministic + f + 2) {
                if (testCode != kPanelRootSummary) {
                    SetErrorWithChars(kErrorInsufficientObservations, "", "encountered in UROOT");
                    return false;
                }
                // A summary run goes on without its lag-based tests; the lag keeps the -1 from
                // ResetArrays. A single test has already failed above.
                lagTestsPossible = false;
                continue;
            }
            lag[at] = f;
            if (maxLag[at] >= 0) maxLag[at] = f;
            userLagFlag = true;
            // From here the run counts as one with a user lag, since the common lag replaces
            // automatic selection.
            autoSelect = autoMaxLag = userMaxLag = false;
        } else if (userLag[at] < 0) {
            test.lag = -1;
            test.maxLag = maxLag[at];
            const int chosen = test.SelectAdfLagLength(section.inSample, false, -1);
            if (chosen < 0) {
                // A user break ends the run. Any other error is cleared, because one left pending
                // would make the final return fail the run for all cross-sections.
                if (ErrorCode() == kErrorUserBreak) return false;
                // A failed choice only leaves this cross-section out.
                if (ErrorPending()) ClearError();
                lag[at] = -1;
                continue;
            }
            lag[at] = chosen;
        } else {
            const int u = userLag[at];
            int left = 0;
            for (size_t t = 0; t < section.values.size(); ++t)
                if (section.inSample[t] && t >= static_cast<size_t>(differences + u + 1) &&
                    !IsNA(section.values[t - static_cast<size_t>(differences + u + 1)]))
                    ++left;
            // With an intercept and u = 2 at least 6 usable observations are needed; 5 leave the
            // cross-section out without an error, unlike the balanced case.
            if (left <= deterministic + u + 2) {
                lag[at] = -1;
                continue;
            }
            maxLag[at] = u;
            lag[at] = u;
            userMaxLag = true;
        }
    }
    return !ErrorPending();
}
