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
#include "estimation/panel/effects_estimates.h"
#include "estimation/panel/panel_ar.h"
#include "estimation/panel/estimator_settings.h"
#include "estimation/panel/panel_data_matrix.h"
#include "estimation/panel/panel_effects_view.h"
#include "estimation/panel/panel_fit_results.h"
#include "estimation/panel/panel_gmm_terms.h"
#include "estimation/panel/panel_options.h"
#include "estimation/panel/panel_pdl.h"
#include "estimation/panel/panel_sample_structure.h"
#include "estimation/panel/panel_transform_spec.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

// Takes a panel equation from its typed words to stored estimates. The text is split into
// upper-case words, and the effect options then add, drop or unwrap words to give the regression
// and instrument texts. The handler runs a fit and derives level residuals, output notes, effects
// and saved weights from it. Helpers turn list members into page-long columns and sweep fixed
// effects out of a series. The steps share the pending error state and stop on it, and
// RunEstimation hands the new estimates to the equation as its last act, after its final error
// check.
bool StartsWith(const std::string& text, const char* head) { return text.rfind(head, 0) == 0; }
bool EndsWith(const std::string& text, char c) { return !text.empty() && text.back() == c; }

// "@LEV(X)" gives X; any other word itself.
std::string InsideLevels(const std::string& word) {
    // The head has five characters and the closing parenthesis one, hence the start at 5 and the
    // length less 6. One level is removed, so a nested keyword inside comes back whole.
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

// Looks for both spellings so that the period dummies are not appended a second time.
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
    // A constant in any of its panel spellings blocks the insertion. The position is capped at the
    // word count, so an empty list simply receives C as its first word.
    if (insertConstant && effects && std::none_of(words.begin(), words.end(), IsPanelConstantWord))
        words.insert(words.begin() + static_cast<long>(std::min(insertAt, words.size())), "C");
    // Differencing removes a plain C, even one just inserted for fixed period effects. With first
    // differences and fixed periods, Y X becomes Y C X, then Y X, then Y X @SYSPER. Words such as
    // @LEV(C) are not equal to "C" and stay.
    if (differenced) {
        words.erase(std::remove(words.begin(), words.end(), std::string("C")), words.end());
        if (options.periodEffect == kPeriodFixed && !HasSysPer(words))
            words.push_back(options.levelPeriod ? "@LEV(@SYSPER)" : "@SYSPER");
        return JoinWords(words);
    }
    // Without differencing a level marker has no meaning of its own, so each kept word loses its
    // @LEV wrapper.
    std::vector<std::string> kept;
    for (const std::string& word : words) {
        if (dropDynamic && StartsWith(word, "@DYN") && EndsWith(word, ')')) continue;
        kept.push_back(InsideLevels(word));
    }
    return JoinWords(kept);
}

// The keyword tests elsewhere compare upper-case text exactly, so the words have to pass through
// here before them.
std::vector<std::string> UpperWords(const std::string& text) {
    std::vector<std::string> words = SpecificationWords(text);
    for (std::string& word : words) word = UpperAscii(word);
    return words;
}

// The value of a list member at page observation t (the constant as ones;
// NA outside the page).
class MemberColumn {
public:
    // C counts as the constant if its entry is not a series; a member that is a series is read as
    // data whatever its written text.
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
    // The shift moves the reading position: with a shift of -1, observation 0 would read position
    // -1 and gives NA. The constant is answered first because it has no series behind it.
    double At(int t) const {
        if (constant_) return 1.0;
        const int from = t + shift_;
        if (!series_ || from < 0 || from >= count_) return NA;
        return series_->Value(from);
    }

private:
    bool constant_ = false;
    // Borrowed from the list, which must outlive this column.
    series* series_ = nullptr;
    int shift_ = 0;
    int count_ = 0;
};

}  // namespace

// The columns follow the order of the list. constantIndex is the first constant's position, or -1
// if there is none. A pending error ends the loop early, so there may then be fewer columns than
// members.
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
    // Repeated words must each keep an entry, since callers match columns to words by position.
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
    // Runs from the last member to the first because one column can become several. If member 1 of
    // three expands to three dummies, the old column 2 moves to 4, while member 0, still to be
    // visited, keeps its index.
    for (size_t member = termOf.size(); member-- > 0;) {
        if (!terms[static_cast<size_t>(termOf[member])].periodDummy || member >= columns.size()) continue;
        const size_t count = columns[member].size();
        std::vector<std::vector<double>> dummies;
        for (int t = 0; t < structure.PeriodCount(); ++t) {
            const int* observations = nullptr;
            // A period without observations in the structure gets no dummy, which would otherwise
            // have no key to match.
            if (structure.GetPeriodObs(t, &observations, nullptr, nullptr) < 1) continue;
            // Any observation of the period would give the key; the first is taken, and the dummy
            // is then matched against the keys of the whole page.
            const int key = periodKeys[static_cast<size_t>(observations[0])];
            std::vector<double> dummy(count, 0.0);
            for (size_t o = 0; o < count && o < periodKeys.size(); ++o)
                if (periodKeys[o] == key) dummy[o] = 1.0;
            dummies.push_back(std::move(dummy));
        }
        // The dummies take the place of the original column, so the columns before it keep their
        // order and those after it move up together.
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
    // GMM and unweighted titles carry no weighting in parentheses.
    if (!egls || coarseMethod == kMethodGMM) return title;
    // Indexed directly by the weight type, so the order must follow its values and a new type
    // needs an entry here. Type 2 with two-stage least squares gives "Panel Two-Stage EGLS
    // (Cross-section SUR)".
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

// Expects an upper-case word and compares it whole. The @SYSPER forms count as constants too, so a
// text that has them gets no C inserted.
bool IsPanelConstantWord(const std::string& word) {
    static const char* const kWords[] = {"C",       "@LEV(C)",   "@LEV(@PER(C))", "@LEV(@CROSS(C))",
                                         "@PER(C)", "@CROSS(C)", "@LEV(@SYSPER)", "@SYSPER"};
    for (const char* constant : kWords)
        if (word == constant) return true;
    return false;
}

// Blanks split words only outside parentheses, so "y x(-1 to -2) c" gives three words. An unclosed
// parenthesis keeps the rest of the text in one word, and a stray closing one cannot take the
// depth below zero.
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

// Position 1 puts the constant after the dependent variable: "y x" with fixed cross-section
// effects becomes "Y C X". @DYN words are left in, for CheckSpecificationWords to reject.
std::string BuildPanelRegressionText(const std::string& specification, const PanelEqTran& options) {
    return ApplyEffectRules(UpperWords(specification), options, 1, true, false);
}

// Instruments have no dependent variable, so the constant goes to the front, and it is added only
// if there is a regression text. @DYN words are dropped here unless the cross-section effect is
// differenced, where they are kept as instruments.
std::string BuildPanelInstrumentText(const std::string& instruments, const std::string& regressionText,
                                     const PanelEqTran& options) {
    return ApplyEffectRules(UpperWords(instruments), options, 0, !regressionText.empty(), true);
}

// The page is the one active at construction and is kept from then on. The equation is held by
// reference and must outlive the handler.
PanelHandler::PanelHandler(Equation& equation) : equation_(equation) { page_ = ActivePageOf(GetCurrentWorkfile()); }

PanelHandler::~PanelHandler() = default;

PanelFit::PanelFit() = default;
PanelFit::~PanelFit() = default;

// Takes the upper-case regression text. Each word is tested inside its @LEV wrapper, so wrapping
// does not hide a keyword that is not accepted.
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
        // Compares the whole name before the parenthesis: MA(1) and a bare MA are refused, while a
        // series called MATH passes.
        const std::string head = inside.substr(0, inside.find('('));
        if (head == "MA" || head == "SMA") {
            SetErrorWithChars(kErrorPanelEquation, "MA and SMA terms are not currently supported", "");
            return false;
        }
    }
    return true;
}

// Gives page-long residuals in the units of the dependent variable, unless the fit already carries
// transformed residuals, which are passed on unchanged. Failure shows as a pending error, so
// callers test for it afterwards.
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
        // Column 0 is the dependent variable and coefficient j belongs to column j + 1. With y =
        // 10, coefficients 2 and 3 and regressors 1 and 2, the residual is 10 - 2 - 6 = 2.
        double value = fit.columns[0][static_cast<size_t>(t)];
        for (int j = 0; j < k; ++j)
            value -= results.coefficients[j] * fit.columns[static_cast<size_t>(j) + 1][static_cast<size_t>(t)];
        e[static_cast<size_t>(t)] = value;
    }
    // Observations outside the fit stay NA, as does everything if the sweep below fails.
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

// Replaces the values by what is left after the fixed effects; for one cross-section with 1, 2 and
// 6 the mean 3 goes and -2, -1 and 3 remain. The values must be indexed like the page of the
// structure, and they are left alone if a step fails.
bool SweepFixedEffects(const PanelSampleStructure& structure, int fixedBits, std::vector<double>& values) {
    if (ErrorPending()) return false;
    TsCxEstimatorSettings sweep;
    // Translates the effect bits into the effects case of the settings: both bits give 5, the
    // cross-section bit alone 1 and the period bit alone 3.
    sweep.InitFromPanelOptions(structure, fixedBits == 3 ? 5 : fixedBits == 1 ? 1 : 3, 0, 0, EquationOptions{});
    PanelEstVector vector(values.data(), &structure);
    vector.Prepare(0);
    // The means need their storage before they are computed, and the spec below works from the
    // computed means.
    vector.means.Allocate(sweep.fixedBits, structure.CrossSectionCount(), structure.PeriodCount(), 1);
    vector.ComputeEffectsMeans(sweep, vector.means);
    PanelTransformSpec spec;
    spec.SetupFixedEffects(sweep, vector.means, false);
    // The vector still reads the caller's values during the transform, so the result goes to a
    // matrix of its own and is copied back at the end.
    RealMatrix swept;
    if (ErrorPending() || !swept.Allocate(1, static_cast<int64_t>(values.size()))) return false;
    swept.Fill(0.0);
    vector.WriteTransformed(swept, &spec);
    if (ErrorPending()) return false;
    for (size_t t = 0; t < values.size(); ++t) values[t] = swept(0, static_cast<int64_t>(t));
    return true;
}

// A setup without estimation is enough to know the sizes. Both outputs stay zero if it fails.
bool PanelHandler::CountInstrumentColumns(int& columns, int& observations) {
    columns = observations = 0;
    PanelFit fit;
    fit.setupOnly = true;
    if (!Fit(fit)) return false;
    columns = fit.instrumentColumns;
    observations = static_cast<int>(fit.rows.size());
    return true;
}

// The residuals are not read from the stored estimates: the equation is fitted again and they are
// derived from that fit.
bool PanelHandler::ComputeResiduals(std::vector<double>& residuals) {
    residuals.clear();
    PanelFit fit;
    if (!Fit(fit)) return false;
    LevelResiduals(fit, residuals);
    return !ErrorPending();
}

void PanelHandler::RunEstimation() {
    if (ErrorPending()) return;
    // The references taken below point into this object, so it has to live until the estimates are
    // complete.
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
    // The estimates get their own covariance, since they outlive the local fit.
    estimates->covariance = results.covariance.Clone();
    // The second argument is the number of regressors outside the lag distributions. Seven
    // columns, less the dependent variable and three lag coefficients, leave 3.
    if (fit.pdl.TermCount() > 0 &&
        !AddPanelLagDistribution(fit.pdl, static_cast<int>(fit.columns.size()) - 1 - fit.pdl.CoefficientCount(),
                                 results.coefficients, results.covariance, *estimates))
        return;
    if (!fit.ArFilter().Empty()) StorePanelArRoots(fit.ArFilter(), *estimates);
    results.StoreSummaryStats(estimates->statistics, method, fit.hasConstant, true);
    // A weighted fit reports two sets of statistics: those of the weighted data above and these,
    // for the unweighted data.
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
    // The first and last rows are read directly, so a successful fit must have at least one row.
    const std::string span = page_->FormatObsLabel(rows.front()) + " " + page_->FormatObsLabel(rows.back());
    estimates->SetSampleLine(0, lines.empty() ? "Sample: " + span : lines[0]);
    estimates->SetSampleLine(1, "Periods included: " + std::to_string(structure->PeriodCount()));
    estimates->SetSampleLine(2, "Cross-sections included: " + std::to_string(structure->CrossSectionCount()));
    const int n = structure->ObservationCount();
    // Balanced means that every cross-section has every period: 10 cross-sections over 5 periods
    // need 50 observations, and 49 make the panel unbalanced.
    const bool balanced = n == structure->CrossSectionCount() * structure->PeriodCount();
    estimates->AddNote("Total panel (" + std::string(balanced ? "balanced" : "unbalanced") +
                       ") observations: " + std::to_string(n));
    if (method == kMethodGMM)
        estimates->AddNote(TsCxEstimatorSettings::GmmWeightName(settings.gmmWeighting) +
                           " instrument weighting matrix");
    if (settings.HasGlsWeights() && !settings.noIteration) {
        // The same iteration mode is worded differently when the coefficients themselves iterate.
        // If they do not, modes 1 and 2 come to the same thing, iterating the weights, and share
        // one note.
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
    // Takes the place of the iteration notes above when nothing is iterated. Random effects are
    // tested first, so at most one of the two notes is added.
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
    // Up to here the method has filled only its local estimates; the next block begins to change
    // the page, so errors are caught first.
    if (ErrorPending()) return;

    // The level residuals into RESID.
    if (page_->resid) {
        std::vector<double> residuals;
        LevelResiduals(fit, residuals);
        if (ErrorPending()) return;
        series& resid = *page_->resid;
        // Covers the whole series, so values of an earlier estimation outside the present sample
        // are overwritten with NA.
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
        // A period without observations has no label; the others are labelled by their first
        // observation and joined by spaces in period order.
        if (structure->GetGroupObs(2, g, &observations, &ordinals, &positions) < 1) continue;
        if (!periodLabels.empty()) periodLabels += ' ';
        periodLabels += PanelPeriodLabel(*page_, observations[0]);
    }
    if (!periodLabels.empty()) effects->periodLabels = std::make_unique<std::string>(periodLabels);
    // These moves empty the two members of the fit, so nothing after this point may read them
    // there.
    effects->weights = std::move(fit.weights);
    effects->instrumentWeighting = std::move(fit.instrumentWeighting);
    // Bit 1 stands for cross-section effects and bit 2 for period effects, fixed or random alike;
    // a dimension without effects gets no spec.
    if ((settings.fixedBits | settings.randomBits) & 1) effects->crossSpec.reset(MakeEffectSpecOfFit(fit, *page_, 1));
    if ((settings.fixedBits | settings.randomBits) & 2) effects->periodSpec.reset(MakeEffectSpecOfFit(fit, *page_, 2));
    if (ErrorPending()) return;
    // The options are parsed again from the equation because the choice to keep weights is read
    // from them and not from the fit's settings.
    PanelEqTran keptOptions(method);
    keptOptions.ParseOptions(&eq.options);
    if (ErrorPending()) return;
    if (!keptOptions.keepWeights) effects->TrimWeights();
    estimates->effectsEstimates = std::move(effects);

    estimates->panelMethodTitle = PanelMethodTitle(method, settings);
    estimates->estimationTime = std::time(nullptr);
    eq.optionFormatStamp = 6000;
    // The old estimates are replaced only now, with no error check left to pass, so a run that
    // stopped earlier has not replaced them here.
    eq.estimates = std::move(estimates);
    eq.estimated = 1;
}
