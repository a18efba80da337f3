// The panel fit of a list specification: its texts and terms, the lists of
// its regressors and instruments, the estimation rows and their data by
// cross-section and period, the equation's representations, and the
// linear or AR estimation through the panel estimation driver.
#include "estimation/panel/panel_handler.h"

#include <algorithm>
#include <cstdlib>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/text_case.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_handler.h"
#include "estimation/panel/panel_ar.h"
#include "estimation/panel/estimator_settings.h"
#include "estimation/panel/panel_data_matrix.h"
#include "estimation/panel/panel_driver.h"
#include "estimation/panel/panel_effects_view.h"
#include "estimation/panel/panel_estimator.h"
#include "estimation/panel/panel_fit_results.h"
#include "estimation/panel/panel_gmm_terms.h"
#include "estimation/panel/panel_nonlinear.h"
#include "estimation/panel/panel_options.h"
#include "estimation/panel/panel_pdl.h"
#include "estimation/panel/panel_sample_structure.h"
#include "workfile/pages/workfile.h"

namespace {

// The terms of the specification by member, as a series list: termOf
// receives the term of every member; dynamic terms are left out unless
// withDynamic. Errors of a term stay pending.
std::unique_ptr<series_list> ListOfTerms(const std::vector<PanelTerm>& terms, std::vector<int>& termOf,
                                         bool withDynamic) {
    auto list = std::make_unique<series_list>(30);
    ListItemSettings settings;
    settings.duplicates = true;
    for (size_t i = 0; i < terms.size() && !ErrorPending(); ++i) {
        if (terms[i].dynamic && !withDynamic) continue;
        list->AddItem(terms[i].text.c_str(), settings);
        while (static_cast<int>(termOf.size()) < list->Count()) termOf.push_back(static_cast<int>(i));
    }
    return list;
}

// The fit of a list specification, step by step: the texts and terms of the
// specification, the lists of its regressors and instruments, the
// estimation rows and their data, the equation's representations and the
// estimation. What a step leaves for the later ones is a member, named as
// the steps use it; what the fit keeps lies in the PanelFit. Each step that
// can fail returns false with the error pending.
struct PanelListFit {
    PanelListFit(Equation& equation, workfile* pageOfFit, PanelFit& panelFit, const PanelEqTran& eqOptions,
                 int coarseMethod)
        : eq(equation), page(pageOfFit), fit(panelFit), options(eqOptions), method(coarseMethod),
          arLags(panelFit.arLags), pdl(panelFit.pdl), count(pageOfFit->ObservationCount()), rows(panelFit.rows),
          columns(panelFit.columns) {}

    // The regression and instrument texts as the estimator reads them.
    bool ReadTexts();
    // The AR and PDL terms of the texts (which leave them) and the terms of
    // both lists.
    bool ReadTerms();
    // The regressors' list, term by term; its errors stay pending.
    void MakeRegressors();
    // The instrument lists, and the checks of both lists: enough regressors
    // and instruments, RESID in neither.
    bool MakeInstruments();
    // The data by page observation and the estimation sample: the
    // equation's sample without the observations where a member is missing
    // at its lag (a lag never reaches into another cross-section).
    bool SelectRows();
    // The panel structures of the rows and the data matrices, each column
    // marked with the transformation its term takes.
    bool LayOutData();
    // The equation's own list parser writes the representations of the
    // regression text, period dummies as one @ISPERIOD term per kept
    // period; the typed specification stays the equation's.
    void WriteRepresentations();
    // The settings of the options and the estimation, with AR terms or
    // linear, the coefficients in the list's order.
    bool Estimate();

    Equation& eq;
    workfile* page;
    PanelFit& fit;
    const PanelEqTran& options;
    const int method;
    int effectsCase = 0;
    bool differenced = false;
    int transformation = 0;
    bool instrumented = false;
    std::string regression;
    std::string instrumentText;
    std::vector<int>& arLags;
    PanelArFilter filter;
    PDL_list& pdl;
    std::vector<std::string> pdlWords;
    // PDL terms among the instruments, and PDL(*): the regressors' PDL
    // variables as instruments.
    PDL_list instrumentPdl;
    std::vector<std::string> instrumentPdlWords;
    bool pdlWildcard = false;
    std::vector<PanelTerm> regressionTerms, instrumentTerms;
    const int count;
    // The lists term by term, with the term of every member.
    std::vector<int> regressionTermOf, instrumentTermOf;
    series_list* regressors = nullptr;
    std::unique_ptr<series_list> instrumentList, levelInstruments;
    std::vector<int>& rows;
    int constantIndex = -1, unusedIndex = -1;
    std::vector<std::vector<double>>& columns;
    std::vector<std::vector<double>> instrumentColumns;
    std::vector<int> dataRows;
    PanelSampleStructure* structure = nullptr;
    PanelSampleStructure* dataStructure = nullptr;
    PanelEstData data;
};

bool PanelListFit::ReadTexts() {
    effectsCase = options.GetEffectsCase();
    if (ErrorPending()) return false;
    // Only GMM keeps differencing among its options.
    differenced = effectsCase >= 9;
    transformation = effectsCase == 9 || effectsCase == 11 ? 1 : differenced ? 2 : 0;
    instrumented = method == kMethodTSLS || method == kMethodGMM;
    regression = BuildPanelRegressionText(eq.specification, options);
    if (instrumented) {
        if (!eq.instruments || TrimmedBlanks(*eq.instruments).empty()) {
            SetError(kErrorNoInstrumentList);
            return false;
        }
        instrumentText = BuildPanelInstrumentText(*eq.instruments, regression, options);
    }
    return true;
}

bool PanelListFit::ReadTerms() {
    if (!ExtractPanelArTerms(regression, arLags, &fit.sarLags)) return false;
    filter = fit.ArFilter();
    // The AR filter reads the lagged residuals in levels, which a
    // differenced or deviation model no longer has.
    if (!filter.Empty() && differenced) {
        SetErrorWithChars(kErrorNotAllowed, "AR terms", "with first difference or orthogonal deviation models.");
        return false;
    }
    fit.iterative = !filter.Empty();
    if (!ExtractPanelPdlTerms(regression, pdl, pdlWords)) return false;
    if (instrumented) {
        std::string kept;
        for (const std::string& word : SpecificationWords(instrumentText)) {
            if (word == "PDL(*)") {
                pdlWildcard = pdl.TermCount() > 0;
                continue;
            }
            if (!kept.empty()) kept += ' ';
            kept += word;
        }
        instrumentText = kept;
        if (!ExtractPanelPdlTerms(instrumentText, instrumentPdl, instrumentPdlWords)) return false;
    }
    // The AR and PDL coefficients are named after the default vector only;
    // the equation keeps no option it cannot honour.
    if ((!filter.Empty() || pdl.TermCount() > 0) && options.IsCustomCoefName()) {
        for (std::string& item : eq.options.items)
            if (UpperAscii(TrimmedBlanks(item.substr(0, item.find('=')))) == "COEF") item.clear();
        SetErrorWithChars(kErrorNotAllowed, ("Non-default coefficient vector '" + options.coefName + "'").c_str(),
                          "with equations containing PDL or ARMA terms");
        return false;
    }
    if (!ParsePanelTerms(regression, false, regressionTerms)) return false;
    if (instrumented && !ParsePanelTerms(instrumentText, true, instrumentTerms)) return false;
    return true;
}

void PanelListFit::MakeRegressors() {
    fit.regressors = ListOfTerms(regressionTerms, regressionTermOf, true);
    regressors = fit.regressors.get();
    if (!ErrorPending()) RefuseCoefficientMembers(*regressors);
}

bool PanelListFit::MakeInstruments() {
    if (regressors->Count() + pdl.CoefficientCount() < 2) {
        SetError(kErrorIncompleteSpecification);
        return false;
    }
    if (instrumented) {
        instrumentList = ListOfTerms(instrumentTerms, instrumentTermOf, true);
        std::vector<int> unusedTerms;
        levelInstruments = ListOfTerms(instrumentTerms, unusedTerms, false);
        if (ErrorPending()) return false;
        if (instrumentList->Count() + instrumentPdl.CoefficientCount() + (pdlWildcard ? pdl.CoefficientCount() : 0) ==
            0) {
            SetError(kErrorNoInstrumentList);
            return false;
        }
    }
    if (page->resid) {
        auto holdsResid = [&](var_list& list) {
            for (int i = 0; i < list.Count(); ++i)
                if (list.Entry(i).object == page->resid) return true;
            return false;
        };
        if (holdsResid(*regressors) || (instrumentList && holdsResid(*instrumentList))) {
            SetError(kErrorResidNotAllowed);
            return false;
        }
    }
    return true;
}

bool PanelListFit::SelectRows() {
    fit.estimationSample = std::make_unique<sample>(page, eq.sampleText.c_str());
    sample& estimationSample = *fit.estimationSample;
    if (ErrorPending()) return false;
    estimationSample.ExcludeMissing(*regressors, nullptr, 0);
    if (levelInstruments && levelInstruments->Count() > 0) estimationSample.ExcludeMissing(*levelInstruments, nullptr, 0);
    if (ErrorPending()) return false;
    for (int t = 0; t < count; ++t)
        if (estimationSample.IsIncluded(t)) rows.push_back(t);
    fit.columns = ListColumns(*regressors, count, constantIndex);
    if (instrumentList) instrumentColumns = ListColumns(*instrumentList, count, unusedIndex);
    if (ErrorPending()) return false;
    // The regressors of PDL terms follow the others; a row needs every lag
    // of their series in its own cross-section.
    if (pdl.TermCount() > 0 || instrumentPdl.TermCount() > 0) {
        std::vector<int> crossKeys, periodKeys;
        PanelSampleStructure::PageKeys(*page, crossKeys, periodKeys);
        const size_t first = columns.size(), firstInstrument = instrumentColumns.size();
        if (!AppendPanelPdlColumns(pdl, crossKeys, columns) ||
            !AppendPanelPdlColumns(instrumentPdl, crossKeys, instrumentColumns))
            return false;
        if (pdlWildcard) instrumentColumns.insert(instrumentColumns.end(), columns.begin() + static_cast<long>(first), columns.end());
        std::vector<int> kept;
        for (int t : rows) {
            bool present = true;
            for (size_t j = first; j < columns.size() && present; ++j)
                present = !IsMissing(columns[j][static_cast<size_t>(t)]);
            for (size_t j = firstInstrument; j < instrumentColumns.size() && present; ++j)
                present = !IsMissing(instrumentColumns[j][static_cast<size_t>(t)]);
            if (present) kept.push_back(t);
        }
        rows = kept;
        for (int t = 0; t < count; ++t) estimationSample.Mask()[t] = 0;
        for (int t : rows) estimationSample.Mask()[t] = 1;
        estimationSample.UpdateBounds();
    }
    // AR terms need every lag of a row in its own cross-section.
    if (!filter.Empty()) {
        std::vector<int> crossKeys, periodKeys;
        PanelSampleStructure::PageKeys(*page, crossKeys, periodKeys);
        // A member's lag at the start of a cross-section is missing, as
        // the page's samples read it, not the previous cross-section's
        // value.
        sample everything(page, "@ALL");
        everything.ExcludeMissing(*regressors, nullptr, 0);
        if (ErrorPending()) return false;
        for (int t = 0; t < count; ++t)
            if (!everything.IsIncluded(t))
                for (std::vector<double>& column : columns) column[static_cast<size_t>(t)] = NA;
        rows = RowsWithArLags(rows, crossKeys, columns, filter.Lags());
        if (instrumented &&
            !AppendLaggedInstruments(columns, crossKeys, rows, filter.Lags(), options, instrumentColumns))
            return false;
        // A row needs every instrument, the lagged ones included.
        std::vector<int> kept;
        for (int t : rows) {
            bool present = true;
            for (size_t a = 0; a < instrumentColumns.size() && present; ++a)
                present = !IsMissing(instrumentColumns[a][static_cast<size_t>(t)]);
            if (present) kept.push_back(t);
        }
        rows = kept;
        for (int t = 0; t < count; ++t) estimationSample.Mask()[t] = 0;
        for (int t : rows) estimationSample.Mask()[t] = 1;
        estimationSample.UpdateBounds();
    }
    // A differenced specification's data keep the observation before each
    // cross-section's first, where the data allow, to difference from; the
    // estimation rows lose the first of every cross-section.
    dataRows = rows;
    if (differenced && !rows.empty()) {
        std::vector<int> crossKeys, periodKeys;
        PanelSampleStructure::PageKeys(*page, crossKeys, periodKeys);
        std::vector<const std::vector<double>*> checked;
        std::vector<int> shifts;
        for (int j = 0; j < regressors->Count(); ++j)
            if (!regressionTerms[static_cast<size_t>(regressionTermOf[static_cast<size_t>(j)])].levels) {
                checked.push_back(&columns[static_cast<size_t>(j)]);
                shifts.push_back(regressors->Entry(j).shift);
            }
        for (int a = 0; instrumentList && a < instrumentList->Count(); ++a)
            if (!instrumentTerms[static_cast<size_t>(instrumentTermOf[static_cast<size_t>(a)])].levels) {
                checked.push_back(&instrumentColumns[static_cast<size_t>(a)]);
                shifts.push_back(instrumentList->Entry(a).shift);
            }
        // The PDL variables were formed inside each cross-section: they
        // are differenced too, and need their value at the observation
        // differenced from.
        for (size_t j = static_cast<size_t>(regressors->Count()); j < columns.size(); ++j) {
            checked.push_back(&columns[j]);
            shifts.push_back(0);
        }
        for (size_t a = instrumentList ? static_cast<size_t>(instrumentList->Count()) : 0; a < instrumentColumns.size();
             ++a) {
            checked.push_back(&instrumentColumns[a]);
            shifts.push_back(0);
        }
        const std::vector<int> levelRows = rows;
        DifferencedSampleRows(levelRows, crossKeys, checked, shifts, dataRows, rows);
        for (int t = 0; t < count; ++t) estimationSample.Mask()[t] = 0;
        for (int t : rows) estimationSample.Mask()[t] = 1;
        estimationSample.UpdateBounds();
    }
    if (rows.empty()) {
        SetError(kErrorInsufficientObservations);
        return false;
    }
    return true;
}

bool PanelListFit::LayOutData() {
    fit.structure.reset(PanelSampleStructure::BuildForRows(*page, rows));
    if (!fit.structure) return false;
    structure = fit.structure.get();
    if (differenced) {
        fit.dataStructure.reset(PanelSampleStructure::BuildForRows(*page, dataRows));
        if (!fit.dataStructure) return false;
    }
    dataStructure = differenced ? fit.dataStructure.get() : structure;
    // Undifferenced data have no period-specific columns: the period
    // dummies become ordinary regressors and instruments, one per period of
    // the sample, so that every later step (residuals, AR filtering,
    // forecasts) meets one data column per coefficient.
    if (!differenced) {
        std::vector<int> crossKeys, periodKeys;
        PanelSampleStructure::PageKeys(*page, crossKeys, periodKeys);
        ExpandPeriodDummyColumns(regressionTerms, regressionTermOf, *structure, periodKeys, columns);
        ExpandPeriodDummyColumns(instrumentTerms, instrumentTermOf, *structure, periodKeys, instrumentColumns);
    }
    std::vector<const double*> x;
    for (size_t j = 1; j < columns.size(); ++j) x.push_back(columns[j].data());
    data.CreateDataMatrices(columns[0].data(), x, dataStructure);
    if (instrumentList) {
        std::vector<const double*> z;
        for (const auto& column : instrumentColumns) z.push_back(column.data());
        data.CreateInstrumentMatrix(z, dataStructure);
    }
    // Columns by term: period dummies one per kept period, dynamic
    // instruments one per period and lag, the rest differenced unless in
    // levels.
    if (!regressionTerms.empty() && !regressionTerms[0].levels && transformation)
        data.dependent->SetDifferenceKind(0, transformation);
    if (!regressionTerms.empty() && regressionTerms[0].periodDummy) {
        SetError(kErrorCannotTransformDependent);
        return false;
    }
    for (int j = 1; j < regressors->Count(); ++j) {
        const PanelTerm& term = regressionTerms[static_cast<size_t>(regressionTermOf[static_cast<size_t>(j)])];
        if (term.periodDummy && differenced) data.regressors->SetVariable(j - 1, kColumnPeriod, 0, 0);
        if (!term.levels && transformation) data.regressors->SetDifferenceKind(j - 1, transformation);
    }
    for (size_t j = static_cast<size_t>(regressors->Count()); transformation && j < columns.size(); ++j)
        data.regressors->SetDifferenceKind(static_cast<int>(j) - 1, transformation);
    for (size_t a = instrumentList ? static_cast<size_t>(instrumentList->Count()) : 0;
         transformation && a < instrumentColumns.size(); ++a)
        data.instruments->SetDifferenceKind(static_cast<int>(a), transformation);
    for (int a = 0; instrumentList && a < instrumentList->Count(); ++a) {
        const PanelTerm& term = instrumentTerms[static_cast<size_t>(instrumentTermOf[static_cast<size_t>(a)])];
        if (term.dynamic && method == kMethodGMM && transformation)
            data.instruments->SetVariable(a, kColumnDynamic, term.lagStart, term.lagEnd);
        else if (term.periodDummy && differenced) data.instruments->SetVariable(a, kColumnPeriod, 0, 0);
        if (!term.levels && transformation) data.instruments->SetDifferenceKind(a, transformation);
    }
    data.SetDifferenceMode(transformation);
    if (ErrorPending()) return false;
    return true;
}

void PanelListFit::WriteRepresentations() {
    std::string listed, listedInstruments;
    auto append = [](std::string& text, const std::string& word) {
        if (!text.empty()) text += ' ';
        text += word;
    };
    for (const PanelTerm& term : regressionTerms) {
        if (!term.periodDummy) {
            append(listed, term.text);
            continue;
        }
        for (int t = 0; t < dataStructure->PeriodCount(); ++t) {
            if (data.regressors->PeriodMap(t) < 0) continue;
            const int* observations = nullptr;
            if (dataStructure->GetPeriodObs(t, &observations, nullptr, nullptr) < 1) continue;
            append(listed, "@ISPERIOD(\"" + PanelPeriodLabel(*page, observations[0]) + "\")");
        }
    }
    for (const std::string& word : pdlWords) append(listed, word);
    for (int lag : arLags) append(listed, "AR(" + std::to_string(lag) + ")");
    for (int lag : fit.sarLags) append(listed, "SAR(" + std::to_string(lag) + ")");
    for (const PanelTerm& term : instrumentTerms) append(listedInstruments, term.text);
    for (const std::string& word : instrumentPdlWords) append(listedInstruments, word);
    if (pdlWildcard) append(listedInstruments, "PDL(*)");
    const std::string typed = eq.specification;
    std::unique_ptr<std::string> typedInstruments;
    if (eq.instruments) typedInstruments = std::make_unique<std::string>(*eq.instruments);
    eq.specification = listed;
    if (instrumented) *eq.instruments = listedInstruments;
    // The texts of an earlier differenced fit would keep the parser
    // from writing the new ones.
    eq.estimationEquation.clear();
    { EqHandler representations(eq); }
    eq.specification = typed;
    if (typedInstruments) *eq.instruments = *typedInstruments;
    // A differenced equation explains the transformed dependent
    // variable: every term not in levels is written inside @DADJ() or
    // @DORTHOG(), so that the equation cannot be taken for one in
    // levels (forecasts and models refuse it).
    if (transformation && !ErrorPending()) {
        const std::string wrap = transformation == 1 ? "@DADJ(" : "@DORTHOG(";
        std::string text = wrap + regressors->Entry(0).writtenText + ") =";
        int coefficient = 0;
        for (size_t i = 1; i < regressionTerms.size(); ++i) {
            const PanelTerm& term = regressionTerms[i];
            std::vector<std::string> words;
            if (term.periodDummy) {
                for (int t = 0; t < dataStructure->PeriodCount(); ++t) {
                    const int* observations = nullptr;
                    if (data.regressors->PeriodMap(t) < 0 ||
                        dataStructure->GetPeriodObs(t, &observations, nullptr, nullptr) < 1)
                        continue;
                    words.push_back("@ISPERIOD(\"" + PanelPeriodLabel(*page, observations[0]) + "\")");
                }
            } else {
                for (size_t j = 0; j < regressionTermOf.size(); ++j)
                    if (regressionTermOf[j] == static_cast<int>(i))
                        words.push_back(regressors->Entry(static_cast<int>(j)).writtenText);
            }
            for (const std::string& word : words) {
                text += coefficient == 0 ? " " : " + ";
                text += options.coefName + "(" + std::to_string(++coefficient) + ")";
                if (word == "C" && !term.periodDummy) continue;
                text += "*" + (term.levels ? word : wrap + word + ")");
            }
        }
        for (int p = 1; p <= pdl.CoefficientCount(); ++p) {
            text += coefficient == 0 ? " " : " + ";
            text += options.coefName + "(" + std::to_string(++coefficient) + ")*" + wrap + "PDL" +
                    (p < 10 ? "0" : "") + std::to_string(p) + ")";
        }
        eq.estimationEquation = text;
        eq.estimationIsSpecification = false;
        eq.forecastingIsEstimation = true;
    }
}

bool PanelListFit::Estimate() {
    TsCxEstimatorSettings& settings = fit.settings;
    settings.InitFromPanelOptions(*dataStructure, effectsCase, options.GetWeightType(), options.gmmWeighting, eq.options);
    if (ErrorPending()) return false;
    PanelSpecificationFlags flags;
    flags.hasConstant = fit.hasConstant = constantIndex > 0;
    flags.hasArTerms = !filter.Empty();
    if (!CheckPanelSpecification(settings, *dataStructure, flags, true)) return false;

    IterationSettings iteration;
    iteration.maxIterations = std::max(1, std::atoi(options.maxIterationsText.c_str()));
    iteration.tolerance = std::strtod(options.convergenceText.c_str(), nullptr);
    if (!(iteration.tolerance > 0)) iteration.tolerance = IterationSettings().tolerance;
    RandomEffectsComponents& weights = fit.weights;
    PackedSymMatrix& instrumentWeighting = fit.instrumentWeighting;
    PanelFitResults& results = fit.results;
    PanelFitResults& unweighted = fit.unweighted;
    const bool weighted = fit.weighted = settings.weightType != kWeightNone;
    if (!filter.Empty()) {
        if (fit.derivativesAt)
            return ArPanelDerivatives(columns, *structure, filter, settings.fixedBits, *fit.derivativesAt,
                                      fit.derivatives, fit.gradients);
        fit.iteratesCoefficients = true;
        std::vector<double> b;
        PanelIterativeGradients gradients;
        gradients.at = fit.gradientsAt;
        if (fit.gradientsAt) b = *fit.gradientsAt;
        else if (!PanelArStartValues(columns, *structure, filter, settings, iteration, options, b))
            return false;
        if (options.showOptions) {
            std::vector<std::string> names;
            for (size_t j = 0; j < b.size(); ++j) names.push_back(options.coefName + "(" + std::to_string(j + 1) + ")");
            fit.settingsNotes = PanelEstimationSettingsNotes(iteration.tolerance, "", names, b);
        }
        if (!EstimateArPanel(columns, *structure, filter, settings, iteration, b, weights, results,
                             weighted ? &unweighted : nullptr, fit.transformedResiduals,
                             instrumented ? &instrumentColumns : nullptr, fit.withGradients ? &gradients : nullptr))
            return false;
        if (fit.withGradients) fit.gradients = std::move(gradients.columns);
        return true;
    }
    // A linear fit starts from nothing: only its weight iteration has a
    // setting to show.
    if (options.showOptions && settings.IteratesWeights())
        fit.settingsNotes = PanelEstimationSettingsNotes(iteration.tolerance, "", {}, {});
    if (!EstimateLinearPanel(data, settings, iteration, weights, instrumentWeighting, results,
                             weighted ? &unweighted : nullptr, nullptr))
        return false;
    if (differenced) {
        // The residuals of the transformed equation, before the
        // coefficients go back to the specification's order.
        PanelLsResids resids(*dataStructure, settings);
        PanelEstimatorLS residuals(data, settings, results, weights, instrumentWeighting, false);
        residuals.ComputeResiduals(resids, results.coefficients);
        if (ErrorPending()) return false;
        fit.transformedResiduals.assign(static_cast<size_t>(count), NA);
        for (int t : rows) fit.transformedResiduals[static_cast<size_t>(t)] = resids.Values()[t];
    }
    if (fit.withGradients) {
        PanelEstimatorLS gradients(data, settings, results, weights, instrumentWeighting, false);
        if (!gradients.MakeGradientSeries(fit.gradients, true)) return false;
    }
    // Period-specific columns come before the common ones: the
    // coefficients and their covariance go back to the list's order.
    std::vector<int> order;
    data.regressors->ColumnOrderByVariable(order);
    bool permuted = false;
    for (size_t q = 0; q < order.size(); ++q) permuted = permuted || order[q] != static_cast<int>(q);
    if (permuted && fit.withGradients) {
        std::vector<std::vector<double>> inOrder(fit.gradients.size());
        for (size_t q = 0; q < order.size() && q < inOrder.size(); ++q)
            inOrder[q] = std::move(fit.gradients[static_cast<size_t>(order[q])]);
        fit.gradients = std::move(inOrder);
    }
    if (permuted) {
        const int k = results.coefficients.length;
        RealVector b;
        PackedSymMatrix v;
        if (!b.Allocate(k) || !v.Allocate(k)) return false;
        for (int q = 0; q < k; ++q) {
            b[q] = results.coefficients[order[static_cast<size_t>(q)]];
            for (int r = 0; r <= q; ++r)
                *v.At(q, r) = results.covariance(order[static_cast<size_t>(q)], order[static_cast<size_t>(r)]);
        }
        results.coefficients = std::move(b);
        results.covariance = std::move(v);
    }
    return true;
}

}  // namespace

bool PanelHandler::Fit(PanelFit& fit) {
    if (ErrorPending()) return false;
    Equation& eq = equation_;
    if (!page_) {
        SetError(kErrorNoWorkfile);
        return false;
    }
    // Estimates of a page that has since lost its panel structure cannot
    // be rebuilt by cross-section and period.
    if (!page_->IsPanel()) {
        SetErrorWithChars(kErrorPanelStructureRequired, "This panel equation view or procedure requires a", "");
        return false;
    }
    const int method = eq.coarseMethod;
    fit.method = method;
    if (method == kMethodArch) {
        SetErrorWithChars(kErrorPanelStructureRequired, "ARCH estimation not available in a", "");
        return false;
    }
    if (method != kMethodLS && method != kMethodTSLS && method != kMethodGMM) {
        SetError(kErrorNotSupported);
        return false;
    }
    PanelEqTran options(method);
    options.ParseOptions(&eq.options);
    if (ErrorPending()) return false;
    if (SpecificationAssignmentSign(eq.specification) != std::string::npos) return FitExplicit(fit, options);
    PanelListFit list(eq, page_, fit, options, method);
    if (!list.ReadTexts() || !CheckSpecificationWords(list.regression) || !list.ReadTerms()) return false;
    list.MakeRegressors();
    // A list whose regressors hold coefficients (Y C(1)+C(2)*X), or whose
    // only word after the dependent variable is not defined, may be a
    // formula written without its "=": it is estimated as one, unless the
    // formula does not read either, when the list's error stands.
    if (ErrorCode() == kErrorListHasCoefficients || (ErrorCode() == kErrorNotDefined && fit.regressors->Count() <= 1)) {
        const CurrentErrorRecord first = CurrentError();
        ClearError();
        std::vector<std::string> words = SpecificationWords(eq.specification);
        std::string formula = words.empty() ? std::string() : words[0] + " =";
        for (size_t w = 1; w < words.size(); ++w) formula += " " + words[w];
        const std::string typed = eq.specification;
        eq.specification = formula;
        const bool ok = words.size() > 1 && FitExplicit(fit, options);
        eq.specification = typed;
        if (ok) return true;
        if (ErrorCode() == kErrorSyntax || ErrorCode() == kErrorNotAFormulaFunction || !ErrorPending()) {
            ClearError();
            SetErrorWithText(first.code, first.subject, first.detail);
        }
        return false;
    }
    if (ErrorPending()) return false;
    if (!list.MakeInstruments() || !list.SelectRows() || !list.LayOutData()) return false;
    // The derivatives of an iterative fit need its settings, which a
    // set-up alone does not read.
    if (fit.setupOnly && !(fit.iterative && fit.derivativesAt)) {
        fit.instrumentColumns = list.data.instruments ? list.data.instruments->ColumnCount() : 0;
        return true;
    }
    list.WriteRepresentations();
    if (ErrorPending()) return false;
    return list.Estimate();
}
