// The likelihood object's gradient sheet and graphs, its Wald test and
// confidence ellipse at the estimates, its formulas with the estimates in
// place of the coefficients, and the commit of text edited in its window.
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "data/samples/sample.h"
#include "estimation/equation/diagnostics/confidence_ellipse.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/diagnostics/wald_test.h"
#include "estimation/statespace/gradient_views.h"
#include "estimation/equation/core/edited_text_access.h"
#include "estimation/statespace/logl_object.h"
#include "estimation/statespace/ss_specification.h"
#include "matrix/dense/dense_views.h"
#include "output/table/dense_table.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

// Sets the pending error for a computation that needs valid estimates. It does not leave the
// caller, so each use here is followed by a null or false return. The Wald and ellipse views, the
// formula text and the covariance copy report through it, while the gradient view also runs
// without estimates.
void Invalid() { SetErrorWithChars(kErrorObjectEstimatesNotValid, "LogL", ""); }

// The estimates in the coefficient objects for one computation.
class EstimatesInCoefficients {
public:
    // The swap lasts for the scope of the object: the destructor restores the coefficients on
    // every way out, early error returns included. In a return statement the result is computed
    // before the restore.
    explicit EstimatesInCoefficients(MLEobject& o) : o_(o) { o_.PutEstimatesInCoefs(true); }
    ~EstimatesInCoefficients() { o_.RestoreCoefs(); }
    // A copy would restore the coefficients a second time, so copying is ruled out.
    EstimatesInCoefficients(const EstimatesInCoefficients&) = delete;
    EstimatesInCoefficients& operator=(const EstimatesInCoefficients&) = delete;

private:
    MLEobject& o_;
};

// Names in coefficient order, upper-cased and parted by one blank: c(1) and c(2) give "C(1) C(2)".
// The order must match the rows of the covariance and the estimates passed along with it.
std::string JoinedNames(const MLEobject& o) {
    std::string names;
    for (const std::string& name : o.coefficientNames) names += (names.empty() ? "" : " ") + UpperAscii(name);
    return names;
}

bool CovarianceOf(const MLEobject& o, PackedSymMatrix* covariance) {
    // A covariance whose size does not fit k counts as invalid estimates, which also keeps the
    // index below within the vector.
    if (o.covariance.size() != static_cast<size_t>(o.k) * static_cast<size_t>(o.k) || o.k == 0) {
        Invalid();
        return false;
    }
    if (!covariance->Allocate(o.k)) return false;
    // The full matrix is stored by rows and only its lower triangle is copied: with k = 3, element
    // (2, 1) comes from index 2 * 3 + 1 = 7.
    for (int j = 0; j < o.k; ++j)
        for (int i = j; i < o.k; ++i)
            *covariance->At(i, j) = o.covariance[static_cast<size_t>(i) * static_cast<size_t>(o.k) + static_cast<size_t>(j)];
    return true;
}

std::string TitledName(MLEobject& o) {
    const std::string name = o.GetNameChars();
    return name.empty() ? "Untitled" : name;
}

}  // namespace

viewObject* MLEobject::MakeGradientView(bool table) {
    if (ErrorPending()) return nullptr;
    if (!estimated) {
        // Never estimated: the gradients at the coefficients' own values
        // over the page's current sample.
        workfile* page = ActivePageOf(GetCurrentWorkfile());
        // Must precede the handler, whose constructor builds its sample from sampleText. An
        // estimated object keeps its text, so its gradients cover the estimation sample.
        if (page && page->pageSample) sampleText = page->pageSample->GetText(true).c_str();
    }
    const std::string title =
        std::string("Gradients at ") + (estimated ? "estimated parameters" : "current parameters (invalid estimates)");
    // Declared before the handler for two reasons: the handler's constructor already evaluates the
    // formulas, and its destructor then runs before the coefficients are restored.
    EstimatesInCoefficients bracket(*this);
    MLEobjHandler handler(*this);
    // The handler's constructor can report failure only through the pending error.
    if (ErrorPending()) return nullptr;
    std::vector<double> gradients;
    if (!handler.ComputeGradients(gradients) || ErrorPending()) return nullptr;
    const std::vector<int>& rows = handler.rows;
    // An empty sample has no first or last row for the span below.
    if (rows.empty()) {
        SetError(kErrorInsufficientObservations);
        return nullptr;
    }
    SSGraphSpan span;
    span.page = ActivePageOf(GetCurrentWorkfile());
    // The handler collects rows in ascending order, so the ends of the vector bound the span.
    span.first = rows.front();
    span.last = rows.back();
    const size_t n = rows.size();
    std::vector<char> included(static_cast<size_t>(span.Length()), 0);
    std::vector<std::vector<double>> columns(static_cast<size_t>(handler.k),
                                             std::vector<double>(static_cast<size_t>(span.Length()), NA));
    for (size_t t = 0; t < n; ++t) {
        // Position within the span, not within the rows: rows 10, 11 and 14 land at 0, 1 and 4,
        // and places 2 and 3 stay excluded and NA.
        const size_t at = static_cast<size_t>(rows[t] - span.first);
        included[at] = 1;
        for (int i = 0; i < handler.k; ++i) {
            // Gradients lie coefficient by coefficient, n values each: with n = 3, coefficient 1
            // at the third row is at 1 * 3 + 2 = 5.
            const size_t from = static_cast<size_t>(i) * n + t;
            if (from < gradients.size()) columns[static_cast<size_t>(i)][at] = gradients[from];
        }
    }
    std::vector<std::string> names;
    // Read only now, because the handler's constructor rebuilds coefficientNames from the
    // formulas.
    for (int i = 0; i < handler.k && i < static_cast<int>(coefficientNames.size()); ++i)
        names.push_back(UpperAscii(coefficientNames[static_cast<size_t>(i)]));
    return MakeGradientSeriesView(table, span, columns, names, included, title);
}

Table* MLEobject::MakeWaldView(const std::string& restrictions) {
    if (ErrorPending()) return nullptr;
    if (!estimated) {
        Invalid();
        return nullptr;
    }
    PackedSymMatrix covariance;
    if (!CovarianceOf(*this, &covariance)) return nullptr;
    EstimatesInCoefficients bracket(*this);
    // No F row: a likelihood has no residual degrees of freedom.
    return ComputeWaldTest(UpperAsciiOutsideQuotes(restrictions), covariance, JoinedNames(*this), 0.0,
                           "LogL: " + TitledName(*this), k, 0);
}

viewObject* MLEobject::MakeEllipseView(const OptionList& options, const std::string& typed) {
    if (ErrorPending()) return nullptr;
    if (!estimated) {
        Invalid();
        return nullptr;
    }
    PackedSymMatrix covariance;
    if (!CovarianceOf(*this, &covariance)) return nullptr;
    std::string expressions = TrimSpecText(typed);
    // With nothing typed, every coefficient is taken, as in "C(1),C(2)".
    if (expressions.empty())
        for (const std::string& name : coefficientNames) expressions += (expressions.empty() ? "" : ",") + UpperAscii(name);
    // Maximum likelihood: the chi-square ellipse and normal intervals.
    EllipseOptions ellipse;
    // Set ahead of Read, so it is a default that does not overwrite what Read stores.
    ellipse.finiteSample = 0;
    if (!ellipse.Read(options)) return nullptr;
    EstimatesInCoefficients bracket(*this);
    return MakeConfidenceEllipseGraph(UpperAsciiOutsideQuotes(expressions), covariance, JoinedNames(*this), ellipse);
}

namespace {

// The formula lines of an estimated likelihood object, its coefficients as
// the estimates (or as @COEF(i) when indexed); null with error when not
// estimated.
vstring* LoglModelText(MLEobject& object, bool indexed) {
    if (ErrorPending()) return nullptr;
    if (!object.estimated) {
        Invalid();
        return nullptr;
    }
    std::string made;
    for (const std::string& line : SplitSpecLines(object.Text() ? object.Text() : "")) {
        const std::string upper = UpperOutsideQuotes(TrimSpecText(line));
        const std::string word = FirstSpecWord(upper, nullptr);
        // Statement lines (@LOGL, @DERIV ...), comments and blank lines stay out.
        if (upper.empty() || !IsSpecificationEquationLine(word)) continue;
        // Names and estimates are matched by position, so both must keep the coefficient order.
        std::string substituted = SubstituteCoefficients(upper, JoinedNames(object), object.estimates, indexed);
        const size_t first = substituted.find_first_not_of(' ');
        // Two line ends leave a blank line after each formula, the last one too.
        made += (first == std::string::npos ? std::string() : substituted.substr(first)) + "\r\n\r\n";
    }
    // A text without formula lines gives an empty string object, not null.
    return new vstring(made.c_str());
}

}  // namespace

vstring* MLEobject::GetIndexedSpecificationText() { return LoglModelText(*this, true); }

SimulationCoef* MLEobject::MakeSimulationCoefficients() const {
    // Unlike the views, this returns null without setting an error when there are no usable
    // estimates.
    if (!estimated || k <= 0 || static_cast<int>(estimates.size()) != k) return nullptr;
    auto made = std::make_unique<SimulationCoef>(k);
    if (ErrorPending()) return nullptr;
    for (int i = 0; i < k; ++i) made->Data()[i] = estimates[static_cast<size_t>(i)];
    PackedSymMatrix packed;
    // A covariance of the wrong size, or a failed allocation, does not stop the work: the
    // estimates are then passed with a null covariance.
    const bool withCovariance = static_cast<int>(covariance.size()) == k * k && packed.Allocate(k);
    if (withCovariance)
        for (int r = 0; r < k; ++r)
            for (int c = 0; c <= r; ++c) packed(r, c) = covariance[static_cast<size_t>(r) * k + c];
    made->SetCovariance(estimates, withCovariance ? &packed : nullptr);
    // Ownership passes to the caller; until here an early return frees the object.
    return made.release();
}

vstring* MLEobject::GetSpecificationText() {
    return LoglModelText(*this, false);
}

namespace {

// The cast relies on CommitEdits, which passes these functions along with an MLEobject.
void ClearLoglEstimates(nobject* object) { static_cast<MLEobject*>(object)->ClearEstimates(); }
void SetLoglText(nobject* object, const std::string& text) { static_cast<MLEobject*>(object)->SetText(text.c_str()); }

}  // namespace

int MLEobject::CommitEdits() {
    return CommitEditedText(
        this, estimated != 0,
        "Changes have been made to the LogL object. Saving changes will invalidate estimates.\n\nSave changes?",
        ClearLoglEstimates, SetLoglText);
}
