// The ARMA structure view: roots, correlogram and impulse response tables
// of an estimated equation's lag polynomials.
#include "estimation/equation/arma/arma_views.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "command/command_processor.h"
#include "estimation/equation/arma/arma_dialog_records.h"
#include "estimation/equation/arma/arma_struct.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_handler.h"
#include "graph/graph.h"
#include "matrix/dense/decompositions.h"
#include "output/table/dense_table.h"

namespace {

// Turns the estimated ARMA coefficients of an equation into one of three results: inverted roots,
// a correlogram or an impulse response, each as a graph or a table and optionally saved to
// matrices. ShowArmaStructure drives it all: it checks the equation, reads the options or asks the
// dialog, copies the estimates into an ARMAstruct and has that build the AR and MA polynomials.
// The numerical helpers work on those polynomials alone, constant term 1 first and AR coefficients
// negated, so the sign convention must match in all of them. The impulse view changes the
// coefficients in the ARMAstruct temporarily to get derivatives, and must put each one back before
// moving on.
constexpr uint32_t kFlagNumber = 2;

// The whole text must be a number: "12" passes, while "12a", "12 " and an empty text fail and
// leave value untouched. Leading blanks are accepted by strtol, trailing ones are not, so the
// dialog trims its text first.
bool ParseInteger(const std::string& text, int* value) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0') return false;
    *value = static_cast<int>(v);
    return true;
}

// Solves the square system a x = b (n x n row-major) by Gaussian
// elimination with partial pivoting; false when it is singular.
bool SolveSquare(std::vector<double> a, std::vector<double>& b, int n) {
    // a is a private copy, so the caller's matrix survives; b is overwritten and holds the
    // solution on success. After a false return b may be partly reduced and must not be used.
    for (int c = 0; c < n; ++c) {
        int pivot = c;
        for (int r = c + 1; r < n; ++r)
            if (std::fabs(a[static_cast<size_t>(r * n + c)]) > std::fabs(a[static_cast<size_t>(pivot * n + c)])) pivot = r;
        // The pivot is the largest entry left in the column, so a zero here means the whole
        // remaining column is zero. The test is for exact zero, with no tolerance.
        if (a[static_cast<size_t>(pivot * n + c)] == 0) return false;
        if (pivot != c) {
            for (int j = 0; j < n; ++j) std::swap(a[static_cast<size_t>(c * n + j)], a[static_cast<size_t>(pivot * n + j)]);
            std::swap(b[static_cast<size_t>(c)], b[static_cast<size_t>(pivot)]);
        }
        for (int r = c + 1; r < n; ++r) {
            // f has to be taken before the inner loop, which overwrites a[r][c] with its first
            // step, j = c.
            const double f = a[static_cast<size_t>(r * n + c)] / a[static_cast<size_t>(c * n + c)];
            for (int j = c; j < n; ++j) a[static_cast<size_t>(r * n + j)] -= f * a[static_cast<size_t>(c * n + j)];
            b[static_cast<size_t>(r)] -= f * b[static_cast<size_t>(c)];
        }
    }
    // Back substitution runs from the last row up: when row r is reached, the entries of b below
    // it already hold final solution values.
    for (int r = n - 1; r >= 0; --r) {
        double v = b[static_cast<size_t>(r)];
        for (int j = r + 1; j < n; ++j) v -= a[static_cast<size_t>(r * n + j)] * b[static_cast<size_t>(j)];
        b[static_cast<size_t>(r)] = v / a[static_cast<size_t>(r * n + r)];
    }
    return true;
}

bool IsStationary(const std::vector<double>& ar) {
    // A polynomial of the constant alone, as in a pure MA model, has no roots and counts as
    // stationary.
    if (ar.size() <= 1) return true;
    std::vector<double> re, im, modulus;
    const bool ok = CompanionRoots(ar, re, im, modulus);
    if (!ok) {
        // A failed root search is answered as "not stationary" and its error is dropped, so that
        // the correlogram and impulse views can go on with a warning row instead of stopping.
        ClearError();
        return false;
    }
    return modulus.empty() || modulus[0] < 1;
}

std::string SpecificationLine(const Equation& eq) { return "Specification: " + UpperAscii(eq.specification); }

// row is the caller's running position and moves on by one, so successive calls stack their lines.
void Row(DenseTable& table, int& row, const std::string& text) {
    table.SetTextChars(0, row, text.c_str());
    ++row;
}

// Writes up to two note lines of the estimates; an empty one takes no row, so the tables below
// must not assume a fixed heading height.
void SampleRows(const Equation& eq, DenseTable& table, int& row) {
    for (int line = 0; line < 2; ++line)
        if (!eq.estimates->Note(line).empty()) Row(table, row, eq.estimates->Note(line));
}

std::string HistoryText(Equation& eq) {
    return "Created by " + LowerAscii(eq.GetNameChars()) + ".arma";
}

// Writes one block of roots starting at row and leaves row just past it. When the eigenvalue
// search fails nothing is written, and the error stays pending for ShowArmaStructure to find after
// both blocks.
void WriteRootsBlock(DenseTable& table, int& row, const std::vector<double>& p, bool ar) {
    std::vector<double> re, im, modulus;
    if (!CompanionRoots(p, re, im, modulus)) return;
    table.SetTextChars(0, row, ar ? "AR Root(s)" : "MA Root(s)");
    table.SetTextCharsAndFlags(1, row, "Modulus", kFlagNumber);
    table.SetTextCharsAndFlags(2, row, "Cycle", kFlagNumber);
    ++row;
    table.SetRowRule(row++);
    double largest = 0.0;
    for (size_t i = 0; i < re.size(); ++i) {
        largest = std::max(largest, modulus[i]);
        char text[96];
        const bool pair = im[i] != 0;
        // A conjugate pair is shown as one line with the plus-minus sign, byte B1 in Latin-1. The
        // blank after \xb1 also ends the hex escape, which would otherwise absorb any hex digit
        // that followed.
        if (pair) std::snprintf(text, sizeof text, " %.9g \xb1 %.9gi", re[i], std::fabs(im[i]));
        else std::snprintf(text, sizeof text, " %.9g", re[i]);
        table.SetTextChars(0, row, text);
        table.SetNumberSpecAndFlags(1, row, modulus[i], -9, kFlagNumber);
        // The cycle is the number of periods in one full turn of the root's angle. For 0.5 ± 0.5i
        // the angle is pi/4, so the cycle is 8 and the modulus about 0.707. Real roots get no
        // entry.
        if (pair) table.SetNumberSpecAndFlags(2, row, 2 * M_PI / std::fabs(std::atan2(im[i], re[i])), -9, kFlagNumber);
        ++row;
        // The conjugate follows its root and is not listed again.
        if (pair && i + 1 < re.size() && re[i + 1] == re[i] && im[i + 1] == -im[i]) ++i;
    }
    table.SetRowRule(row++);
    const char* word = ar ? "stationary." : "invertible.";
    if (largest > 1) {
        Row(table, row, " Warning: At least one root outside the unit circle.");
        Row(table, row, std::string(" ARMA model is not ") + word);
    } else {
        Row(table, row, " No root lies outside the unit circle.");
        Row(table, row, std::string(" ARMA model is ") + word);
    }
}

// The correlogram's default lag count for n observations: 12 + 4
// floor((n - 20) / 10) when that exceeds 12, else 12; at most n - 1 and 36.
int DefaultCorrelogramLags(int n) {
    // Integer division does the floor: n = 57 gives 37 / 10 = 3 and 24 lags, n = 100 gives 44, cut
    // to 36, and n = 10 starts from 12 and is cut to 9.
    int lags = 12 + 4 * ((n - 20) / 10);
    if (n < 20 || lags < 12) lags = 12;
    return std::min({lags, n - 1, 36});
}

// The dialog over the options when the view is typed without any: false
// (nothing shown, no error) on Cancel.
bool AskArmaViewOptions(ArmaViewOptions& view, int observations) {
    ArmaDialogData data;
    // The correlogram is offered a lag count that fits the sample; the other two views are offered
    // the horizon already in the options.
    data.horizonText = std::to_string(view.type == 1 ? DefaultCorrelogramLags(observations) : view.horizon);
    data.graph = view.display == 0 ? 1 : 0;
    data.table = view.display == 1 ? 1 : 0;
    data.impulseText = "1.0";
    data.oneStandardDeviation = 1;
    data.userImpulse = 0;
    data.diagnostic = view.type;
    if (RunDialog("EQ_ARMADLG_VIEWS", data) != kDialogOk) return false;
    // The result is kept to 0, 1 or 2, since ShowArmaStructure treats whatever is neither 0 nor 1
    // as the impulse response.
    view.type = std::clamp(data.diagnostic, 0, 2);
    int horizon = 0;
    // Text that is no integer becomes 0. The impulse view then uses its 24 periods, while the
    // correlogram, raised to a single lag, ends with the insufficient observations error.
    view.horizon = ParseInteger(TrimmedBlanks(data.horizonText), &horizon) ? horizon : 0;
    view.display = data.table ? 1 : 0;
    view.oneStandardDeviation = data.oneStandardDeviation != 0;
    char* end = nullptr;
    const std::string impulse = TrimmedBlanks(data.impulseText);
    const double x = std::strtod(impulse.c_str(), &end);
    // NA stands for "use one standard deviation". It is set when that choice is made, and also
    // when the typed impulse is empty or not entirely a number.
    view.impulse = view.oneStandardDeviation || impulse.empty() || *end != '\0' ? NA : x;
    return true;
}

}  // namespace

// Reads up to 20 options into the fields and returns 0, or -9 with an error pending at the first
// one it does not know. A later option overrides an earlier one of the same kind, and fields
// without an option keep their defaults.
int ArmaViewOptions::Parse(const OptionList& options) {
    impulse = NA;
    for (int i = 0; i < options.count && i < 20; ++i) {
        const std::string item = UpperAscii(options.items[i].c_str());
        // The first empty item ends the list; items after it are not looked at.
        if (item.empty()) break;
        const size_t sign = item.find('=');
        if (sign != std::string::npos) {
            const std::string key = item.substr(0, sign), value = item.substr(sign + 1);
            if (key == "TYPE" && (value == "ROOT" || value == "ROOTS")) {
                type = 0;
                continue;
            }
            if (key == "TYPE" && value == "ACF") {
                type = 1;
                continue;
            }
            if (key == "TYPE" && value == "IMP") {
                type = 2;
                continue;
            }
            if (key == "SAVE") {
                // The name comes from the uppercased item, so a name typed in lower case is stored
                // in capitals.
                saveName = value;
                continue;
            }
            // A value that is not an integer leaves horizon as it was and falls through to the
            // error below, as an unknown TYPE value does.
            if (key == "HRZ" && ParseInteger(value, &horizon)) continue;
            if (key == "IMP") {
                char* end = nullptr;
                const double x = std::strtod(value.c_str(), &end);
                // IMP=2 gives a fixed impulse of 2. IMP= or IMP=abc raises no error: it gives NA
                // and so selects the one standard deviation impulse.
                impulse = value.empty() || *end != '\0' ? NA : x;
                oneStandardDeviation = IsMissing(impulse);
                continue;
            }
        } else if (item == "GRAPH" || item == "G") {
            display = 0;
            continue;
        } else if (item == "TABLE" || item == "T") {
            display = 1;
            continue;
        }
        // The message shows the option as it was typed, not its uppercased form.
        SetErrorWithChars(kErrorUnrecognizedOptionFor, options.items[i].c_str(), "ARMA");
        return -9;
    }
    return 0;
}

// The inverted roots of 1 + p1 x + ... + pd x^d, which are the solutions of z^d + p1 z^(d-1) + ...
// + pd = 0. p[0] is taken to be 1 and is not read. The three outputs are resized to the degree d,
// and are empty with a true result when d is 0.
bool CompanionRoots(const std::vector<double>& p, std::vector<double>& re, std::vector<double>& im,
                    std::vector<double>& modulus) {
    const int d = static_cast<int>(p.size()) - 1;
    re.assign(static_cast<size_t>(std::max(d, 0)), 0.0);
    im = re;
    modulus = re;
    if (d <= 0) return true;
    if (d == 1) {
        // With one lag the root needs no eigenvalues: an AR coefficient of 0.5 gives p = {1, -0.5}
        // and the inverted root 0.5.
        re[0] = -p[1];
        modulus[0] = std::fabs(re[0]);
        return true;
    }
    RealMatrix companion;
    RealVector real, imaginary;
    if (!companion.Allocate(d, d, TempMatrixAllocator) || !real.Allocate(d, TempMatrixAllocator) ||
        !imaginary.Allocate(d, TempMatrixAllocator))
        return false;
    // The companion matrix has the negated coefficients in its first row and ones just below the
    // diagonal, so its characteristic polynomial is the one to be solved and its eigenvalues are
    // the inverted roots. For degree 2 the rows are (-p1, -p2) and (1, 0).
    for (int i = 0; i < d; ++i)
        for (int j = 0; j < d; ++j) companion(i, j) = i == 0 ? -p[static_cast<size_t>(j + 1)] : (i == j + 1 ? 1.0 : 0.0);
    if (GeneralEigenvalues(real, imaginary, companion) != 0) {
        SetErrorWithChars(kErrorIterations, "", " (Eigenvalue Decomposition)");
        return false;
    }
    for (int i = 0; i < d; ++i) {
        re[static_cast<size_t>(i)] = real[i];
        im[static_cast<size_t>(i)] = imaginary[i];
        modulus[static_cast<size_t>(i)] = std::hypot(real[i], imaginary[i]);
    }
    return true;
}

// The weights psi_0 to psi_n of the infinite MA form, from psi_j = theta_j - sum ar_i psi_(j-i);
// the minus is there because ar holds negated coefficients. With ar = {1, -0.5} and ma = {1, 0.3}
// they are 1, 0.8, 0.4, 0.2 and so on. n must not be negative.
std::vector<double> ArmaPsiWeights(const std::vector<double>& ar, const std::vector<double>& ma, int n) {
    std::vector<double> psi(static_cast<size_t>(n + 1), 0.0);
    const int p = static_cast<int>(ar.size()) - 1, q = static_cast<int>(ma.size()) - 1;
    psi[0] = 1.0;
    for (int j = 1; j <= n; ++j) {
        double v = j <= q ? ma[static_cast<size_t>(j)] : 0.0;
        for (int i = 1; i <= std::min(j, p); ++i) v -= ar[static_cast<size_t>(i)] * psi[static_cast<size_t>(j - i)];
        psi[static_cast<size_t>(j)] = v;
    }
    return psi;
}

// Autocorrelations at lags 0 to lags implied by the model, found by solving for the first max(p,
// q) + 1 autocovariances together and extending them by recursion. The innovation variance is
// taken as 1, as it cancels in the ratio. The result is NA throughout when the system is singular.
std::vector<double> ArmaTheoreticalAutocorrelations(const std::vector<double>& ar, const std::vector<double>& ma,
                                                    int lags) {
    const int p = static_cast<int>(ar.size()) - 1, q = static_cast<int>(ma.size()) - 1;
    const int m = std::max(p, q) + 1;
    std::vector<double> phi(static_cast<size_t>(p + 1), 0.0);
    for (int i = 1; i <= p; ++i) phi[static_cast<size_t>(i)] = -ar[static_cast<size_t>(i)];
    const std::vector<double> psi = ArmaPsiWeights(ar, ma, q);
    // gamma_k - sum_i phi_i gamma_|k-i| = sum_(j=k..q) theta_j psi_(j-k).
    std::vector<double> a(static_cast<size_t>(m * m), 0.0), b(static_cast<size_t>(m), 0.0);
    for (int k = 0; k < m; ++k) {
        a[static_cast<size_t>(k * m + k)] += 1.0;
        // Negative lags fold back because gamma_(-h) = gamma_h, so several terms can land in one
        // column and must accumulate. For an AR coefficient of 0.5 the rows are (1, -0.5) and
        // (-0.5, 1) with right side (1, 0), giving gamma 4/3 and 2/3 and an autocorrelation of 0.5
        // at lag 1.
        for (int i = 1; i <= p; ++i) a[static_cast<size_t>(k * m + std::abs(k - i))] -= phi[static_cast<size_t>(i)];
        for (int j = k; j <= q; ++j) b[static_cast<size_t>(k)] += ma[static_cast<size_t>(j)] * psi[static_cast<size_t>(j - k)];
    }
    std::vector<double> rho(static_cast<size_t>(lags + 1), NA);
    if (!SolveSquare(a, b, m)) return rho;
    std::vector<double> gamma(static_cast<size_t>(std::max(lags + 1, m)), 0.0);
    for (int k = 0; k < m; ++k) gamma[static_cast<size_t>(k)] = b[static_cast<size_t>(k)];
    // From lag m on, k exceeds q, so the MA part adds nothing and the AR recursion alone continues
    // the series. k - i is at least 1 here, as m is larger than p.
    for (int k = m; k <= lags; ++k) {
        double v = 0.0;
        for (int i = 1; i <= p; ++i) v += phi[static_cast<size_t>(i)] * gamma[static_cast<size_t>(k - i)];
        gamma[static_cast<size_t>(k)] = v;
    }
    for (int k = 0; k <= lags; ++k) rho[static_cast<size_t>(k)] = gamma[static_cast<size_t>(k)] / gamma[0];
    return rho;
}

// The Durbin-Levinson recursion: the coefficients of order k - 1 give those of order k, and the
// last one of each order is the partial autocorrelation. For rho = {1, 0.5, 0.25} order 1 gives
// 0.5 and order 2 has the numerator 0.25 - 0.5 * 0.5 = 0, as expected of an AR(1).
std::vector<double> PartialAutocorrelations(const std::vector<double>& rho) {
    const int lags = static_cast<int>(rho.size()) - 1;
    std::vector<double> pacf(rho.size(), NA), previous, current;
    if (rho.empty()) return pacf;
    pacf[0] = 1.0;
    for (int k = 1; k <= lags; ++k) {
        double numerator = rho[static_cast<size_t>(k)], denominator = 1.0;
        for (int j = 1; j < k; ++j) {
            numerator -= previous[static_cast<size_t>(j)] * rho[static_cast<size_t>(k - j)];
            denominator -= previous[static_cast<size_t>(j)] * rho[static_cast<size_t>(j)];
        }
        const double phiKK = numerator / denominator;
        // The new coefficients go into a separate vector because each one needs two of the old
        // order, j and k - j; updating in place would mix the orders.
        current.assign(static_cast<size_t>(k + 1), 0.0);
        for (int j = 1; j < k; ++j)
            current[static_cast<size_t>(j)] = previous[static_cast<size_t>(j)] - phiKK * previous[static_cast<size_t>(k - j)];
        current[static_cast<size_t>(k)] = phiKK;
        previous = current;
        pacf[static_cast<size_t>(k)] = phiKK;
    }
    return pacf;
}

// Returns a new graph or table that the caller takes over, or null when a check or computation
// fails or the dialog is cancelled. Names for saved matrices are checked before the computing
// starts.
viewObject* ShowArmaStructure(Equation& eq, const OptionList& options) {
    if (ErrorPending()) return nullptr;
    if (!eq.estimated || !eq.estimates) {
        SetError(kErrorEstimatesNotValid);
        return nullptr;
    }
    // The excluded methods are tested as a range, so this relies on the order of the method
    // constants from kMethodCensored to kMethodBinary.
    if (eq.coarseMethod >= kMethodCensored && eq.coarseMethod <= kMethodBinary) {
        SetError(kErrorArmaNotInProcedure);
        return nullptr;
    }
    EqHandler handler(eq);
    if (ErrorPending()) return nullptr;
    if (!handler.HasArmaTerms() && !handler.HasFormulaArTerms()) {
        SetError(kErrorNoArmaTerms);
        return nullptr;
    }
    std::unique_ptr<ARMAstruct> arma = handler.BuildArmaStruct();
    if (!arma) return nullptr;
    ArmaViewOptions view;
    if (view.Parse(options) != 0) return nullptr;
    // Typed without options, the dialog chooses; Cancel shows nothing.
    if ((options.count == 0 || options.items[0].IsEmpty()) && CanShowDialog() && HasDialog("EQ_ARMADLG_VIEWS") &&
        !AskArmaViewOptions(view, static_cast<int>(eq.estimates->statistics.GetStat(16))))
        return nullptr;
    // The roots go to two matrices, the other views to one.
    if (view.type == 0 ? !CheckResultMatrixName(view.saveName.empty() ? "" : view.saveName + "_AR") ||
                             !CheckResultMatrixName(view.saveName.empty() ? "" : view.saveName + "_MA")
                       : !CheckResultMatrixName(view.saveName))
        return nullptr;
    // The equation's coefficient vector holds k regression coefficients first and the m ARMA
    // coefficients after them. The same offset k is used further down to reach the ARMA block of
    // the covariance.
    const int k = arma->FirstCoefficient(), m = arma->TotalCoefficients();
    const std::vector<double>& b = eq.estimates->coefficients;
    if (static_cast<int>(b.size()) < k + m) {
        SetError(kErrorEstimatesNotValid);
        return nullptr;
    }
    // The estimates must be in place before BuildLagPolynomials, as the polynomials are built from
    // these values.
    for (int c = 0; c < m; ++c) arma->coefficients[static_cast<size_t>(c)] = b[static_cast<size_t>(k + c)];
    std::vector<double> ar, ma;
    arma->BuildLagPolynomials(ar, ma);
    const double sigma = eq.estimates->statistics.GetStat(4);
    const int n = static_cast<int>(eq.estimates->statistics.GetStat(16));
    const bool stationary = IsStationary(ar);

    if (view.type == 0) {
        std::vector<InverseRootSet> sets;
        for (int which = 0; which < 2; ++which) {
            // A part without slots has no roots: it gets no curve, no saved matrix and no table
            // block.
            if ((which == 0 ? arma->ArSlots() : arma->MaSlots()) <= 0) continue;
            std::vector<double> re, im, modulus;
            if (!CompanionRoots(which == 0 ? ar : ma, re, im, modulus)) return nullptr;
            if (!view.saveName.empty() &&
                !SaveResultMatrix(view.saveName + (which == 0 ? "_AR" : "_MA"), {re, im, modulus}, HistoryText(eq)))
                return nullptr;
            sets.push_back({re, im, which == 0 ? "AR roots" : "MA roots"});
        }
        if (view.display == 0)
            return MakeInverseRootsGraph(sets, "Inverse Roots of AR/MA Polynomial(s)", 0xC8C8C8);
        // The two polynomials have room for every root, and the headings, rules and verdict lines
        // need at most 16 rows more. HideRowsFrom cuts off what is left over.
        const int rows = static_cast<int>(ar.size() + ma.size()) + 32;
        auto table = std::make_unique<DenseTable>(3, rows, 110, 0);
        table->SetColumnWidth(0, 200);
        int row = 0;
        Row(*table, row, "Inverse Roots of AR/MA Polynomial(s)");
        Row(*table, row, SpecificationLine(eq));
        SampleRows(eq, *table, row);
        table->SetRowRule(row++);
        if (arma->ArSlots() > 0) WriteRootsBlock(*table, row, ar, true);
        if (arma->MaSlots() > 0) {
            ++row;
            WriteRootsBlock(*table, row, ma, false);
        }
        // WriteRootsBlock returns nothing, so its failure shows only as a pending error; the
        // unfinished table is then freed by its unique_ptr.
        if (ErrorPending()) return nullptr;
        table->HideRowsFrom(row);
        return table.release();
    }

    if (view.type == 1) {
        // The requested lag count is held to n - 2: 36 lags on 30 observations become 28. Fewer
        // than two lags are refused.
        const int lags = std::min(n - 2, std::max(view.horizon, 1));
        if (lags <= 1) {
            SetError(kErrorInsufficientObservations);
            return nullptr;
        }
        // Only the structural residuals are read below. They are the series the ARMA model
        // describes, so their autocorrelations can be set against the model's; the innovations are
        // what remains after the model has been taken out.
        std::vector<double> innovations, structural;
        if (handler.HasFormulaArTerms() ? !handler.FormulaArResiduals(innovations, &structural)
                                        : !handler.ComputeArmaResiduals(innovations, &structural))
            return nullptr;
        // Sample autocorrelations of the structural residuals, pairs with
        // both observations in the estimation rows.
        double mean = 0.0;
        int count = 0;
        for (double u : structural)
            if (!IsMissing(u)) {
                mean += u;
                ++count;
            }
        mean /= count;
        std::vector<double> actual(static_cast<size_t>(lags + 1), 0.0);
        for (int j = 0; j <= lags; ++j) {
            double sum = 0.0;
            for (size_t t = static_cast<size_t>(j); t < structural.size(); ++t)
                if (!IsMissing(structural[t]) && !IsMissing(structural[t - static_cast<size_t>(j)]))
                    sum += (structural[t] - mean) * (structural[t - static_cast<size_t>(j)] - mean);
            // The divisor is the count of all residuals at every lag, not the number of pairs.
            // With 50 residuals, lag 10 sums at most 40 products and still divides by 50, which
            // keeps the autocorrelations between -1 and 1.
            actual[static_cast<size_t>(j)] = sum / count;
        }
        // A practically constant residual series stops here, before its variance is used as a
        // divisor.
        if (actual[0] < 1e-30) {
            SetError(kErrorInsufficientVariation);
            return nullptr;
        }
        // The loop runs downwards so that actual[0], the divisor, is scaled last. Going upwards
        // would turn it into 1 first and leave the other lags as autocovariances.
        for (int j = lags; j >= 0; --j) actual[static_cast<size_t>(j)] /= actual[0];
        const std::vector<double> actualPartial = PartialAutocorrelations(actual);
        // Both model columns start as NA and stay so for a nonstationary model, which has no
        // theoretical autocorrelations; the difference columns are then NA as well.
        std::vector<double> model(static_cast<size_t>(lags + 1), NA), modelPartial = model;
        if (stationary) {
            model = ArmaTheoreticalAutocorrelations(ar, ma, lags);
            modelPartial = PartialAutocorrelations(model);
        }
        if (!SaveResultMatrix(view.saveName, {actual, model, actualPartial, modelPartial}, HistoryText(eq)))
            return nullptr;
        if (view.display == 0) return MakeArmaCorrelogramGraph(actual, model, actualPartial, modelPartial);
        auto table = std::make_unique<DenseTable>(8, lags + 21, 85, 0);
        table->SetColumnWidth(0, 40);
        table->SetColumnWidth(4, 40);
        int row = 0;
        Row(*table, row, "Actual and ARMA Model Correlogram");
        Row(*table, row, SpecificationLine(eq));
        SampleRows(eq, *table, row);
        if (!stationary) Row(*table, row, "Warning: estimated ARMA model is NOT stationary");
        table->SetRowRule(row++);
        table->SetTextChars(1, row, "Autocorrelation");
        table->SetTextChars(5, row, "Partial Autocorrelation");
        ++row;
        const char* heads[3] = {"Actual", "Model", "Difference"};
        for (int h = 0; h < 3; ++h) {
            table->SetTextCharsAndFlags(1 + h, row, heads[h], kFlagNumber);
            table->SetTextCharsAndFlags(5 + h, row, heads[h], kFlagNumber);
        }
        ++row;
        table->SetRowRule(row++);
        for (int j = 0; j <= lags; ++j, ++row) {
            const size_t at = static_cast<size_t>(j);
            table->SetNumberSpecAndFlags(0, row, j, 2.0, kFlagNumber);
            table->SetNumberSpecAndFlags(4, row, j, 2.0, kFlagNumber);
            const double values[6] = {actual[at], model[at], IsMissing(model[at]) ? NA : actual[at] - model[at],
                                      actualPartial[at], modelPartial[at],
                                      IsMissing(modelPartial[at]) ? NA : actualPartial[at] - modelPartial[at]};
            // Columns 1 to 3 take the autocorrelations and 5 to 7 the partial ones; columns 0 and
            // 4 repeat the lag.
            for (int c = 0; c < 3; ++c) {
                table->SetNumberSpecAndFlags(1 + c, row, values[c], 6.3, kFlagNumber);
                table->SetNumberSpecAndFlags(5 + c, row, values[3 + c], 6.3, kFlagNumber);
            }
        }
        table->SetRowRule(row++);
        table->HideRowsFrom(row);
        return table.release();
    }

    // Impulse response: psi by the recursion, their covariance by the
    // delta method from the covariance of the ARMA coefficients (central
    // differences of psi in each coefficient).
    const int horizon = view.horizon <= 0 ? 24 : view.horizon;
    // psi has horizon + 1 entries, from the impact response psi_0 on.
    const std::vector<double> psi = ArmaPsiWeights(ar, ma, horizon);
    std::vector<std::vector<double>> d(static_cast<size_t>(m));
    for (int c = 0; c < m; ++c) {
        double& coef = arma->coefficients[static_cast<size_t>(c)];
        // The step grows with the coefficient: 1e-6 up to an absolute value of 1, and 3e-6 for a
        // coefficient of 3.
        const double saved = coef, h = 1e-6 * std::max(1.0, std::fabs(saved));
        std::vector<double> arUp, maUp, arDown, maDown;
        coef = saved + h;
        arma->BuildLagPolynomials(arUp, maUp);
        const std::vector<double> up = ArmaPsiWeights(arUp, maUp, horizon);
        coef = saved - h;
        arma->BuildLagPolynomials(arDown, maDown);
        const std::vector<double> down = ArmaPsiWeights(arDown, maDown, horizon);
        // The saved value is written back rather than h added again, so no rounding error is
        // carried into the derivatives of the next coefficient.
        coef = saved;
        d[static_cast<size_t>(c)].resize(psi.size());
        for (size_t j = 0; j < psi.size(); ++j) d[static_cast<size_t>(c)][j] = (up[j] - down[j]) / (2 * h);
    }
    arma->BuildLagPolynomials(ar, ma);
    const PackedSymMatrix& v = eq.estimates->covariance;
    // The quadratic form w'Vw over the ARMA block of the covariance, which begins at row and
    // column k. weights must hold m values.
    auto variance = [&](const std::vector<double>& weights) {
        double sum = 0.0;
        for (int a = 0; a < m; ++a)
            for (int c = 0; c < m; ++c) sum += weights[static_cast<size_t>(a)] * v(k + a, k + c) * weights[static_cast<size_t>(c)];
        return sum;
    };
    const bool oneSd = view.oneStandardDeviation || IsMissing(view.impulse);
    const double size = oneSd ? sigma : view.impulse;
    std::vector<double> response(psi.size()), responseSe(psi.size()), accumulated(psi.size()), accumulatedSe(psi.size());
    std::vector<double> gradient(static_cast<size_t>(m)), accumulatedGradient(static_cast<size_t>(m), 0.0);
    double sum = 0.0;
    for (size_t j = 0; j < psi.size(); ++j) {
        for (int c = 0; c < m; ++c) {
            gradient[static_cast<size_t>(c)] = d[static_cast<size_t>(c)][j];
            // The derivative of a running sum is the sum of the derivatives. The variances
            // themselves could not simply be added up, as the responses of different periods
            // depend on the same coefficients.
            accumulatedGradient[static_cast<size_t>(c)] += d[static_cast<size_t>(c)][j];
        }
        sum += psi[j];
        double vPsi = variance(gradient), vAcc = variance(accumulatedGradient);
        // A one standard deviation impulse is itself an estimate, with variance about sigma^2 /
        // (2n), and this adds its share before scaling. In the first period psi is 1 and its
        // gradient 0, so n = 50 gives a standard error of 0.1 sigma. A fixed impulse has no such
        // share.
        if (oneSd) {
            vPsi += psi[j] * psi[j] / (2.0 * n);
            vAcc += sum * sum / (2.0 * n);
        }
        response[j] = size * psi[j];
        accumulated[j] = size * sum;
        // The absolute value keeps the standard errors positive for a negative impulse.
        responseSe[j] = std::fabs(size) * std::sqrt(vPsi);
        accumulatedSe[j] = std::fabs(size) * std::sqrt(vAcc);
    }
    // The long-run response theta(1)/phi(1) and its delta-method error,
    // when the AR part is stationary.
    double longRun = NA, longRunSe = NA;
    // The accumulated response settles at a limit only for a stationary model; otherwise both
    // values stay NA and the table has no LR row. With ar = {1, -0.5} and ma = {1, 0.3} the limit
    // is 1.3 / 0.5 = 2.6, the sum of 1, 0.8, 0.4, 0.2 and so on.
    if (stationary) {
        double arSum = 0.0, maSum = 0.0;
        for (double a : ar) arSum += a;
        for (double c : ma) maSum += c;
        const double lr = maSum / arSum;
        std::vector<double> g(static_cast<size_t>(m));
        for (int c = 0; c < m; ++c) {
            double& coef = arma->coefficients[static_cast<size_t>(c)];
            const double saved = coef, h = 1e-6 * std::max(1.0, std::fabs(saved));
            std::vector<double> a1, m1, a2, m2;
            coef = saved + h;
            arma->BuildLagPolynomials(a1, m1);
            coef = saved - h;
            arma->BuildLagPolynomials(a2, m2);
            coef = saved;
            double s1 = 0, t1 = 0, s2 = 0, t2 = 0;
            for (double x : a1) s1 += x;
            for (double x : m1) t1 += x;
            for (double x : a2) s2 += x;
            for (double x : m2) t2 += x;
            // The ratio is differenced as a whole, so a coefficient that enters through seasonal
            // products needs no separate derivative formula.
            g[static_cast<size_t>(c)] = (t1 / s1 - t2 / s2) / (2 * h);
        }
        double vLr = variance(g);
        if (oneSd) vLr += lr * lr / (2.0 * n);
        longRun = size * lr;
        longRunSe = std::fabs(size) * std::sqrt(vLr);
    }
    if (!SaveResultMatrix(view.saveName, {response, responseSe, accumulated, accumulatedSe}, HistoryText(eq)))
        return nullptr;
    if (view.display == 0) return MakeArmaImpulseGraph(response, responseSe, accumulated, accumulatedSe, longRun);
    auto table = std::make_unique<DenseTable>(5, horizon + 21, 120, 0);
    table->SetColumnWidth(0, 60);
    int row = 0;
    Row(*table, row, "ARMA Impulse Response");
    Row(*table, row, SpecificationLine(eq));
    SampleRows(eq, *table, row);
    if (!stationary) Row(*table, row, "Warning: estimated ARMA model is NOT stationary");
    table->SetRowRule(row++);
    const char* heads[5] = {"Period", "Response", "Std.Err.", "Accumulated", "Std.Err."};
    for (int h = 0; h < 5; ++h) table->SetTextCharsAndFlags(h, row, heads[h], kFlagNumber);
    ++row;
    table->SetRowRule(row++);
    for (size_t j = 0; j < psi.size(); ++j, ++row) {
        // Periods count from 1, so period 1 shows the impact response and a horizon of 24 ends
        // with period 25.
        table->SetNumberSpecAndFlags(0, row, static_cast<double>(j + 1), 3.0, kFlagNumber);
        table->SetNumberSpecAndFlags(1, row, response[j], -9, kFlagNumber);
        table->SetNumberSpecAndFlags(2, row, responseSe[j], -8, kFlagNumber);
        table->SetNumberSpecAndFlags(3, row, accumulated[j], -9, kFlagNumber);
        table->SetNumberSpecAndFlags(4, row, accumulatedSe[j], -8, kFlagNumber);
    }
    table->SetRowRule(row++);
    if (stationary) {
        ++row;
        table->SetTextCharsAndFlags(0, row, "LR", kFlagNumber);
        // In the long run the response of a single period has died out, hence the zeros; the limit
        // belongs in the accumulated column.
        table->SetNumberSpecAndFlags(1, row, 0.0, -9, kFlagNumber);
        table->SetNumberSpecAndFlags(2, row, 0.0, -8, kFlagNumber);
        table->SetNumberSpecAndFlags(3, row, longRun, -9, kFlagNumber);
        table->SetNumberSpecAndFlags(4, row, longRunSe, -8, kFlagNumber);
        ++row;
        table->SetRowRule(row++);
    }
    // The table was allocated with spare rows for the optional notes, warning and LR lines, and
    // the unused ones are hidden before ownership passes to the caller.
    table->HideRowsFrom(row);
    return table.release();
}
