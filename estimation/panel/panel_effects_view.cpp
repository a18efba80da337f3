// The cross-section and period effects of a panel fit, and the table of the equation's effects views.
#include "estimation/panel/panel_effects_view.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "data/series/series.h"
#include "estimation/equation/equation.h"
#include "estimation/panel/panel_handler.h"
#include "output/table/dense_table.h"
#include "workfile/pages/wf_structure.h"
#include "workfile/pages/workfile.h"

namespace {

constexpr int kNumericSeriesType = 44;
constexpr uint32_t kTextCell = 0;
constexpr uint32_t kValueCell = 4;

// The page's identifier series of a dimension, in the order they were
// listed: the period is the date dimension (dimension 0), the
// cross-section the others. Empty on a page without an identifier index.
std::vector<series*> IdentifierSeries(const workfile& page, int dimension) {
    std::vector<series*> list;
    const WFStructure* structure = page.structure;
    const WFIrregular* ids = structure && structure->hasIds ? structure->ids : nullptr;
    if (!ids || ids->dimCount < 1) return list;
    if (dimension == 2) {
        if (ids->idSeries[0]) list.push_back(ids->idSeries[0]);
        return list;
    }
    // Identifiers are laid into the dimensions in reverse.
    for (int d = ids->dimCount - 1; d >= 1; --d)
        if (ids->idSeries[d]) list.push_back(ids->idSeries[d]);
    return list;
}

// Whether the period identifier (dimension 0) is the page's dates.
bool IsDateDimension(const workfile& page) {
    const WFStructure* structure = page.structure;
    const WFIrregular* ids = structure && structure->hasIds ? structure->ids : nullptr;
    return ids && ids->dimCount > 0 && ids->dateDim == 0;
}

// The date part of a dated panel's observation label ("1 - 1935" names
// cross-section 1 in 1935).
std::string PeriodLabel(const workfile& page, int observation) {
    const std::string label = page.FormatObsLabel(observation);
    const size_t dash = label.rfind(" - ");
    return dash == std::string::npos ? label : label.substr(dash + 3);
}

}  // namespace

bool PanelHandler::ComputeEffects(int dimension, PanelEffects& effects) {
    effects = PanelEffects();
    PanelFit fit;
    if (!Fit(fit)) return false;
    const TsCxEstimatorSettings& settings = fit.settings;
    const int wanted = dimension == 1 ? 1 : dimension == 2 ? 2 : 3;
    if (!((settings.fixedBits | settings.randomBits) & wanted)) {
        if (dimension == 0) SetErrorWithChars(kErrorPoolNotEffectsSpec, "Equation", "");
        else SetError(kErrorNoSuchEffects);
        return false;
    }
    // The estimator lays the effects out as cross-section then period
    // fixed effects, then cross-section then period random effects.
    const PanelSampleStructure& structure = *fit.structure;
    const int crossCount = structure.CrossSectionCount(), periodCount = structure.PeriodCount();
    const int blocks[4][2] = {{settings.fixedBits & 1, crossCount},
                              {settings.fixedBits & 2, periodCount},
                              {settings.randomBits & 1, crossCount},
                              {settings.randomBits & 2, periodCount}};
    int starts[3] = {-1, -1, -1};  // by dimension
    int place = 0;
    for (int b = 0; b < 4; ++b) {
        if (!blocks[b][0]) continue;
        const int of = b % 2 == 0 ? 1 : 2;
        if (starts[of] < 0) {
            starts[of] = place;
            if (of == dimension) effects.random = b >= 2;
        }
        place += blocks[b][1];
    }
    const RealVector& values = fit.results.effects;
    for (int of = 1; of <= 2; ++of) {
        if (!(wanted & of) || starts[of] < 0) continue;
        const int count = of == 1 ? crossCount : periodCount;
        for (int g = 0; g < count; ++g) {
            const int at = starts[of] + g;
            effects.values.push_back(at < values.length ? values[at] : NA);
            const int* observations = nullptr;
            const int* ordinals = nullptr;
            const int* positions = nullptr;
            const int members = structure.GetGroupObs(of, g, &observations, &ordinals, &positions);
            effects.firstObservation.push_back(members > 0 ? observations[0] : -1);
        }
    }
    return !ErrorPending();
}

bool PanelEffectsVector(Equation& equation, std::vector<double>& values) {
    values.clear();
    if (ErrorPending()) return false;
    PanelEffects effects;
    PanelHandler handler(equation);
    if (!handler.ComputeEffects(0, effects)) return false;
    values = std::move(effects.values);
    return true;
}

viewObject* ShowPanelEffects(Equation& equation, bool period) {
    if (ErrorPending()) return nullptr;
    if (!equation.estimated || !equation.estimates) {
        SetError(kErrorEstimatesNotValid);
        return nullptr;
    }
    // Only panel estimates carry effects.
    if (equation.estimates->panelMethodTitle.empty()) {
        SetError(kErrorNoSuchEffects);
        return nullptr;
    }
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) {
        SetError(kErrorNoWorkfile);
        return nullptr;
    }
    const int dimension = period ? 2 : 1;
    PanelEffects effects;
    {
        PanelHandler handler(equation);
        if (!handler.ComputeEffects(dimension, effects)) return nullptr;
    }
    const std::vector<series*> identifiers = IdentifierSeries(*page, dimension);
    const int m = static_cast<int>(identifiers.size());
    const int n = static_cast<int>(effects.values.size());
    auto table = std::make_unique<DenseTable>(m + 2, n + 5, 100, 0);
    table->SetColumnWidth(0, 60);
    const std::string title = std::string(period ? "Period " : "Cross-section ") +
                              (effects.random ? "Random Effects" : "Fixed Effects");
    table->SetTitle(vstring(title.c_str()));
    for (int j = 0; j < m; ++j)
        table->SetTextCharsAndFlags(j + 1, 0, identifiers[static_cast<size_t>(j)]->GetNameChars(), kValueCell);
    table->SetTextCharsAndFlags(m + 1, 0, "Effect", kValueCell);
    for (int i = 0; i < n; ++i) {
        const int row = i + 1;
        table->SetTextCharsAndFlags(0, row, std::to_string(row).c_str(), kValueCell);
        const int obs = effects.firstObservation[static_cast<size_t>(i)];
        for (int j = 0; j < m && obs >= 0; ++j) {
            series* id = identifiers[static_cast<size_t>(j)];
            // A date identifier reads as the page labels its periods;
            // texts and value-map labels read as text; other numbers keep
            // the series' display format.
            if (period && IsDateDimension(*page)) {
                table->SetTextCharsAndFlags(j + 1, row, PeriodLabel(*page, obs).c_str(), kValueCell);
                continue;
            }
            const bool text = id->GetTypeCode() != kNumericSeriesType || id->GetValueMap();
            const vstring shown = id->GetMappedText(obs);
            table->SetTextCharsAndFlags(j + 1, row, shown.c_str(), text ? kTextCell : kValueCell);
        }
        table->SetNumberSpecAndFlags(m + 1, row, effects.values[static_cast<size_t>(i)], -9.0, kValueCell);
    }
    table->HideRowsFrom(n + 1);
    return ErrorPending() ? nullptr : table.release();
}
