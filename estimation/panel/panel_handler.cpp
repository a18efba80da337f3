// The panel handler of equations: from the typed specification and options
// to the panel estimates of the equation, through the panel estimation
// driver.
#include "estimation/panel/panel_handler.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <iterator>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/text_case.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_handler.h"
#include "estimation/panel/effects_estimates.h"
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
#include "estimation/panel/panel_transform_spec.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

bool StartsWith(const std::string& text, const char* head) { return text.rfind(head, 0) == 0; }
bool EndsWith(const std::string& text, char c) { return !text.empty() && text.back() == c; }

// "@LEV(X)" gives X; any other word itself.
std::string InsideLevels(const std::string& word) {
    if (StartsWith(word, "@LEV(") && EndsWith(word, ')')) return word.substr(5, word.size() - 6);
    return word;
}

std::string JoinWords(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        if (!text.empty()) text += ' ';
        text += word;
    }
    return text;
}

bool HasSysPer(const std::vector<std::string>& words) {
    return std::any_of(words.begin(), words.end(),
                       [](const std::string& w) { return w == "@SYSPER" || w == "@LEV(@SYSPER)"; });
}

// The effect words of both texts: C inserted at position (0-based) when
// effects need a constant, the differencing rules otherwise.
std::string ApplyEffectRules(std::vector<std::string> words, const PanelEqTran& options, size_t insertAt,
                             bool insertConstant, bool dropDynamic) {
    const bool differenced = options.crossEffect == kCrossFirstDifference || options.crossEffect == kCrossOrthogonal;
    const bool effects = options.crossEffect == kCrossFixed || options.crossEffect == kCrossRandom ||
                         options.periodEffect == kPeriodFixed || options.periodEffect == kPeriodRandom;
    if (insertConstant && effects && std::none_of(words.begin(), words.end(), IsPanelConstantWord))
        words.insert(words.begin() + static_cast<long>(std::min(insertAt, words.size())), "C");
    if (differenced) {
        words.erase(std::remove(words.begin(), words.end(), std::string("C")), words.end());
        if (options.periodEffect == kPeriodFixed && !HasSysPer(words))
            words.push_back(options.levelPeriod ? "@LEV(@SYSPER)" : "@SYSPER");
        return JoinWords(words);
    }
    std::vector<std::string> kept;
    for (const std::string& word : words) {
        if (dropDynamic && StartsWith(word, "@DYN") && EndsWith(word, ')')) continue;
        kept.push_back(InsideLevels(word));
    }
    return JoinWords(kept);
}

std::vector<std::string> UpperWords(const std::string& text) {
    std::vector<std::string> words = SpecificationWords(text);
    for (std::string& word : words) word = UpperAscii(word);
    return words;
}

// The value of a list member at page observation t (the constant as ones;
// NA outside the page).
class MemberColumn {
public:
    MemberColumn(var_list& list, int i, int count) : count_(count) {
        const VarListEntry& entry = list.Entry(i);
        if (!entry.object->IsSeries() && (entry.writtenText == "C" || entry.writtenText == "c")) {
            constant_ = true;
            return;
        }
        series_ = list.GetMemberSeries(i);
        shift_ = entry.shift;
    }
    bool IsConstant() const { return constant_; }
    double At(int t) const {
        if (constant_) return 1.0;
        const int from = t + shift_;
        if (!series_ || from < 0 || from >= count_) return NA;
        return series_->Value(from);
    }

private:
    bool constant_ = false;
    series* series_ = nullptr;
    int shift_ = 0;
    int count_ = 0;
};

}  // namespace

std::vector<std::vector<double>> ListColumns(var_list& list, int count, int& constantIndex) {
    std::vector<std::vector<double>> columns;
    constantIndex = -1;
    for (int i = 0; i < list.Count() && !ErrorPending(); ++i) {
        MemberColumn column(list, i, count);
        if (column.IsConstant() && constantIndex < 0) constantIndex = i;
        std::vector<double> values(static_cast<size_t>(count));
        for (int t = 0; t < count; ++t) values[static_cast<size_t>(t)] = column.At(t);
        columns.push_back(std::move(values));
    }
    return columns;
}

std::unique_ptr<series_list> ListOfWords(const std::vector<std::string>& words) {
    auto list = std::make_unique<series_list>(30);
    ListItemSettings settings;
    settings.duplicates = true;
    for (const std::string& word : words) {
        if (ErrorPending()) break;
        list->AddItem(word.c_str(), settings);
    }
    return list;
}

// The dummies are page-long, so a forecast outside the sample reads its
// period's dummy too.
void ExpandPeriodDummyColumns(const std::vector<PanelTerm>& terms, const std::vector<int>& termOf,
                              const PanelSampleStructure& structure, const std::vector<int>& periodKeys,
                              std::vector<std::vector<double>>& columns) {
    for (size_t member = termOf.size(); member-- > 0;) {
        if (!terms[static_cast<size_t>(termOf[member])].periodDummy || member >= columns.size()) continue;
        const size_t count = columns[member].size();
        std::vector<std::vector<double>> dummies;
        for (int t = 0; t < structure.PeriodCount(); ++t) {
            const int* observations = nullptr;
            if (structure.GetPeriodObs(t, &observations, nullptr, nullptr) < 1) continue;
            const int key = periodKeys[static_cast<size_t>(observations[0])];
            std::vector<double> dummy(count, 0.0);
            for (size_t o = 0; o < count && o < periodKeys.size(); ++o)
                if (periodKeys[o] == key) dummy[o] = 1.0;
            dummies.push_back(std::move(dummy));
        }
        columns.erase(columns.begin() + static_cast<long>(member));
        columns.insert(columns.begin() + static_cast<long>(member), std::make_move_iterator(dummies.begin()),
                       std::make_move_iterator(dummies.end()));
    }
}

std::string PanelMethodTitle(int coarseMethod, const TsCxEstimatorSettings& settings) {
    const bool egls = settings.weightType != kWeightNone;
    std::string title = coarseMethod == kMethodGMM    ? "Panel Generalized Method of Moments"
                        : coarseMethod == kMethodTSLS ? (egls ? "Panel Two-Stage EGLS" : "Panel Two-Stage Least Squares")
                                                      : (egls ? "Panel EGLS" : "Panel Least Squares");
    if (!egls || coarseMethod == kMethodGMM) return title;
    static const char* const kWeighting[] = {"",
                                             "Cross-section weights",
                                             "Cross-section SUR",
                                             "Period weights",
                                             "Period SUR",
                                             "Cross-section random effects",
                                             "Period random effects",
                                             "Two-way random effects"};
    return title + " (" + kWeighting[settings.weightType] + ")";
}

bool HasRandomEffects(const TsCxEstimatorSettings& settings) {
    return settings.effectsCase == 2 || settings.effectsCase == 4 || settings.effectsCase == 7 ||
           settings.effectsCase == 8 || settings.randomBits == 3;
}

bool IsPanelConstantWord(const std::string& word) {
    static const char* const kWords[] = {"C",       "@LEV(C)",   "@LEV(@PER(C))", "@LEV(@CROSS(C))",
                                         "@PER(C)", "@CROSS(C)", "@LEV(@SYSPER)", "@SYSPER"};
    for (const char* constant : kWords)
        if (word == constant) return true;
    return false;
}

std::vector<std::string> SpecificationWords(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    int depth = 0;
    for (char c : text) {
        if (c == '(') ++depth;
        if (c == ')' && depth > 0) --depth;
        if (depth == 0 && (c == ' ' || c == '\t' || c == '\r' || c == '\n')) {
            if (!word.empty()) words.push_back(word);
            word.clear();
            continue;
        }
        word += c;
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

std::string BuildPanelRegressionText(const std::string& specification, const PanelEqTran& options) {
    return ApplyEffectRules(UpperWords(specification), options, 1, true, false);
}

std::string BuildPanelInstrumentText(const std::string& instruments, const std::string& regressionText,
                                     const PanelEqTran& options) {
    return ApplyEffectRules(UpperWords(instruments), options, 0, !regressionText.empty(), true);
}

PanelHandler::PanelHandler(Equation& equation) : equation_(equation) { page_ = ActivePageOf(GetCurrentWorkfile()); }

PanelHandler::~PanelHandler() = default;

PanelFit::PanelFit() = default;
PanelFit::~PanelFit() = default;

bool PanelHandler::CheckSpecificationWords(const std::string& regressionText) {
    for (const std::string& word : SpecificationWords(regressionText)) {
        const std::string inside = InsideLevels(word);
        if (StartsWith(inside, "@DYN") && EndsWith(inside, ')')) {
            SetErrorWithChars(kErrorIllegalVariableList, "", "- '@DYN' keyword not valid in equation specification");
            return false;
        }
        if (StartsWith(inside, "@CROSS") && EndsWith(inside, ')')) {
            SetErrorWithChars(kErrorIllegalVariableList, "", "- '@CROSS' keyword not recognized");
            return false;
        }
        if (StartsWith(inside, "@PER") && EndsWith(inside, ')')) {
            SetErrorWithChars(kErrorIllegalVariableList, "", "- '@PER' keyword not recognized");
            return false;
        }
        const std::string head = inside.substr(0, inside.find('('));
        if (head == "MA" || head == "SMA") {
            SetErrorWithChars(kErrorPanelEquation, "MA and SMA terms are not currently supported", "");
            return false;
        }
    }
    return true;
}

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
    const int effectsCase = options.GetEffectsCase();
    if (ErrorPending()) return false;
    // Only GMM keeps differencing among its options.
    const bool differenced = effectsCase >= 9;
    const int transformation = effectsCase == 9 || effectsCase == 11 ? 1 : differenced ? 2 : 0;
    const bool instrumented = method == kMethodTSLS || method == kMethodGMM;
    std::string regression = BuildPanelRegressionText(eq.specification, options);
    std::string instrumentText;
    if (instrumented) {
        if (!eq.instruments || TrimmedBlanks(*eq.instruments).empty()) {
            SetError(kErrorNoInstrumentList);
            return false;
        }
        instrumentText = BuildPanelInstrumentText(*eq.instruments, regression, options);
    }
    if (!CheckSpecificationWords(regression)) return false;
    std::vector<int>& arLags = fit.arLags;
    if (!ExtractPanelArTerms(regression, arLags, &fit.sarLags)) return false;
    const PanelArFilter filter = fit.ArFilter();
    // The AR filter reads the lagged residuals in levels, which a
    // differenced or deviation model no longer has.
    if (!filter.Empty() && differenced) {
        SetErrorWithChars(kErrorNotAllowed, "AR terms", "with first difference or orthogonal deviation models.");
        return false;
    }
    fit.iterative = !filter.Empty();
    PDL_list& pdl = fit.pdl;
    std::vector<std::string> pdlWords;
    if (!ExtractPanelPdlTerms(regression, pdl, pdlWords)) return false;
    // PDL terms among the instruments, and PDL(*): the regressors' PDL
    // variables as instruments.
    PDL_list instrumentPdl;
    std::vector<std::string> instrumentPdlWords;
    bool pdlWildcard = false;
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
    std::vector<PanelTerm> regressionTerms, instrumentTerms;
    if (!ParsePanelTerms(regression, false, regressionTerms)) return false;
    if (instrumented && !ParsePanelTerms(instrumentText, true, instrumentTerms)) return false;

    // The data by page observation and the estimation sample: the
    // equation's sample without the observations where a member is missing
    // at its lag (a lag never reaches into another cross-section).
    const int count = page_->ObservationCount();
    // The lists term by term, with the term of every member.
    std::vector<int> regressionTermOf, instrumentTermOf;
    auto listOfTerms = [](const std::vector<PanelTerm>& terms, std::vector<int>& termOf, bool withDynamic) {
        auto list = std::make_unique<series_list>(30);
        ListItemSettings settings;
        settings.duplicates = true;
        for (size_t i = 0; i < terms.size() && !ErrorPending(); ++i) {
            if (terms[i].dynamic && !withDynamic) continue;
            list->AddItem(terms[i].text.c_str(), settings);
            while (static_cast<int>(termOf.size()) < list->Count()) termOf.push_back(static_cast<int>(i));
        }
        return list;
    };
    fit.regressors = listOfTerms(regressionTerms, regressionTermOf, true);
    series_list* regressors = fit.regressors.get();
    if (!ErrorPending()) RefuseCoefficientMembers(*regressors);
    // A list whose regressors hold coefficients (Y C(1)+C(2)*X), or whose
    // only word after the dependent variable is not defined, may be a
    // formula written without its "=": it is estimated as one, unless the
    // formula does not read either, when the list's error stands.
    if (ErrorCode() == kErrorListHasCoefficients || (ErrorCode() == kErrorNotDefined && regressors->Count() <= 1)) {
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
    if (regressors->Count() + pdl.CoefficientCount() < 2) {
        SetError(kErrorIncompleteSpecification);
        return false;
    }
    std::unique_ptr<series_list> instrumentList, levelInstruments;
    if (instrumented) {
        instrumentList = listOfTerms(instrumentTerms, instrumentTermOf, true);
        std::vector<int> unusedTerms;
        levelInstruments = listOfTerms(instrumentTerms, unusedTerms, false);
        if (ErrorPending()) return false;
        if (instrumentList->Count() + instrumentPdl.CoefficientCount() + (pdlWildcard ? pdl.CoefficientCount() : 0) ==
            0) {
            SetError(kErrorNoInstrumentList);
            return false;
        }
    }
    if (page_->resid) {
        auto holdsResid = [&](var_list& list) {
            for (int i = 0; i < list.Count(); ++i)
                if (list.Entry(i).object == page_->resid) return true;
            return false;
        };
        if (holdsResid(*regressors) || (instrumentList && holdsResid(*instrumentList))) {
            SetError(kErrorResidNotAllowed);
            return false;
        }
    }
    fit.estimationSample = std::make_unique<sample>(page_, eq.sampleText.c_str());
    sample& estimationSample = *fit.estimationSample;
    if (ErrorPending()) return false;
    estimationSample.ExcludeMissing(*regressors, nullptr, 0);
    if (levelInstruments && levelInstruments->Count() > 0) estimationSample.ExcludeMissing(*levelInstruments, nullptr, 0);
    if (ErrorPending()) return false;
    std::vector<int>& rows = fit.rows;
    for (int t = 0; t < count; ++t)
        if (estimationSample.IsIncluded(t)) rows.push_back(t);
    int constantIndex = -1, unusedIndex = -1;
    fit.columns = ListColumns(*regressors, count, constantIndex);
    std::vector<std::vector<double>>& columns = fit.columns;
    std::vector<std::vector<double>> instrumentColumns;
    if (instrumentList) instrumentColumns = ListColumns(*instrumentList, count, unusedIndex);
    if (ErrorPending()) return false;
    // The regressors of PDL terms follow the others; a row needs every lag
    // of their series in its own cross-section.
    if (pdl.TermCount() > 0 || instrumentPdl.TermCount() > 0) {
        std::vector<int> crossKeys, periodKeys;
        PanelSampleStructure::PageKeys(*page_, crossKeys, periodKeys);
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
        PanelSampleStructure::PageKeys(*page_, crossKeys, periodKeys);
        // A member's lag at the start of a cross-section is missing, as
        // the page's samples read it, not the previous cross-section's
        // value.
        sample everything(page_, "@ALL");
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
    std::vector<int> dataRows = rows;
    if (differenced && !rows.empty()) {
        std::vector<int> crossKeys, periodKeys;
        PanelSampleStructure::PageKeys(*page_, crossKeys, periodKeys);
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

    fit.structure.reset(PanelSampleStructure::BuildForRows(*page_, rows));
    if (!fit.structure) return false;
    PanelSampleStructure* structure = fit.structure.get();
    if (differenced) {
        fit.dataStructure.reset(PanelSampleStructure::BuildForRows(*page_, dataRows));
        if (!fit.dataStructure) return false;
    }
    PanelSampleStructure* dataStructure = differenced ? fit.dataStructure.get() : structure;
    // Undifferenced data have no period-specific columns: the period
    // dummies become ordinary regressors and instruments, one per period of
    // the sample, so that every later step (residuals, AR filtering,
    // forecasts) meets one data column per coefficient.
    if (!differenced) {
        std::vector<int> crossKeys, periodKeys;
        PanelSampleStructure::PageKeys(*page_, crossKeys, periodKeys);
        ExpandPeriodDummyColumns(regressionTerms, regressionTermOf, *structure, periodKeys, columns);
        ExpandPeriodDummyColumns(instrumentTerms, instrumentTermOf, *structure, periodKeys, instrumentColumns);
    }
    PanelEstData data;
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
    // The derivatives of an iterative fit need its settings, which a
    // set-up alone does not read.
    if (fit.setupOnly && !(fit.iterative && fit.derivativesAt)) {
        fit.instrumentColumns = data.instruments ? data.instruments->ColumnCount() : 0;
        return true;
    }

    // The equation's own list parser writes the representations of the
    // regression text, period dummies as one @ISPERIOD term per kept
    // period; the typed specification stays the equation's.
    {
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
                append(listed, "@ISPERIOD(\"" + PanelPeriodLabel(*page_, observations[0]) + "\")");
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
                        words.push_back("@ISPERIOD(\"" + PanelPeriodLabel(*page_, observations[0]) + "\")");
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
    if (ErrorPending()) return false;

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

void PanelHandler::LevelResiduals(const PanelFit& fit, std::vector<double>& residuals) const {
    if (!fit.transformedResiduals.empty()) {
        residuals = fit.transformedResiduals;
        return;
    }
    const PanelFitResults& results = fit.results;
    const int k = results.coefficients.length;
    const PanelSampleStructure& structure = *fit.structure;
    const int length = std::max(1, structure.PageLength());
    std::vector<double> e(static_cast<size_t>(length), 0.0);
    for (int t : fit.rows) {
        double value = fit.columns[0][static_cast<size_t>(t)];
        for (int j = 0; j < k; ++j)
            value -= results.coefficients[j] * fit.columns[static_cast<size_t>(j) + 1][static_cast<size_t>(t)];
        e[static_cast<size_t>(t)] = value;
    }
    residuals.assign(fit.columns.empty() ? 0 : fit.columns[0].size(), NA);
    const int bits = fit.settings.fixedBits;
    if (bits == 0) {
        for (int t : fit.rows) residuals[static_cast<size_t>(t)] = e[static_cast<size_t>(t)];
        return;
    }
    // The fixed effects leave as the within sweep of the case over the
    // residuals y - Xb (whose overall mean the estimated intercept makes
    // zero), which on unbalanced two-way data is the projection on both
    // sets of dummies rather than the sum of two group means.
    if (!SweepFixedEffects(structure, bits, e)) return;
    for (int t : fit.rows) residuals[static_cast<size_t>(t)] = e[static_cast<size_t>(t)];
}

bool SweepFixedEffects(const PanelSampleStructure& structure, int fixedBits, std::vector<double>& values) {
    if (ErrorPending()) return false;
    TsCxEstimatorSettings sweep;
    sweep.InitFromPanelOptions(structure, fixedBits == 3 ? 5 : fixedBits == 1 ? 1 : 3, 0, 0, EquationOptions{});
    PanelEstVector vector(values.data(), &structure);
    vector.Prepare(0);
    vector.means.Allocate(sweep.fixedBits, structure.CrossSectionCount(), structure.PeriodCount(), 1);
    vector.ComputeEffectsMeans(sweep, vector.means);
    PanelTransformSpec spec;
    spec.SetupFixedEffects(sweep, vector.means, false);
    RealMatrix swept;
    if (ErrorPending() || !swept.Allocate(1, static_cast<int64_t>(values.size()))) return false;
    swept.Fill(0.0);
    vector.WriteTransformed(swept, &spec);
    if (ErrorPending()) return false;
    for (size_t t = 0; t < values.size(); ++t) values[t] = swept(0, static_cast<int64_t>(t));
    return true;
}

bool PanelHandler::CountInstrumentColumns(int& columns, int& observations) {
    columns = observations = 0;
    PanelFit fit;
    fit.setupOnly = true;
    if (!Fit(fit)) return false;
    columns = fit.instrumentColumns;
    observations = static_cast<int>(fit.rows.size());
    return true;
}

bool PanelHandler::ComputeResiduals(std::vector<double>& residuals) {
    residuals.clear();
    PanelFit fit;
    if (!Fit(fit)) return false;
    LevelResiduals(fit, residuals);
    return !ErrorPending();
}

void PanelHandler::RunEstimation() {
    if (ErrorPending()) return;
    PanelFit fit;
    if (!Fit(fit)) return;
    Equation& eq = equation_;
    const int method = fit.method;
    const PanelFitResults& results = fit.results;
    const TsCxEstimatorSettings& settings = fit.settings;
    const PanelSampleStructure* structure = fit.structure.get();
    const std::vector<int>& rows = fit.rows;
    sample& estimationSample = *fit.estimationSample;
    const bool weighted = fit.weighted;
    // The estimates with the panel's header notes.
    const int k = results.coefficients.length;
    auto estimates = std::make_unique<EqEstimates>(&eq, k);
    for (int j = 0; j < k; ++j) estimates->coefficients[static_cast<size_t>(j)] = results.coefficients[j];
    estimates->covariance = results.covariance.Clone();
    if (fit.pdl.TermCount() > 0 &&
        !AddPanelLagDistribution(fit.pdl, static_cast<int>(fit.columns.size()) - 1 - fit.pdl.CoefficientCount(),
                                 results.coefficients, results.covariance, *estimates))
        return;
    if (!fit.ArFilter().Empty()) StorePanelArRoots(fit.ArFilter(), *estimates);
    results.StoreSummaryStats(estimates->statistics, method, fit.hasConstant, true);
    if (weighted) {
        estimates->unweighted = std::make_unique<SummaryStatList>();
        fit.unweighted.StoreSummaryStats(*estimates->unweighted, method, fit.hasConstant, false);
    }
    std::vector<std::string> lines;
    estimationSample.DescribeForOutput(&lines, false);
    if (ErrorPending()) return;
    // The sample's own text (its expanded pairs), as the views that
    // rebuild the estimation read it.
    estimates->sampleText = estimationSample.GetText(true).c_str();
    if (ErrorPending()) return;
    const std::string span = page_->FormatObsLabel(rows.front()) + " " + page_->FormatObsLabel(rows.back());
    estimates->SetSampleLine(0, lines.empty() ? "Sample: " + span : lines[0]);
    estimates->SetSampleLine(1, "Periods included: " + std::to_string(structure->PeriodCount()));
    estimates->SetSampleLine(2, "Cross-sections included: " + std::to_string(structure->CrossSectionCount()));
    const int n = structure->ObservationCount();
    const bool balanced = n == structure->CrossSectionCount() * structure->PeriodCount();
    estimates->AddNote("Total panel (" + std::string(balanced ? "balanced" : "unbalanced") +
                       ") observations: " + std::to_string(n));
    if (method == kMethodGMM)
        estimates->AddNote(TsCxEstimatorSettings::GmmWeightName(settings.gmmWeighting) +
                           " instrument weighting matrix");
    if (settings.HasGlsWeights() && !settings.noIteration) {
        const bool stepping = fit.iteratesCoefficients;
        switch (settings.iterationMode) {
            case 0:
                estimates->AddNote(stepping ? "Iterate coefficients after one-step weighting matrix"
                                            : "Linear estimation after one-step weighting matrix");
                break;
            case 1:
                estimates->AddNote(stepping ? "Simultaneous weighting matrix & coefficient iteration"
                                            : "Iterate weights to convergence");
                break;
            case 2:
                estimates->AddNote(stepping ? "Sequential weighting matrix & coefficient iteration"
                                            : "Iterate weights to convergence");
                break;
            case 3:
                estimates->AddNote(stepping ? "One-step final coefficients after one-step weighting matrix"
                                            : "Linear estimation after one-step weighting matrix");
                break;
            default: break;
        }
    }
    if (settings.noIteration) {
        if (HasRandomEffects(settings)) estimates->AddNote("Use pre-specified random component estimates");
        else if (settings.HasGlsWeights()) estimates->AddNote("Use pre-specified GLS weights");
    }
    if (HasRandomEffects(settings))
        estimates->AddNote(TsCxEstimatorSettings::RandomMethodName(settings.randomMethod) +
                           " estimator of component variances");
    if (settings.covarianceMethod != 0)
        estimates->AddNote(TsCxEstimatorSettings::CovarianceMethodName(settings.covarianceMethod) +
                           " standard errors & covariance" +
                           (settings.dfCorrection ? " (d.f. corrected)" : " (no d.f. correction)"));
    for (const std::string& note : fit.settingsNotes) estimates->AddNote(note);
    if (!results.message.empty()) estimates->AddNote(results.message);
    if (ErrorPending()) return;

    // The level residuals into RESID.
    if (page_->resid) {
        std::vector<double> residuals;
        LevelResiduals(fit, residuals);
        if (ErrorPending()) return;
        series& resid = *page_->resid;
        for (int t = 0; t < resid.Count(); ++t)
            resid.SetValue(t, t < static_cast<int>(residuals.size()) ? residuals[static_cast<size_t>(t)] : NA);
    }

    // The effects, counts, period labels and weights saved with the
    // equation; large weights go unless kept.
    auto effects = std::make_unique<TsCxEqEstimates>(results.effects.length);
    for (int i = 0; i < results.effects.length; ++i) effects->effects[static_cast<size_t>(i)] = results.effects[i];
    effects->crossSections = structure->CrossSectionCount();
    effects->periods = structure->PeriodCount();
    std::string periodLabels;
    for (int g = 0; g < structure->PeriodCount(); ++g) {
        const int* observations = nullptr;
        const int* ordinals = nullptr;
        const int* positions = nullptr;
        if (structure->GetGroupObs(2, g, &observations, &ordinals, &positions) < 1) continue;
        if (!periodLabels.empty()) periodLabels += ' ';
        periodLabels += PanelPeriodLabel(*page_, observations[0]);
    }
    if (!periodLabels.empty()) effects->periodLabels = std::make_unique<std::string>(periodLabels);
    effects->weights = std::move(fit.weights);
    effects->instrumentWeighting = std::move(fit.instrumentWeighting);
    if ((settings.fixedBits | settings.randomBits) & 1) effects->crossSpec.reset(MakeEffectSpecOfFit(fit, *page_, 1));
    if ((settings.fixedBits | settings.randomBits) & 2) effects->periodSpec.reset(MakeEffectSpecOfFit(fit, *page_, 2));
    if (ErrorPending()) return;
    PanelEqTran keptOptions(method);
    keptOptions.ParseOptions(&eq.options);
    if (ErrorPending()) return;
    if (!keptOptions.keepWeights) effects->TrimWeights();
    estimates->effectsEstimates = std::move(effects);

    estimates->panelMethodTitle = PanelMethodTitle(method, settings);
    estimates->estimationTime = std::time(nullptr);
    eq.optionFormatStamp = 6000;
    eq.estimates = std::move(estimates);
    eq.estimated = 1;
}
