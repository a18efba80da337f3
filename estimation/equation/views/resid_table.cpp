// The residual table of an equation.
#include "estimation/equation/views/resid_table.h"

#include <cmath>
#include <memory>
#include <utility>
#include <string>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "data/samples/sample.h"
#include "data/series/series_reference.h"
#include "data/samples/vsample.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_handler.h"
#include "expr/eval/rpn_equation.h"
#include "output/views/series_spreadsheet.h"
#include "workfile/pages/workfile.h"

namespace {

constexpr int kColumnWidth = 90;
constexpr int kPlotWidth = 340;
// Residuals from -m to +m, m being the largest absolute one, spread over 233 positions after a
// margin of 12, so they run from 12 to 245.
constexpr int kPlotSpan = 233;
constexpr int kPlotMargin = 12;
// Marks a plot byte with nothing to draw; PlotPosition limits real positions to 253, so the two
// cannot collide.
constexpr int kAbsent = 255;

// The actual values of a formula specification: its left side at each
// observation (NA where it cannot be evaluated, as before the page's start).
bool FormulaActuals(const Equation& equation, size_t count, std::vector<double>& actual) {
    const std::string& text = equation.specification;
    const size_t sign = SpecificationAssignmentSign(text);
    if (sign == std::string::npos) {
        SetErrorWithChars(kErrorSyntax, "", text.c_str());
        return false;
    }
    // Only the text before the assignment sign is compiled: for "log(y) = c(1) + c(2)*x" that is
    // "log(y) ".
    RPNequation left;
    left.Compile(text.substr(0, sign).c_str(), 0);
    if (ErrorPending() || !left.PrepareEvaluation(true)) return false;
    left.SelectEvaluator(true);
    actual.assign(count, NA);
    for (size_t t = 0; t < count; ++t) {
        actual[t] = left.Evaluate(static_cast<int>(t));
        // The error must be cleared at once. Left pending, it would turn every later observation
        // into NA and make the callers give up.
        if (ErrorPending()) {
            ClearError();
            actual[t] = NA;
        }
    }
    return true;
}

}  // namespace

// The base class is constructed before the members, so actual.size() is read before the vector is
// moved away. A missing standard error is stored as 0, which leaves out the two error marks.
ResidTable::ResidTable(std::vector<double> actual, std::vector<double> residual, std::vector<unsigned char> included,
                       double standardError, viewObject* page)
    : SpreadSheet(5, static_cast<int>(actual.size()) + 1, nullptr, false, page),
      actual_(std::move(actual)),
      residual_(std::move(residual)),
      included_(std::move(included)),
      standardError_(IsNA(standardError) ? 0 : standardError) {
    SetGridLines(0);
    // Both vectors are brought to the length of actual_, so one index serves all three; entries
    // added here count as excluded or missing.
    included_.resize(actual_.size(), 0);
    residual_.resize(actual_.size(), NA);
    double largest = 0;
    int lastShown = -1;
    for (size_t t = 0; t < actual_.size(); ++t) {
        // Excluded observations do not influence the scale, so a large value outside the sample
        // cannot flatten the plot.
        if (!included_[t]) continue;
        lastShown = static_cast<int>(t);
        if (!IsNA(residual_[t])) largest = std::max(largest, std::fabs(residual_[t]));
    }
    // Every residual 0 leaves no spread to scale by: the points sit on the
    // zero line.
    scale_ = largest > 0 ? kPlotSpan / (2 * largest) : 0;
    // With a largest residual of 2 the scale is 233 / 4 = 58.25 and the centre 116.5 + 12 = 128.5.
    centre_ = largest * scale_ + kPlotMargin;
    // With scale 0 the formula above would give 12, the left margin, so the middle, 128.5, is set
    // directly.
    if (largest == 0) centre_ = kPlotSpan / 2.0 + kPlotMargin;
    for (int c = 0; c < 4; ++c) Table::SetColumnWidth(c, kColumnWidth);
    Table::SetColumnWidth(4, kPlotWidth - kColumnWidth);
    SetRowStyle(0, kRowLineUnder);
    for (size_t t = 0; t < actual_.size(); ++t) {
        // Excluded observations keep a hidden row, so row t + 1 always belongs to page observation
        // t, as GetCell assumes.
        int style = included_[t] ? 0 : kRowHidden;
        if (static_cast<int>(t) == lastShown) style |= kRowLineUnder;
        SetRowStyle(static_cast<int>(t) + 1, style);
    }
}

int ResidTable::PlotPosition(double residual) const {
    if (IsNA(residual)) return kAbsent;
    // The cast drops the fraction: with scale 58.25 and centre 128.5 a residual of 1 gives 186.75,
    // hence 186. The limits matter for a standard error above the largest residual: 3 would give
    // 303 and is held at 253, -3 is held at 0.
    int at = static_cast<int>(residual * scale_ + centre_);
    return at < 0 ? 0 : (at > 253 ? 253 : at);
}

// Cells are made on demand in a few member objects that are reused, so a returned pointer holds
// its content only until a later call refills the same object. Out-of-range positions give null.
cell* ResidTable::GetCell(int column, int row) {
    if (column < 0 || row < 0 || column >= GetColumnCount() || row >= GetRowCount()) return nullptr;
    strRefCell& text = text_;
    text.InitRecord();
    text.SetFlags(kCellFixed | kCellJustifyRight);
    text.SetText(vstring());
    if (row == 0) {
        static const char* const kHeadings[5] = {"obs", "Actual", "Fitted", "Residual", "Residual Plot"};
        text.SetFlags(kCellFixed | (column == 4 ? kCellJustifyCentre : kCellJustifyRight));
        text.SetText(vstring(kHeadings[column]));
        return &text;
    }
    const size_t t = static_cast<size_t>(row - 1);
    if (column == 0) {
        text.SetFlags(kCellFixed | kCellJustifyLeft);
        text.SetText(vstring(CurrentPageRange().FormatObsLabel(static_cast<long long>(t)).c_str()));
        return &text;
    }
    const double residual = residual_[t], actual = actual_[t];
    if (column == 4) {
        if (IsNA(residual)) return &text;
        graphCell& plot = graphView_;
        plot.InitRecord();
        // Every byte starts as absent, so whatever is not set below, such as the error marks
        // without a standard error, stays undrawn.
        for (uint8_t& byte : plot.Record().payload) byte = kAbsent;
        plot.SetFlags(kCellFixed);
        uint8_t* p = plot.Record().payload;
        // Each row carries its own position, those of the observations before and after it, and
        // the zero line. A neighbour outside the sample or beyond the ends is absent, as is one
        // with a missing residual.
        p[0] = static_cast<uint8_t>(PlotPosition(residual));
        p[1] = static_cast<uint8_t>(t > 0 && included_[t - 1] ? PlotPosition(residual_[t - 1]) : kAbsent);
        p[2] = static_cast<uint8_t>(t + 1 < residual_.size() && included_[t + 1] ? PlotPosition(residual_[t + 1])
                                                                                 : kAbsent);
        p[3] = static_cast<uint8_t>(PlotPosition(0));
        if (standardError_ > 0) {
            p[4] = static_cast<uint8_t>(PlotPosition(standardError_));
            p[5] = static_cast<uint8_t>(PlotPosition(-standardError_));
        }
        return &plot;
    }
    // The fitted value is derived, not stored: actual 10 and residual -1.5 give 11.5, and NA if
    // either is missing.
    const double value = column == 1 ? actual : (column == 2 ? (IsNA(actual) || IsNA(residual) ? NA : actual - residual)
                                                             : residual);
    valCell& number = numberView_;
    number.InitRecord();
    number.SetFlags(kCellFixed | kCellJustifyRight);
    number.SetNumber(value, kDefaultCellFormat);
    return &number;
}

bool ResidualsAndActuals(Equation& equation, std::vector<double>& residuals, std::vector<double>& actual) {
    std::vector<std::vector<double>> columns;
    int intercept = -1;
    {
        EqHandler handler(equation);
        if (ErrorPending() || !handler.ComputeResiduals(residuals)) return false;
        // The first listed column is taken as the dependent variable. No columns and no error
        // pending means a formula specification, which is handled after this block.
        if (handler.ListColumns(columns, intercept) && !columns.empty()) {
            actual = std::move(columns[0]);
            return true;
        }
        if (ErrorPending()) return false;
    }
    // The formula's left side is evaluated once the handler, whose
    // estimation sample would be the formula's default, is gone.
    return FormulaActuals(equation, residuals.size(), actual);
}

ResidTable* MakeResidTable(Equation& equation) {
    if (ErrorPending()) return nullptr;
    if (!equation.estimated || !equation.estimates) {
        SetError(kErrorEstimatesNotValid);
        return nullptr;
    }
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) {
        SetError(kErrorNoWorkfile);
        return nullptr;
    }
    std::vector<double> residuals, actual;
    if (!ResidualsAndActuals(equation, residuals, actual)) return nullptr;
    const std::string& used =
        equation.estimates->sampleText.empty() ? equation.sampleText : equation.estimates->sampleText;
    std::unique_ptr<sample> range(used.empty() ? new sample(*page->pageSample) : new sample(page, used.c_str()));
    if (ErrorPending()) return nullptr;
    std::vector<unsigned char> included(residuals.size(), 0);
    for (size_t t = 0; t < residuals.size(); ++t) included[t] = range->IsIncluded(static_cast<long long>(t)) ? 1 : 0;
    // A standard error of 0 tells the table to draw no marks, which is how equations without
    // residual bands are shown.
    const double standardError = equation.OmitResidualBands(false) ? 0 : equation.GetInnovationScale();
    auto* table = new ResidTable(actual, residuals, included, standardError, page);
    // The constructor cannot return a failure, so the pending error is checked afterwards and the
    // table deleted; otherwise the caller owns it.
    if (ErrorPending()) {
        delete table;
        return nullptr;
    }
    table->SetTitle(vstring(equation.HasName() ? equation.GetNameChars() : ""));
    return table;
}
