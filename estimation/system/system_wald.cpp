// The views of a system that evaluate its equations at the estimates: the
// Wald coefficient test (WALD), the confidence ellipses (ELLIPSE) and the
// Jacobian of the equations with
// respect to their endogenous variables (JACOBIAN), as formula texts or as
// values at one observation.
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "data/dates/date_settings.h"
#include "data/samples/vsample.h"
#include "data/series/series_reference.h"
#include "core/objects/option_list.h"
#include "estimation/equation/diagnostics/confidence_ellipse.h"
#include "estimation/equation/diagnostics/wald_test.h"
#include "estimation/equation/diagnostics/wald_dialog_records.h"
#include "estimation/system/system.h"
#include "estimation/system/system_handler.h"
#include "expr/symbolic/rpn_equation_list.h"
#include "expr/symbolic/symbolic_matrix.h"
#include "matrix/dense/dense_views.h"
#include "output/table/dense_table.h"

namespace {

// Evaluates expressions with the estimates lent to the coefficients: LoadCoefficients(true) comes
// first, and RestoreCoefficients must follow on each way out. The Wald test and the ellipses
// require estimates and pass a packed copy of the coefficient covariance, with the coefficient
// names, to the code that computes them. The Jacobian also works without estimates, on the
// coefficients as they stand, and uses a handler only to find its default observation.
constexpr uint32_t kRight = 2;

// Splits at blanks and drops empty pieces, so " A  B " gives A and B. An empty text gives no
// words.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find(' ', from);
        if (end == std::string::npos) end = text.size();
        if (end > from) words.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    return words;
}

// The coefficient covariance of the estimates as a packed matrix; false with
// 635 when the system holds none of the size of its coefficients.
bool PackedCoefCovariance(const SystemResults& results, PackedSymMatrix* covariance) {
    const int k = results.coefCount;
    if (k <= 0 || results.coefCovariance.size() != static_cast<size_t>(k) * static_cast<size_t>(k)) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "System", "");
        return false;
    }
    if (!covariance->Allocate(k)) return false;
    // Only elements with i >= j are written, 6 of the 9 for k = 3. The source is stored row by
    // row, so element (2, 1) is read from index 7.
    for (int j = 0; j < k; ++j)
        for (int i = j; i < k; ++i)
            *covariance->At(i, j) = results.coefCovariance[static_cast<size_t>(i) * static_cast<size_t>(k) + static_cast<size_t>(j)];
    return true;
}

}  // namespace

Table* System::MakeWaldTest(const std::string& restrictions) {
    if (ErrorPending()) return nullptr;
    if (!IsEstimated()) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "System", "");
        return nullptr;
    }
    const int k = results.coefCount;
    PackedSymMatrix covariance;
    if (!PackedCoefCovariance(results, &covariance)) return nullptr;
    // The covariance is packed before this, so a failure there can return with nothing to restore.
    LoadCoefficients(true);
    const std::string title = "System: " + std::string(HasName() ? UpperAscii(GetNameChars()) : std::string("Untitled"));
    // No F row: a system has no one residual degrees of freedom.
    Table* table = ComputeWaldTest(UpperAscii(restrictions), covariance, results.coefNames, 0.0, title, k, 0);
    // Runs whether or not the test produced a table, so that the estimates do not stay in the
    // coefficients after an error.
    RestoreCoefficients();
    return table;
}


Graph* System::MakeEllipseGraph(const std::string& typed, const OptionList* options) {
    if (ErrorPending()) return nullptr;
    if (!IsEstimated()) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "System", "");
        return nullptr;
    }
    PackedSymMatrix covariance;
    if (!PackedCoefCovariance(results, &covariance)) return nullptr;
    std::string expressions;
    for (const char c : typed) expressions += c;
    while (!expressions.empty() && expressions.front() == ' ') expressions.erase(expressions.begin());
    while (!expressions.empty() && expressions.back() == ' ') expressions.pop_back();
    // Nothing typed stands for all the coefficients: the names "C(1) C(2)" become "C(1),C(2)".
    if (expressions.empty())
        for (const std::string& name : Words(results.coefNames)) expressions += (expressions.empty() ? "" : ",") + name;
    // A system has no one residual degrees of freedom: chi-square ellipses
    // and normal intervals.
    EllipseOptions ellipse;
    ellipse.finiteSample = 0;
    // Options are settled before the coefficients are loaded, so a refused option can return
    // without a restore.
    if (options && !ellipse.Read(*options)) return nullptr;
    if (!options && !ellipse.Finish()) return nullptr;
    LoadCoefficients(true);
    Graph* graph = MakeConfidenceEllipseGraph(UpperAscii(expressions), covariance, results.coefNames, ellipse);
    RestoreCoefficients();
    return graph;
}

Table* System::MakeJacobianTable(bool description, const std::string& observation) {
    if (ErrorPending()) return nullptr;
    std::string title = std::string("Jacobian ") + (description ? "Description" : "Values ");
    const bool estimated = IsEstimated();
    const SystemResults kept = results;
    if (estimated) LoadCoefficients(true);
    int defaultRow = -1;
    {
        SysHandler handler(*this, true, true);
        // The handler serves only to supply the default observation. If its preparation fails, the
        // row stays at -1.
        if (handler.PrepareForViews(false)) defaultRow = handler.FirstEstimationRow();
    }
    // The handler's set-up writes equation names; the view leaves the
    // system's results as they were.
    results = kept;
    RPNEquationList& list = Equations();
    SymbolicMatrix* jacobian = nullptr;
    // From here a failure does not return at once. The later steps test for a pending error or a
    // null Jacobian, so that control still reaches the restore below.
    if (!ErrorPending()) {
        ParseAndCheck(kSystemEquationFlags, nullptr);
        if (!ErrorPending() && list.EnsureEndogenousList()) jacobian = list.SystemJacobian(false);
    }
    const int n = list.Count();
    std::vector<std::string> variables;
    if (!ErrorPending() && jacobian)
        if (const std::vector<std::string>* names = list.EnsureEndogenousList()) variables = *names;
    std::vector<std::string> equationLabels = Words(results.equationNames);
    // The names are used only when there is exactly one for each equation; otherwise all the
    // labels become Equation(1), Equation(2) and so on.
    if (static_cast<int>(equationLabels.size()) != n) {
        equationLabels.clear();
        for (int i = 0; i < n; ++i) equationLabels.push_back("Equation(" + std::to_string(i + 1) + ")");
    }

    std::vector<std::string> texts;
    std::vector<double> values;
    if (!ErrorPending() && jacobian) {
        if (description) {
            // Filled equation by equation, so the text for equation i and variable j lies at i * n
            // + j, where the table loop looks for it.
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) texts.push_back(jacobian->GetCellText(jacobian->CellIndex(j, i)).c_str());
        } else if (list.PrepareAll()) {
            list.EvaluateJacobianCoefCells();
            // If all cells are constant and the Jacobian is complete, the observation does not
            // matter: typed text is ignored, nothing is asked and the title carries no date.
            const bool constant = jacobian->IsAllConstant() && !list.IncompleteJacobian();
            int row = defaultRow;
            vsample range = CurrentPageRange();
            if (!constant && !ErrorPending()) {
                std::string text = observation;
                while (!text.empty() && text.front() == ' ') text.erase(text.begin());
                while (!text.empty() && text.back() == ' ') text.pop_back();
                // Takes off one pair of quotes, so "1990:1" is read the same with or without them.
                // The length test keeps a single quote mark from counting as both ends.
                if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
                if (text.empty() && !IsProgramRunning() && CanAskObservation()) {
                    // The observation is asked for, starting at the first
                    // of the estimation sample; Cancel shows nothing.
                    std::string asked = row >= 0 && row < range.count ? range.FormatObsLabel(row).c_str() : "";
                    if (!AskObservationLabel(asked)) {
                        // This return passes by the common restore further down, so it has to
                        // restore for itself.
                        if (estimated) RestoreCoefficients();
                        return nullptr;
                    }
                    text = asked;
                }
                if (!text.empty()) {
                    const long long at = range.DateTextToObs(text.c_str(), DateFormatSetting(), false);
                    // A date the page's calendar cannot read is outside it.
                    const bool read = !ErrorPending();
                    // The outcome is saved before the error is cleared. Unreadable and
                    // out-of-range dates then both become row -1 and end in the same
                    // illegal-sample error, not in the default row.
                    ClearError();
                    row = !read || at < 0 || at >= range.count ? -1 : static_cast<int>(at);
                }
                if (row < 0 || row >= range.count) {
                    SetError(kErrorIllegalSample);
                } else {
                    const std::string label = range.FormatObsLabel(row).c_str();
                    title += range.frequency == kFrequencyUndated ? "(t = " + label + ")" : "(t = \"" + label + "\")";
                }
            }
            // The constant case skips the range check above, so a default row that was never found
            // is caught here.
            if (!ErrorPending() && row < 0) SetError(kErrorIllegalSample);
            if (!ErrorPending()) list.JacobianValuesAt(row, values);
        }
    }
    // Comes before the error test, so the coefficients are put back on failure too.
    if (estimated) RestoreCoefficients();
    if (ErrorPending()) return nullptr;

    // The title takes row 0, the variables row 2 and the equations start at row 4, with rules in
    // rows 1 and 3. For n = 2 that makes 3 columns and 6 rows.
    auto table = std::make_unique<DenseTable>(n + 1, n + 4, 110, 0);
    table->SetTitle(vstring(title.c_str()));
    table->SetTextCharsAndFlags(0, 0, title.c_str(), 0);
    table->SetRowRule(1);
    for (int j = 0; j < n && j < static_cast<int>(variables.size()); ++j)
        table->SetTextCharsAndFlags(j + 1, 2, variables[static_cast<size_t>(j)].c_str(), kRight);
    table->SetRowRule(3);
    for (int i = 0; i < n; ++i) {
        table->SetTextCharsAndFlags(0, i + 4, equationLabels[static_cast<size_t>(i)].c_str(), 0);
        for (int j = 0; j < n; ++j) {
            const size_t cell = static_cast<size_t>(i) * static_cast<size_t>(n) + static_cast<size_t>(j);
            if (description) table->SetTextCharsAndFlags(j + 1, i + 4, texts[cell].c_str(), kRight);
            else table->SetNumberSpecAndFlags(j + 1, i + 4, cell < values.size() ? values[cell] : NA, -9, kRight);
        }
    }
    return table.release();
}
