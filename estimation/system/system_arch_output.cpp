// What an ARCH system adds to its output and views: the variance
// specification rebuilt from the stored text, options and backcast
// matrices, the matrix-kind lines and variance equations, the transformed
// variance coefficients with delta-method standard errors, and the
// log-likelihood contributions of the observations.
#include <cctype>
#include <cmath>
#include <memory>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "estimation/system/arch/mvarch_var_spec.h"
#include "estimation/system/system.h"
#include "estimation/system/system_handler.h"
#include "estimation/system/system_residual_work.h"
#include "graph/commands/graph_views.h"
#include "graph/graph.h"
#include "output/table/dense_table.h"
#include "output/views/group_spreadsheet.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

// Cell flags passed to the table setters below: names, the title and notes go left, headings and
// numbers right, and the dashes that stand in for a missing number are centred.
constexpr unsigned kLeft = 0, kRight = 2, kCentre = 4;

}  // namespace

// Builds a fresh specification on each call, owned by the caller. Null means an error was already
// pending, the stored text gave no specification, or an option or the count raised an error.
std::unique_ptr<MVArchVarSpec> System::MakeArchVarSpec() const {
    if (ErrorPending()) return nullptr;
    std::unique_ptr<MVArchVarSpec> spec = MVArchVarSpec::Make(archSpecText, results.equationCount);
    if (!spec) return nullptr;
    for (const std::string& option : OptionWords()) {
        // Works on a copy, so the stored option keeps its case. The cast to unsigned char is
        // needed because toupper is undefined for negative char values.
        std::string upper = option;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        spec->ParseOption(upper);
    }
    // Comes after the option loop so that the count is taken with every option applied;
    // ArchOutputTexts relies on it to find the variance coefficients.
    spec->CountCoefficients();
    if (ErrorPending()) return nullptr;
    return spec;
}

// Returns false only on an error, in which case the output may be partly filled. A system that is
// not ARCH or not estimated gives true with empty texts, so callers can't read true as "there is
// something to print".
bool System::ArchOutputTexts(ArchOutputText& out, bool fullRepresentation) const {
    out = ArchOutputText();
    if (methodCode != kSystemARCH || !results.estimated) return true;
    const int n = results.equationCount, k = results.coefCount;
    if (results.archPresampleCov.empty()) {
        SetErrorWithChars(kErrorInternal, "initial arch cov missing", "");
        return false;
    }
    if (n < 1) {
        SetErrorWithChars(kErrorInternal, "invalid equations", "");
        return false;
    }
    std::unique_ptr<MVArchVarSpec> spec = MakeArchVarSpec();
    if (!spec) return false;
    spec->SetPresample(results.archSampleCov, results.archPresampleCov);
    const int w = spec->EstimatedCount();
    // Must precede the slicing below: with more variance coefficients than coefficients in all, k
    // - w is negative and the iterator would start before the vector.
    if (w > k) {
        SetError(kErrorInternal);
        return false;
    }
    // The variance coefficients are the last w of the k estimates. With k = 10 and w = 4 this
    // copies positions 6 to 9.
    std::vector<double> estimated(results.coefValues.end() - w, results.coefValues.end());
    std::vector<double> covariance(static_cast<size_t>(w) * static_cast<size_t>(w));
    // Cuts the matching lower right w by w block out of the k by k covariance, both stored row by
    // row. With k = 10 and w = 4, a = 1 and b = 2 fill element 6 from row 7, column 8, which is
    // element 78.
    for (int a = 0; a < w; ++a)
        for (int b = 0; b < w; ++b)
            covariance[static_cast<size_t>(a * w + b)] =
                results.coefCovariance[static_cast<size_t>(k - w + a) * static_cast<size_t>(k) + static_cast<size_t>(k - w + b)];
    ShowStatusText("calculating SEs...");
    // Has to run before RepresentationText, which takes the finished coefficient rows as input.
    out.coefficients = spec->CoefficientTable(estimated, covariance);
    ShowStatusText("Generating text...");
    out.varianceLines = spec->RepresentationText(out.coefficients, fullRepresentation);
    out.matrixLines = spec->MatrixText();
    // The status line is left clear of the progress texts.
    ShowStatusText("");
    return !ErrorPending();
}

// Writes downward from the given row and returns the next free one, so the caller can continue the
// table there.
int System::WriteArchOutputTail(DenseTable& table, int row, const ArchOutputText& text) const {
    table.SetRowRule(row++);
    for (const std::string& line : text.varianceLines) {
        vstring wrapped(line.c_str());
        table.WriteWrappedText(row, wrapped);
        ++row;
    }
    for (const std::string& line : text.matrixLines) {
        vstring wrapped(line.c_str());
        table.WriteWrappedText(row, wrapped);
        ++row;
    }
    table.SetRowRule(row++);
    table.SetTextCharsAndFlags(1, row++, "Transformed Variance Coefficients", kLeft);
    table.SetRowRule(row++);
    table.SetTextCharsAndFlags(1, row, "Coefficient", kRight);
    table.SetTextCharsAndFlags(2, row, "Std. Error", kRight);
    table.SetTextCharsAndFlags(3, row, "z-Statistic", kRight);
    // The row advances on the last cell written in a line, here and in the loop below; a column
    // added after it would land one row too low.
    table.SetTextCharsAndFlags(4, row++, "Prob.  ", kRight);
    table.SetRowRule(row++);
    bool missingSe = false, missingProbability = false;
    for (const ArchCoefficientRow& coefficient : text.coefficients) {
        std::string name = coefficient.name;
        // Strips leading blanks so that the comparison below sees the bare name; a name made of
        // blanks alone becomes empty.
        const size_t first = name.find_first_not_of(' ');
        name = first == std::string::npos ? std::string() : name.substr(first);
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Ends the list rather than skipping an entry: rows after a blank name or the degrees of
        // freedom are not written either.
        if (name.empty() || name == "T-DIST-D.F.") break;
        table.SetTextCharsAndFlags(0, row, name.c_str(), kLeft);
        table.SetNumberSpecAndFlags(1, row, coefficient.value, -9, kRight);
        // Without a standard error neither the statistic nor the probability is shown, so all
        // three cells get dashes and the rest of the loop body is skipped.
        if (IsNA(coefficient.se)) {
            missingSe = true;
            table.SetTextCharsAndFlags(2, row, "    --", kCentre);
            table.SetTextCharsAndFlags(3, row, "     --", kCentre);
            table.SetTextCharsAndFlags(4, row++, "    --", kCentre);
            continue;
        }
        table.SetNumberSpecAndFlags(2, row, coefficient.se, -9, kRight);
        table.SetNumberSpecAndFlags(3, row, coefficient.z, -9, kRight);
        if (IsNA(coefficient.probability)) {
            missingProbability = true;
            table.SetTextCharsAndFlags(4, row++, "    --", kCentre);
        } else {
            table.SetNumberSpecAndFlags(4, row++, coefficient.probability, 6.4, kRight);
        }
    }
    table.SetRowRule(row++);
    // At most one note appears. The first wording also covers probabilities, so it wins when both
    // kinds of gap occur.
    if (missingSe) table.SetTextCharsAndFlags(0, row++, "Note: some SE and probabilities are not defined.", kLeft);
    else if (missingProbability) table.SetTextCharsAndFlags(0, row++, "Note: some probabilities are not defined.", kLeft);
    return row;
}

// On success the two vectors run in parallel: contributions[p] belongs to the observation rows[p].
// The store, graph and sheet methods below all start from this pair.
bool System::MakeLikelihoodContributions(std::vector<double>& contributions, std::vector<int>& rows) {
    if (ErrorPending()) return false;
    if (!results.estimated) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "System", "");
        return false;
    }
    if (methodCode != kSystemARCH) {
        SetError(kErrorNotWithThisMethod);
        return false;
    }
    // Paired with RestoreCoefficients below. No return may be added in between, or the loaded
    // coefficients would stay in place after a failure.
    LoadCoefficients(true);
    bool ok = false;
    {
        // The inner block destroys the handler before the coefficients are restored. Preparation
        // runs first, and the contributions are computed only if it succeeds.
        SysHandler handler(*this, true, false);
        ok = handler.PrepareForViews(false) && handler.ArchContributions(contributions);
        if (ok) rows = handler.EstimationRows();
    }
    RestoreCoefficients();
    return ok && !ErrorPending();
}

// The first word of the arguments names the new series and anything after it is ignored.
bool System::StoreLikelihoodContributions(const std::string& arguments) {
    std::vector<double> contributions;
    std::vector<int> rows;
    if (!MakeLikelihoodContributions(contributions, rows)) return false;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) {
        SetError(kErrorNoWorkfile);
        return false;
    }
    std::string name;
    const size_t first = arguments.find_first_not_of(" \t");
    // For "  ll1 x" the word starts at 2 and the next blank is at 5, giving three characters. With
    // no blank after the word the length is huge, and substr cuts it at the end of the text.
    if (first != std::string::npos) name = arguments.substr(first, arguments.find_first_of(" \t", first) - first);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name.empty()) {
        int counter = 0;
        name = page->MakeFreeName("LOGLIKE", &counter).c_str();
    }
    auto made = std::make_unique<series>(kSeriesStored);
    if (ErrorPending()) return false;
    // Observations outside the estimation sample stay NA.
    for (size_t p = 0; p < rows.size() && p < contributions.size(); ++p) made->SetValue(rows[p], contributions[p]);
    std::string history = GetNameChars();
    for (char& c : history) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    made->RecordModification((history + ".makeloglike").c_str(), nullptr);
    // Gives up ownership of the series, so the values and the history entry must be set before
    // this call.
    FinishNewObject(made.release(), name.c_str(), false, false, nullptr, nullptr, false);
    return !ErrorPending();
}

// Returns a graph the caller owns, or null with an error set.
viewObject* System::MakeLikelihoodGraph() {
    std::vector<double> contributions;
    std::vector<int> rows;
    if (!MakeLikelihoodContributions(contributions, rows)) return nullptr;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    // The empty case must be caught here because the sample limits below read the first and last
    // rows.
    if (!page || rows.empty()) {
        SetError(page ? kErrorInsufficientObservations : kErrorNoWorkfile);
        return nullptr;
    }
    // A line over the estimation sample; an observation of the span that
    // the sample leaves out is NA.
    sample shown(page, (page->FormatObsLabel(rows.front()) + " " + page->FormatObsLabel(rows.back())).c_str());
    if (ErrorPending()) return nullptr;
    const GraphSampleMask mask = SampleMask(shown);
    std::vector<double> values(mask.included.size(), NA);
    for (size_t p = 0; p < rows.size() && p < contributions.size(); ++p) {
        // Converts an observation number to an offset within the span: with the span starting at
        // 5, observation 8 goes to slot 3. Offsets outside the vector are dropped.
        const int at = rows[p] - shown.first;
        if (at >= 0 && static_cast<size_t>(at) < values.size()) values[static_cast<size_t>(at)] = contributions[p];
    }
    std::unique_ptr<Graph> graph = SampleLineGraph(nullptr, values, mask, shown);
    if (!graph || ErrorPending()) return nullptr;
    graph->SetElementName(0, "Likelihood Contribution");
    return graph.release();
}

viewObject* System::MakeLikelihoodSheet() {
    std::vector<double> contributions;
    std::vector<int> rows;
    if (!MakeLikelihoodContributions(contributions, rows)) return nullptr;
    auto made = std::make_unique<series>(kSeriesStored);
    if (ErrorPending()) return nullptr;
    for (size_t p = 0; p < rows.size() && p < contributions.size(); ++p) made->SetValue(rows[p], contributions[p]);
    made->SetDisplayName("Likelihood Contribution");
    auto group = std::make_unique<series_list>(1);
    // The group owns the series; a sheet still shown keeps its group.
    group->AddSeries(made.release(), 0, true, -1, true, nullptr);
    auto* sheet = dynamic_cast<GroupDisplaySheet*>(MakeGroupDisplaySheet(group.get(), ""));
    // On failure the sheet is deleted while the local group it was built on still exists; deleting
    // null does nothing.
    if (!sheet || ErrorPending()) {
        delete sheet;
        return nullptr;
    }
    sheet->SetSample(rows);
    // The old group is moved aside first, since the assignment below would otherwise destroy it
    // under an earlier sheet. If no group was held, a null entry is added. Moving the new group
    // leaves its address unchanged, so the pointer given to the sheet stays valid.
    retiredGroups_.push_back(std::move(likelihoodGroup_));
    likelihoodGroup_ = std::move(group);
    return sheet;
}
