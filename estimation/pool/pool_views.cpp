// The views and procedures of an estimated pool's residuals: the residual
// covariance and correlation across cross-sections, MAKERESIDS, and the
// representations (the estimation command and the equation of every
// cross-section), the residual graph and the confidence ellipses.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/objects/text_object.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "data/groups/series_list.h"
#include "data/lists/var_list.h"
#include "data/series/series.h"
#include "data/samples/sample.h"
#include "estimation/equation/diagnostics/confidence_ellipse.h"
#include "estimation/equation/diagnostics/wald_test.h"
#include "estimation/panel/panel_handler.h"
#include "estimation/pool/pool.h"
#include "estimation/pool/pool_commands.h"
#include "estimation/pool/pool_handler.h"
#include "estimation/pool/pool_series_lists.h"
#include "graph/gr_series.h"
#include "graph/graph.h"
#include "graph/graph_layer.h"
#include "matrix/objects/matrix_objects.h"
#include "output/table/dense_table.h"
#include "output/views/pool_spreadsheet.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

// Turns the stored estimates of a pool into matrices, tables, series, graphs and texts. The
// residual views share one path: the estimates are required here, a PoolHandler recomputes the
// residuals into one array, IsValid tells which cells hold an observation, and PeriodRows gives
// the page row of each period. The Wald test and the ellipse work from the coefficient covariance
// instead and put the estimates into the coefficient objects while they calculate. Views come back
// as raw pointers that the caller takes over, with null when nothing could be made.
bool RequirePoolEstimates(const Pool& pool) {
    if (pool.estimated && pool.estimates) return true;
    SetErrorWithChars(kErrorObjectEstimatesNotValid, "Pool", "");
    return false;
}

// The residuals of the estimates by cell (i T + t) through a handler over
// the estimation identifiers.
bool EstimatedResiduals(Pool& pool, PoolHandler& handler, std::vector<double>& residuals) {
    // The check has to come first, because the next line dereferences the estimates.
    if (!RequirePoolEstimates(pool)) return false;
    return handler.ComputeResiduals(pool.estimates->coefficients, residuals);
}

// A spreadsheet that owns the group it shows: the group goes after the
// view (bases are destroyed in reverse order).
struct OwnedSheetGroup {
    std::unique_ptr<series_list> group;
};
class OwnedGroupSheet : private OwnedSheetGroup, public GroupSpreadSheet {
public:
    // The owning base is listed first and so is constructed first: the group has already been
    // moved in when group.get() is passed to the sheet.
    OwnedGroupSheet(std::unique_ptr<series_list> shown, viewObject* page)
        : OwnedSheetGroup{std::move(shown)}, GroupSpreadSheet(group.get(), page) {}
};

}  // namespace

// Takes over the group in every case: it goes into the sheet, or is freed when an error leaves no
// sheet to return.
viewObject* MakeOwnedGroupSheet(std::unique_ptr<series_list> group) {
    if (ErrorPending() || !group) return nullptr;
    auto sheet = std::make_unique<OwnedGroupSheet>(std::move(group), ActivePageOf(GetCurrentWorkfile()));
    if (ErrorPending()) return nullptr;
    return sheet.release();
}

namespace {

// The residual covariance (which 0) or correlation (1) across the handler's
// cross-sections, row-major n x n: each product summed over the periods
// both share and divided by the larger of their two observation counts
// (the diagonal by its own count); NA where a count, or for a correlation
// a variance, is zero.
bool ResidualCovarianceOf(Pool& pool, PoolHandler& handler, int which, std::vector<double>& s) {
    std::vector<double> e;
    if (!EstimatedResiduals(pool, handler, e)) return false;
    const int n = handler.CrossSectionCount(), t = handler.PeriodCount();
    std::vector<int> counts(static_cast<size_t>(n), 0);
    // Each cross-section's count covers all its own valid periods, including those the other
    // member of a pair lacks.
    for (int i = 0; i < n; ++i)
        for (int p = 0; p < t; ++p) counts[static_cast<size_t>(i)] += handler.IsValid(i, p);
    s.assign(static_cast<size_t>(n) * n, 0.0);
    // Only the lower triangle is computed and each value is mirrored, so s is symmetric and later
    // readers may take either index first.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j) {
            double sum = 0.0;
            for (int p = 0; p < t; ++p)
                if (handler.IsValid(i, p) && handler.IsValid(j, p))
                    sum += e[static_cast<size_t>(i) * t + p] * e[static_cast<size_t>(j) * t + p];
            // With 10 and 8 valid periods, 6 of them shared, and products summing to 12, the
            // covariance is 12 / 10 = 1.2. A pair without shared periods gets 0 as long as one of
            // the two has observations.
            const int divisor = std::max(counts[static_cast<size_t>(i)], counts[static_cast<size_t>(j)]);
            s[static_cast<size_t>(i) * n + j] = s[static_cast<size_t>(j) * n + i] = divisor > 0 ? sum / divisor : NA;
        }
    if (which == 1) {
        // The diagonal must keep the variances until every pair is scaled, so it is skipped here
        // and set to one in a loop of its own afterwards. Variances 4 and 9 with covariance 3 give
        // d = 6 and a correlation of 0.5.
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                if (i == j) continue;
                const double d = std::sqrt(s[static_cast<size_t>(i) * n + i] * s[static_cast<size_t>(j) * n + j]);
                s[static_cast<size_t>(i) * n + j] = d > 0 ? s[static_cast<size_t>(i) * n + j] / d : NA;
            }
        for (int i = 0; i < n; ++i) s[static_cast<size_t>(i) * n + i] = 1.0;
    }
    return true;
}

}  // namespace

TriangularMatrix* Pool::ResidualCovarianceMatrix(int which) {
    if (ErrorPending() || !RequirePoolEstimates(*this)) return nullptr;
    PoolHandler handler(*this, true);
    std::vector<double> s;
    if (!ResidualCovarianceOf(*this, handler, which, s)) return nullptr;
    const int n = handler.CrossSectionCount();
    auto matrix = std::make_unique<TriangularMatrix>(n);
    // The matrix stores one triangle, so j stops at i; the mirrored half of s holds the same
    // numbers.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j) *matrix->At(i, j) = s[static_cast<size_t>(i) * n + j];
    return matrix.release();
}

Table* Pool::ViewResidualCovariance(int which) {
    if (ErrorPending() || !RequirePoolEstimates(*this)) return nullptr;
    PoolHandler handler(*this, true);
    std::vector<double> s;
    if (!ResidualCovarianceOf(*this, handler, which, s)) return nullptr;
    const int n = handler.CrossSectionCount();
    // Row 0 and column 0 carry the identifiers, and the values start at row 1 and column 2. For
    // three cross-sections that makes 4 rows and 6 columns, with values in columns 2 to 4.
    auto table = std::make_unique<DenseTable>(n + 1, n + 3, 110, 0);
    table->SetTitle(vstring(which == 1 ? "Residual Correlation Matrix" : "Residual Covariance Matrix"));
    table->SetColumnWidth(0, 100);
    const std::vector<std::string>& identifiers = handler.Identifiers();
    for (int i = 0; i < n; ++i) {
        table->SetTextChars(i + 1, 0, identifiers[static_cast<size_t>(i)].c_str());
        table->SetTextChars(0, i + 2, identifiers[static_cast<size_t>(i)].c_str());
        // Cross-section i goes down a column here while s keeps it as a row; the symmetry of s
        // makes the two equal.
        for (int j = 0; j < n; ++j) table->SetNumberSpecAndFlags(j + 1, i + 2, s[static_cast<size_t>(i) * n + j], -8, 2);
    }
    return table.release();
}

void Pool::MakeResidualSeries(const std::string& nameText, const OptionList& options) {
    if (ErrorPending() || !RequirePoolEstimates(*this)) return;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    PoolHandler handler(*this, true);
    std::vector<double> e;
    if (!EstimatedResiduals(*this, handler, e)) return;
    const std::string typed = UpperAscii(TrimmedBlanks(nameText));
    // A typed name without "?" is not used, since it would give every cross-section the same
    // series and each would overwrite the one before.
    const std::string pattern = typed.find('?') != std::string::npos ? typed : "RESID?";
    const std::vector<std::string>& identifiers = handler.Identifiers();
    const std::vector<int>& rows = handler.PeriodRows();
    const int t = handler.PeriodCount();
    auto group = std::make_unique<series_list>(static_cast<int>(identifiers.size()) + 1);
    for (size_t i = 0; i < identifiers.size(); ++i) {
        std::string name = pattern;
        SubstituteCrossSection(*this, name, identifiers[i], true, false);
        // A series that already has the name is reused, while an object of another type ends the
        // run. Series finished for earlier identifiers stay in the page in that case.
        nobject* found = page->FindObject(name.c_str(), 0, false);
        series* target = dynamic_cast<series*>(found);
        if (found && !target) {
            SetErrorWithChars(kErrorWrongTypeExists, ("'" + name + "'").c_str(), "for use as a residual series");
            return;
        }
        if (!target) {
            target = new series(name.c_str(), 1, 1, kSeriesStored);
            page->AddObject(target);
            if (ErrorPending()) return;
        }
        // A reused series may hold old values outside the estimation sample, so all its rows are
        // cleared before the residuals go in.
        for (int r = 0; r < target->Count(); ++r) target->SetValue(r, NA);
        // Period p is a position in the handler's list, not a page row. With t = 5, the residual
        // of cross-section 2 in period 3 is e[13] and goes to row rows[3].
        for (int p = 0; p < t; ++p)
            if (handler.IsValid(static_cast<int>(i), p))
                target->SetValue(rows[static_cast<size_t>(p)], e[i * static_cast<size_t>(t) + p]);
        group->AddSeries(target, 0, false, -1, true, nullptr);
    }
    // The group of the series is kept under the name of the first option
    // starting with N (N=name); without one it goes.
    std::string groupName;
    for (int o = 0; o < options.count && groupName.empty(); ++o) {
        const std::string item = TrimmedBlanks(options.items[o].c_str());
        // Only the first letter is tested, in either case, so "n=res" names the group RES. An item
        // with N but no name after "=" ends the search, and later items are not looked at.
        if (item.empty() || std::toupper(static_cast<unsigned char>(item[0])) != 'N') continue;
        const size_t equals = item.find('=');
        groupName = equals == std::string::npos ? std::string() : UpperAscii(TrimmedBlanks(item.substr(equals + 1)));
        if (groupName.empty()) break;
    }
    // Leaving here frees only the group object; the residual series were added to the page one by
    // one and remain there.
    if (groupName.empty() || ErrorPending()) return;
    FinishNewObject(group.release(), groupName.c_str(), false, true, nullptr, nullptr, false);
}

viewObject* Pool::ViewRepresentations() {
    if (ErrorPending() || !RequirePoolEstimates(*this)) return nullptr;
    PoolHandler handler(*this, true);
    // The specification has to be prepared before the handler can write out the equations below.
    if (!handler.PrepareSpecification()) return nullptr;
    const std::string rule(21, '=');
    std::string text = "Estimation Command:\n" + rule + "\n" + MethodKeywordText() + " " +
                       UpperAsciiOutsideQuotes(specification) + "\n\n";
    // The same builder writes both listings; its first argument is 1 for this one and 0 for the
    // one with substituted coefficients.
    text += "Estimation Equations:\n" + rule + "\n" + handler.BuildEquationsText(1, false) + "\n";
    text += "Substituted Coefficients:\n" + rule + "\n" + handler.BuildEquationsText(0, false) + "\n";
    // The error is tested before the text object is made, so a failed listing leaves nothing to
    // free.
    if (ErrorPending()) return nullptr;
    auto* view = new TextObject(1);
    view->SetText(text.c_str());
    return view;
}

namespace {

// The first references of the coefficient list, as many as the covariance
// has rows: the coefficients without the estimated effects.
std::string EstimatedCoefficientNames(const Pool& pool) {
    const int k = pool.estimates ? pool.estimates->covariance.order : 0;
    std::string names;
    const std::vector<std::string> references = PoolWords(pool.coefficientListText ? *pool.coefficientListText : "");
    // Names are matched to covariance rows by position, so the order of the list must be that of
    // the rows. With order 3 and a list of eight references the first three are taken; a shorter
    // list gives fewer names.
    for (int j = 0; j < k && j < static_cast<int>(references.size()); ++j)
        names += (j > 0 ? " " : "") + references[static_cast<size_t>(j)];
    return names;
}

}  // namespace

void Pool::GetSpecification(command& specificationOut) {
    // Without estimates or a covariance the output is left as it was, and no error is raised.
    if (ErrorPending() || !estimates || estimates->covariance.order == 0) return;
    specificationOut.AssignFromChars(EstimatedCoefficientNames(*this).c_str());
    specificationOut.ResetCursor();
}

viewObject* Pool::ViewWaldTest(const std::string& restrictions) {
    if (ErrorPending() || !RequirePoolEstimates(*this)) return nullptr;
    const std::string names = EstimatedCoefficientNames(*this);
    const char* name = GetNameChars();
    const std::string title = std::string("Pool: ") + (name && *name ? name : "Untitled");
    // The restrictions read the coefficient vector: it holds the estimates
    // meanwhile.
    SavedCoefficients saved;
    // From here to RestoreCoefs there must be no early return: the coefficient objects hold the
    // estimates, and leaving would keep them there in place of the user's own values. An error
    // therefore only skips the calculation.
    UpdateCoefs(1, &saved);
    viewObject* table = nullptr;
    if (!ErrorPending())
        table = ComputeWaldTest(restrictions, estimates->covariance, names, GetEstimateStat(16, false), title,
                                static_cast<int>(GetEstimateStat(15, false)), 0);
    Equation::RestoreCoefs(saved);
    return table;
}

viewObject* Pool::ViewResidualTable() {
    if (ErrorPending() || !RequirePoolEstimates(*this)) return nullptr;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    PoolHandler handler(*this, true);
    std::vector<double> e;
    if (!EstimatedResiduals(*this, handler, e) || !page) return nullptr;
    const std::vector<std::string>& identifiers = handler.Identifiers();
    const std::vector<int>& rows = handler.PeriodRows();
    const int n = handler.CrossSectionCount(), t = handler.PeriodCount();
    // One unnamed series per cross-section, shown as Res-identifier: the
    // residuals of its own sample, NA at every other observation.
    auto group = std::make_unique<series_list>(n + 1);
    for (int i = 0; i < n; ++i) {
        auto* member = new series(kSeriesStored);
        // The group does not hold the new series yet, so it is deleted by hand; the members added
        // before go with the group.
        if (ErrorPending()) {
            delete member;
            return nullptr;
        }
        const std::string label = "Res-" + identifiers[static_cast<size_t>(i)];
        member->SetDisplayName(label.c_str());
        for (int r = 0; r < member->Count(); ++r) member->SetValue(r, NA);
        for (int p = 0; p < t; ++p)
            if (handler.IsValid(i, p))
                member->SetValue(rows[static_cast<size_t>(p)], e[static_cast<size_t>(i) * static_cast<size_t>(t) + p]);
        group->AddSeries(member, 0, true, -1, true, label.c_str());
    }
    // The group is moved into the sheet, because nothing else would keep these unnamed series
    // alive while they are shown.
    return MakeOwnedGroupSheet(std::move(group));
}

viewObject* Pool::ViewResidualGraph() {
    if (ErrorPending() || !RequirePoolEstimates(*this)) return nullptr;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    PoolHandler handler(*this, true);
    std::vector<double> e;
    if (!EstimatedResiduals(*this, handler, e) || !page) return nullptr;
    const std::vector<std::string>& identifiers = handler.Identifiers();
    const std::vector<int>& rows = handler.PeriodRows();
    const int n = handler.CrossSectionCount(), t = handler.PeriodCount();
    // Calling front and back on an empty row list would be undefined, so a pool without periods
    // stops here, with no error set.
    if (t == 0) return nullptr;
    // Bands of one standard error only where it is the scale of every
    // cross-section's residuals: unweighted estimates without random
    // cross-section effects.
    const double scale = weightingType == 0 && effectsCase != 2 ? GetEstimateStat(4, false) : 0.0;
    // The graph covers every page row from the first to the last period, gaps included. Rows 10,
    // 11 and 14 give first = 10, span = 5 and the mask 1 1 0 0 1. This relies on the rows being in
    // ascending order.
    const int first = rows.front(), span = rows.back() - first + 1;
    sample shown(page, (page->FormatObsLabel(first) + " " + page->FormatObsLabel(rows.back())).c_str());
    if (ErrorPending()) return nullptr;
    GraphSampleMask mask;
    mask.included.assign(static_cast<size_t>(span), 0);
    for (int r : rows) mask.included[static_cast<size_t>(r - first)] = 1;
    auto holder = std::make_unique<Graph>(0, kLayerFlagMultiple, nullptr);
    for (int i = 0; i < n; ++i) {
        // Values are placed by their distance from the first row, so that they line up with the
        // mask; periods without a residual keep NA.
        std::vector<double> values(static_cast<size_t>(span), NA);
        for (int p = 0; p < t; ++p)
            if (handler.IsValid(i, p))
                values[static_cast<size_t>(rows[static_cast<size_t>(p)] - first)] =
                    e[static_cast<size_t>(i) * static_cast<size_t>(t) + static_cast<size_t>(p)];
        // Until AddChild takes it, the graph belongs to this pointer, so the early return below
        // frees it together with the holder.
        auto graph = std::make_unique<Graph>(holder.get());
        const std::vector<const double*> columns{values.data()};
        GraphLayer* layer = graph->AddDataLayers(kLayerLine, 0, columns, span, &mask);
        if (!layer || ErrorPending()) return nullptr;
        layer->frequency = shown.frequency;
        layer->dateRange =
            std::make_shared<vsample>(shown.frequency, shown.GetPeriodStart(shown.first), shown.GetPeriodDate(shown.last, true));
        graph->PrepareLayers();
        // No legend: the title names the cross-section.
        graph->SetOption(13, 0);
        graph->AddLine(0, 0.0, -1, 0, 1.0);
        // A scale of 0 is the sign set above for no bands; the test also leaves them out when the
        // statistic itself is NA.
        if (scale > 0 && !IsNA(scale)) {
            graph->AddLine(0, scale, -1, 1, 0.5);
            graph->AddLine(0, -scale, -1, 1, 0.5);
        }
        graph->AddText(("Res-" + identifiers[static_cast<size_t>(i)]).c_str(), 0, 1);
        holder->AddChild(graph.release());
    }
    // The arrangement comes last because it needs all the children in the holder.
    Graph::ArrangeMultiple(holder.get(), -1);
    if (ErrorPending()) return nullptr;
    return holder.release();
}

viewObject* Pool::ViewConfidenceEllipse(const std::string& typed, const OptionList& options) {
    if (ErrorPending() || !RequirePoolEstimates(*this)) return nullptr;
    // The coefficients with a covariance: the effects have none.
    const int k = estimates->covariance.order;
    const std::vector<std::string> all = SplitLabelWords(UpperAscii(coefficientListText ? *coefficientListText : ""));
    std::string names;
    for (int i = 0; i < k && i < static_cast<int>(all.size()); ++i) names += (i ? " " : "") + all[static_cast<size_t>(i)];
    std::string expressions = TrimmedBlanks(typed);
    // With nothing typed, each coefficient is its own expression. The two lists differ in their
    // separator: C(1) and C(2) give the names "C(1) C(2)" but the expressions "C(1),C(2)".
    if (expressions.empty())
        for (int i = 0; i < k && i < static_cast<int>(all.size()); ++i)
            expressions += (i ? "," : "") + all[static_cast<size_t>(i)];
    expressions = UpperAsciiOutsideQuotes(expressions);
    // Statistic 16 less statistic 15 is used as the degrees of freedom: 100 and 4 give 96. Zero or
    // less leaves no F distribution to size the ellipse with.
    const double df = GetEstimateStat(16, false) - GetEstimateStat(15, false);
    if (IsNA(df) || df <= 0) {
        SetError(kErrorInsufficientDegreesOfFreedom);
        return nullptr;
    }
    EllipseOptions ellipse;
    ellipse.degreesOfFreedom = static_cast<int>(df);
    // Pool least squares and two-stage least squares: the finite-sample F.
    ellipse.finiteSample = 1;
    // Read comes after the defaults are set and before the coefficients are replaced, so returning
    // on a bad option has nothing to restore.
    if (!ellipse.Read(options)) return nullptr;
    SavedCoefficients saved;
    // The estimates stand in the coefficient objects only for the drawing, and the restore below
    // runs whether or not it succeeded.
    UpdateCoefs(1, &saved);
    Graph* graph = ErrorPending() ? nullptr : MakeConfidenceEllipseGraph(expressions, estimates->covariance, names, ellipse);
    Equation::RestoreCoefs(saved);
    return graph;
}

viewObject* Pool::ViewSpreadsheet(const std::string& typed) {
    if (ErrorPending()) return nullptr;
    if (IdentifierList().empty()) {
        SetError(kErrorNoPoolIdentifiers);
        return nullptr;
    }
    const std::string text = UpperAsciiOutsideQuotes(PoolSeriesListText(*this, typed, true, false));
    // An empty list ends quietly: null without an error of its own.
    if (ErrorPending() || TrimmedBlanks(text).empty()) return nullptr;
    const std::vector<std::string> identifiers = IdentifierList();
    const std::vector<std::string> items = PoolWords(text);
    // Item k of cross-section i at k N + i; a series without "?" stands in
    // every cross-section's row, lags as written.
    auto members = std::make_unique<series_list>(static_cast<int>(items.size() * identifiers.size()) + 1);
    // The members follow their series as a group does: a series deleted
    // while the sheet is shown leaves a placeholder in its place, never a
    // pointer to what is gone.
    members->MakeDependencySpec("", 0, ActivePageOf(GetCurrentWorkfile()));
    ListItemSettings settings;
    // A series without "?" yields the same name for every cross-section, so repeats must be
    // accepted or the count check below would reject the second one.
    settings.duplicates = true;
    settings.constant = false;
    // Items run outside and identifiers inside, which produces the k N + i order. With three
    // cross-sections, item 1 of cross-section 2 is member 1 * 3 + 2 = 5.
    for (const std::string& item : items)
        for (const std::string& identifier : identifiers) {
            std::string name = item;
            SubstituteCrossSection(*this, name, identifier, true, true);
            if (ErrorPending()) return nullptr;
            const int before = members->Count();
            members->AddItem(name.c_str(), settings);
            if (ErrorPending()) return nullptr;
            // Each name must add exactly one member. One that adds none or several would shift all
            // later members, and the sheet would show them under the wrong item or cross-section.
            if (members->Count() != before + 1) {
                SetErrorWithChars(kErrorIllegalVariableList, name.c_str(), "");
                return nullptr;
            }
        }
    return new PoolSpreadSheet(members.release(), identifiers, items, ActivePageOf(GetCurrentWorkfile()));
}
