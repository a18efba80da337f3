// The gradient contributions by observation of a linear panel fit, and the
// gradients view, MAKEGRADS and MAKEDERIVS of panel equations made of them.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/method_codes.h"
#include "estimation/panel/panel_estimator.h"
#include "estimation/panel/panel_forecast.h"
#include "estimation/panel/panel_handler.h"
#include "estimation/panel/panel_sample_structure.h"
#include "output/table/dense_table.h"
#include "workfile/pages/workfile.h"

// Forms the observation-by-observation gradient of the panel objective and shows it as columns or
// as a table. The estimator evaluates residuals at given coefficients, transforms them and the
// regressors alike, and multiplies the two; with instruments the regressors are first projected
// through the weighting matrix. The handler runs the fit at the stored estimates, repeats it where
// weights or a projection are needed, and copies the result into page-long columns. The table is
// built from the sums and means of those columns. A failure travels as a false or null return
// beside the shared pending error, which the stages test before going on.
bool PanelEstimatorLS::MakeGradientSeries(std::vector<std::vector<double>>& gradients, bool keepWeights) {
    return GradientContributions(results_.coefficients, gradients, keepWeights);
}

// Gives one column per coefficient, each as long as the page and zero wherever there is no
// observation. The columns are allocated once the residuals are ready, so a later failure can
// leave zero columns behind: callers must go by the return value, not by whether gradients is
// empty.
bool PanelEstimatorBase::GradientContributions(const RealVector& b, std::vector<std::vector<double>>& gradients,
                                               bool keepWeights) {
    gradients.clear();
    if (ErrorPending()) return false;
    const PanelSampleStructure& s = data_.dependent->Structure();
    // At least one column, so the matrices below still have a valid size when the page length is
    // zero.
    const int length = std::max(1, s.PageLength());
    PanelLsResids resids(s, settings_);
    // The order matters: the residuals at b come first, then their group means, then the means of
    // the data, because the transforms set up below read those means.
    ComputeResiduals(resids, b);
    resids.ResetMeans(settings_);
    resids.Vector().ComputeEffectsMeans(settings_, resids.Vector().means);
    data_.AllocateMeans(settings_.fixedBits | settings_.randomBits);
    data_.ComputeAllEffectsMeans(settings_);
    if (ErrorPending()) return false;
    const bool weighted = settings_.weightType != kWeightNone;
    PanelTransformSpec eSpec;
    SetupSpec(eSpec, resids.Vector().means, settings_, true, false, weighted);
    RealMatrix e;
    if (!e.Allocate(1, length)) return false;
    // Cells that the transform does not write stay at zero and so add nothing to a gradient.
    e.Fill(0.0);
    resids.Vector().WriteTransformed(e, &eSpec);
    if (ErrorPending()) return false;
    gradients.assign(static_cast<size_t>(k_), std::vector<double>(static_cast<size_t>(length), 0.0));
    const int* observations = nullptr;
    const int n = s.GetAllObs(&observations, nullptr);

    // Without instruments the objective is the sum of squared transformed residuals, whose
    // derivative for coefficient j at t is -2 e(t) x(j,t). With e = 0.5 and x = 3 the contribution
    // is -3. Both factors must have had the same effects removed and the same weights applied.
    if (!data_.instruments) {
        PanelTransformSpec xSpec;
        SetupSpec(xSpec, data_.regressors->means, settings_, true, true, weighted);
        RealMatrix x;
        if (!x.Allocate(k_, length)) return false;
        x.Fill(0.0);
        data_.regressors->WriteTransformed(x, &xSpec);
        if (ErrorPending()) return false;
        for (int q = 0; q < n; ++q) {
            const int t = observations[q];
            for (int j = 0; j < k_; ++j)
                gradients[static_cast<size_t>(j)][static_cast<size_t>(t)] = -2.0 * e(0, t) * x(j, t);
        }
        return true;
    }

    // With keepWeights the matrix already in instrumentWeighting_ is used as it stands. Otherwise
    // it is prepared afresh, which is refused for estimated GMM weights.
    if (!keepWeights) {
        if (settings_.HasEstimatedGmmWeights()) {
            SetError(kErrorInstrumentWeightsNotSaved);
            return false;
        }
        if (!PrepareInstrumentWeighting()) return false;
    }
    // Z'X of the transformed data, then Q = W (Z'X).
    PanelTransformSpec xSpec, zSpec;
    SetupSpec(xSpec, data_.regressors->means, settings_, true, true, weighted);
    SetupSpec(zSpec, data_.instruments->means, settings_, true, true, weighted);
    RealMatrix zx;
    data_.instruments->CrossProductWith(*data_.regressors, zx, &zSpec, &xSpec);
    if (ErrorPending()) return false;
    const int m = zx.rows;
    // The loops below index the weighting matrix by the instrument rows of Z'X, so its order has
    // to equal m or they would read outside it.
    if (instrumentWeighting_.order != m) {
        SetError(kErrorInstrumentWeightsNotSaved);
        return false;
    }
    RealMatrix q, z;
    if (!q.Allocate(m, k_) || !z.Allocate(m, length)) return false;
    // Q does not depend on the observation, so it is formed once here and each observation then
    // costs m products per coefficient instead of m squared.
    for (int j = 0; j < k_; ++j)
        for (int a = 0; a < m; ++a) {
            double sum = 0.0;
            for (int c = 0; c < m; ++c) sum += instrumentWeighting_(a, c) * zx(c, j);
            q(a, j) = sum;
        }
    z.Fill(0.0);
    data_.instruments->WriteTransformed(z, &zSpec);
    if (ErrorPending()) return false;
    // The regressor is replaced by z(t)'Q, its projection through the instruments. Summed over t
    // the columns give -2 X'Z W Z'e, the derivative of e'Z W Z'e for a symmetric W. With a
    // projected value of 1.5 and e = 2 the contribution is -6.
    for (int r = 0; r < n; ++r) {
        const int t = observations[r];
        for (int j = 0; j < k_; ++j) {
            double projected = 0.0;
            for (int a = 0; a < m; ++a) projected += z(a, t) * q(a, j);
            gradients[static_cast<size_t>(j)][static_cast<size_t>(t)] = -2.0 * projected * e(0, t);
        }
    }
    return true;
}

// With gradient set the columns are gradients; otherwise they are derivatives, which for a linear
// fit are the regressors themselves. The observations output counts the rows of the fit, not the
// length of the columns.
bool PanelHandler::ComputeGradientColumns(bool gradient, std::vector<std::vector<double>>& columns,
                                          int& observations, std::vector<std::string>* notes) {
    columns.clear();
    observations = 0;
    if (ErrorPending()) return false;
    Equation& eq = equation_;
    // The stored coefficients are the point at which everything below is evaluated, so an equation
    // without estimates is turned away first.
    if (!eq.estimated || !eq.estimates) {
        SetError(kErrorEstimatesNotValid);
        return false;
    }
    // GMM's objective is the weighted distance of the moments, not a sum
    // over observations that these columns would add up to.
    if (eq.coarseMethod == kMethodGMM) {
        SetErrorWithChars(kErrorNotWithThisMethod, "", "(GMM equation)");
        return false;
    }
    // An iterative fit is not estimated again: its columns are formed at
    // the stored estimates (a linear fit lays its regressors out for the
    // derivatives, and its gradients come from the estimation).
    PanelFit fit;
    fit.withGradients = gradient;
    // Derivatives need the data laid out but no estimation, so the fit stops after its setup.
    fit.setupOnly = !gradient;
    fit.derivativesAt = &eq.estimates->coefficients;
    if (!Fit(fit)) return false;
    if (notes) *notes = fit.derivativeNotes;
    // The contributions formed at the stored estimates above are those of
    // an unweighted least-squares fit. A weighted fit needs its GLS
    // weights, and an instrumental one its projection on the instruments:
    // the estimation runs again from the stored estimates to leave them,
    // and the contributions are formed at the stored estimates with them.
    if (fit.iterative && gradient && (fit.weighted || eq.coarseMethod == kMethodTSLS)) {
        PanelFit again;
        again.withGradients = true;
        again.gradientsAt = &eq.estimates->coefficients;
        if (!Fit(again)) return false;
        fit.gradients = std::move(again.gradients);
        // The count of derivatives gives k for an iterative fit, so it is matched to the new
        // gradients. The empty entries are not read, since this branch runs for gradients alone.
        fit.derivatives.assign(fit.gradients.size(), {});
    }
    const int count = page_->ObservationCount();
    // Column 0 of a linear fit is the dependent variable, so four columns mean three coefficients.
    const size_t k = fit.iterative ? fit.derivatives.size() : fit.columns.empty() ? 0 : fit.columns.size() - 1;
    if (k == 0) {
        SetErrorWithChars(kErrorNoCoefficients, "", "in regression portion of specification");
        return false;
    }
    // Page observations outside the rows of the fit keep NA, which separates them from a true zero
    // gradient.
    columns.assign(k, std::vector<double>(static_cast<size_t>(count), NA));
    for (size_t j = 0; j < k; ++j) {
        // The index j + 1 steps over the dependent variable in the columns of a linear fit.
        const std::vector<double>& source =
            gradient ? fit.gradients[j] : fit.iterative ? fit.derivatives[j] : fit.columns[j + 1];
        for (int t : fit.rows)
            if (static_cast<size_t>(t) < source.size())
                columns[j][static_cast<size_t>(t)] = source[static_cast<size_t>(t)];
    }
    observations = static_cast<int>(fit.rows.size());
    return !ErrorPending();
}

namespace {

// Cell flags of the gradients table: right-aligned and centred.
constexpr uint32_t kRight = 2;
constexpr uint32_t kCentre = 4;

}  // namespace

// The caller owns the returned table; null means that an error is pending.
Table* PanelHandler::ShowGradients() {
    if (ErrorPending()) return nullptr;
    std::vector<std::vector<double>> columns;
    std::vector<std::string> derivativeNotes;
    int n = 0;
    if (!ComputeGradientColumns(true, columns, n, &derivativeNotes)) return nullptr;
    // The means below divide by n, so an empty fit has to end here.
    if (n == 0) {
        SetError(kErrorInsufficientObservations);
        return nullptr;
    }
    Equation& eq = equation_;
    const int k = static_cast<int>(columns.size());
    std::vector<double> sums(static_cast<size_t>(k), 0.0);
    for (int j = 0; j < k; ++j)
        for (double value : columns[static_cast<size_t>(j)])
            if (!IsMissing(value)) sums[static_cast<size_t>(j)] += value;
    // The row labels: the regressors the output names, else the
    // coefficients.
    std::vector<std::string> labels;
    // The separators are dropped and reading stops at the first "@", so later words do not become
    // row labels.
    for (const std::string& word : SplitLabelWords(eq.CoefficientLabelText(" * ", false))) {
        if (word == "@") break;
        if (word != "*") labels.push_back(UpperAscii(word));
    }
    const std::vector<std::string> references =
        SplitLabelWords(eq.coefficientListText ? *eq.coefficientListText : std::string());
    // Brings the labels to exactly k, cutting extras and adding blanks. A blank then takes the
    // coefficient reference at its position or, failing that, its number counted from one.
    labels.resize(static_cast<size_t>(k));
    for (size_t i = 0; i < labels.size(); ++i)
        if (labels[i].empty()) labels[i] = i < references.size() ? references[i] : std::to_string(i + 1);

    auto table = std::make_unique<DenseTable>(4, k + 20, 110, 0);
    table->SetTitle(vstring("Gradients of the Objective Function"));
    table->SetColumnWidth(0, 150);
    int row = 0;
    // This helper and the wrapping one advance the same row counter, so the order of the calls is
    // the order of the rows.
    auto line = [&](const std::string& text) { table->SetTextCharsAndFlags(0, row++, text.c_str(), 0); };
    // Long texts go over several rows, broken between words.
    auto wrapped = [&](const std::string& text) {
        std::string current;
        size_t from = 0;
        while (from < text.size()) {
            size_t to = text.find(' ', from);
            if (to == std::string::npos) to = text.size();
            const std::string word = text.substr(from, to - from);
            from = to + 1;
            if (word.empty()) continue;
            // The 1 is the joining space: a line of 69 characters takes a word of 2 and reaches
            // 72, while one of 70 would reach 73 and is written out first. A single word longer
            // than 72 gets a row of its own, uncut.
            if (!current.empty() && current.size() + 1 + word.size() > 72) {
                line(current);
                current.clear();
            }
            current += (current.empty() ? "" : " ") + word;
        }
        // Writes the remainder; an empty text still takes one blank row.
        line(current);
    };
    wrapped("Gradients of the objective function at estimated parameters");
    line("Equation: " + (eq.HasName() ? UpperAscii(eq.GetNameChars()) : std::string("Untitled")));
    line("Method: " + (eq.estimates->panelMethodTitle.empty() ? eq.MethodTitleText(false)
                                                               : eq.estimates->panelMethodTitle));
    wrapped("Specification: " + UpperAscii(eq.specification));
    for (const std::string& note : derivativeNotes) line(note);
    table->SetRowRule(row++);
    table->SetTextCharsAndFlags(0, row, eq.labelText ? "Variable" : "Coefficient", kCentre);
    table->SetTextCharsAndFlags(1, row, "Sum   ", kRight);
    table->SetTextCharsAndFlags(2, row, "Mean   ", kRight);
    ++row;
    table->SetRowRule(row++);
    for (int i = 0; i < k; ++i) {
        const size_t u = static_cast<size_t>(i);
        table->SetTextCharsAndFlags(0, row, labels[u].c_str(), kCentre);
        table->SetNumberSpecAndFlags(1, row, sums[u], -9, kRight);
        table->SetNumberSpecAndFlags(2, row, sums[u] / static_cast<double>(n), -9, kRight);
        ++row;
    }
    table->SetRowRule(row++);
    table->HideRowsFrom(row);
    // On an error the unique_ptr frees the half-built table.
    if (ErrorPending()) return nullptr;
    return table.release();
}

Table* ShowPanelGradients(Equation& equation) {
    PanelHandler handler(equation);
    return handler.ShowGradients();
}

// Serves callers that need the columns alone: the observation count is dropped and no notes are
// asked for.
bool PanelGradientColumns(Equation& equation, bool gradient, std::vector<std::vector<double>>& columns) {
    PanelHandler handler(equation);
    int observations = 0;
    return handler.ComputeGradientColumns(gradient, columns, observations);
}
