// What an equation answers the command language: its @-members, its views
// and procedures by word, the representations and covariance views, and the
// view and procedure sets of its window.
#include <algorithm>
#include <cassert>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "command/command_processor.h"
#include "core/numbers/na.h"
#include "core/objects/class_info.h"
#include "core/objects/dialog_host.h"
#include "core/objects/current_page.h"
#include "core/objects/keyword_table.h"
#include "core/objects/make_model.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/text_object.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_handler.h"
#include "estimation/equation/core/equation_registry.h"
#include "estimation/equation/core/make_resid_record.h"
#include "graph/graph.h"
#include "estimation/equation/core/panel_handler_access.h"
#include "graph/kinds/resid_graph.h"
#include "expr/eval/rpn_equation.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/scalar.h"
#include "output/commands/view_commands.h"
#include "output/table/dense_table.h"
#include "stats/statistical_views.h"
#include "data/groups/series_list.h"
#include "data/series/series.h"
#include "workfile/pages/workfile.h"

namespace {

// Member tokens: a number, or an object of its own (vectors, matrices and
// the name text).
constexpr int kNumberMember = 263;
constexpr int kObjectMember = 264;

// Codes of this class's own members start above 200 because GetDataMember reads every code from 0
// to 199 as an index into the summary statistics. A new member given a code below 200 would be
// answered with a statistic instead of its own case.
constexpr int kMemberCoefs = 201;
constexpr int kMemberCovariance = 202;
constexpr int kMemberStdErrs = 204;
constexpr int kMemberTStats = 205;
constexpr int kMemberCrossSections = 206;
constexpr int kMemberPeriods = 208;
constexpr int kMemberEffects = 219;
constexpr int kMemberName = 1327;

// Words are spelled in capitals because the lookups pass the name through UpperAscii first. Two
// spellings may share a code, as @COEF and @COEFS do, and kEndOfKeywords has to stay the last row.
// A new code also needs its case in GetDataMember, or the member ends in the "not a member" error.
constexpr KeywordEntry kCoefficientMembers[] = {
    {"@COEF", kObjectMember, kMemberCoefs},
    {"@COEFS", kObjectMember, kMemberCoefs},
    {"@COEFCOV", kObjectMember, kMemberCovariance},
    {"@COV", kObjectMember, kMemberCovariance},
    {"@COVARIANCE", kObjectMember, kMemberCovariance},
    {"@NAME", kObjectMember, kMemberName},
    {"@STDERR", kObjectMember, kMemberStdErrs},
    {"@STDERRS", kObjectMember, kMemberStdErrs},
    {"@TSTAT", kObjectMember, kMemberTStats},
    {"@TSTATS", kObjectMember, kMemberTStats},
    {"@NCROSS", kNumberMember, kMemberCrossSections},
    {"@NPERS", kNumberMember, kMemberPeriods},
    {"@EFFECTS", kObjectMember, kMemberEffects},
    kEndOfKeywords,
};

// The codes of the rows in their order.
constexpr int kViewCodes[] = {
#define EQUATION_VIEW(code, name) code,
#include "estimation/equation/core/equation_views.def"
};
// Each code is compared with the one before it, and equal codes fail as well as falling ones, so
// one pass proves both order and uniqueness. Codes 3, 5, 5 stop at the last pair because 5 >= 5.
constexpr bool ViewRowsAreSortedAndUnique() {
    for (size_t i = 1; i < sizeof kViewCodes / sizeof kViewCodes[0]; ++i)
        if (kViewCodes[i - 1] >= kViewCodes[i]) return false;
    return true;
}
static_assert(ViewRowsAreSortedAndUnique(), "equation_views.def: rows must be sorted by code, each code once");

// Several words share a code; the rows keep this order.
constexpr KeywordEntry kEquationWords[] = {
    {"REPRESENTATIONS", kEquationViewRepresentations}, {"SPEC", kEquationViewRepresentations},
    {"RESULTS", kEquationViewResults}, {"OUTPUT", kEquationViewResults}, {"STATS", kEquationViewResults},
    {"RESIDUAL", kEquationViewResidualGraph}, {"RESID", kEquationViewResidualGraph},
    {"RESIDS", kEquationViewResidualGraph}, {"TABLE", kEquationViewResidualTable},
    {"RESIDUALGRAPH", kEquationViewResidualGraph}, {"RESIDGRAPH", kEquationViewResidualGraph},
    {"GRAPH", kEquationViewResidualGraph}, {"COVARIANCE", kEquationViewCovariance},
    {"COV", kEquationViewCovariance}, {"COEFCOV", kEquationViewCovariance}, {"IDENT", kEquationViewCorrelogram},
    {"CORRELOGRAM", kEquationViewCorrelogram}, {"CORREL", kEquationViewCorrelogram},
    {"HIST", kEquationViewHistogram}, {"ADD", kEquationViewOmittedTest}, {"TESTADD", kEquationViewOmittedTest},
    {"OMITTED", kEquationViewOmittedTest}, {"REDUNDANT", kEquationViewRedundantTest},
    {"DROP", kEquationViewRedundantTest}, {"TESTDROP", kEquationViewRedundantTest},
    {"RESET", kEquationViewResetTest}, {"WALD", kEquationViewWaldTest}, {"BREAK", kEquationViewChowBreakpoint},
    {"CHOW", kEquationViewChowBreakpoint}, {"CHOWFORECAST", kEquationViewChowForecast},
    {"AUTO", kEquationViewSerialCorrelationTest}, {"ARCHTEST", kEquationViewArchTest},
    {"WHITE", kEquationViewWhiteTest}, {"HETTEST", kEquationViewHeteroskedasticityTest},
    {"RLS", kEquationViewRecursive}, {"GARCH", kEquationViewConditionalSd}, {"PREDICT", kEquationViewPrediction},
    {"CORRELSQ", kEquationViewSquaredCorrelogram}, {"MEANS", kEquationViewMeans},
    {"ELLIPSE", kEquationViewEllipse}, {"CELLIPSE", kEquationViewEllipse}, {"ARMA", kEquationViewArmaStructure},
    {"DEPFREQ", kEquationViewDependentFrequencies}, {"EFFECTS", kEquationViewEffects},
    {"TESTFIT", kEquationViewFitTest}, {"GRAD", kEquationViewGradients}, {"GRADS", kEquationViewGradients},
    {"DERIV", kEquationViewDerivatives}, {"DERIVS", kEquationViewDerivatives},
    {"FIXEDTEST", kEquationViewRedundantFixedEffects}, {"RANHAUS", kEquationViewHausman},
    {"QRPROCESS", kEquationViewQuantileProcess}, {"QRSLOPE", kEquationViewQuantileSlope},
    {"QRSYMM", kEquationViewQuantileSymmetry}, {"UBREAK", kEquationViewQuandtAndrews},
    {"FACBREAK", kEquationViewFactorBreakpoint}, {"TEST", kEquationViewTest}, {"LS", kEquationProcLS},
    {"TSLS", kEquationProcTSLS}, {"PROBIT", kEquationProcProbit}, {"LOGIT", kEquationProcLogit},
    {"ARCH", kEquationProcArch}, {"GMM", kEquationProcGMM}, {"EXTREME", kEquationProcExtreme},
    {"TOBIT", kEquationProcCensored}, {"CENSORED", kEquationProcCensored}, {"ORDERED", kEquationProcOrdered},
    {"COUNT", kEquationProcCount}, {"BINARY", kEquationProcBinary}, {"QREG", kEquationProcQuantile},
    {"STEPLS", kEquationProcStepwise}, {"FORECAST", kEquationProcForecast}, {"FORCST", kEquationProcForecast},
    {"FIT", kEquationProcFit}, {"MAKEGARCH", kEquationProcMakeGarch}, {"MAKERESID", kEquationProcMakeResids},
    {"MAKERESIDS", kEquationProcMakeResids}, {"MAKELIMIT", kEquationProcMakeLimits},
    {"MAKELIMITS", kEquationProcMakeLimits}, {"MODEL", kEquationProcMakeModel},
    {"MAKEMODEL", kEquationProcMakeModel}, {"MAKEREG", kEquationProcMakeRegs},
    {"MAKEREGS", kEquationProcMakeRegs}, {"UPDATECOEF", kEquationProcUpdateCoefs},
    {"UPDATECOEFS", kEquationProcUpdateCoefs}, {"MAKEGRADS", kEquationProcMakeGrads},
    {"MAKEGRAD", kEquationProcMakeGrads}, {"MAKEDERIVS", kEquationProcMakeDerivs},
    {"MAKEDERIV", kEquationProcMakeDerivs}, {"DEFAULT", kEquationViewResults},
    kEndOfKeywords,
};

const ObjectClassInfo& EquationClassInfo() { return *KindClassInfo(kClassEquation, kEquationWords); }

// A number as the text the evaluator reads back without loss.
std::string NumberText(double value) {
    // A missing value is written as the word NA, since printing its bit pattern as a number would
    // lose its meaning. For the rest, 17 significant digits are enough to bring any double back
    // exactly, and the longest such text fits well within the 40 characters.
    if (IsMissing(value)) return "NA";
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// The caller owns the new vector and fills it through Data(). The count is narrowed to int, so it
// must fit one.
Vector* NewVector(size_t n) { return new Vector(static_cast<int>(n), 0, 1); }

// "NAME(expression)" with the parenthesised expression replaced by its
// integer value ("C(1+1)" becomes "C(2)"); the name as it is when the text
// has no such argument or it does not evaluate to an integer.
std::string WithEvaluatedIndex(const std::string& name) {
    const size_t open = name.find('(');
    // Leaves the name alone unless it ends in ")" with at least one character between the
    // parentheses. "C()" has size 3 and open 1, so 3 > 2 returns it unchanged, while "C(2)" has
    // size 4 and goes on.
    if (open == std::string::npos || name.back() != ')' || open + 2 > name.size() - 1) return name;
    const std::string inner = name.substr(open + 1, name.size() - open - 2);
    // An index of digits alone is already in its final form, so the usual "C(2)" skips compiling
    // an expression.
    if (inner.find_first_not_of("0123456789") == std::string::npos) return name;
    RPNequation index;
    index.Compile(inner.c_str(), 0);
    double value = NA;
    // Each step runs only if the one before left no error, and value stays NA otherwise.
    if (!ErrorPending()) index.PrepareEvaluation(true);
    if (!ErrorPending()) value = index.Evaluate(0);
    if (ErrorPending()) {
        // A failed index is not reported from here: the error is cleared and the name returned as
        // typed. GetDataMember then finds no such coefficient and reports the member the user
        // asked for instead of a fault inside the expression. GetDataMember has already returned
        // if an earlier error was pending, so only an error from this evaluation is cleared.
        ClearError();
        return name;
    }
    // Fractions and missing values cannot name a coefficient. The limit of 1e9 keeps the cast to
    // long long below within range, so 1+0.5 and 1e30 both return the name unchanged.
    if (IsMissing(value) || value != std::floor(value) || std::fabs(value) > 1e9) return name;
    return name.substr(0, open + 1) + std::to_string(static_cast<long long>(value)) + ")";
}

// The words of the label text (or of the coefficient list text without
// one), then those of the trailing label text.
std::vector<std::string> CovarianceLabels(const Equation& eq) {
    // The label text wins over the coefficient list, and with neither the list starts empty. The
    // order matters: ShowCoefCovariance pairs label i with row i of the covariance.
    std::vector<std::string> labels =
        SplitLabelWords(eq.labelText ? *eq.labelText : eq.coefficientListText ? *eq.coefficientListText : "");
    // A polynomial lag's labels after its "@" name the lags, which have no
    // rows of their own in the covariance.
    for (size_t i = 0; i < labels.size(); ++i)
        if (labels[i] == "@") {
            // The cut comes before the trailing labels are added, so those follow directly on the
            // last kept label. "X Z @ L0 L1" with trailing text "AR(1)" gives X, Z, AR(1). A "*"
            // in the trailing text is dropped for the same reason, as it would push later labels
            // off their rows.
            labels.resize(i);
            break;
        }
    if (eq.trailingLabelText)
        for (const std::string& word : SplitLabelWords(*eq.trailingLabelText))
            if (word != "*") labels.push_back(word);
    return labels;
}

// The view or procedure that a sub-folder registered for the code, run
// with the command's options and argument text.
viewObject* RunRegisteredProc(Equation& eq, int* code, const OptionList& options, const vstring& arguments) {
    // The code is passed on by pointer, so the runner can change it to tell the caller which view
    // to build. Without a runner a debug build stops at the assert, and a build without asserts
    // returns null and sets no error.
    const EquationProcRunner run = FindEquationProc(*code);
    assert(run && "equation registry: the library's start-up registers every view a command runs");
    return run ? run(eq, code, options, std::string(arguments.c_str())) : nullptr;
}

}  // namespace

// --- members ------------------------------------------------------------------------------

const KeywordEntry* Equation::GetMemberTable() const { return kCoefficientMembers; }
const KeywordEntry* Equation::GetExtraMemberTable() const { return SummaryStatMemberKeywords(); }

// Resolves a member name in stages: a summary statistic, the name, a vector, matrix or count of
// the estimates, then a single coefficient such as C(2). The result is a new object that the
// caller takes over; EvaluateMember holds it in a unique_ptr. Null comes with an error pending,
// though @TSTATS can return a vector and set an error as well.
object* Equation::GetDataMember(const std::string& typedName) {
    if (ErrorPending()) return nullptr;
    const std::string name = UpperAscii(typedName);
    int code = -1;
    // The statistics are searched first, so a word found in both tables would be answered as a
    // statistic. The coefficient table is searched only after a miss, and the code goes back to -1
    // when both miss, which sends the name on to the coefficient references.
    if (LookupKeyword(SummaryStatMemberKeywords(), name.c_str(), &code) == -1 &&
        LookupKeyword(kCoefficientMembers, name.c_str(), &code) == -1)
        code = -1;
    // Both the flag and the estimates object are needed, since the cases below read through the
    // pointer.
    const bool valid = estimated && estimates;
    if (code >= 0 && code < 200) {
        if (!valid) {
            SetError(kErrorEstimatesInvalid);
            return nullptr;
        }
        return Scalar::ConstructValue(estimates->statistics.GetStat(code));
    }
    // The name is answered before validity is checked, so @NAME works on an equation that has not
    // been estimated.
    if (code == kMemberName) return new vstring(GetNameChars());
    if (code > 0) {
        if (!valid) {
            SetError(kErrorEstimatesInvalid);
            return nullptr;
        }
        // The coefficient vector and the covariance carry their own sizes. @COEFS has one element
        // for each coefficient, while @STDERRS and @TSTATS have one for each covariance row, so
        // the lengths need not agree.
        const std::vector<double>& b = estimates->coefficients;
        const int k = estimates->covariance.order;
        switch (code) {
            case kMemberCoefs: {
                Vector* v = NewVector(b.size());
                for (size_t i = 0; i < b.size(); ++i) v->Data()[i] = b[i];
                return v;
            }
            case kMemberCovariance: {
                auto* m = new TriangularMatrix(k);
                // Only the pairs with j <= i are visited, which is each distinct element once: an
                // order of 3 writes 6 elements. ElementAt is given the smaller index first.
                for (int i = 0; i < k; ++i)
                    for (int j = 0; j <= i; ++j) *m->ElementAt(j, i) = estimates->covariance(i, j);
                return m;
            }
            case kMemberStdErrs: {
                Vector* v = NewVector(static_cast<size_t>(k));
                for (int i = 0; i < k; ++i) {
                    const double variance = estimates->covariance(i, i);
                    // A negative or missing variance gives NA, so the square root never sees a
                    // negative number. A variance of exactly zero is kept as a standard error of
                    // 0, unlike in the t-statistics below, where it has to be refused as a
                    // divisor.
                    v->Data()[i] = IsMissing(variance) || variance < 0 ? NA : std::sqrt(variance);
                }
                return v;
            }
            case kMemberTStats: {
                Vector* v = NewVector(static_cast<size_t>(k));
                bool zero = false;
                for (int i = 0; i < k; ++i) {
                    const double variance = estimates->covariance(i, i);
                    // A ratio needs a positive variance and a coefficient at the same position, so
                    // a covariance larger than the coefficient vector gives NA for the extra rows.
                    // With a coefficient of 2 and a variance of 0.25 the result is 2 / 0.5 = 4.
                    const bool usable = !IsMissing(variance) && variance > 0 && static_cast<size_t>(i) < b.size();
                    v->Data()[i] = usable ? b[static_cast<size_t>(i)] / std::sqrt(variance) : NA;
                    zero = zero || !usable;
                }
                if (zero) {
                    // The vector is still made: the caller sees NA where a
                    // variance gave no ratio, with the error to say why.
                    SetError(kErrorDivisionByZero);
                }
                return v;
            }
            // Panel estimates keep their panel's counts.
            case kMemberCrossSections:
                // Without effects estimates the equation counts as one cross-section, and @NPERS
                // falls back to element 16 of the summary statistics.
                return Scalar::ConstructValue(
                    estimates->effectsEstimates ? estimates->effectsEstimates->CrossSectionCount() : 1.0);
            case kMemberPeriods:
                return Scalar::ConstructValue(estimates->effectsEstimates
                                                  ? estimates->effectsEstimates->PeriodCount()
                                                  : estimates->statistics.GetStat(16));
            case kMemberEffects: {
                // Only panel estimates with cross-section or period effects
                // have any: the cross-section effects, then the period ones.
                const PanelHandlerAccess& panel = GetPanelHandlerAccess();
                std::vector<double> effects;
                // The panel code is reached through a hook that may be unset, so both the panel
                // title and the hook are tested before the call. An equation that fails either
                // test is refused with an error and does not return an empty vector.
                if (estimates->panelMethodTitle.empty() || !panel.PanelEffectsVector) {
                    SetErrorWithChars(kErrorPoolNotEffectsSpec, "Equation", "");
                    return nullptr;
                }
                if (!panel.PanelEffectsVector(*this, effects)) return nullptr;
                Vector* v = NewVector(effects.size());
                for (size_t i = 0; i < effects.size(); ++i) v->Data()[i] = effects[i];
                return v;
            }
            default: break;
        }
    }
    // C(2): the estimate of that coefficient of the coefficient list; an
    // index written as an expression, C(1+1), is its integer value.
    if (valid && name.find('(') != std::string::npos && coefficientListText) {
        // The position in the coefficient list picks the estimate, not the number in the
        // parentheses. With the list "C(1) C(3)", the member c(1+2) becomes C(3), matches position
        // 1 and returns coefficients[1]. The list is put in capitals because the typed name
        // already is.
        const std::string reference = WithEvaluatedIndex(name);
        const std::vector<std::string> names = SplitLabelWords(UpperAscii(*coefficientListText));
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == reference && i < estimates->coefficients.size())
                return Scalar::ConstructValue(estimates->coefficients[i]);
    }
    // Names that no stage took end here, including C(2) on an equation without estimates. The
    // message quotes the name as the user typed it, not the capitalised copy.
    SetErrorWithText(kErrorNotAMember, vstring(typedName.c_str()), GetNameText());
    return nullptr;
}

// Null has two meanings here: with an error pending the member failed, and without one the name
// was asked for, which EvaluateMember gives as text.
object* Equation::EvaluateMemberObject(const vstring& memberName) {
    if (ErrorPending()) return nullptr;
    // Numbers come as scalars, so that they assign as numbers; only the
    // name is text.
    int code = -1;
    const std::string name = UpperAscii(memberName.c_str());
    LookupKeyword(kCoefficientMembers, name.c_str(), &code);
    if (code == kMemberName) return nullptr;
    return GetDataMember(name);
}

// Gives a member as text. Only scalars and the name have a text form; a vector or matrix is
// refused as not a member. The text is empty whenever an error is pending, so @TSTATS with an
// unusable variance gives no text even though its vector was made. The object itself is freed on
// return.
vstring& Equation::EvaluateMember(const vstring& memberName) {
    vstring& result = NextTempString();
    result.Clear();
    std::unique_ptr<object> value(GetDataMember(memberName.c_str()));
    if (!value || ErrorPending()) return result;
    if (auto* scalar = dynamic_cast<Scalar*>(value.get())) result.AssignFromChars(NumberText(scalar->GetValue()).c_str());
    else if (auto* text = dynamic_cast<vstring*>(value.get())) result.AssignFromChars(text->c_str());
    else SetErrorWithText(kErrorNotAMember, memberName, GetNameText());
    return result;
}

// --- copies ---------------------------------------------------------------------------------

nobject* Equation::Copy(const vstring& nameCommand) {
    if (ErrorPending()) return nullptr;
    // The unique_ptr frees the half-made copy if CopyInto fails.
    auto copy = std::make_unique<Equation>();
    CopyInto(*copy);
    if (ErrorPending()) return nullptr;
    // With no name given, the copy goes back without being stored under one. Otherwise the name is
    // capitalised in a copy of its own, as the argument is const and MakeUpperAll changes its
    // string in place.
    if (nameCommand.IsEmpty()) return copy.release();
    vstring name(nameCommand);
    name.MakeUpperAll();
    copy->StoreUnderName(name.c_str(), IsProgramRunning(), true, nullptr);
    if (ErrorPending()) return nullptr;
    return copy.release();
}

// --- residuals --------------------------------------------------------------------------------

bool ProcedureSeriesName(const std::string& arguments, const char* prefix, std::string& name) {
    // A workfile page is required even when the user gives a name, so a procedure stops here
    // before computing anything it could not store. Only the first word counts: "res1 extra" gives
    // RES1. With no word, the page supplies a free name built from the prefix.
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) {
        SetError(kErrorNoWorkfile);
        return false;
    }
    const std::vector<std::string> words = SplitLabelWords(arguments);
    name = words.empty() ? std::string() : UpperAscii(words[0]);
    if (name.empty()) {
        int counter = 0;
        name = page->MakeFreeName(prefix, &counter).c_str();
    }
    return true;
}

series* StoreProcedureSeries(Equation& eq, const std::vector<double>& values, const std::string& name,
                             const std::string& procedure) {
    // Element t of the values becomes observation t of the series, so the vector must start at the
    // page's first observation.
    auto made = std::make_unique<series>(kSeriesStored);
    if (ErrorPending()) return nullptr;
    for (size_t t = 0; t < values.size(); ++t) made->SetValue(static_cast<int>(t), values[t]);
    // The history records where the series came from: an equation named EQ1 gives
    // "eq1.makeresid(s)", while an untitled one leaves only "makeresid(s)".
    const std::string history = (eq.HasName() ? std::string(eq.GetNameChars()) + "." : std::string()) + procedure;
    made->RecordModification(LowerAscii(history).c_str(), nullptr);
    // Ownership passes to FinishNewObject through release(), so nothing here may touch the series
    // afterwards. The cast turns a null result into a null series for the caller.
    return dynamic_cast<series*>(FinishNewObject(made.release(), name.c_str(), false, false, nullptr, nullptr, false));
}

// Settles the name and the kind of residual first, from the options or the dialog, then computes
// by method: choice and censored models, ARCH, and the least squares family. Each branch stores
// its result through StoreProcedureSeries. Null without an error means the user left the dialog
// without a choice.
series* Equation::MakeResiduals(const std::string& arguments, const OptionList& options) {
    if (ErrorPending()) return nullptr;
    if (!estimated || !estimates) {
        SetError(kErrorEstimatesNotValid);
        return nullptr;
    }
    std::string name;
    if (!ProcedureSeriesName(arguments, "RESID", name)) return nullptr;
    std::vector<double> residuals;
    const bool choice = coarseMethod == kMethodBinary || coarseMethod == kMethodCount || coarseMethod == kMethodOrdered;
    // G wins when both letters are given, so at most one of the two flags is set. With neither,
    // ordinary residuals are meant.
    bool generalized = options.Has("G");
    bool standardizedAsked = !generalized && options.Has("S");
    // Without a name a user chooses the kind and names the series: the
    // kinds the method has not are offered disabled.
    if (SplitLabelWords(arguments).empty() && CanShowDialog() && HasDialog("EQ_MakeResid")) {
        MakeResidRecord record;
        record.name = name;
        // The dialog's kinds are 0 ordinary, 1 standardized and 2 generalized, and disabled holds
        // one bit for each, 1 << kind. So 4 shuts off generalized, 3 shuts off ordinary and
        // standardized, and 6 leaves only ordinary. The default suggested name can still be edited
        // in the record.
        record.kind = generalized ? 2 : standardizedAsked ? 1 : 0;
        if (coarseMethod == kMethodArch) record.disabled = 4;
        else if (coarseMethod == kMethodOrdered) record.disabled = 3;
        else if (!choice && coarseMethod != kMethodCensored) record.disabled = estimates->unweighted ? 4 : 6;
        // A kind asked for by option may be one the method lacks, so the dialog must not open on a
        // disabled choice. G on an ARCH equation tests 4 & 4 and falls back to 0. An ordered model
        // tests 3 & 1 for ordinary and moves to 2, its one enabled kind.
        if (record.disabled & (1 << record.kind)) record.kind = record.disabled == 3 ? 2 : 0;
        if (RunDialog("EQ_MakeResid", record) != kDialogOk) return nullptr;
        // The record's name is split again because the user may have changed it; the first word is
        // taken, and a blank name ends the procedure like a cancel.
        const std::vector<std::string> typed = SplitLabelWords(record.name);
        if (typed.empty()) return nullptr;
        name = UpperAscii(typed[0]);
        generalized = record.kind == 2;
        standardizedAsked = record.kind == 1;
    }
    if (coarseMethod == kMethodCensored || choice) {
        // Ordinary (O, the default), generalized (G) or standardized (S);
        // an ordered model has only its generalized residuals.
        int type = generalized ? 2 : standardizedAsked ? 3 : 0;
        // These type numbers are the handler's and differ from the dialog's kinds: standardized is
        // 1 there and 3 here. An ordered model is set to 2 whatever was asked, so its history
        // reads makeresid(g) too.
        if (coarseMethod == kMethodOrdered) type = 2;
        {
            // The handler's constructor can fail, so the pending error is tested before its first
            // use. The braces end its life before the series is stored.
            EqHandler handler(*this);
            if (ErrorPending()) return nullptr;
            if (choice ? !handler.ComputeChoiceResiduals(residuals, type) : !handler.CensoredResiduals(residuals, type))
                return nullptr;
        }
        const char* history = type == 2 ? "makeresid(g)" : type == 3 ? "makeresid(s)" : "makeresid";
        return StoreProcedureSeries(*this, residuals, name, history);
    }
    if (coarseMethod == kMethodArch) {
        // ARCH residuals are standardized by their conditional standard
        // deviation, e_t / sqrt(h_t).
        const bool standardized = standardizedAsked;
        // The variances are requested only for standardized residuals, and the loop below does not
        // run otherwise. A request for generalized residuals ends as ordinary ones here.
        std::vector<double> variance;
        {
            EqHandler handler(*this);
            if (ErrorPending() || !handler.ComputeArchSeries(standardized ? &variance : nullptr, &residuals, nullptr))
                return nullptr;
        }
        for (size_t t = 0; standardized && t < residuals.size(); ++t) {
            const double h = t < variance.size() ? variance[t] : NA;
            // A residual of 1 with h = 4 becomes 1 / 2 = 0.5. A missing residual, or a variance
            // that is missing, not positive or beyond the end of its vector, gives NA, so no
            // division by zero or root of a negative number takes place.
            residuals[t] = IsMissing(residuals[t]) || IsMissing(h) || h <= 0 ? NA : residuals[t] / std::sqrt(h);
        }
        return StoreProcedureSeries(*this, residuals, name, standardized ? "makeresid(s)" : "makeresid");
    }
    // Least squares has no generalized residuals, and standardized ones
    // only after a weighted estimation; a kind not allowed is ordinary.
    const bool standardized = standardizedAsked && estimates->unweighted;
    {
        EqHandler handler(*this);
        if (ErrorPending() || !handler.ComputeResiduals(residuals)) return nullptr;
    }
    // The residuals are changed in place, and a failure stores no series.
    if (standardized && !StandardizeResiduals(*this, residuals)) return nullptr;
    return StoreProcedureSeries(*this, residuals, name, standardized ? "makeresid(s)" : "makeresid");
}

// Makes a group of the series named in the specification. Only a specification that can be listed
// by name will do; one written as a formula is refused. The first word of the arguments names the
// group.
series_list* Equation::MakeRegressorGroup(const std::string& arguments) {
    if (ErrorPending()) return nullptr;
    if (!estimated || !estimates) {
        SetError(kErrorEstimatesNotValid);
        return nullptr;
    }
    std::vector<std::string> members;
    {
        EqHandler handler(*this);
        if (ErrorPending()) return nullptr;
        if (!handler.NamedSeriesMembers(members)) {
            SetErrorWithChars(kErrorNotAvailableYet, "The regressor group of a formula specification", "");
            return nullptr;
        }
    }
    auto group = std::make_unique<series_list>(30);
    for (const std::string& member : members) {
        ListItemSettings settings;
        settings.duplicates = false;
        group->AddItem(member.c_str(), settings);
        // One member that cannot be added abandons the whole group, which the unique_ptr then
        // frees, so no partial group is stored.
        if (ErrorPending()) return nullptr;
    }
    const std::vector<std::string> words = SplitLabelWords(arguments);
    const std::string name = words.empty() ? std::string() : UpperAscii(words[0]);
    // An untitled group lives in its window; a program run drops it.
    return dynamic_cast<series_list*>(
        FinishNewObject(group.release(), name.c_str(), false, true, nullptr, nullptr, name.empty()));
}

// --- views and procedures ------------------------------------------------------------------

const ObjectClassInfo* Equation::GetClassInfo() const { return &EquationClassInfo(); }

// The order of the tests decides: no estimates comes first, then panel, then the method, so a
// panel equation gets set 98 whatever its method. Methods without a case, least squares among
// them, share the default set.
int Equation::GetViewSetNumber() const {
    if (!estimated) return 28;
    if (IsPanel()) return 98;
    switch (coarseMethod) {
        case kMethodArch: return 38;
        case kMethodGMM: return 41;
        case kMethodCensored: return 45;
        case kMethodOrdered: return 44;
        case kMethodCount: return 46;
        case kMethodBinary: return 27;
        case kMethodQuantile: return 107;
        default: return 12;
    }
}

// Tests in the same order as GetViewSetNumber, but the grouping differs: censored and count share
// a set here, and GMM has none of its own and takes the default.
int Equation::GetProcSetNumber() const {
    if (!estimated) return 29;
    if (IsPanel()) return 99;
    switch (coarseMethod) {
        case kMethodArch: return 39;
        case kMethodCensored: case kMethodCount: return 43;
        case kMethodOrdered: return 48;
        case kMethodBinary: return 42;
        case kMethodQuantile: return 108;
        default: return 5;
    }
}

// Builds the text in sections, each under a rule of equal signs, and leaves out those the equation
// has no text for. An equation without estimates still shows its command, unless the specification
// is empty too.
TextObject* Equation::ShowRepresentations() {
    auto text = std::make_unique<TextObject>(5000);
    const std::string rule(25, '=');
    auto line = [&](const std::string& chars) { text->AppendLineChars(chars.c_str()); };
    if (!estimated) {
        line("Equation does not have estimates");
        line("");
        if (specification.empty()) return text.release();
    }
    line("Estimation Command:");
    line(rule);
    // The command is put together in the form a user would type: keyword, specification, then " @
    // " and the instruments, or for ARCH the variance specification. A stepwise equation replaces
    // the whole line with its search text below.
    std::string estimation = MethodKeywordText() + " " + specification;
    if ((coarseMethod == kMethodTSLS || coarseMethod == kMethodGMM) && instruments) estimation += " @ " + *instruments;
    if (coarseMethod == kMethodArch && varianceSpecification && !varianceSpecification->empty())
        estimation += " @ " + *varianceSpecification;
    // A stepwise equation shows the search it was estimated by.
    if (fineMethod == kMethodStepwise && stepwiseSearchText) {
        estimation = MethodKeywordText() + " ";
        // The cast to unsigned char is needed because toupper is undefined for the negative values
        // a plain char can hold.
        for (char c : *stepwiseSearchText) estimation += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    line(estimation);
    line("");
    if (hasEquationTexts) {
        line("Estimation Equation:");
        line(rule);
        if (coarseMethod == kMethodCensored || coarseMethod == kMethodOrdered || coarseMethod == kMethodBinary) {
            // Index models estimate the index of the dependent variable.
            const std::string& text = EstimationEquationText();
            // Only the first "=" splits the text, and a text without one is used whole. "Y = C(1)
            // + C(2)*X" becomes "I_Y = C(1) + C(2)*X", with the dependent name cut to 12
            // characters and the leading blanks of the right side removed.
            const size_t sign = text.find('=');
            std::string right = sign == std::string::npos ? text : text.substr(sign + 1);
            right.erase(0, right.find_first_not_of(' ') == std::string::npos ? right.size() : right.find_first_not_of(' '));
            line("I_" + DependentSeriesName().substr(0, 12) + " = " + right);
        } else {
            line(EstimationEquationText());
        }
        line("");
        // The forecasting equation is printed only when it differs from the estimation equation,
        // as the flag tells.
        if (!forecastingIsEstimation) {
            line("Forecasting Equation:");
            line(rule);
            line(ForecastingEquationText());
            line("");
        }
        if (substitutedFormulaText) {
            line("Substituted Series Formula:");
            line(rule);
            line(*substitutedFormulaText);
            line("");
        }
        if (estimated && estimates) {
            const PanelHandlerAccess& panel = GetPanelHandlerAccess();
            // For a panel equation with the hook set, the panel code gets the finished substituted
            // text and returns the version to print. Both forms go through this lambda, so the two
            // printed lines are treated alike.
            const bool effects = !estimates->panelMethodTitle.empty() && panel.PanelSubstitutionText;
            auto substituted = [&](bool transformed) {
                const std::string text = ForecastingText(transformed, false);
                return effects ? panel.PanelSubstitutionText(*this, text) : text;
            };
            line("Substituted Coefficients:");
            line(rule);
            line(substituted(false));
            line("");
            if (substitutedFormulaText) {
                line(substituted(true));
                line("");
            }
        }
    }
    return text.release();
}

// Finds the series behind the dependent expression by compiling it and taking the first slot that
// holds an object, so "log(gdp)" gives GDP. The result is empty when there is no dependent text or
// no series in it. A pending error returns at once, which keeps the ClearError below from wiping
// an error that belongs to the caller.
std::string Equation::DependentSeriesName() const {
    if (!dependentText || ErrorPending()) return std::string();
    RPNequation compiled;
    compiled.Compile(dependentText->c_str(), 0);
    if (ErrorPending()) {
        // An undefined name is the name the user meant.
        const std::string name = ErrorCode() == kErrorNotDefined ? CurrentError().subject.c_str() : "";
        // The name has been copied out of the current error before this clears it. An error other
        // than an undefined name leaves the result empty.
        ClearError();
        return UpperAscii(name);
    }
    for (const SeriesSlot& slot : compiled.series)
        if (slot.object) return UpperAscii(slot.object->GetNameChars());
    return std::string();
}

Table* Equation::ShowCoefCovariance() {
    if (ErrorPending()) return nullptr;
    if (!estimated || !estimates) {
        SetError(kErrorEstimatesNotValid);
        return nullptr;
    }
    const int k = estimates->covariance.order;
    const std::vector<std::string> labels = CovarianceLabels(*this);
    // Row 0 and column 0 hold the labels, and the numbers start at row 1 and column 2, leaving
    // column 1 blank. For k = 2 the table has 3 rows and 5 columns, and the covariance of i = 0
    // and j = 1 goes to row 2, column 2.
    auto table = std::make_unique<DenseTable>(k + 1, k + 3, 110, 0);
    table->SetTitle(vstring("Coefficient Covariance Matrix"));
    table->SetColumnWidth(0, 100);
    for (int i = 0; i < k; ++i) {
        // A row beyond the last label gets a blank one, so a short label list still shows the full
        // matrix.
        const std::string label = static_cast<size_t>(i) < labels.size() ? labels[static_cast<size_t>(i)] : "";
        table->SetTextChars(i + 1, 0, label.c_str());
        table->SetTextChars(0, i + 2, label.c_str());
        for (int j = 0; j < k; ++j) table->SetNumberSpecAndFlags(j + 1, i + 2, estimates->covariance(i, j), -8, 2);
    }
    return table.release();
}

// Builds the view for a code, or carries out a window procedure and returns null because there is
// nothing to show. Null therefore means failure only when an error is pending.
viewObject* Equation::MakeView(int viewCode, int /*flag*/) {
    // A pending error is shown first and the representations take the place of the requested view,
    // as they need no estimates.
    if (ErrorPending()) {
        ShowError();
        viewCode = kEquationViewRepresentations;
    }
    // The views of results need estimates; a window shows the
    // representations in their place.
    if (!estimated && viewCode != kEquationViewRepresentations && viewCode != kViewLabel &&
        (viewCode < kEquationViewGradients || viewCode > kEquationViewMakeDerivs)) {
        SetError(kErrorEstimatesNotValid);
        return nullptr;
    }
    // Some views exist only for certain methods: the conditional variance views for ARCH, the
    // means for binary and censored, and the prediction table for binary and ordered. The check
    // stands before the switch so that a registered builder is never called for a method it does
    // not serve.
    if (((viewCode == kEquationViewConditionalSd || viewCode == kEquationViewConditionalVariance ||
          viewCode == kEquationViewMakeGarch) && coarseMethod != kMethodArch) ||
        (viewCode == kEquationViewMeans && coarseMethod != kMethodBinary && coarseMethod != kMethodCensored) ||
        (viewCode == kEquationViewPredictionTable && coarseMethod != kMethodBinary && coarseMethod != kMethodOrdered)) {
        SetError(kErrorNotWithThisMethod);
        return nullptr;
    }
    switch (viewCode) {
        case kEquationViewRepresentations: return ShowRepresentations();
        case kEquationViewCovariance: return ShowCoefCovariance();
        case kEquationViewRedundantFixedEffects: return ShowRedundantFixedEffectsTest();
        case kEquationViewHausman: return ShowHausmanTest();
        case kEquationViewEffects: case kEquationViewPeriodEffects:
            return ShowPanelEffects(viewCode == kEquationViewPeriodEffects);
        // The procedures of the window's menu, each with an empty argument.
        case kEquationViewMakeRegs: MakeRegressorGroup(""); return nullptr;
        // With no argument and no options, MakeResiduals takes its default kind and a free name,
        // or asks through its dialog where one can be shown.
        case kEquationViewMakeResids: MakeResiduals("", OptionList{}); return nullptr;
        case kEquationViewMakeModel: MakeModel(""); return nullptr;
        case kEquationViewUpdateCoefs:
            UpdateCoefs(0, nullptr);
            if (!ErrorPending()) ShowStatusText("Coefficient vector has been updated from equation.");
            return nullptr;
        default:
            // The other views are served by the method families, tests,
            // views and forecasts that registered them.
            if (const EquationViewBuilder build = FindEquationView(viewCode)) return build(*this, viewCode);
            if (viewCode > kEquationViewQuantileProcess) return nullptr;
            SetErrorWithChars(kErrorNotAvailableYet, "This equation view", "");
            return nullptr;
    }
}

// The residual views read their letters (RESIDS(T)), the correlograms
// their lag count and GARCH its V, and are then built by the code they
// leave, as any other view: an equation without a window shows them where
// it is shown, as a series' views are.
int Equation::ViewReadsOptions(int viewCode) const {
    return viewCode == kEquationViewResidualGraph || viewCode == kEquationViewCorrelogram ||
           viewCode == kEquationViewSquaredCorrelogram || viewCode == kEquationViewConditionalSd;
}

// These codes go through RunProc, which hands them the argument text. None of them is also in
// ViewReadsOptions, and TEST relies on that split to send each chosen view down one path.
int Equation::ViewTakesArguments(int viewCode) const {
    switch (viewCode) {
        case kEquationViewGradients: case kEquationViewDerivatives: case kEquationViewTest:
        case kEquationViewPrediction: case kEquationViewWaldTest: case kEquationViewArmaStructure:
        case kEquationViewFitTest: case kEquationViewEffects:
        case kEquationViewOmittedTest: case kEquationViewRedundantTest: case kEquationViewResetTest:
        case kEquationViewSerialCorrelationTest: case kEquationViewArchTest: case kEquationViewWhiteTest:
        case kEquationViewHeteroskedasticityTest:
        case kEquationViewChowBreakpoint: case kEquationViewChowForecast: case kEquationViewFactorBreakpoint:
        case kEquationViewQuandtAndrews:
        case kEquationViewQuantileProcess: case kEquationViewQuantileSlope: case kEquationViewQuantileSymmetry:
        case kEquationViewRecursive: case kEquationViewEllipse:
            return 1;
        default: return 0;
    }
}

// The views that a command runs with its options: the letters of the
// residual graph, the correlogram's lag count, the forms of the gradient
// and derivative views and TEST's choice of test. A view left to be built
// by its code returns null with the code set.
viewObject* Equation::RunViewCommand(int* code, const OptionList& options, const vstring& arguments) {
    // Only the first character of the first option is looked at, in capitals, so "t" and "table"
    // both select T. An absent or empty option gives the null character, which matches no letter.
    const char first = options.count > 0 && !options.items[0].IsEmpty()
                           ? static_cast<char>(std::toupper(static_cast<unsigned char>(options.items[0].c_str()[0])))
                           : '\0';
    switch (*code) {
        // The gradient and derivative views are shown unestimated too.
        case kEquationViewGradients: case kEquationViewDerivatives:
            // Stands before the test for estimates, which would otherwise refuse these two views
            // on an unestimated equation.
            return RunRegisteredProc(*this, code, options, arguments);
        default: break;
    }
    if (!estimated) {
        SetError(kErrorEstimatesNotValid);
        return nullptr;
    }
    switch (*code) {
        case kEquationViewConditionalSd:
            // GARCH(V) shows the variance rather than the standard deviation.
            if (options.Has("V")) *code = kEquationViewConditionalVariance;
            // Null with no error hands the work back: the caller builds the view from the code
            // just left.
            return nullptr;
        case kEquationViewResidualGraph:
            *code = first == 'N' ? kEquationViewPrediction : first == 'S' ? kEquationViewStandardizedResidualGraph
                  : first == 'T' ? kEquationViewResidualTable : kEquationViewResidualGraph;
            return nullptr;
        case kEquationViewPrediction:
            // The prediction tables of binary and ordered models.
            if (coarseMethod != kMethodBinary && coarseMethod != kMethodOrdered) {
                SetError(kErrorNotWithThisMethod);
                return nullptr;
            }
            // The binary table's cutoff is the first option.
            return RunRegisteredProc(*this, code, options, arguments);
        case kEquationViewEffects:
            // EFFECTS(PERIOD) shows the period effects.
            *code = kEquationViewResults;
            // The code was set to the results before this call, so that is what the caller holds
            // even if the effects cannot be shown.
            return ShowPanelEffects(options.Has("PERIOD"));
        case kEquationViewFitTest: return RunRegisteredProc(*this, code, options, arguments);
        case kEquationViewTest: {
            static const struct { char letter; int code; } kTests[] = {
                {'A', kEquationViewOmittedTest}, {'B', kEquationViewChowBreakpoint}, {'D', kEquationViewRedundantTest},
                {'E', kEquationViewArchTest}, {'F', kEquationViewChowForecast}, {'H', kEquationViewHistogram},
                {'I', kEquationViewCorrelogram}, {'K', kEquationViewWhiteTest},
                {'S', kEquationViewSerialCorrelationTest}, {'T', kEquationViewResetTest}, {'W', kEquationViewWaldTest},
            };
            for (const auto& test : kTests)
                if (test.letter == first) {
                    // The test's own options follow the letter.
                    OptionList shifted;
                    // TEST(E, 4) matches the ARCH test and passes on only "4", so the test reads
                    // its options as if it had been called by its own word.
                    for (int i = 1; i < options.count; ++i) shifted.Add(options.items[i].c_str());
                    *code = test.code;
                    // TEST runs as a procedure: a view left to be built by
                    // its code is built here, so that it is shown.
                    viewObject* view = ViewTakesArguments(test.code) ? RunProc(code, shifted, arguments) : nullptr;
                    if (!view && !ErrorPending() && ViewReadsOptions(test.code))
                        RunViewCommand(code, shifted, arguments);
                    // Reached by views that neither path produced. TEST(H) takes no arguments and
                    // reads no options, so it comes straight here; TEST(I, 12) first lets
                    // RunViewCommand read the lag count and then builds from the code it left.
                    if (!view && !ErrorPending()) view = MakeView(*code, 0);
                    return view;
                }
            if (first && std::string("CNOQRV").find(first) != std::string::npos) {
                // Recursive least squares reads these letters itself.
                *code = kEquationViewRecursive;
                // The options go on unshifted here, unlike for the tests above, because the letter
                // itself is the option that the recursive view needs.
                return ViewTakesArguments(*code) ? RunProc(code, options, arguments) : nullptr;
            }
            *code = kEquationViewResults;
            return nullptr;
        }
        // The lag count, or the dialog that asks for it.
        case kEquationViewCorrelogram: case kEquationViewSquaredCorrelogram:
            return RunRegisteredProc(*this, code, options, arguments);
        default:
            return nullptr;
    }
}

// Ends an estimation command. The code is set to the results even when the estimation failed, and
// an error then returns null so that no output is made.
viewObject* Equation::EstimationOutput(int* code) {
    *code = kEquationViewResults;
    if (ErrorPending()) return nullptr;
    return ProcedureOutput(*this, MakeEquationOutput(*this));
}

// Runs any word of the equation: estimation methods, procedures and views that take options. It
// and RunViewCommand call each other, which ends because TEST replaces its code before it calls
// back.
viewObject* Equation::RunProc(int* code, const OptionList& options, const vstring& arguments) {
    if (ErrorPending()) return nullptr;
    switch (*code) {
        case kEquationProcLS: case kEquationProcTSLS: case kEquationProcLogit: case kEquationProcProbit:
        case kEquationProcArch: case kEquationProcGMM: case kEquationProcCensored: case kEquationProcOrdered:
        case kEquationProcCount: case kEquationProcBinary: case kEquationProcQuantile: case kEquationProcExtreme: {
            EquationOptions items;
            // The options go into a fixed array, so any beyond kEquationOptionCount are dropped.
            for (int i = 0; i < options.count && i < kEquationOptionCount; ++i) items.items[i] = options.items[i].c_str();
            // Subtracting the base turns the procedure code into a method number, so these codes
            // must stay in step with the methods. The options then help settle the fine method.
            const int fine = ResolveFineMethod(*code - kEquationProcMethodBase, items);
            // "Y C X @ Z": the instruments follow the "@" that stands alone;
            // an empty text re-estimates the current specification, an
            // empty instrument part keeps the current instruments.
            std::string text = arguments.c_str(), instrumentText;
            // The "@" must have a blank or the end of the text on both sides, so a word such as
            // "@TREND" does not split. In "Y C X @ Z" it stands at position 6. The part after it
            // is saved before resize cuts the text there, and the first lone "@" ends the search.
            for (size_t i = 0; i < text.size(); ++i)
                if (text[i] == '@' && (i == 0 || text[i - 1] == ' ') && (i + 1 == text.size() || text[i + 1] == ' ')) {
                    instrumentText = text.substr(i + 1);
                    text.resize(i);
                    break;
                }
            auto trim = [](std::string t) {
                const size_t first = t.find_first_not_of(' ');
                if (first == std::string::npos) return std::string();
                return t.substr(first, t.find_last_not_of(' ') - first + 1);
            };
            text = trim(text);
            instrumentText = trim(instrumentText);
            if (text.empty()) text = specification;
            // What follows the "@" depends on the method: the variance specification for ARCH, the
            // instruments for the others. The matching stored text fills in when the user gave
            // none.
            const std::string* current = FineToCoarseMethod(fine) == kMethodArch ? varianceSpecification.get() : instruments.get();
            if (instrumentText.empty() && current) instrumentText = *current;
            // The estimation uses the sample now set on the page, not the one the equation was
            // last estimated over.
            const std::string sample = CurrentPageSampleText();
            EstimateByProc(fine, text, &items, instrumentText.empty() ? nullptr : &instrumentText, &sample);
            return EstimationOutput(code);
        }
        case kEquationProcStepwise: {
            // The whole argument is the search text, "@" and all; an empty
            // one searches again over the stored search text.
            EquationOptions items;
            for (int i = 0; i < options.count && i < kEquationOptionCount; ++i) items.items[i] = options.items[i].c_str();
            std::string text = arguments.c_str();
            const size_t first = text.find_first_not_of(' ');
            text = first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
            if (text.empty() && stepwiseSearchText) text = *stepwiseSearchText;
            // With neither an argument nor a stored search text there is nothing to search over,
            // so the command stops before the equation is touched.
            if (text.empty()) {
                SetError(kErrorIncompleteSpecification);
                return nullptr;
            }
            const std::string sample = CurrentPageSampleText();
            // No instruments are passed, since an "@" stays inside the search text.
            EstimateByProc(kMethodStepwise, text, &items, nullptr, &sample);
            return EstimationOutput(code);
        }
        case kEquationViewGradients: case kEquationViewDerivatives:
        case kEquationViewResidualGraph: case kEquationViewCorrelogram: case kEquationViewSquaredCorrelogram:
        case kEquationViewConditionalSd: case kEquationViewTest: case kEquationViewPrediction: case kEquationViewFitTest: case kEquationViewEffects:
            return RunViewCommand(code, options, arguments);
        case kEquationProcMakeModel:
            // Through the objects' shared road, which says 53 without
            // estimates.
            RunMakeModelProc(*this, options);
            return nullptr;
        case kEquationProcMakeResids:
            MakeResiduals(arguments.c_str(), options);
            return nullptr;
        case kEquationProcMakeRegs:
            MakeRegressorGroup(arguments.c_str());
            return nullptr;
        case kEquationProcUpdateCoefs:
            UpdateCoefs(0, nullptr);
            // The message appears only after a successful update, as it would otherwise contradict
            // the pending error.
            if (!ErrorPending()) ShowStatusText("Coefficient vector has been updated from equation.");
            return nullptr;
        default:
            // The tests, forecasts and views of the families that serve
            // them; the table or graph goes back to the command, which
            // shows, prints or freezes it.
            if (const EquationProcRunner run = FindEquationProc(*code))
                return run(*this, code, options, std::string(arguments.c_str()));
            // Reached when no runner is registered for the code. RunViewCommand still checks for
            // estimates, so the user hears of a missing estimation.
            if (ViewTakesArguments(*code)) return RunViewCommand(code, options, arguments);
            // Codes from 200 to 280 that no case or runner took are refused with a message. Those
            // outside the range, such as 281, go on to RunCommonProc.
            if (*code >= 200 && *code < 281) {
                SetErrorWithChars(kErrorNotAvailableYet, "This equation procedure", "");
                return nullptr;
            }
            return RunCommonProc(code, options, arguments);
    }
}
