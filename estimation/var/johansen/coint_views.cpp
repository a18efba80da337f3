// What a VAR shows and makes of its cointegrating relations: the graph of
// each relation, MAKECOINT's group of relation series, and the help text of
// the restriction pages.
#include <memory>
#include <string>
#include <vector>

#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "data/series/series.h"
#include "estimation/var/johansen/coint_views.h"
#include "estimation/var/johansen/johansen_spec.h"
#include "estimation/var/var.h"
#include "estimation/var/var_estimation.h"
#include "estimation/var/var_text.h"
#include "estimation/var/var_view_helpers.h"
#include "graph/graph.h"
#include "graph/graph_layer.h"
#include "workfile/pages/workfile.h"

namespace {

constexpr int kOptionLegend = 13;
constexpr int kLeftAxis = 0;

}  // namespace

// Fills values with one series per row of cointegratingVectors, and rows with the observations
// they cover, so that values[j][t] belongs to workfile row rows[t]. The graph and the group are
// both built from this pairing. The two branches differ in where the sample comes from; the
// gathering below them is common.
bool VAR::MakeCointegrationSeries(std::vector<std::vector<double>>* values, std::vector<int>* rows) {
    if (ErrorPending()) return false;
    VAREstimationWork area(*this);
    if (type == 1) {
        if (!area.BuildRegressors(false)) return false;
        *rows = area.rows;
    } else {
        // The vectors a test left: over the test's variables only.
        const int trend = cointegrationSpec ? cointegrationSpec->trendCase : trendCase;
        // The relation terms have to exist before the sample is defined, because DefineSample is
        // given that list to find the rows. The trend case is that of the kept test settings when
        // there are any, and otherwise the VAR's own.
        if (!area.BuildRelationTerms(trend, cointegratingVectors.columns)) return false;
        if (!area.DefineSample(area.relationTerms, rows)) return false;
    }
    values->clear();
    // Each row of cointegratingVectors is one relation, passed on by its zero-based index j.
    // Labels shown to the user count from 1 instead.
    for (int j = 0; j < cointegratingVectors.rows; ++j) {
        VarTerm relation;
        relation.kind = VarTerm::kRelation;
        relation.relation = j;
        values->push_back(area.Gather({relation}, *rows));
    }
    // An error raised while gathering shows up here, so values may already hold series when the
    // result is false. Callers must test the result before using them.
    return !ErrorPending();
}

Graph* VAR::MakeCointegrationGraph() {
    if (ErrorPending()) return nullptr;
    if (!estimated) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "VAR/VEC", "");
        return nullptr;
    }
    // Both parts are needed: the settings tell which trend case applies, and the vectors are what
    // the relations are computed from.
    if (!cointegrationSpec || !cointegratingVectors.Present()) {
        SetErrorWithChars(kErrorMessageInSubject,
                          "This view is available only if you tested for cointegration or estimated a VEC.", "");
        return nullptr;
    }
    std::vector<std::vector<double>> values;
    std::vector<int> rows;
    if (!MakeCointegrationSeries(&values, &rows)) return nullptr;
    // The holder and each child stay in a unique_ptr until they are handed on, so an early return
    // on an error frees what was built so far. A child is released at AddChild, the holder at the
    // end.
    auto holder = std::make_unique<Graph>(0, kLayerFlagMultiple, nullptr);
    const int members = static_cast<int>(values.size());
    for (int i = 0; i < members; ++i) {
        auto graph = std::make_unique<Graph>(holder.get());
        GraphLayer* layer = graph->AddDataLayers(kLayerLine, 0, {values[static_cast<size_t>(i)].data()},
                                                 static_cast<int>(rows.size()), nullptr);
        if (!layer || ErrorPending()) return nullptr;
        graph->PrepareLayers();
        if (GraphElementStyle* style = graph->GetElement(0)) style->name = "Cointegrating relation " + std::to_string(i + 1);
        graph->SetOption(kOptionLegend, 1);
        // A line at zero on the left axis, the level against which a relation's deviations are
        // read.
        graph->AddLine(kLeftAxis, 0.0, -1, 0, 1.0);
        holder->AddChild(graph.release());
    }
    if (members < 4) Graph::Align(holder.get(), members, 100, 100);
    else Graph::ArrangeMultiple(holder.get(), -1);
    if (ErrorPending()) return nullptr;
    return holder.release();
}

nobject* VAR::MakeCointegrationGroup(const std::string& name) {
    if (ErrorPending()) return nullptr;
    if (!estimated || type != 1 || !cointegratingVectors.Present()) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "VEC", "");
        return nullptr;
    }
    std::vector<std::vector<double>> values;
    std::vector<int> rows;
    if (!MakeCointegrationSeries(&values, &rows)) return nullptr;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) {
        SetError(kErrorNoWorkfile);
        return nullptr;
    }
    const std::string groupName = UpperVarText(name);
    // The name is tested before the loop makes any series, so a name that is not free leaves no
    // stray series in the page.
    if (!groupName.empty() && !NameIsFree(page, groupName)) return nullptr;
    auto group = std::make_unique<series_list>(rank);
    // One counter is passed to every MakeFreeName call, so the search for a free name can carry on
    // from one relation to the next.
    int counter = 0;
    for (const std::vector<double>& relation : values) {
        series* target = FindOrMakeSeries(*page, page->MakeFreeName("COINTEQ", &counter).c_str());
        if (!target) return nullptr;
        // Values go to the workfile rows that the sample kept. This loop sets no other row of the
        // series.
        for (size_t t = 0; t < rows.size(); ++t) target->SetValue(rows[t], relation[t]);
        group->AddSeries(target, 0, false, -1, true, nullptr);
    }
    return FinishNewObject(group.release(), groupName.c_str(), false, true, nullptr, nullptr, groupName.empty());
}

void WriteCointRestrictionHelp(std::string* text, bool applied, const std::vector<std::string>& names) {
    auto line = [&](const std::string& chars) { *text += chars + "\r\n"; };
    if (!applied)
        line("Cointegration restrictions are not applied, and cannot be edited,\r\nuntil \"Impose Restrictions\" is "
             "checked below.\r\n");
    line("Restrictions may be placed on the coefficients B(r,k) of the r-th");
    line("cointegrating relation:");
    line("");
    std::string buffer = "   ";
    for (size_t v = 0; v < names.size(); ++v) {
        buffer += "B(r," + std::to_string(v + 1) + ")*" + names[v];
        if (v + 1 < names.size()) buffer += " + ";
        // The length is tested after a term and its plus sign are added. With three-letter names
        // each term takes 13 characters after the 3 blanks, giving 16, 29 and 42, so a longer sum
        // breaks after its third term.
        if (buffer.size() > 40) {
            line(buffer);
            buffer = "   ";
        }
    }
    // More than the three blanks of indent means that terms are still waiting. If the last term
    // was just written by the loop, nothing is left and no blank line appears.
    if (buffer.size() > 3) line(buffer);
    line("");
    line("Restrictions may also be put on the adjustment coefficients, where");
    line("A(k,r) is the coefficient of the r-th cointegrating relation in the k-th");
    line("VEC equation, and where:");
    line("");
    for (size_t k = 0; k < names.size(); ++k) line("   k = " + std::to_string(k + 1) + "     D(" + names[k] + ")  equation");
}
