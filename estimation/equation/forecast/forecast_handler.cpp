// FORECAST and FIT of an estimated equation: options, forms, the point
// forecast, the forecast errors and the values outside the forecast sample.
#include "estimation/equation/forecast/forecast_handler.h"
#include "estimation/equation/core/panel_handler_access.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/text/text_case.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "command/command_processor.h"
#include "estimation/equation/arma/arma_struct.h"
#include "estimation/equation/arch/arch_likelihood.h"
#include "estimation/equation/core/equation_handler.h"
#include "estimation/equation/forecast/forecast_dialog_records.h"
#include "estimation/equation/core/method_codes.h"
#include "expr/eval/rpn_equation.h"
#include "graph/graph.h"
#include "expr/eval/rpn_interpreter.h"
#include "expr/symbolic/symbolic_codes.h"
#include "output/table/dense_table.h"
#include "workfile/pages/workfile.h"

namespace {

// The position of the "=" that separates the two sides of a formula
// (outside brackets and quotes, not part of <=, >= or <>); npos when none.
size_t AssignmentSign(const std::string& text) {
    int depth = 0;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '(' || c == '[') ++depth;
        else if ((c == ')' || c == ']') && depth > 0) --depth;
        else if (c == '=' && depth == 0) {
            const char before = i > 0 ? text[i - 1] : ' ';
            if (before != '<' && before != '>' && before != '!') return i;
        }
    }
    return std::string::npos;
}

// An option's value after "=", upper-cased; empty when the option is absent.
std::string OptionValue(const OptionList& options, const char* name) {
    const size_t length = std::char_traits<char>::length(name);
    for (int i = 0; i < options.count; ++i) {
        const std::string item = UpperAscii(options.items[i].c_str());
        if (item.size() > length && item.compare(0, length, name) == 0 && item[length] == '=')
            return item.substr(length + 1);
    }
    return std::string();
}

bool HasLetter(const OptionList& options, const char* letter) {
    for (int i = 0; i < options.count; ++i)
        if (UpperAscii(options.items[i].c_str()) == letter) return true;
    return false;
}

// The right side of a forecasting formula without the bracket of ARMA
// terms that closes it ("C(1) + C(2)*X + [AR(1)=C(3), MA(1)=C(4)]"), and
// whether the bracket held an AR, SAR, MA or SMA term.
std::string WithoutArmaBracket(const std::string& right, bool* hadArma) {
    if (hadArma) *hadArma = false;
    const std::string trimmed = TrimmedBlanks(right, kSpacesAndTabs);
    if (trimmed.empty() || trimmed.back() != ']') return right;
    const size_t open = trimmed.rfind('[');
    if (open == std::string::npos) return right;
    const std::string items = UpperAscii(trimmed.substr(open + 1, trimmed.size() - open - 2));
    size_t from = 0;
    while (from <= items.size()) {
        size_t comma = items.find(',', from);
        if (comma == std::string::npos) comma = items.size();
        const std::string item = TrimmedBlanks(items.substr(from, comma - from), kSpacesAndTabs);
        const std::string head = TrimmedBlanks(item.substr(0, item.find('(')), kSpacesAndTabs);
        if (hadArma && (head == "AR" || head == "SAR" || head == "MA" || head == "SMA")) *hadArma = true;
        from = comma + 1;
    }
    std::string rest = TrimmedBlanks(trimmed.substr(0, open), kSpacesAndTabs);
    if (!rest.empty() && rest.back() == '+') rest = TrimmedBlanks(rest.substr(0, rest.size() - 1), kSpacesAndTabs);
    // A formula of ARMA terms alone forecasts the component on its own.
    return rest.empty() ? std::string("0") : rest;
}

// The index of a binary or count equation's forecasting formula: the first
// argument of its outermost function call ("1-@CNORM(-(XB))" gives
// "-(XB)", "@EXP(XB)" gives "XB"), for a binary equation without its first
// character, the sign in front of the index. The text unchanged when it
// holds no call.
std::string IndexOfChoiceFormula(const std::string& right, bool binary) {
    int depth = 0;
    bool quoted = false;
    for (size_t i = 0; i < right.size(); ++i) {
        const char c = right[i];
        if (c == '"') quoted = !quoted;
        if (quoted || c != '(') continue;
        // A parenthesis right after a name opens a call.
        const bool call = i > 0 && (std::isalnum(static_cast<unsigned char>(right[i - 1])) || right[i - 1] == '_');
        if (!call) {
            ++depth;
            continue;
        }
        size_t end = i + 1;
        int inner = 0;
        for (; end < right.size(); ++end) {
            const char d = right[end];
            if (d == '"') quoted = !quoted;
            if (quoted) continue;
            if (d == '(') ++inner;
            else if (d == ')' && inner-- == 0) break;
            else if (d == ',' && inner == 0) break;
        }
        std::string argument = TrimmedBlanks(right.substr(i + 1, end - i - 1), kSpacesAndTabs);
        if (binary && !argument.empty()) argument = TrimmedBlanks(argument.substr(1), kSpacesAndTabs);
        return argument;
    }
    return right;
}

// The index of a binary, count or censored equation: the argument of the
// probability or mean function, or the censored equation's index equation.
std::string IndexOfForecastFormula(const Equation& equation, const std::string& right) {
    if (equation.coarseMethod != kMethodCensored)
        return IndexOfChoiceFormula(right, equation.coarseMethod == kMethodBinary);
    const std::string& text = equation.EstimationEquationText();
    const size_t sign = AssignmentSign(text);
    return sign == std::string::npos ? right : TrimmedBlanks(text.substr(sign + 1), kSpacesAndTabs);
}

bool IsChoiceMethod(int method) {
    return method == kMethodBinary || method == kMethodCount || method == kMethodCensored;
}

std::string Shortened(const std::string& label) {
    return label.size() > 35 ? label.substr(0, 33) + " ..." : label;
}

}  // namespace

// --- options and forms ------------------------------------------------------------------------------

void ForecastOptions::ReadCommand(bool fit, const std::string& words, const OptionList& options) {
    const std::vector<std::string> names = SplitLabelWords(UpperAscii(words));
    forecastName = names.size() > 0 ? names[0] : std::string();
    seName = names.size() > 1 ? names[1] : std::string();
    varianceName = names.size() > 2 ? names[2] : std::string();
    sampleText = CurrentPageSampleText();
    dynamic = fit ? 0 : 1;
    structural = HasLetter(options, "S");
    evaluation = HasLetter(options, "E");
    graph = HasLetter(options, "G");
    secondTarget = HasLetter(options, "D");
    coefUncertainty = HasLetter(options, "N") ? 0 : 1;
    std::string backcast = OptionValue(options, "B");
    if (backcast.empty()) backcast = OptionValue(options, "BACKCAST");
    maBackcast = backcast == "FA" ? 1 : 0;
    index = HasLetter(options, "I");
    const std::string fill = OptionValue(options, "F");
    if (!fill.empty()) insertActuals = fill[0] == 'N' ? 0 : 1;
}

namespace {

// The in-mean term of an ARCH-in-mean equation leads its mean equation and
// reads the variance, which the forecasting text has no series for: it is
// taken out (its coefficient times 0) and its value joins the forecast
// from the variance forecast. Kind 0 leaves the text as it is.
bool WithoutArchInMeanTerm(int kind, std::string& right) {
    if (kind == 0) return true;
    const char* term = kind == 1 ? "*@SQRT(GARCH)" : kind == 3 ? "*LOG(GARCH)" : "*GARCH";
    const size_t at = right.find(term);
    if (at == std::string::npos) return false;
    right.replace(at, std::strlen(term), "*0");
    return true;
}

int ArchInMeanKind(const Equation& equation) {
    if (equation.coarseMethod != kMethodArch) return 0;
    ArchSpec spec;
    const int kind = spec.Read(equation.options) ? spec.inMean : 0;
    ClearError();
    return kind;
}

}  // namespace

void ForecastOptions::AnalyseForm(Equation& equation) {
    if (ErrorPending()) return;
    const std::string text = equation.ForecastingEquationText();
    const size_t sign = AssignmentSign(text);
    if (sign == std::string::npos) {
        SetErrorWithChars(kErrorSyntax, "", "");
        return;
    }
    dependentExpression = TrimmedBlanks(text.substr(0, sign), kSpacesAndTabs);
    bool armaTerms = false;
    std::string right = WithoutArmaBracket(text.substr(sign + 1), &armaTerms);
    WithoutArchInMeanTerm(ArchInMeanKind(equation), right);
    // For binary, count and censored equations the second target is the
    // index; "I" elsewhere changes nothing.
    const bool choice = IsChoiceMethod(equation.coarseMethod);
    if (choice && (index || secondTarget)) index = secondTarget = 1;
    else if (!choice) index = 0;
    if (index) right = IndexOfForecastFormula(equation, right);
    dependentName = equation.DependentSeriesName();
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    nobject* dependent = page && !dependentName.empty() ? page->FindObject(dependentName.c_str(), 0, false) : nullptr;
    seriesCreated = dependent ? 0 : 1;
    if (ErrorPending()) ClearError();

    // Where the dependent series stands on each side, and at which lags.
    auto lagsOf = [&](const std::string& formula, bool& atZero, bool& lagged, bool& lead) {
        atZero = lagged = lead = false;
        if (!dependent) return;
        RPNequation compiled;
        compiled.Compile(formula.c_str(), 0);
        if (ErrorPending()) return;
        for (const SeriesSlot& slot : compiled.series) {
            if (slot.object != dependent) continue;
            if (slot.lag == 0) atZero = true;
            else if (slot.lag < 0) lagged = true;
            else lead = true;
        }
    };
    bool leftZero = false, leftLagged = false, leftLead = false, rightZero = false, rightLagged = false,
         rightLead = false;
    lagsOf(dependentExpression, leftZero, leftLagged, leftLead);
    if (ErrorPending()) return;
    lagsOf(right, rightZero, rightLagged, rightLead);
    if (ErrorPending()) return;
    if (dependent && (leftLead || rightLead || !leftZero)) {
        SetError(kErrorForecastDependentLag);
        return;
    }
    hasArma = armaTerms ? 1 : 0;
    // The variance of an ARCH equation is dynamic whatever its mean.
    const bool arch = equation.coarseMethod == kMethodArch;
    formHasDynamics = rightLagged || arch ? 1 : 0;
    if (!arch) varianceName.clear();
    if (rightZero) kind = kForecastFormImplicit;
    else if (UpperAscii(dependentExpression) == dependentName) kind = kForecastFormSeries;
    else kind = kForecastFormExpression;
    // An expression with lags of its own (D(Y)) carries dynamics too.
    if (kind == kForecastFormExpression && leftLagged) formHasDynamics = 1;

    // Without dynamics a forecast is static (ARMA terms that are forecast
    // are dynamics of their own); an implicit form forecasts its
    // expression.
    if (!hasArma) structural = 0;
    if (kind == kForecastFormImplicit || (!formHasDynamics && !(hasArma && !structural))) dynamic = 0;
    if (kind == kForecastFormImplicit) secondTarget = 1;

    std::string plainName = dependentName;
    if (const size_t colons = plainName.find("::"); colons != std::string::npos) plainName = plainName.substr(colons + 2);
    defaultName = plainName.empty() ? std::string("FORECAST") : plainName.substr(0, 10) + "F";
    if (forecastName.empty()) forecastName = defaultName;
    if (equation.coarseMethod == kMethodBinary) {
        firstLabel = "Probability";
        secondLabel = "Index - where Prob = 1-F( -Index )";
    } else if (equation.coarseMethod == kMethodCensored) {
        firstLabel = "Expected dependent var.";
        secondLabel = "Index - Expected latent variable";
    } else if (equation.coarseMethod == kMethodCount) {
        firstLabel = "Expected dependent var.";
        secondLabel = "Index - where E(Dep) = exp( Index )";
    } else if (kind == kForecastFormImplicit) {
        firstLabel = Shortened(dependentExpression);
        secondLabel.clear();
    } else {
        firstLabel = Shortened(dependentName);
        secondLabel = kind == kForecastFormSeries ? std::string() : Shortened(dependentExpression);
    }
    if (seriesCreated || index) evaluation = 0;
    // The expected value of a choice model has no standard error here.
    if (choice && !seName.empty()) {
        ShowStatusText("Forecast SE is not available with this specification");
        seName.clear();
    }
    if (!dynamic) adjustSample = 0;
    // An explicit formula and polynomial lags never include coefficient
    // uncertainty.
    if (equation.specification == equation.ForecastingEquationText() ||
        (" " + UpperAscii(equation.specification)).find(" PDL(") != std::string::npos)
        coefUncertainty = 0;
}

// --- the handler ------------------------------------------------------------------------------------

ForecastHandler::ForecastHandler(Equation& equation) : equation_(equation) {}

ForecastHandler::~ForecastHandler() {
    formula_.reset();
    expression_.reset();
    Equation::RestoreCoefs(savedCoefficients_);
}

viewObject* ForecastHandler::RunForecast(int procedureCode, const std::string& words, const OptionList& options) {
    ForecastOptions record;
    const bool fit = procedureCode == kEquationProcFit;
    record.ReadCommand(fit, words, options);
    // Without a name, a command that may open its dialog asks for the
    // options; the dialog starts from the default name.
    if (SplitLabelWords(words).empty() && CanShowDialog() && CanAskForecastOptions()) {
        record.AnalyseForm(equation_);
        if (ErrorPending()) return nullptr;
        for (;;) {
            if (!AskForecastOptions(equation_, record)) {
                SetError(kErrorSilent);
                return nullptr;
            }
            record.forecastName = TrimmedBlanks(UpperAscii(record.forecastName), kSpacesAndTabs);
            record.sampleText = TrimmedBlanks(record.sampleText, kSpacesAndTabs);
            if (record.forecastName.empty()) SetError(kErrorForecastNameMissing);
            else if (record.sampleText.empty()) SetError(kErrorSampleNotSpecified);
            else break;
            ShowError();
        }
    }
    return RunWithOptions(fit, record);
}

viewObject* ForecastHandler::RunWithOptions(bool fit, const ForecastOptions& record) {
    if (ErrorPending()) return nullptr;
    options_ = record;
    if (equation_.coarseMethod == kMethodArch) {
        // The mean of an ARCH-in-mean equation reads the variance forecast
        // itself, which its forecasting text has no series for.
        ArchSpec spec;
        archInMean_ = spec.Read(equation_.options) ? spec.inMean : 0;
        if (ErrorPending()) return nullptr;
        if (archInMean_ && (!equation_.estimates || equation_.estimates->coefficients.empty())) {
            SetError(kErrorEstimatesNotValid);
            return nullptr;
        }
        if (archInMean_) archInMeanCoefficient_ = equation_.estimates->coefficients[0];
    }
    options_.forecastName = TrimmedBlanks(UpperAscii(options_.forecastName), kSpacesAndTabs);
    options_.seName = TrimmedBlanks(UpperAscii(options_.seName), kSpacesAndTabs);
    options_.varianceName = TrimmedBlanks(UpperAscii(options_.varianceName), kSpacesAndTabs);
    options_.AnalyseForm(equation_);
    if (ErrorPending()) return nullptr;
    if (options_.forecastName.empty() || options_.sampleText.empty()) {
        SetError(kErrorIncompleteInBatch);
        return nullptr;
    }
    page_ = ActivePageOf(GetCurrentWorkfile());
    if (!page_) {
        SetError(kErrorNoWorkfile);
        return nullptr;
    }
    observations_ = page_->ObservationCount();
    {
        sample local(page_, options_.sampleText.c_str());
        if (ErrorPending()) return nullptr;
        localMask_.assign(static_cast<size_t>(observations_), 0);
        for (int t = 0; t < observations_; ++t) localMask_[static_cast<size_t>(t)] = local.IsIncluded(t) ? 1 : 0;
        if (!local.GetBounds(0, &localFirst_, &localLast_)) localLast_ = localFirst_ - 1;
    }
    mask_ = localMask_;
    first_ = localFirst_;
    last_ = localLast_;
    equation_.UpdateCoefs(1, &savedCoefficients_);
    if (!PrepareTargets() || !CompileFormulas()) return nullptr;
    AdjustForecastSample();
    if (!ComputeForecast()) return nullptr;
    RecordForecastCommand(fit);
    ComputeStandardErrors();
    ForecastDependentExpression();
    StoreForecastErrors();
    DenseTable* evaluation = nullptr;
    if (options_.evaluation && !ErrorPending()) {
        std::vector<double> predicted(static_cast<size_t>(observations_));
        for (int t = 0; t < observations_; ++t) predicted[static_cast<size_t>(t)] = forecast_->Value(t);
        std::vector<unsigned char> inside(static_cast<size_t>(observations_), 0);
        int count = 0, localCount = 0;
        for (int t = 0; t < observations_; ++t) {
            inside[static_cast<size_t>(t)] = Included(t) ? 1 : 0;
            count += inside[static_cast<size_t>(t)];
            localCount += localMask_[static_cast<size_t>(t)];
        }
        std::string adjusted = std::to_string(first_ + 1) + " " + std::to_string(last_ + 1);
        {
            sample shown(page_, -1, nullptr);
            if (last_ >= first_)
                adjusted = std::string(shown.FormatObsLabel(first_).c_str()) + " " + shown.FormatObsLabel(last_).c_str();
        }
        const std::string actualName = options_.secondTarget ? options_.dependentExpression : options_.dependentName;
        evaluation = MakeForecastEvaluation(actual_, predicted, inside, options_.forecastName, actualName,
                                            options_.sampleText, adjusted, count != localCount);
    }
    // The graph's band is taken before the standard errors go to the
    // series' scale, so that it follows the dependent expression.
    Graph* graph = options_.graph && !ErrorPending() ? MakeForecastGraph() : nullptr;
    TransformStandardErrors();
    FillOutsideSample();
    if (ErrorPending()) {
        delete evaluation;
        delete graph;
        return nullptr;
    }
    forecast_->RecalculateDependents(-1, true);
    if (standardErrors_) standardErrors_->RecalculateDependents(-1, true);
    if (graph) {
        // The graph is the view; the evaluation, when asked for, is written
        // on it, and goes with it for front ends that show the picture by
        // its path alone.
        AddForecastEvaluationText(graph, evaluation);
        graph->SetCompanionTable(std::unique_ptr<viewObject>(evaluation));
        return graph;
    }
    return evaluation;
}

bool ForecastHandler::PrepareTargets() {
    if (ErrorPending()) return false;
    if (!options_.dependentName.empty()) {
        dependent_ = dynamic_cast<series*>(page_->FindObject(options_.dependentName.c_str(), 0, false));
        if (ErrorPending()) ClearError();
    }
    if (!dependent_) {
        // Lagged dependent terms read the dependent series' own values.
        SetErrorWithChars(kErrorNotDefined, options_.dependentName.c_str(),
                          "- Forecasting from equations with ARMA terms or lagged endogenous requires data from "
                          "dependent variable.");
        return false;
    }
    if (UpperAscii(options_.forecastName) == UpperAscii(dependent_->GetNameChars())) {
        SetError(kErrorForecastNameIsDependent);
        return false;
    }
    auto findOrMake = [&](const std::string& name) -> series* {
        nobject* found = page_->FindObject(name.c_str(), 0, false);
        if (ErrorPending()) ClearError();
        if (auto* existing = dynamic_cast<series*>(found)) return existing;
        auto made = std::make_unique<series>(kSeriesStored);
        if (ErrorPending()) return nullptr;
        return dynamic_cast<series*>(FinishNewObject(made.release(), name.c_str(), false, false, nullptr, nullptr, false));
    };
    forecast_ = findOrMake(options_.forecastName);
    if (!forecast_) return false;
    if (!options_.seName.empty()) {
        if (UpperAscii(options_.seName) == UpperAscii(dependent_->GetNameChars())) {
            SetError(kErrorForecastNameIsDependent);
            return false;
        }
        standardErrors_ = findOrMake(options_.seName);
        if (!standardErrors_) return false;
    }
    if (!options_.varianceName.empty()) {
        if (UpperAscii(options_.varianceName) == UpperAscii(dependent_->GetNameChars())) {
            SetError(kErrorForecastNameIsDependent);
            return false;
        }
        variance_ = findOrMake(options_.varianceName);
        if (!variance_) return false;
    }
    return !ErrorPending();
}

bool ForecastHandler::CompileFormulas() {
    const std::string text = equation_.ForecastingEquationText();
    const size_t sign = AssignmentSign(text);
    rightSide_ = TrimmedBlanks(WithoutArmaBracket(text.substr(sign + 1), nullptr), kSpacesAndTabs);
    if (!WithoutArchInMeanTerm(archInMean_, rightSide_)) {
        SetError(kErrorEstimatesNotValid);
        return false;
    }
    if (options_.index) rightSide_ = IndexOfForecastFormula(equation_, rightSide_);
    formula_ = std::make_unique<RPNequation>();
    formula_->Compile(rightSide_.c_str(), 0);
    if (ErrorPending()) return false;
    // A dynamic forecast reads the forecasts made before in place of the
    // lagged dependent series; a static one reads the actual values.
    for (SeriesSlot& slot : formula_->series) {
        if (slot.object != dependent_) continue;
        if (std::find(dependentLags_.begin(), dependentLags_.end(), -slot.lag) == dependentLags_.end())
            dependentLags_.push_back(-slot.lag);
        if (options_.dynamic) slot.object = forecast_;
    }
    std::sort(dependentLags_.begin(), dependentLags_.end());
    // The actual values: the dependent series, or its expression.
    actual_.assign(static_cast<size_t>(observations_), NA);
    if (options_.kind != kForecastFormSeries) {
        RPNequation actualExpression;
        actualExpression.Compile(options_.dependentExpression.c_str(), 0);
        if (ErrorPending() || !actualExpression.PrepareEvaluation(true)) return false;
        actualExpression.SelectEvaluator(true);
        for (int t = 0; t < observations_; ++t) {
            actual_[static_cast<size_t>(t)] = actualExpression.Evaluate(t);
            if (ErrorPending()) {
                ClearError();
                actual_[static_cast<size_t>(t)] = NA;
            }
        }
    }
    if (options_.kind == kForecastFormExpression) {
        expression_ = std::make_unique<RPNequation>();
        expression_->Compile(options_.dependentExpression.c_str(), 0);
        if (ErrorPending()) return false;
        for (SeriesSlot& slot : expression_->series) {
            if (slot.object != dependent_) continue;
            if (slot.lag != 0) expressionHasLags_ = true;
            if (slot.lag == 0 || options_.dynamic) slot.object = forecast_;
        }
    }
    // Lags before the forecast sample read the actual data.
    for (int t = 0; t < observations_; ++t) forecast_->SetValue(t, dependent_->Value(t));
    if (!formula_->PrepareEvaluation(true)) return false;
    formula_->SelectEvaluator(true);
    if (expression_) {
        if (!expression_->PrepareEvaluation(true)) return false;
        expression_->SelectEvaluator(true);
    }
    if (options_.hasArma && !options_.structural && !PrepareArmaTerms()) return false;
    return !ErrorPending();
}

void ForecastHandler::AdjustForecastSample() {
    if (ErrorPending()) return;
    if (!options_.dynamic || (!options_.formHasDynamics && !arma_)) {
        ComputeArmaComponent();
        return;
    }
    // The start moves past the observations whose lags leave the page or
    // whose data are missing, so that the recursion starts from actual
    // values.
    int smallest = 0, largest = 0;
    formula_->ScanLagRange(&smallest, &largest);
    if (expression_) {
        int s = 0, l = 0;
        expression_->ScanLagRange(&s, &l);
        smallest = std::min(smallest, s);
    }
    for (; first_ <= last_; ++first_) {
        if (!mask_[static_cast<size_t>(first_)]) continue;
        if (first_ + smallest < 0) {
            mask_[static_cast<size_t>(first_)] = 0;
            continue;
        }
        const double value = formula_->Evaluate(first_);
        if (ErrorPending()) ClearError();
        else if (!IsMissing(value) && ArmaStartUsable(first_) &&
                 (!expression_ || !IsMissing(SolveDependent(first_, value))))
            break;
        mask_[static_cast<size_t>(first_)] = 0;
    }
    if (first_ <= last_) forecast_->SetValue(first_, dependent_->Value(first_));
    if (ErrorPending()) ClearError();
    ComputeArmaComponent();
}

double ForecastHandler::SolveDependent(int t, double target) {
    // Newton's method on expression(y) = target with a difference quotient,
    // starting from the actual value where there is one.
    double* y = forecast_->Data() + t;
    auto evaluate = [&]() {
        const double value = expression_->Evaluate(t);
        if (!ErrorPending()) return value;
        ClearError();
        return NA;
    };
    double start = dependent_->Value(t);
    if (IsMissing(start) && t > 0) start = forecast_->Value(t - 1);
    if (IsMissing(start) || start == 0) start = 1;
    *y = start;
    double value = evaluate();
    if (IsMissing(value) && start != 1) {
        *y = 1;
        value = evaluate();
    }
    if (IsMissing(value)) return *y = NA;
    for (int iteration = 0; iteration < 100; ++iteration) {
        const double h = 1e-7 * std::max(std::fabs(*y), 1e-8);
        const double current = *y;
        *y = current + h;
        const double moved = evaluate();
        *y = current;
        if (IsMissing(moved) || moved == value) return *y = NA;
        double step = (value - target) * h / (moved - value);
        // A whole step can overshoot: from an actual value far above the
        // solution it lands outside the expression's domain (below zero
        // for LOG(Y)) or further from the target than it started (1/Y).
        // The step is halved until the expression has a value that is no
        // further from the target, or the step is down to rounding.
        double next = NA;
        for (int halving = 0; halving < 64; ++halving) {
            *y = current - step;
            next = evaluate();
            if (!IsMissing(next) && (std::fabs(next - target) <= std::fabs(value - target) ||
                                     std::fabs(step) <= 1e-12 * std::max(std::fabs(current), 1e-300)))
                break;
            next = NA;
            step /= 2;
        }
        if (IsMissing(next)) return *y = NA;
        value = next;
        if (std::fabs(step) <= 1e-15 * std::max(std::fabs(*y), 1e-300)) return *y;
    }
    return *y;
}

bool ForecastHandler::ComputeForecast() {
    if (ErrorPending()) return false;
    if (equation_.coarseMethod == kMethodArch) {
        EqHandler handler(equation_);
        if (ErrorPending() || !handler.ForecastArchVariance(first_, last_, options_.dynamic != 0, archVariance_))
            return false;
        if (variance_) {
            for (int t = 0; t < observations_; ++t) variance_->SetValue(t, archVariance_[static_cast<size_t>(t)]);
            variance_->RecalculateDependents(-1, true);
        }
    }
    DeferredError held;
    int valid = 0;
    double* out = forecast_->Data();
    ArchInMean inMean;
    inMean.kind = archInMean_;
    auto store = [&](int t, double value) {
        if (archInMean_ && !IsMissing(value)) {
            const double v = archVariance_[static_cast<size_t>(t)];
            value = IsMissing(v) || v <= 0 ? NA : value + archInMeanCoefficient_ * inMean.Term(v, 0.0);
        }
        if (arma_ && !IsMissing(value)) {
            const double component = ArmaComponent(t);
            value = IsMissing(component) ? NA : value + component;
        }
        if (expression_ && !IsMissing(value)) value = SolveDependent(t, value);
        out[t] = value;
        if (!IsMissing(value)) ++valid;
    };
    // A static forecast reads no forecast: its formula runs a block of
    // observations at a time where the interpreter can, and the block has
    // no excluded observation and raises no error.
    const bool blocks = !options_.dynamic && formula_->blockEvaluable && !formula_->panelPage;
    double buffer[kBlockObservations];
    // From the adjusted start on: the observations before it keep the
    // actual values the first lags read.
    for (int t = first_; t <= last_;) {
        const int count = std::min(kBlockObservations, last_ - t + 1);
        if (blocks && count == kBlockObservations &&
            std::all_of(mask_.begin() + t, mask_.begin() + t + count, [](unsigned char m) { return m != 0; }) &&
            RPNEvaluateBlock(formula_.get(), t, count, buffer)) {
            for (int b = 0; b < count; ++b) store(t + b, buffer[b]);
            t += count;
            continue;
        }
        if (!Included(t)) {
            out[t] = NA;
            ++t;
            continue;
        }
        double value = formula_->Evaluate(t);
        if (ErrorPending()) {
            held.Capture();
            ClearError();
            value = NA;
        }
        store(t, value);
        ++t;
    }
    held.Raise();
    if (!ErrorPending() && valid == 0) SetError(kErrorMissingData);
    return !ErrorPending();
}

void ForecastHandler::ForecastDependentExpression() {
    if (ErrorPending() || !options_.secondTarget || !expression_) return;
    // The forecast series holds the series; its expression replaces it.
    std::vector<double> values(static_cast<size_t>(observations_), NA);
    for (int t = first_; t <= last_; ++t) {
        if (!Included(t)) continue;
        values[static_cast<size_t>(t)] = expression_->Evaluate(t);
        if (ErrorPending()) {
            ClearError();
            values[static_cast<size_t>(t)] = NA;
        }
    }
    for (int t = first_; t <= last_; ++t)
        if (Included(t)) forecast_->SetValue(t, values[static_cast<size_t>(t)]);
}

void ForecastHandler::StoreForecastErrors() {
    if (ErrorPending()) return;
    if (options_.kind == kForecastFormSeries || !options_.secondTarget)
        for (int t = 0; t < observations_; ++t) actual_[static_cast<size_t>(t)] = dependent_->Value(t);
    auto* resid = dynamic_cast<series*>(FindPageObject("RESID", kSymbolSeries));
    if (ErrorPending()) ClearError();
    if (!resid || resid == forecast_ || resid == dependent_ || resid == standardErrors_) return;
    for (int t = 0; t < observations_; ++t) {
        const double a = actual_[static_cast<size_t>(t)], f = forecast_->Value(t);
        resid->SetValue(t, Included(t) && !IsMissing(a) && !IsMissing(f) ? a - f : NA);
    }
}

void ForecastHandler::RecordForecastCommand(bool fit) {
    if (ErrorPending()) return;
    std::string text = equation_.HasName() ? std::string(equation_.GetNameChars()) + "." : std::string();
    text += fit ? "fit" : "forecast";
    text += options_.insertActuals ? "(f=actual" : "(f=na";
    if (options_.hasArma && options_.structural) text += ",s";
    if (options_.secondTarget && options_.kind != kForecastFormImplicit) text += ",d";
    if (options_.index) text += ",i";
    text += ") " + options_.forecastName;
    forecast_->ClearHistory();
    forecast_->RecordModification(LowerAscii(text).c_str(), options_.sampleText.c_str());
}

void ForecastHandler::FillOutsideSample() {
    if (ErrorPending()) return;
    for (int t = 0; t < observations_; ++t) {
        const bool inLocalRange = t >= localFirst_ && t <= localLast_;
        if (inLocalRange && localMask_[static_cast<size_t>(t)]) {
            if (!Included(t)) {
                forecast_->SetValue(t, NA);
                if (standardErrors_) standardErrors_->SetValue(t, NA);
            }
            continue;
        }
        forecast_->SetValue(t, options_.insertActuals ? actual_[static_cast<size_t>(t)] : NA);
        if (standardErrors_) standardErrors_->SetValue(t, NA);
    }
}

viewObject* Equation::Forecast(int procedureCode, const std::string& words, const OptionList& options) {
    if (ErrorPending()) return nullptr;
    if (!estimated || !estimates) {
        SetError(kErrorEstimatesNotValid);
        return nullptr;
    }
    if (coarseMethod == kMethodOrdered) {
        SetError(kErrorForecastOrdered);
        return nullptr;
    }
    const PanelHandlerAccess& panel = GetPanelHandlerAccess();
    if (panel.ForecastPanel && IsPanel() && coarseMethod != kMethodArch)
        return panel.ForecastPanel(*this, procedureCode, words, options);
    ForecastHandler handler(*this);
    return handler.RunForecast(procedureCode, words, options);
}
