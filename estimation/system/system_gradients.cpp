// The gradient and derivative views of a system (GRADS, DERIVS): a fresh
// handler set up as an estimation would be, the gradient of the method's
// objective with its Newton direction, and the derivative formulas of each
// equation with respect to its coefficients.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "estimation/equation/core/iterative_optimizer.h"
#include "estimation/equation/core/specification_derivatives.h"
#include "estimation/system/system.h"
#include "estimation/system/system_dense.h"
#include "estimation/system/system_handler.h"
#include "output/table/dense_table.h"
#include "workfile/pages/workfile.h"

namespace {

// ShowGradientsOrDerivatives at the end drives the rest: it saves the system's results and
// settings, prepares a temporary SysHandler with PrepareForViews, has it build one table, and puts
// the saved state back on scope exit. The gradients table gets its numbers from
// ComputeObjectiveGradient, which reads them from a bordered matrix for the likelihood methods and
// from the weighted normal equations for the others. The derivatives table prints the formula
// texts that PrepareSpecification built. Both builders keep a running row counter that the text
// helpers advance, and hand ownership of the finished table to the caller.
constexpr uint32_t kRight = 2;

// Row-major offset into a flat matrix with n columns: with n = 3, element (1, 2) is at 1 * 3 + 2 =
// 5. The factors are widened before multiplying, so the product is not formed in int.
inline size_t Index(int i, int j, int n) {
    return static_cast<size_t>(i) * static_cast<size_t>(n) + static_cast<size_t>(j);
}

// The row is taken by reference and moved on, so after each call it points at the next free row.
void Line(Table& table, int& row, const std::string& text) {
    table.SetTextCharsAndFlags(0, row, text.c_str(), 0);
    ++row;
}

// Long texts over several rows, broken at blanks near 72 characters.
void Wrapped(Table& table, int& row, const std::string& text) {
    constexpr size_t kWidth = 72;
    size_t from = 0;
    while (text.size() - from > kWidth) {
        // The search runs backwards from 72 characters past the start. Without a blank beyond the
        // start the cut falls at exactly 72, so 100 characters with no blank give rows of 72 and
        // 28. Either way the cut lies after the start, which makes the loop end.
        size_t cut = text.rfind(' ', from + kWidth);
        if (cut == std::string::npos || cut <= from) cut = from + kWidth;
        Line(table, row, text.substr(from, cut - from));
        from = cut;
        while (from < text.size() && text[from] == ' ') ++from;
    }
    // An empty text still takes one row, because from is then 0. A text whose last part was only
    // blanks after a break adds no empty row.
    if (from < text.size() || from == 0) Line(table, row, text.substr(from));
}

std::string SystemTitle(System& system) {
    return "System: " + (system.HasName() ? UpperAscii(system.GetNameChars()) : std::string("Untitled"));
}

// The system's results and the settings an option parse may touch, put
// back when a view ends: a view never changes what the estimation left.
class ResultsKept {
public:
    // The results are copied, not moved out, so the system still has them while the view runs.
    explicit ResultsKept(System& system)
        : system_(system), results_(system.results), mode_(system.iterationMode), white_(system.whiteCovariance),
          prewhiten_(system.prewhiten), bandwidthMethod_(system.bandwidthMethod), kernel_(system.kernel),
          fixed_(system.fixedBandwidth) {}
    // Runs on every way out of the scope. The results are replaced whole, which also discards the
    // equation names and count that PrepareSpecification writes into them.
    ~ResultsKept() {
        system_.results = std::move(results_);
        system_.iterationMode = mode_;
        system_.whiteCovariance = white_;
        system_.prewhiten = prewhiten_;
        system_.bandwidthMethod = bandwidthMethod_;
        system_.kernel = kernel_;
        system_.fixedBandwidth = fixed_;
    }
    // A second guard made by copying would restore the same system twice.
    ResultsKept(const ResultsKept&) = delete;
    ResultsKept& operator=(const ResultsKept&) = delete;

private:
    // Held by reference: the system has to outlive the guard.
    System& system_;
    SystemResults results_;
    int mode_, white_, prewhiten_, bandwidthMethod_, kernel_, fixed_;
};

}  // namespace

// Takes the same first steps as Estimate but stops once the samples are set up, before iteration
// limits, header and estimation. With readParams false the PARAM statements are still collected
// from the text but not applied, so the coefficient values already in place stay.
bool SysHandler::PrepareForViews(bool readParams) {
    if (ErrorPending()) return false;
    if (!page_) {
        SetError(kErrorNoWorkfile);
        return false;
    }
    // Returns nothing, so a refused option shows only as a pending error.
    ParseEstimationOptions();
    if (ErrorPending()) return false;
    if (!PrepareSpecification()) return false;
    if (readParams && !ReadParamStatements()) return false;
    return SetupSamples();
}

// Works at the current coefficient values and needs a handler that PrepareForViews has set up. The
// gradient gets k entries; crossProducts may be null, and otherwise becomes a k by k row-major
// matrix. On false the contents of both are not to be used.
bool SysHandler::ComputeObjectiveGradient(std::vector<double>& gradient, std::vector<double>* crossProducts) {
    const int k = static_cast<int>(coefValues_.size());
    const int m = static_cast<int>(equations_.size());
    const int method = system_.methodCode;
    if (!EvaluateResiduals()) return false;
    if (method == kSystemFIML || method == kSystemARCH) {
        // Row and column 0 are the border: coefficient c sits at index c + 1, its gradient in
        // column 0 and its cross products in the block that starts at (1, 1).
        BorderedMatrix bordered;
        if (method == kSystemARCH) {
            // The likelihood's scores and their outer products, as the
            // optimiser sees them.
            if (!CheckArchSample()) return false;
            ArchGradientInfo(bordered);
        } else {
            if (!PrepareFIML()) return false;
            FIMLCrossProducts(bordered);
        }
        // Neither filling call returns a status that is tested here, so the pending error is
        // checked before the matrix is read.
        if (ErrorPending()) return false;
        gradient.assign(static_cast<size_t>(k), 0.0);
        if (crossProducts) crossProducts->assign(static_cast<size_t>(k) * static_cast<size_t>(k), 0.0);
        for (int c = 0; c < k; ++c) {
            gradient[static_cast<size_t>(c)] = bordered(c + 1, 0);
            if (crossProducts)
                for (int e = 0; e < k; ++e) (*crossProducts)[Index(c, e, k)] = bordered(c + 1, e + 1);
        }
        return true;
    }
    // The residual covariance of the weighting is the identity.
    residualCovariance_.assign(static_cast<size_t>(m) * static_cast<size_t>(m), 0.0);
    for (int i = 0; i < m; ++i) residualCovariance_[Index(i, i, m)] = 1.0;
    if (!ComputeDerivatives()) return false;
    if (method == kSystem3SLS) {
        if (!Accumulate3SLSCrossProducts()) return false;
    } else if (method == kSystemGMM) {
        weightStep_ = 1;
        if (!UpdateGMMWeighting()) return false;
        BuildWeightMatrix();
        if (ErrorPending() || !AccumulateGMMCrossProducts()) return false;
    } else {
        // Of the instrumented methods only the two-stage ones, plain and weighted, get here, since
        // 3SLS and GMM have taken their own branches. Plain least squares skips the projection.
        if (usesInstruments_ && !ProjectOnInstruments()) return false;
        weightStep_ = 0;
        BuildWeightMatrix();
        if (ErrorPending()) return false;
        AccumulateWeightedCrossProducts();
    }
    if (ErrorPending()) return false;
    gradient.resize(static_cast<size_t>(k));
    // The derivative of a sum of squared residuals is minus twice the regressors times the
    // residuals, and the right-hand side of the normal equations holds that product: an entry of 3
    // gives a gradient of -6.
    for (int c = 0; c < k; ++c) gradient[static_cast<size_t>(c)] = -2.0 * rightHandSide_[static_cast<size_t>(c)];
    if (crossProducts) *crossProducts = crossProducts_;
    return true;
}

namespace {

// The lines on how the derivatives are computed, shared by both views.
void DerivativeLines(Table& table, int& row, bool analytic, bool fast, bool anyNumeric, bool linear) {
    const std::string speed = fast ? "fast" : "accurate";
    if (analytic) {
        Line(table, row, "Computed using analytic derivatives");
        if (anyNumeric) Line(table, row, "Use " + speed + " numeric derivatives where necessary");
    } else {
        Line(table, row, "Computed using " + speed + " numeric derivatives");
    }
    if (linear) Line(table, row, "System specification is linear");
}

}  // namespace

Table* SysHandler::ShowGradientsView() {
    if (ErrorPending()) return nullptr;
    // An unestimated ARCH system shows its gradients at the starting values
    // its estimation would take.
    if (system_.methodCode == kSystemARCH && !system_.IsEstimated() && (!CheckArchSample() || !SetArchStartingValues()))
        return nullptr;
    const int k = static_cast<int>(coefValues_.size());
    std::vector<double> gradient, cross;
    if (!ComputeObjectiveGradient(gradient, &cross)) return nullptr;
    // The Newton direction H^-1 g; NA where H cannot be inverted.
    std::vector<double> direction(static_cast<size_t>(k), NA);
    std::vector<double> inverse;
    // A matrix that cannot be inverted does not fail the view: the direction column keeps its NA
    // values and the gradients are still shown.
    if (k > 0 && SystemSymmetricInverse(cross, k, &inverse)) {
        for (int c = 0; c < k; ++c) {
            double s = 0.0;
            for (int e = 0; e < k; ++e) s += inverse[Index(c, e, k)] * gradient[static_cast<size_t>(e)];
            direction[static_cast<size_t>(c)] = s;
        }
    }
    // Drops an error raised by the inversion; left pending, it would make the check at the end
    // throw the finished table away.
    ClearError();
    bool anyNumeric = false;
    for (const SystemEquation& equation : equations_) anyNumeric = anyNumeric || equation.derivatives->AnyNumeric();
    // Counts the observations used by at least one equation, not the stacked total: two equations
    // over the same 50 observations give 50, not 100.
    const double positions = static_cast<double>(estimationRows_.size());

    // One row for each coefficient plus 25 for the title lines, headings and rules. Rows left over
    // are hidden at the end.
    auto table = std::make_unique<DenseTable>(4, k + 25, 100, 0);
    table->SetTitle(vstring("Gradients of the Objective Function"));
    table->SetColumnWidth(0, 150);
    int row = 0;
    Wrapped(*table, row, std::string("Gradients of objective function at ") +
                             (system_.IsEstimated() ? "estimated parameters" : "current parameters (invalid estimates)"));
    Line(*table, row, SystemTitle(system_));
    Line(*table, row, std::string("Method: ") + System::GetMethodName(system_.methodCode));
    DerivativeLines(*table, row, analyticDerivatives_, fastDerivatives_, anyNumeric, isLinear_);
    table->SetRowRule(row++);
    table->SetTextCharsAndFlags(0, row, "Coefficient", 0);
    table->SetTextCharsAndFlags(1, row, "Sum  ", kRight);
    table->SetTextCharsAndFlags(2, row, "Mean  ", kRight);
    table->SetTextCharsAndFlags(3, row, "Newton Dir.", kRight);
    ++row;
    table->SetRowRule(row++);
    for (int c = 0; c < k; ++c) {
        const size_t u = static_cast<size_t>(c);
        table->SetTextCharsAndFlags(0, row, coefNames_[u].c_str(), 0);
        table->SetNumberSpecAndFlags(1, row, gradient[u], -9, kRight);
        // The mean is the sum over the positions, so a gradient of 5 over 50 positions shows 0.1.
        // Without positions the cell is NA rather than a division by zero.
        table->SetNumberSpecAndFlags(2, row, positions > 0 ? gradient[u] / positions : NA, -9, kRight);
        table->SetNumberSpecAndFlags(3, row, direction[u], -9, kRight);
        ++row;
    }
    table->SetRowRule(row++);
    table->HideRowsFrom(row);
    if (ErrorPending()) return nullptr;
    // Until here the unique_ptr frees the table on an early return; from here the caller owns it.
    return table.release();
}

Table* SysHandler::ShowDerivativesView() {
    if (ErrorPending()) return nullptr;
    const int k = static_cast<int>(coefValues_.size());
    if (k == 0) {
        SetErrorWithChars(kErrorNoCoefficients, "", "in regression portion of system specification");
        return nullptr;
    }
    bool anyNumeric = false;
    int rows = 20;
    for (const SystemEquation& equation : equations_) {
        anyNumeric = anyNumeric || equation.derivatives->AnyNumeric();
        // Room for the coefficient rows, 12 rows of headings and rules, and the wrapped equation
        // text. With 3 coefficients and 130 characters this adds 3 + 12 + 2 = 17.
        rows += equation.CoefCount() + 12 + static_cast<int>(equation.text.size() / 60);
    }
    rows += 2;
    const std::string speed = fastDerivatives_ ? "fast" : "accurate";
    auto table = std::make_unique<DenseTable>(2, rows, 100, 0);
    table->SetTitle(vstring("Derivatives of the System Specification"));
    table->SetColumnWidth(0, 150);
    int row = 0;
    Line(*table, row, "Derivatives of the system specification ");
    Line(*table, row, SystemTitle(system_));
    Line(*table, row, std::string("Method: ") + System::GetMethodName(system_.methodCode));
    DerivativeLines(*table, row, analyticDerivatives_, fastDerivatives_, anyNumeric, isLinear_);
    table->SetRowRule(row++);
    for (size_t i = 0; i < equations_.size(); ++i) {
        const SystemEquation& equation = equations_[i];
        const std::string right = equation.right.empty() ? std::string("0") : UpperAscii(equation.right);
        // The equation is shown as its residual, the left side less the right: Y=C(1)+C(2)*X
        // becomes "Y - (C(1)+C(2)*X)". The parentheses make the minus apply to the whole right
        // side.
        const std::string residual = equation.left.empty() ? "-(" + right + ")" : UpperAscii(equation.left) + " - (" + right + ")";
        // An equation with AR terms names its bracket in place of RESID.
        std::string lead = "RESID = ";
        // The bracket is looked up in the full text because ReadLines has cut it off the right
        // side. For Y=C(1)+[AR(1)=C(2)] the lead becomes "[AR(1)=C(2)] = ".
        if (const size_t open = equation.text.find('['); open != std::string::npos) {
            const size_t close = equation.text.find(']', open);
            lead = equation.text.substr(open, close == std::string::npos ? std::string::npos : close - open + 1) + " = ";
        }
        Wrapped(*table, row, "Equation " + std::to_string(i + 1) + ": " + lead + residual);
        ++row;
        table->SetRowRule(row++);
        table->SetTextCharsAndFlags(0, row, "Coefficient", 0);
        // The asterisk refers to the note under the table. It stands only on the first equation's
        // heading, whichever equation has the AR terms.
        table->SetTextCharsAndFlags(1, row, i == 0 && hasArTerms_ ? " Derivative of Equation*" : " Derivative of Equation", 0);
        ++row;
        table->SetRowRule(row++);
        // The AR coefficients have no formula cell.
        for (int c = 0; c < equation.RegressionCount(); ++c) {
            const bool numeric = equation.derivatives->Kind(c) == DerivativeCellKind::kNumeric;
            const std::string shown =
                numeric ? "--- " + speed + " numeric ---" : DisplayDerivativeText(equation.derivatives->Text(c), true);
            // A coefficient the equation's residual does not move is left out.
            if (!numeric && (shown == "0" || shown == "-0" || equation.derivatives->Text(c) == "0")) continue;
            // The cell number c is local to the equation, while names are kept for the whole
            // system: an equation with coefficients {2, 3} shows name 2 for cell 0.
            table->SetTextCharsAndFlags(0, row, coefNames_[static_cast<size_t>(equation.coefficients[static_cast<size_t>(c)])].c_str(), 0);
            table->SetTextCharsAndFlags(1, row, shown.c_str(), 0);
            ++row;
        }
        table->SetRowRule(row++);
    }
    if (hasArTerms_) Line(*table, row, "*Note: derivative expressions do not account for AR components");
    table->HideRowsFrom(row);
    if (ErrorPending()) return nullptr;
    return table.release();
}

Table* System::ShowGradientsOrDerivatives(bool gradients) {
    if (ErrorPending()) return nullptr;
    // Read once, before the handler touches the results, so that loading and restoring the
    // coefficients stay paired.
    const bool estimated = IsEstimated();
    Table* table = nullptr;
    {
        // The scopes fix the order of undoing: the handler is destroyed first, then the
        // coefficients are restored, and last the guard puts back results and settings.
        ResultsKept kept(*this);
        if (estimated) LoadCoefficients(true);
        {
            SysHandler handler(*this, true, false);
            // PARAM statements are applied only without an estimation; otherwise their starting
            // values would overwrite the estimates just loaded.
            if (handler.PrepareForViews(!estimated))
                table = gradients ? handler.ShowGradientsView() : handler.ShowDerivativesView();
        }
        if (estimated) RestoreCoefficients();
    }
    // Tested after everything has been put back, so an error raised on the way out also drops the
    // table. Deleting a null table does nothing.
    if (ErrorPending()) {
        delete table;
        return nullptr;
    }
    return table;
}
