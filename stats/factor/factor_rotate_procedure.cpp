// The ROTATE procedure of the factor object: reads and validates the
// rotation options, builds the starting rotation or draws random ones with
// its own seeded generator, rotates once per start, keeps the start with
// the smallest criterion and stores it with its notes in the rotation
// results.
#include <ctime>
#include <memory>
#include <sstream>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/matrix_views.h"
#include "numerics/random/rnd_gen.h"
#include "stats/factor/factor_analysis.h"
#include "stats/factor/factor_dialog_records.h"
#include "stats/factor/factor_option_text.h"
#include "stats/factor/factor_rotate_spec.h"
#include "stats/factor/factor_rotation.h"

using namespace factor_text;

namespace {

// The previous options: a stored history text split at its commas.
void SplitOptions(const std::string& text, OptionList& list) {
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        item = TrimmedBlanks(item);
        // Blank items are skipped, so doubled or trailing commas add no empty option.
        if (!item.empty()) list.Add(item.c_str());
    }
}

// T from the initial type: identity, the stored T, or a user matrix (m x
// m, taken as T itself); random starts leave T for the draws.
void SetInitialRotation(RealMatrix& t, int start, const std::string& name, const FactorRotateResults& stored) {
    if (ErrorPending()) return;
    const int m = t.rows;
    if (start == kStartUnrotated) {
        t.Fill(0);
        for (int j = 0; j < m; ++j) t(j, j) = 1;
    } else if (start == kStartPrevious) {
        // Copies the stored T while it still exists; RotateFactors resets the stored rotation
        // after the starts have run.
        t.CopyFrom(stored.rotation);
    } else if (start == kStartUser) {
        if (name.empty()) {
            SetError(kErrorInternal);
            return;
        }
        nobject* found = FindPageObject(UpperAscii(name).c_str(), kTypeMatrix);
        if (!found) {
            // An error already raised by the lookup is left standing, so that the more specific
            // message is not replaced by "not found".
            if (!ErrorPending()) SetErrorWithChars(kErrorNotFound, UpperAscii(name).c_str(), "");
            return;
        }
        const RealMatrix user = RealMatrixFromMatrixObject(*static_cast<Matrix*>(found));
        // The size is checked before the copy, since t must stay m x m for the rotation.
        if (user.rows != m || user.columns != m) {
            SetErrorWithChars(kErrorSizeMismatch, "", "in user-specified initial transformation matrix");
            return;
        }
        t.CopyFrom(user);
    }
}

// The final measure is compared with the tolerance before the limit is looked at. With tolerance
// 0.00001, a measure of 0.000003 after 12 iterations reads as convergence achieved, 0.01 after 12
// of 25 as a failure to improve, and 0.01 after 25 of 25 as convergence not achieved.
std::string IterationNote(double measure, int iterations, double tolerance, int limit) {
    std::string text;
    if (!IsMissing(measure) && measure > tolerance && iterations < limit) text = "Failure to improve after ";
    else if (!IsMissing(measure) && measure < tolerance) text = "Convergence achieved after ";
    else if (iterations >= limit) text = "Convergence not achieved after ";
    text += std::to_string(iterations) + " iteration" + (iterations == 1 ? "" : "s");
    return text;
}

}  // namespace

// The stored rotation is not written until the starts have run, so the earlier exits, by bad
// options, a cancelled dialog or a user break, leave the previous rotation in place.
void FactorAnalysis::RotateFactors(const OptionList& given) {
    if (CheckFactors(2, true)) return;
    FactorRotateResults& stored = results.rotation;
    const int p = results.VariableCount(), m = results.FactorCount();
    OptionList list;
    bool anyOption = false;
    for (int i = 0; i < OptionList::kMaxOptions; ++i)
        if (!given.items[i].IsEmpty()) anyOption = true;
    // Given options are used as they are. Without them, the last history entry of an existing
    // rotation is split back into options, so a bare call starts from the previous settings.
    if (anyOption) list = given;
    else if (stored.rotated && !stored.history.empty()) SplitOptions(stored.history.back(), list);
    FactRotateTran spec(m, p, stored.rotated != 0, &list);
    // Without options, or with options that do not validate, the dialog
    // edits them when one may open; a failed check after OK is shown and
    // the dialog opens again.
    if (HasDialog("FACT_ROTATE") && FactorDialogsAllowed() && (!anyOption || !spec.Validate(false))) {
        FactorRotationRecord record(spec);
        for (;;) {
            if (RunDialog("FACT_ROTATE", record) != kDialogOk) {
                // Cancelling ends the procedure through the silent error, which leaves an error
                // pending for the caller.
                SetError(kErrorSilent);
                return;
            }
            if (spec.Validate(true)) break;
            ShowError();
        }
    }
    // When no dialog opens this is the first full check, so options that fail end the procedure
    // here.
    if (!spec.Validate(true)) return;
    const RealVector params = spec.GetParameterVector();
    if (ErrorPending()) return;
    const int g = spec.GetStarts();
    const double tolerance = spec.iteration.GetConvergence();
    const int limit = spec.iteration.GetMaxIterations();
    if (ErrorPending()) return;

    RealVector objectives, measures;
    IntVector iterations;
    RealMatrix l, t;
    if (!objectives.Allocate(g) || !measures.Allocate(g) || !iterations.Allocate(g) || !l.Allocate(p, m) ||
        !t.Allocate(m, m))
        return;
    // These defaults stay in place for starts that are not reached when the loop ends early, so
    // the stored arrays show them as missing with 0 iterations.
    objectives.Fill(NA);
    measures.Fill(NA);
    for (int i = 0; i < g; ++i) iterations[i] = 0;
    // The identity gives t defined contents before it is cloned below; random starts replace it on
    // each pass.
    t.Fill(0);
    for (int j = 0; j < m; ++j) t(j, j) = 1;
    long long seed = -1;
    if (spec.start == kStartRandom) {
        // The seed is settled once, ahead of the loop, so that the successive draws come from one
        // stream.
        spec.random.EnsureSeed(DrawRandomSeed);
        seed = spec.random.GetSeed();
    } else {
        SetInitialRotation(t, spec.start, spec.startMatrix, stored);
    }
    if (ErrorPending()) return;

    // Starting from the largest double lets the first start with a usable objective win. A
    // bestStart of -1 means that no start has succeeded yet.
    double best = 1.7976931348623157e308, bestInitial = NA;
    int bestStart = -1;
    // t0 holds the matrix a start began from and bestT0 the one behind the best result. For a
    // fixed start t0 already has its final value here; for random starts it is renewed after each
    // draw.
    RealMatrix bestL = l.Clone(), bestT = t.Clone(), bestT0 = t.Clone(), t0 = t.Clone();
    // The procedure's own generator: the user's stream is left alone.
    std::unique_ptr<RndGen> generator(CreateRndGen(spec.random.generator));
    if (!generator) {
        if (!ErrorPending()) SetError(kErrorInternal);
        return;
    }
    // For fixed starts the seed is still -1 and the cast wraps it to 4294967295. That has no
    // effect, because the generator is drawn from just for random starts.
    generator->Seed(static_cast<uint32_t>(seed));
    for (int i = 0; i < g; ++i) {
        if (PumpMessages() != 0 || ErrorCode() == kErrorUserBreak) break;
        if (spec.start == kStartRandom) {
            MakeRandomRotationStart(t, spec.randomType == 1, generator.get());
            if (ErrorPending()) return;
            // Must be copied before RotateLoadings, which leaves the resulting transformation in
            // t.
            t0.CopyFrom(t);
        }
        // A fresh copy of the estimated loadings for each start keeps the starts independent of
        // one another.
        RealMatrix a = results.loadings.Clone();
        double initial = NA;
        RotationOutputs out;
        // The outputs point at this start's slots, so the counts and measures of losing starts are
        // recorded too.
        out.iterations = &iterations[i];
        out.measure = &measures[i];
        out.initial = &initial;
        objectives[i] = RotateLoadings(l, t, a, spec.weights, spec.type == 1, spec.method, params, false, tolerance,
                                       limit, out);
        if (ErrorPending()) {
            // A start whose criterion fails is skipped; a break ends them all.
            if (ErrorCode() == kErrorUserBreak) break;
            ClearError();
            // The failed start may have left a number behind; NA keeps it out of the stored
            // objectives.
            objectives[i] = NA;
            continue;
        }
        // The strict comparison keeps the earliest start on a tie.
        if (!IsMissing(objectives[i]) && objectives[i] < best) {
            best = objectives[i];
            // Copies are needed because l and t are reused by the next start.
            bestL.CopyFrom(l);
            bestT.CopyFrom(t);
            bestT0.CopyFrom(t0);
            bestInitial = initial;
            bestStart = i;
        }
    }
    // Other failures were cleared inside the loop, so a pending error here is a user break or one
    // raised while copying; nothing has been stored yet.
    if (ErrorPending()) return;

    // When the rotation continues from the stored one, Clear is skipped. Its T was already copied
    // by SetInitialRotation, so the Reset below cannot lose the starting point.
    if (spec.start != kStartPrevious) stored.Clear(0);
    stored.Reset(m);
    stored.SetStarts(g);
    stored.rotated = 1;
    // Promax and Harris-Kaiser count as oblique whatever type was asked for, and Structure relies
    // on this flag to apply the factor correlation.
    stored.oblique = spec.type == 1 || spec.method == kRotPromax || spec.method == kRotHarrisKaiser ? 1 : 0;
    stored.rotationTime = static_cast<int>(std::time(nullptr));
    stored.initial.CopyFrom(bestT0);
    stored.initialObjective = bestInitial;
    stored.rotation.CopyFrom(bestT);
    // Stored zero-based; the note below adds one, so index 3 of 10 reads as draw 4 of 10.
    stored.bestStart = bestStart;
    stored.startObjectives.CopyFrom(objectives);
    stored.startMeasures.CopyFrom(measures);
    for (int i = 0; i < g; ++i) stored.startIterations[i] = iterations[i];
    stored.notes.clear();
    if (spec.method == kRotPromax || spec.method == kRotHarrisKaiser) {
        // A throwaway specification, built without options, that serves to word the pre-rotation;
        // it rotates nothing.
        FactRotateTran pre(m, p, false, nullptr);
        pre.method = kRotOrthomax;
        pre.parameter = spec.preParameter;
        stored.AppendNote("Orthogonal pre-rotation: " + pre.MethodText(true));
    }
    if (spec.weights != 0) stored.AppendNote(std::string(FactRotateTran::WeightLabel(spec.weights)) + " row weighting");
    stored.AppendNote("Initial loadings: " + spec.StartText());
    if (spec.start == kStartUser) stored.AppendNote("User-specified initial transformation: " + UpperAscii(spec.startMatrix));
    if (g > 1 && bestStart >= 0)
        stored.AppendNote("Results obtained from random draw " + std::to_string(bestStart + 1) + " of " +
                          std::to_string(g));
    // The convergence note describes the winning start, not the last one run.
    const double v = bestStart >= 0 ? measures[bestStart] : NA;
    const int k = bestStart >= 0 ? iterations[bestStart] : 0;
    stored.AppendNote(IterationNote(v, k, tolerance, limit));
    if (spec.iteration.showOptions) stored.AppendNote("Estimation settings: tol=" + G12(tolerance));
    // The eleventh chained rotation is refused with the rotation kept.
    stored.AppendHistory(spec.OptionSummary());
}
