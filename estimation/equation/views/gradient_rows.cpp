// The per-observation gradient contributions of the methods whose
// objective is not a plain sum of squares of a linear design: the scores of
// the binary, count, ordered and censored likelihoods, of the ARCH
// likelihood, and
// the terms -2 g e of the sum of squared ARMA innovations.
#include <algorithm>
#include <cmath>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_handler.h"
#include "estimation/equation/core/method_codes.h"
#include "estimation/equation/limited_dependent/censored_estimation.h"
#include "estimation/equation/limited_dependent/choice_estimation.h"
#include "workfile/pages/workfile.h"

// Decides which equations take their gradient from the estimation method instead of the
// specification's derivatives, and fills it with one column per coefficient and one element per
// page observation. Choice and censored models are prepared again and asked for their scores, ARCH
// has its own routine, and least squares with ARMA terms but no formula is differentiated
// numerically. Observations outside the estimation rows stay NA, and ShowGradients finds the rows
// again by that. The test and the branches of MethodGradientColumns must accept the same methods,
// since a method without a branch ends in an error.
bool EqHandler::UsesMethodGradients() const {
    const int method = equation_.coarseMethod;
    return method == kMethodBinary || method == kMethodCount || method == kMethodOrdered || method == kMethodArch ||
           method == kMethodCensored ||
           (method == kMethodLS && HasArmaTerms() && !formula_);
}

bool EqHandler::MethodGradientColumns(std::vector<std::vector<double>>& columns) {
    if (ErrorPending()) return false;
    const int method = equation_.coarseMethod;
    if (method == kMethodArch) return ArchScoreColumns(columns);
    if (method == kMethodBinary || method == kMethodCount || method == kMethodOrdered) {
        ChoiceRun run;
        if (!PrepareChoiceRun(run, true)) return false;
        // The value is dropped; the call comes before Information so that an error raised while
        // evaluating the likelihood ends the run first.
        run.model->LogLikelihood();
        if (ErrorPending()) return false;
        BorderedMatrix m;
        std::vector<std::vector<double>> scores;
        if (!run.model->Information(m, true, &scores)) return false;
        const int count = page_->ObservationCount();
        // Columns span the page while scores run over run.rows and start at index 1: with rows {3,
        // 5}, scores[1][0] lands in columns[0][3] and scores[1][1] in columns[0][5].
        columns.assign(run.model->b.size(), std::vector<double>(static_cast<size_t>(count), NA));
        for (size_t j = 0; j < columns.size(); ++j)
            for (size_t r = 0; r < run.rows.size(); ++r) columns[j][static_cast<size_t>(run.rows[r])] = scores[j + 1][r];
        return true;
    }
    if (method == kMethodCensored) {
        CensoredRun run;
        if (!SetupCensored(run, true)) return false;
        BorderedMatrix m;
        std::vector<std::vector<double>> scores;
        if (!run.model->Information(m, true, &scores)) return false;
        const int count = page_->ObservationCount();
        columns.assign(run.model->b.size(), std::vector<double>(static_cast<size_t>(count), NA));
        for (size_t j = 0; j < columns.size(); ++j)
            for (size_t r = 0; r < run.rows.size(); ++r) columns[j][static_cast<size_t>(run.rows[r])] = scores[j + 1][r];
        return true;
    }
    if (method == kMethodLS && HasArmaTerms() && !formula_) {
        // -2 g e with g = -de/db, the derivatives of the innovations taken
        // by central differences at the estimates.
        if (!equation_.estimated || !equation_.estimates) {
            SetError(kErrorEstimatesNotValid);
            return false;
        }
        std::vector<double>& b = equation_.estimates->coefficients;
        std::vector<double> e, up, down;
        if (!ComputeArmaResiduals(e, nullptr)) return false;
        columns.assign(b.size(), std::vector<double>(e.size(), NA));
        for (size_t j = 0; j < b.size(); ++j) {
            // The step is relative with a floor: b = 2 gives h = 2e-5, b = 0 gives 1e-7, so h is
            // never zero.
            const double saved = b[j], h = std::max(std::fabs(saved) * 1e-5, 1e-7);
            // b refers to the equation's stored estimates, so the shift is visible to
            // ComputeArmaResiduals. The saved value must go back before the failure test below, or
            // a failed evaluation would leave altered estimates behind.
            b[j] = saved + h;
            const bool a = ComputeArmaResiduals(up, nullptr);
            b[j] = saved - h;
            const bool c = a && ComputeArmaResiduals(down, nullptr);
            b[j] = saved;
            if (!c) return false;
            // The derivative of e squared is 2 e de/db: e = 0.5, up - down = 4e-5 and h = 2e-5
            // give 2 * 0.5 * 1 = 1.
            for (size_t t = 0; t < e.size(); ++t)
                if (!IsMissing(e[t])) columns[j][t] = 2.0 * e[t] * (up[t] - down[t]) / (2 * h);
        }
        return true;
    }
    SetError(kErrorNotWithThisMethod);
    return false;
}
