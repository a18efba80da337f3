// The lag-structure views of a VAR: lag order selection, the AR roots of
// the companion matrix, and the lag exclusion and Granger causality Wald
// tests.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "core/text/format_significant.h"
#include "core/text/temp_strings.h"
#include "core/text/vstring.h"
#include "command/command_processor.h"
#include "estimation/var/var.h"
#include "estimation/var/var_estimation.h"
#include "estimation/var/var_lags.h"
#include "estimation/var/var_text.h"
#include "estimation/var/var_view_helpers.h"
#include "graph/graph.h"
#include "matrix/dense/dense_views.h"
#include "matrix/dense/lapack_blas.h"
#include "matrix/dense/packed_factorisations.h"
#include "matrix/objects/matrix_objects.h"
#include "numerics/sampling/test_statistic_probabilities.h"
#include "output/table/dense_table.h"
#include "workfile/pages/workfile.h"

namespace {

// Builds the lag-structure results of an estimated VAR as tables, or a graph for the roots, and
// can store the same numbers as a named object. Lag selection refits the system at every candidate
// order on one common sample, while the roots and the Wald tests work from stored coefficients and
// never re-estimate. Each entry point refuses an unestimated VAR, and the two that save through
// StoreVarMatrix alone do so before any table is built. The Wald tests also need the inverse cross
// products in place before a statistic is formed. Tables are allocated larger than needed and cut
// at the last row written.
constexpr double kTwoPi = 6.283185307179586;
constexpr unsigned kLeft = 0, kRight = 2, kCentred = 4;

// The criteria at lag orders s .. maxLag: rows log L, LR, FPE, AIC, SC, HQ;
// column h + 1 the selected lags.
bool ComputeLagCriteria(VAREstimationWork& area, int maxLag, VarMatrix* criteria) {
    VAR& var = area.var;
    const int k = static_cast<int>(area.endogenous.size());
    const int d = static_cast<int>(area.exogenous.size());
    // Without exogenous terms a model of lag order 0 would have no regressors at all, so the
    // orders start at 1. With a constant and maxLag 4 there are h = 5 orders, 0 to 4; without one,
    // h = 4.
    const int first = d > 0 ? 0 : 1;
    const int h = maxLag - first + 1;
    // The column order is what makes one moment matrix serve every order: exogenous terms first,
    // then all variables at lag 1, all at lag 2, and so on. The model with q lags is then the
    // first d + k q columns. BuildRegressors orders variable by variable, so its regressors could
    // not stand in here.
    std::vector<VarTerm> terms(area.exogenous);
    for (int lag = 1; lag <= maxLag; ++lag)
        for (const VarTerm& term : area.endogenous) {
            VarTerm lagged = term;
            lagged.shift = term.shift - lag;
            terms.push_back(lagged);
        }
    // The sample must have every term of the longest model and the dependent values present. All
    // orders are then fitted on the same rows, without which their determinants and criteria could
    // not be compared. The rows also replace area.rows, which the caller prints in the sample
    // header.
    std::vector<VarTerm> all(terms);
    all.insert(all.end(), area.endogenous.begin(), area.endogenous.end());
    if (!area.DefineSample(all, &area.rows)) return false;
    const int t = static_cast<int>(area.rows.size());
    const int width = static_cast<int>(terms.size());
    // Strictly more rows than regressors keeps n - mq positive in the FPE ratio at every order.
    // With one exogenous term, 2 series and 4 lags the width is 9, so at least 10 rows are needed.
    if (t <= width) {
        SetErrorWithChars(kErrorInsufficientObservations, "", "for specified maximum lag length");
        return false;
    }
    (void)var;
    const std::vector<double> x = area.Gather(terms, area.rows);
    const std::vector<double> y = area.Gather(area.endogenous, area.rows);
    // The data are read once: every smaller model is a leading block.
    PackedSymMatrix moments;
    if (!CrossProducts(x.data(), t, width, &moments)) return false;
    RealMatrix xy;
    if (!xy.Allocate(width, k)) return false;
    const double one = 1.0, zero = 0.0, minusOne = -1.0;
    // X'Y for the longest model; row j belongs to regressor j, so its first mq rows are the
    // right-hand sides of a smaller model.
    dgemm_("T", "N", &width, &k, &t, &one, x.data(), &t, y.data(), &t, &zero, xy.data, &xy.ld, 1, 1);
    criteria->Reset(6, h + 1);
    for (double& value : criteria->values) value = NA;
    // The constant part of -2 log L / n for a k-variate normal, k (1 + log 2 pi). For k = 2 it is
    // about 5.676.
    const double c = k * (1 + std::log(kTwoPi));
    const double n = t;
    std::vector<double> logDet(static_cast<size_t>(maxLag) + 1, NA);
    // Slot 0 is the LR choice and slots 1 to 4 those of FPE, AIC, SC and HQ, matching criteria
    // rows 1 to 5. The criteria start at the longest model as the one to beat; LR starts at 0,
    // which stands if no test rejects.
    int select[5] = {0, maxLag, maxLag, maxLag, maxLag};
    bool rejected = false;
    // The orders run downwards because each step looks back at longer models: LR needs the log
    // determinant of order q + 1, and the minimum search reads the column of the current best
    // order, which must already be filled.
    for (int q = maxLag; q >= first; --q) {
        const int mq = d + k * q;
        const int column = q - first;
        std::vector<double> u(y);
        if (mq > 0) {
            // The leading block is copied since the factorisation works in place, and moments must
            // stay intact for the smaller orders still to come.
            PackedSymMatrix factor;
            if (!factor.Allocate(mq)) return false;
            for (int j = 0; j < mq; ++j)
                for (int i = j; i < mq; ++i) *factor.At(i, j) = *moments.At(i, j);
            if (PackedCholeskyWithTolerance(factor, 0, false, 1e-11) != 0) {
                SetError(kErrorNearSingular);
                return false;
            }
            // Holds X'Y on entry to the solve and the coefficients after it, one column per
            // equation.
            RealMatrix b;
            if (!b.Allocate(mq, k)) return false;
            for (int e = 0; e < k; ++e)
                for (int j = 0; j < mq; ++j) b(j, e) = xy(j, e);
            PackedCholeskySolveMatrix(b, factor);
            // u starts as a copy of y, so this leaves the residuals y - X b. Passing mq as the
            // inner dimension makes the product read just the leading mq columns of x.
            dgemm_("N", "N", &t, &k, &mq, &minusOne, x.data(), &t, b.data, &b.ld, &one, u.data(), &t, 1, 1);
        }
        std::vector<double> sigma(static_cast<size_t>(k) * static_cast<size_t>(k), 0.0);
        // Only the lower triangle of u'u is written here. The loop below divides by n, with no
        // degrees-of-freedom correction, as the likelihood requires, and mirrors the values so
        // that the determinant sees a full matrix.
        dsyrk_("L", "T", &k, &t, &one, u.data(), &t, &zero, sigma.data(), &k, 1, 1);
        for (int i = 0; i < k; ++i)
            for (int j = 0; j <= i; ++j) {
                const double value = sigma[static_cast<size_t>(j) * static_cast<size_t>(k) + static_cast<size_t>(i)] / n;
                sigma[static_cast<size_t>(j) * static_cast<size_t>(k) + static_cast<size_t>(i)] = value;
                sigma[static_cast<size_t>(i) * static_cast<size_t>(k) + static_cast<size_t>(j)] = value;
            }
        const double det = DeterminantOf(sigma, k);
        const double ld = std::log(det);
        // Indexed by lag order and not by column, so the lookup of order q + 1 holds whether the
        // columns start at 0 or 1. Criteria row 0 keeps the plain determinant until the loop over
        // orders ends, when it is turned into log L.
        logDet[static_cast<size_t>(q)] = ld;
        (*criteria)(0, column) = det;
        (*criteria)(2, column) = det * std::pow((n + mq) / (n - mq), k);
        (*criteria)(3, column) = ld + 2.0 * k * mq / n + c;
        (*criteria)(4, column) = ld + k * mq * std::log(n) / n + c;
        (*criteria)(5, column) = ld + 2.0 * k * mq * std::log(std::log(n)) / n + c;
        if (q < maxLag) {
            // Tests order q + 1 against q, and is stored in the column of the longer model. The
            // factor subtracts the regressors per equation of that longer model, mq + k: with n =
            // 100, one exogenous term, k = 2 and q = 1 it is 100 - 3 - 2 = 95.
            const double lr = (n - mq - k) * (ld - logDet[static_cast<size_t>(q) + 1]);
            (*criteria)(1, column + 1) = lr;
            // A strict comparison, so on a tie the longer lag order keeps its place.
            for (int r = 2; r <= 5; ++r)
                if ((*criteria)(r, column) < (*criteria)(r, select[r - 1] - first)) select[r - 1] = q;
            // Dropping one lag removes k coefficients from each of k equations, hence k * k
            // degrees of freedom. Coming down from the top, the first rejection fixes the LR
            // choice at the longer order, and later rejections at shorter orders are ignored.
            if (!rejected && ChiSquareProb(lr, static_cast<double>(k) * k) < 0.05) {
                rejected = true;
                select[0] = q + 1;
            }
        }
        // Polled once per order; a true result abandons the computation, and the caller then
        // returns no table.
        if (PumpMessages()) return false;
    }
    // Safe to overwrite the determinants only now that the loop over orders is finished: log L =
    // -n/2 (log det + c).
    for (int column = 0; column < h; ++column)
        (*criteria)(0, column) = -n / 2 * (std::log((*criteria)(0, column)) + c);
    (*criteria)(0, h) = NA;
    for (int r = 1; r <= 5; ++r) (*criteria)(r, h) = select[r - 1];
    (*criteria)(1, 0) = NA;
    return true;
}

}  // namespace

// Settles the maximum lag, checks it and the names to save under, then lets ComputeLagCriteria do
// the numerical work. The maximum is kept in viewSettings[0], so a later call without a number
// reuses it. Optional objects are stored before the table is made, and a failure there returns
// null.
Table* VAR::ShowLagOrderSelection(const OptionList* options) {
    if (ErrorPending()) return nullptr;
    if (!estimated) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "VAR", "");
        return nullptr;
    }
    if (type == 1 || type == 2) {
        SetError(kErrorLagLengthUnrestrictedOnly);
        return nullptr;
    }
    std::string vectorName, matrixName;
    bool numeric = false;
    // Every option slot is read without stopping at the first match, so when a setting is repeated
    // the last one wins.
    for (int i = 0; options && i < OptionList::kMaxOptions; ++i) {
        int value = 0;
        if (NumericOptionWord(options->items[i], &value)) {
            viewSettings[0] = value;
            numeric = true;
        }
        const std::string v = KeyedOptionValue(options->items[i], "VNAME", "VSAVE");
        if (!v.empty()) vectorName = v;
        const std::string m = KeyedOptionValue(options->items[i], "MNAME", "MSAVE");
        if (!m.empty()) matrixName = m;
    }
    // Where a dialog could ask, the remembered or default maximum is used
    // as the answer: the lag prompt comes with the window kit.
    if (!numeric && CanShowDialog() && viewSettings[0] < 1)
        viewSettings[0] = std::min((nobs - neq) / 10, 8);
    const int maxLag = viewSettings[0];
    const int d = static_cast<int>(SplitVarWords(exogenousText).size());
    // A coarse early check from the stored counts, in long long because a large requested lag
    // times neq could overflow int. The exact check follows in ComputeLagCriteria, once the usable
    // rows are known.
    if (static_cast<long long>(nobs) - static_cast<long long>(neq) * maxLag - d < 0)
        SetErrorWithChars(kErrorInsufficientObservations, "", "for specified maximum lag length");
    if (maxLag < 1) {
        // A maximum below 1 takes precedence, so an observation error raised just above is cleared
        // and replaced.
        ClearError();
        SetError(kErrorLagLengthPositive);
    }
    if (ErrorPending()) return nullptr;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!NameIsFree(page, vectorName) || !NameIsFree(page, matrixName)) return nullptr;
    VAREstimationWork area(*this);
    if (ErrorPending()) return nullptr;
    VarMatrix criteria;
    if (!ComputeLagCriteria(area, maxLag, &criteria)) return nullptr;
    // Must follow the same rule as ComputeLagCriteria, since h is both the number of orders and
    // the index of the column holding the selected lags.
    const int first = area.exogenous.empty() ? 1 : 0;
    const int h = maxLag - first + 1;
    const std::string remark = "Created by " + LowerObjectName(*this) + ".laglen(" + std::to_string(maxLag) + ")";
    if (!vectorName.empty()) {
        // The five chosen lag orders in the order LR, FPE, AIC, SC, HQ.
        auto* selected = new Vector(5, 0, 1);
        for (int r = 1; r <= 5; ++r) selected->Data()[r - 1] = criteria(r, h);
        FinishNewObject(selected, vectorName.c_str(), false, false, remark.c_str(), nullptr, false);
        if (ErrorPending()) return nullptr;
    }
    if (!matrixName.empty()) {
        StoreVarMatrix(criteria, matrixName, remark);
        if (ErrorPending()) return nullptr;
    }

    auto table = std::make_unique<DenseTable>(7, h + 50, 120, 0);
    table->SetColumnWidth(0, 80);
    table->SetTitle(vstring("VAR Lag Order Selection Criteria"));
    int row = 0;
    table->SetTextCharsAndFlags(0, row++, "VAR Lag Order Selection Criteria", kLeft);
    table->SetTextCharsAndFlags(0, row++, ("Endogenous variables: " + endogenousText).c_str(), kLeft);
    table->SetTextCharsAndFlags(0, row++, ("Exogenous variables: " + exogenousText).c_str(), kLeft);
    table->AddSampleHeader(vstring(RowSpanText(*area.page, area.rows).c_str()), static_cast<long long>(area.rows.size()),
                           row, 1);
    static const char* const kHeadings[] = {" Lag", "LogL", "LR", "FPE", "AIC", "SC", "HQ"};
    for (int c = 0; c < 7; ++c) table->SetTextCharsAndFlags(c, row, kHeadings[c], kCentred);
    ++row;
    table->SetRowRule(row++);
    for (int j = 0; j < h; ++j) {
        const int lag = first + j;
        table->SetTextCharsAndFlags(0, row, std::to_string(lag).c_str(), kLeft);
        table->SetNumberSpecAndFlags(1, row, criteria(0, j), -9, kRight);
        for (int r = 1; r <= 5; ++r) {
            const bool chosen = static_cast<int>(criteria(r, h)) == lag;
            std::string cell;
            // The shortest order has no shorter model to be tested against, so its LR cell is NA;
            // it still gets the star when the LR choice is that order.
            if (r == 1 && j == 0) cell = chosen ? "NA*" : "NA ";
            else if (chosen) cell = std::string(" ") + FormatSignificant(criteria(r, j), 9).c_str() + "*";
            else cell = FormatSignificant(criteria(r, j), 9).c_str();
            table->SetTextCharsAndFlags(r + 1, row, cell.c_str(), kCentred);
        }
        ++row;
    }
    table->SetRowRule(row++);
    static const char* const kLegend[] = {" * indicates lag order selected by the criterion",
                                          " LR: sequential modified LR test statistic (each test at 5% level)",
                                          " FPE: Final prediction error", " AIC: Akaike information criterion",
                                          " SC: Schwarz information criterion",
                                          " HQ: Hannan-Quinn information criterion"};
    for (const char* line : kLegend) table->SetTextCharsAndFlags(0, row++, line, kLeft);
    ++row;
    table->HideRowsFrom(row);
    return table.release();
}

// Finds the roots of the companion matrix, saves them if asked, then shows them as a graph or a
// table. A VAR uses its stored coefficients directly; a VEC is first rewritten in levels, so both
// go through the same root computation.
viewObject* VAR::ShowArRoots(const OptionList* options, bool graph) {
    if (ErrorPending()) return nullptr;
    if (!estimated) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "VAR", "");
        return nullptr;
    }
    const std::vector<int> lags = LagList();
    if (type != 1 && (lags.empty() || lags.back() <= 0)) {
        SetError(kErrorNeedsOneLag);
        return nullptr;
    }
    std::string saveName;
    for (int i = 0; options && i < OptionList::kMaxOptions; ++i) {
        const std::string v = KeyedOptionValue(options->items[i], "SAVE", "NAME");
        if (!v.empty()) saveName = v;
        const std::string word = UpperVarText(options->items[i].c_str());
        // The option can switch the graph on but not off, so a caller passing graph = true gets
        // the graph whatever the options say.
        if (word == "G" || word == "GRAPH") graph = true;
    }
    // A VEC's roots are those of the VAR in levels it implies, whose lags
    // run from 1 to one beyond its largest difference lag.
    VarLagLayout layout;
    // Declared outside the branch because layout only points into it; the storage has to last
    // until CompanionMatrix has read it.
    std::vector<double> levels;
    layout.k = neq;
    if (type == 1) {
        if (!VecToLevels(&levels, &layout.m, &layout.lags, false)) {
            SetErrorWithChars(kErrorObjectEstimatesNotValid, "VEC", "");
            return nullptr;
        }
        layout.coefficients = levels.data();
    } else {
        layout.m = ncoef;
        layout.lags = lags;
        layout.coefficients = coefficients.values.data();
    }
    // One root per series and lag up to the largest, gaps included: 2 series with lags 1 and 3
    // give a matrix of order 6.
    const int n = neq * layout.MaximumLag();
    std::vector<double> re, im;
    if (!CompanionRoots(CompanionMatrix(layout), n, &re, &im)) return nullptr;
    if (!saveName.empty()) {
        VarMatrix roots;
        // Row 0 has the real parts and row 1 the imaginary parts, one column per root.
        roots.Reset(2, n);
        for (int j = 0; j < n; ++j) {
            roots(0, j) = re[static_cast<size_t>(j)];
            roots(1, j) = im[static_cast<size_t>(j)];
        }
        StoreVarMatrix(roots, saveName, "Created by " + LowerObjectName(*this) + ".arroots");
        if (ErrorPending()) return nullptr;
    }
    if (graph) return MakeArRootsGraph(re, im);
    auto table = std::make_unique<DenseTable>(2, n + 30, 180, 0);
    table->SetTitle(vstring(type == 1 ? "VEC Stability Condition Check" : "VAR Stability Condition Check"));
    int row = 0;
    table->SetTextCharsAndFlags(0, row++, "Roots of Characteristic Polynomial", kLeft);
    table->SetTextCharsAndFlags(0, row++, ("Endogenous variables: " + endogenousText).c_str(), kLeft);
    table->SetTextCharsAndFlags(0, row++, ("Exogenous variables: " + exogenousText).c_str(), kLeft);
    table->SetTextCharsAndFlags(0, row++, ("Lag specification: " + lagText).c_str(), kLeft);
    table->SetTextAndFlags(0, row++, FormatDateTimeHeader(0), kLeft);
    table->SetRowRule(row++);
    table->SetTextCharsAndFlags(0, row, "     Root", kLeft);
    table->SetTextCharsAndFlags(1, row++, "Modulus", kCentred);
    table->SetRowRule(row++);
    // Starting at 1 means that the warning below appears just when some modulus exceeds 1.
    double largest = 1.0;
    for (int j = 0; j < n; ++j) {
        const double a = re[static_cast<size_t>(j)], b = im[static_cast<size_t>(j)];
        std::string text = FormatSignificant(a, 9).c_str();
        // The sign is written separately from the absolute value, and a real root gets no
        // imaginary part.
        if (b != 0) text += std::string(" ") + (b > 0 ? "+" : "-") + FormatSignificant(std::fabs(b), 9).c_str() + "i";
        const double modulus = std::sqrt(a * a + b * b);
        largest = std::max(largest, modulus);
        table->SetTextCharsAndFlags(0, row, (" " + text).c_str(), kLeft);
        table->SetNumberSpecAndFlags(1, row++, modulus, -9, kRight);
    }
    table->SetRowRule(row++);
    table->SetColumnWidth(0, 250);
    if (type == 1) {
        // The unit roots a VEC imposes are exact; rounding puts some just
        // above 1, so no stability verdict is drawn from the moduli.
        const int unitRoots = neq - (cointegratingVectors.Present() ? cointegratingVectors.rows : rank);
        if (unitRoots >= 1)
            table->SetTextCharsAndFlags(
                0, row++, (" VEC specification imposes " + std::to_string(unitRoots) + " unit root(s).").c_str(), kLeft);
    } else if (largest > 1.0) {
        table->SetTextCharsAndFlags(0, row++, " Warning: At least one root outside the unit circle.", kLeft);
        table->SetTextCharsAndFlags(0, row++, " VAR does not satisfy the stability condition.", kLeft);
    } else {
        table->SetTextCharsAndFlags(0, row++, " No root lies outside the unit circle.", kLeft);
        table->SetTextCharsAndFlags(0, row++, " VAR satisfies the stability condition.", kLeft);
    }
    ++row;
    table->HideRowsFrom(row);
    return table.release();
}

// Kind 0 tests excluding each lag, per equation and jointly; other kinds test excluding each
// variable's lags from each equation. Both pick coefficient positions through index and form a
// Wald statistic from the stored estimates.
Table* VAR::RunLagTests(int kind, const OptionList* options) {
    if (ErrorPending()) return nullptr;
    if (!estimated || !residualCovariance.Present() || !coefficients.Present()) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "VAR", "");
        return nullptr;
    }
    const std::vector<int> lags = LagList();
    if (lags.empty()) {
        SetError(kErrorNeedsOneLag);
        return nullptr;
    }
    const std::string saveName = options ? KeyedOptionValue(options->items[0], "NAME", "SAVE") : std::string();
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!NameIsFree(page, saveName)) return nullptr;
    // The statistics below read inverseCrossProducts directly, so it has to be ready first.
    if (!EnsureInverseCrossProducts()) return nullptr;
    VAREstimationWork area(*this);
    // Built without refresh, so a VEC's relations are not estimated again. The area is used here
    // for its page and rows in the sample header; the coefficients come from the VAR itself.
    if (!area.BuildRegressors(false)) return nullptr;
    const int k = neq, m = ncoef, L = static_cast<int>(lags.size());
    // In a VEC the error correction coefficients come first, so the lagged differences start after
    // them.
    const int o = type == 1 ? rank : 0;
    // Position of variable v at lag term j, following the variable-by-variable order of
    // estimation. With 2 lags, variable 1 at its first lag is 2 in a VAR and 3 in a VEC of rank 1.
    // Here j counts lag terms and is not the lag itself.
    auto index = [&](int v, int j) { return o + v * L + j; };
    // W = b_S' (V_SS)^-1 b_S / sigma_ii over the index set S.
    auto wald = [&](int equation, const std::vector<int>& set) {
        const int s = static_cast<int>(set.size());
        std::vector<double> block(static_cast<size_t>(s) * static_cast<size_t>(s)), b(static_cast<size_t>(s));
        for (int a = 0; a < s; ++a) {
            b[static_cast<size_t>(a)] = coefficients(equation, set[static_cast<size_t>(a)]);
            for (int c = 0; c < s; ++c)
                block[static_cast<size_t>(a) * static_cast<size_t>(s) + static_cast<size_t>(c)] =
                    inverseCrossProducts(set[static_cast<size_t>(a)], set[static_cast<size_t>(c)]);
        }
        return InverseQuadraticForm(block, s, b) / residualCovariance(equation, equation);
    };
    VarMatrix r;
    // For lag exclusion the rows are equations plus a joint row and the columns are lag terms. For
    // causality the rows are equations and the columns are excluded variables, plus one for all
    // the others together.
    if (kind == 0) r.Reset(k + 1, L);
    else r.Reset(k, k + 1);
    for (double& value : r.values) value = NA;
    for (int i = 0; i < k; ++i) {
        if (kind == 0) {
            for (int j = 0; j < L; ++j) {
                std::vector<int> set;
                for (int v = 0; v < k; ++v) set.push_back(index(v, j));
                r(i, j) = wald(i, set);
            }
        } else {
            std::vector<int> others;
            for (int v = 0; v < k; ++v) {
                std::vector<int> set;
                for (int j = 0; j < L; ++j) set.push_back(index(v, j));
                // The statistic for a variable's own lags is also computed and goes into a saved
                // matrix, but the printed table leaves it out.
                r(i, v) = wald(i, set);
                if (v != i) others.insert(others.end(), set.begin(), set.end());
            }
            // A single-equation system has no other variables, and the entry stays NA.
            if (!others.empty()) r(i, k) = wald(i, others);
        }
    }
    if (kind == 0) {
        // Jointly over the equations: the block of Sigma (x) V of the k^2
        // coefficients of lag term j, ordered by equation, then variable.
        const int q = k * k;
        for (int j = 0; j < L; ++j) {
            std::vector<double> block(static_cast<size_t>(q) * static_cast<size_t>(q)), b(static_cast<size_t>(q));
            for (int a = 0; a < k; ++a)
                for (int v = 0; v < k; ++v) {
                    // Row and column numbers use the same mapping, equation times k plus variable;
                    // with k = 2, equation 1 and variable 0 give 2. The coefficients and the block
                    // must agree on it.
                    const int p = a * k + v;
                    b[static_cast<size_t>(p)] = coefficients(a, index(v, j));
                    for (int a2 = 0; a2 < k; ++a2)
                        for (int v2 = 0; v2 < k; ++v2)
                            block[static_cast<size_t>(p) * static_cast<size_t>(q) + static_cast<size_t>(a2 * k + v2)] =
                                residualCovariance(a, a2) * inverseCrossProducts(index(v, j), index(v2, j));
                }
            // No division by a residual variance as in wald, because the residual covariances are
            // already inside the block.
            r(k, j) = InverseQuadraticForm(block, q, b);
        }
    }
    (void)m;
    if (!saveName.empty()) {
        StoreVarMatrix(r, saveName,
                    "Created by " + LowerObjectName(*this) + ".test" + (kind == 0 ? "lags" : "exog") + "(name = " + saveName +
                        ")");
        if (ErrorPending()) return nullptr;
    }
    const std::string prefix = type == 1 ? "VEC " : "VAR ";
    const std::vector<std::string> names = SplitVarWords(endogenousNames);
    auto nameOf = [&](int v) { return UpperVarText(v < static_cast<int>(names.size()) ? names[static_cast<size_t>(v)] : ""); };
    std::unique_ptr<DenseTable> table;
    int row = 0;
    const vstring span(RowSpanText(*area.page, area.rows).c_str());
    if (kind == 0) {
        table = std::make_unique<DenseTable>(k + 2, 3 * L + 30, 120, 0);
        table->SetTitle(vstring((prefix + "Lag Exclusion Wald Tests").c_str()));
        table->SetTextCharsAndFlags(0, row++, (prefix + "Lag Exclusion Wald Tests").c_str(), kLeft);
        table->AddSampleHeader(span, static_cast<long long>(area.rows.size()), row, 1);
        table->SetTextCharsAndFlags(0, row++, "Chi-squared test statistics for lag exclusion:", kLeft);
        table->SetTextCharsAndFlags(0, row++, "Numbers in [ ] are p-values", kLeft);
        table->SetRowRule(row++);
        for (int v = 0; v < k; ++v) table->SetTextCharsAndFlags(v + 1, row, nameOf(v).c_str(), kCentred);
        table->SetTextCharsAndFlags(k + 1, row++, "Joint", kCentred);
        table->SetRowRule(row++);
        for (int j = 0; j < L; ++j) {
            table->SetTextCharsAndFlags(0, row, ((type == 1 ? "DLag " : "Lag ") + std::to_string(lags[static_cast<size_t>(j)])).c_str(), kCentred);
            for (int i = 0; i <= k; ++i) {
                const double w = r(i, j);
                table->SetNumberSpecAndFlags(i + 1, row, w, -9, kRight);
                // An equation loses k coefficients when a lag is dropped and the whole system k *
                // k, so the joint column has its own degrees of freedom.
                const double p = ChiSquareProb(w, i < k ? k : static_cast<double>(k) * k);
                table->SetTextCharsAndFlags(i + 1, row + 1, ("[" + std::string(FormatSignificant(p, 9).c_str()) + "]").c_str(), kCentred);
            }
            // Each lag takes three rows: the statistic, its p-value and a spacer. After the last
            // lag the spacer carries the rule.
            row += 3;
            if (j == L - 1) table->SetRowRule(row - 1);
        }
        table->SetTextCharsAndFlags(0, row, "df", kCentred);
        for (int i = 0; i < k; ++i) table->SetTextCharsAndFlags(i + 1, row, std::to_string(k).c_str(), kCentred);
        table->SetTextCharsAndFlags(k + 1, row++, std::to_string(k * k).c_str(), kCentred);
        table->SetRowRule(row++);
    } else {
        // Each equation's section uses k + 7 rows: eight fixed ones and k - 1 excluded variables.
        // The k + 8 allowed for it therefore always suffices.
        table = std::make_unique<DenseTable>(4, k * (k + 8) + 30, 120, 0);
        const std::string title = prefix + "Granger Causality/Block Exogeneity Wald Tests";
        table->SetTitle(vstring(title.c_str()));
        table->SetTextCharsAndFlags(0, row++, title.c_str(), kLeft);
        table->AddSampleHeader(span, static_cast<long long>(area.rows.size()), row, 1);
        for (int i = 0; i < k; ++i) {
            ++row;
            table->SetTextCharsAndFlags(0, row++, ("Dependent variable: " + nameOf(i)).c_str(), kLeft);
            table->SetRowRule(row++);
            static const char* const kHeadings[] = {"Excluded", "Chi-sq", "df", "Prob."};
            for (int c = 0; c < 4; ++c) table->SetTextCharsAndFlags(c, row, kHeadings[c], kCentred);
            ++row;
            table->SetRowRule(row++);
            for (int v = 0; v < k; ++v) {
                if (v == i) continue;
                table->SetTextCharsAndFlags(0, row, nameOf(v).c_str(), kCentred);
                table->SetNumberSpecAndFlags(1, row, r(i, v), -9, kRight);
                table->SetTextCharsAndFlags(2, row, std::to_string(L).c_str(), kCentred);
                table->SetNumberSpecAndFlags(3, row++, ChiSquareProb(r(i, v), L), 6.4, kRight);
            }
            table->SetRowRule(row++);
            table->SetTextCharsAndFlags(0, row, "All", kCentred);
            table->SetNumberSpecAndFlags(1, row, r(i, k), -9, kRight);
            // The lags of all other variables together: 3 series with 2 lags give 4 degrees of
            // freedom.
            table->SetTextCharsAndFlags(2, row, std::to_string((k - 1) * L).c_str(), kCentred);
            table->SetNumberSpecAndFlags(3, row++, ChiSquareProb(r(i, k), (k - 1) * L), 6.4, kRight);
            table->SetRowRule(row++);
        }
    }
    ++row;
    table->HideRowsFrom(row);
    return table.release();
}
