// The cross-section and period effects of a panel fit, kept as effects specs, and the equation's effects views.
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
#include "estimation/equation/core/equation.h"
#include "estimation/panel/effects_estimates.h"
#include "estimation/panel/panel_handler.h"
#include "estimation/panel/panel_options.h"
#include "output/table/dense_table.h"
#include "workfile/pages/wf_structure.h"
#include "workfile/pages/workfile.h"

// Turns the effects of a panel fit into a plain vector, an effects spec or a table, and writes
// them into an equation's text. Effects stored with the estimates are used first; without them the
// equation is fitted again through PanelHandler. Both routes for a fresh fit pass through
// EffectsOfFit, which cuts the fit's single effects array into dimensions, and a spec then pairs
// each group with the page's identifier series. Identifier 0 serves as the period, and the rest
// name the cross-section. Failures leave an error pending and give false or null.
std::vector<series*> PanelIdentifierSeries(const workfile& page, int dimension) {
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

// Compares the series by address, so a copy with the same values does not count. Position 0 must
// also be the declared date dimension.
bool IsPageDateIdentifier(const workfile& page, const series& identifier) {
    const WFStructure* structure = page.structure;
    const WFIrregular* ids = structure && structure->hasIds ? structure->ids : nullptr;
    return ids && ids->dimCount > 0 && ids->dateDim == 0 && ids->idSeries[0] == &identifier;
}

std::string PanelPeriodLabel(const workfile& page, int observation) {
    const std::string label = page.FormatObsLabel(observation);
    // The last separator is searched for, so a cross-section name may hold one itself: "A - B -
    // 1935" gives "1935". A label without a separator comes back whole.
    const size_t dash = label.rfind(" - ");
    return dash == std::string::npos ? label : label.substr(dash + 3);
}

bool PanelHandler::ComputeEffects(int dimension, PanelEffects& effects) {
    effects = PanelEffects();
    PanelFit fit;
    if (!Fit(fit)) return false;
    return EffectsOfFit(fit, dimension, effects);
}

// Takes dimension 1, 2 or 0 for both, and needs no handler, so a fit already at hand can be read
// without estimating again. The output is cleared first, so nothing from an earlier call remains
// after a failure.
bool PanelHandler::EffectsOfFit(const PanelFit& fit, int dimension, PanelEffects& effects) {
    effects = PanelEffects();
    const TsCxEstimatorSettings& settings = fit.settings;
    const int wanted = dimension == 1 ? 1 : dimension == 2 ? 2 : 3;
    // A single dimension must be present itself, while dimension 0 is satisfied by either one. The
    // two cases raise different errors.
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
        // The first block of a dimension wins, so fixed effects go before random ones, yet every
        // present block moves place on. With 10 cross-sections random and 5 periods fixed, the
        // periods start at 0 and the cross-sections at 5.
        if (starts[of] < 0) {
            starts[of] = place;
            if (of == dimension) effects.random = b >= 2;
        }
        place += blocks[b][1];
    }
    const RealVector& values = fit.results.effects;
    // Output runs cross-section first whatever the storage order. In the example above, places 5
    // to 14 are written before places 0 to 4.
    for (int of = 1; of <= 2; ++of) {
        if (!(wanted & of) || starts[of] < 0) continue;
        const int count = of == 1 ? crossCount : periodCount;
        for (int g = 0; g < count; ++g) {
            const int at = starts[of] + g;
            // An effects array shorter than the layout gives NA for the tail, which keeps values
            // and firstObservation the same length.
            effects.values.push_back(at < values.length ? values[at] : NA);
            const int* observations = nullptr;
            const int* ordinals = nullptr;
            const int* positions = nullptr;
            const int members = structure.GetGroupObs(of, g, &observations, &ordinals, &positions);
            // The first member observation is where a group's identifier values can be read; -1
            // marks a group without observations.
            effects.firstObservation.push_back(members > 0 ? observations[0] : -1);
        }
    }
    return !ErrorPending();
}

namespace {

// The stored effects estimates of the equation's panel estimates, or null
// for estimates read from a file that kept none.
const TsCxEqEstimates* StoredEffects(const Equation& equation) {
    if (!equation.estimates) return nullptr;
    return dynamic_cast<const TsCxEqEstimates*>(equation.estimates->effectsEstimates.get());
}

}  // namespace

bool PanelEffectsVector(Equation& equation, std::vector<double>& values) {
    values.clear();
    if (ErrorPending()) return false;
    // Stored effects count only while the equation is marked estimated; otherwise the fresh fit
    // below decides.
    if (const TsCxEqEstimates* stored = StoredEffects(equation); stored && equation.estimated) {
        if (!stored->crossSpec && !stored->periodSpec) {
            SetErrorWithChars(kErrorPoolNotEffectsSpec, "Equation", "");
            return false;
        }
        values = stored->effects;
        return true;
    }
    PanelEffects effects;
    PanelHandler handler(equation);
    if (!handler.ComputeEffects(0, effects)) return false;
    values = std::move(effects.values);
    return true;
}

FixedEffectSpec* PanelHandler::MakeEffectSpec(int dimension) {
    PanelFit fit;
    if (!Fit(fit)) return nullptr;
    return MakeEffectSpecOfFit(fit, *page_, dimension);
}

// Works from a finished fit, so one fit can serve both dimensions. A failure in EffectsOfFit has
// already set the error when null is returned.
FixedEffectSpec* MakeEffectSpecOfFit(const PanelFit& fit, const workfile& page, int dimension) {
    PanelEffects effects;
    if (!PanelHandler::EffectsOfFit(fit, dimension, effects)) return nullptr;
    std::vector<series*> identifiers = PanelIdentifierSeries(page, dimension);
    // A spec holds at most kMaxIdentifiers series, so the later ones in the list are cut before
    // the constructor sees them.
    if (identifiers.size() > static_cast<size_t>(FixedEffectSpec::kMaxIdentifiers))
        identifiers.resize(FixedEffectSpec::kMaxIdentifiers);
    const int n = static_cast<int>(effects.values.size());
    auto spec = std::make_unique<FixedEffectSpec>(effects.random, identifiers, n);
    for (int g = 0; g < n; ++g) {
        const int observation = effects.firstObservation[static_cast<size_t>(g)];
        // A group without observations has no identifier values to look up, so its entry is left
        // as the constructor made it while the other groups keep their positions.
        if (observation >= 0) spec->SetEntry(g, identifiers, observation, effects.values[static_cast<size_t>(g)]);
    }
    return spec.release();
}

viewObject* ShowPanelEffects(Equation& equation, bool period) {
    if (ErrorPending()) return nullptr;
    if (!equation.estimated || !equation.estimates) {
        SetError(kErrorEstimatesNotValid);
        return nullptr;
    }
    // Stored effects need no page, so this comes before the workfile checks.
    if (const TsCxEqEstimates* stored = StoredEffects(equation)) return stored->MakeEffectsTable(period);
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
    // Estimates without stored effects (an older file) show a fresh fit's.
    std::unique_ptr<FixedEffectSpec> spec;
    {
        // The handler lives only for the fit; the spec is owned here and outlives it.
        PanelHandler handler(equation);
        spec.reset(handler.MakeEffectSpec(period ? 2 : 1));
    }
    if (!spec) return nullptr;
    return spec->MakeTable(period, page);
}

std::string AddPanelEffectsBracket(const std::string& text, int crossEffect, int periodEffect) {
    const bool cross = crossEffect == kCrossFixed || crossEffect == kCrossRandom;
    // Differenced and orthogonal equations show no period effects even when the period option is
    // set.
    const bool period = crossEffect != kCrossFirstDifference && crossEffect != kCrossOrthogonal &&
                        (periodEffect == kPeriodFixed || periodEffect == kPeriodRandom);
    if (!cross && !period) return text;
    // The head ends before the "+" (and its blank) that opens the first
    // bracket; the ARMA terms follow the effects.
    size_t cut = text.size();
    const size_t bracket = text.find('[');
    if (bracket != std::string::npos) {
        // For "Y = 1.2 + 0.3*X + [AR(1)=0.5]" the cut falls after "X", leaving " + [AR(1)=0.5]" as
        // the rest, so the new bracket goes between the two.
        const size_t plus = text.rfind('+', bracket);
        cut = plus == std::string::npos ? bracket : plus;
        if (cut > 0 && text[cut - 1] == ' ') --cut;
    }
    std::string result = text.substr(0, cut);
    if (cross) {
        result += crossEffect == kCrossRandom ? " + [CX=R" : " + [CX=F";
        // The bracket stays open when a period effect follows, which then closes it: fixed and
        // random give " + [CX=F, PER=R]".
        if (!period) result += "]";
    }
    if (period) {
        result += cross ? ", PER=" : " + [PER=";
        result += periodEffect == kPeriodRandom ? "R]" : "F]";
    }
    const std::string rest = text.substr(cut);
    if (!rest.empty()) {
        // A text written without a blank before "+" gets one here, so the brackets do not run
        // together.
        if (rest[0] != ' ') result += ' ';
        result += rest;
    }
    return result;
}

std::string PanelSubstitutionText(Equation& equation, const std::string& text) {
    if (ErrorPending()) return text;
    PanelEqTran options(equation.coarseMethod);
    options.ParseOptions(&equation.options);
    if (ErrorPending()) {
        // A parse failure only means that no bracket can be added, so its error is cleared and
        // does not stop the caller. An error pending on entry is left alone.
        ClearError();
        return text;
    }
    return AddPanelEffectsBracket(text, options.crossEffect, options.periodEffect);
}
