// The test report, the nested-model statistics and the omitted-variable,
// redundant-variable and RESET tests.

#include "estimation/equation/diagnostics/specification_tests.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "command/command_processor.h"
#include "estimation/equation/diagnostics/wald_dialog_records.h"
#include "data/series/series.h"
#include "estimation/equation/arma/arma_struct.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_handler.h"
#include "estimation/equation/diagnostics/auxiliary_regression.h"
#include "estimation/equation/diagnostics/residual_tests.h"
#include "estimation/equation/views/output_table.h"
#include "numerics/sampling/test_statistic_probabilities.h"
#include "workfile/pages/workfile.h"

namespace {

// Cell flags of a number shown right-justified.
constexpr uint32_t kFlagNumber = 2;

// strtod must consume the whole text, so "2" and "1.5" pass while "2x" stops early and fails. The
// empty text is refused first because strtod would stop at its terminator at once and look like a
// success.
bool IsNumberText(const std::string& text) {
    if (text.empty()) return false;
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    return end && *end == '\0';
}

// The checks every nested test makes first (empty text on failure).
bool CheckNestedTestable(const Equation& eq) {
    if (eq.coarseMethod == kMethodGMM) {
        SetError(kErrorNotWithThisMethod);
        return false;
    }
    // Code after this check reads eq.estimates without testing it again, so the omitted and
    // redundant tests must call this function before they touch a statistic.
    if (!eq.estimated || !eq.estimates) {
        SetError(kErrorEstimatesNotValid);
        return false;
    }
    // A specification with an assignment sign is a formula, not a list of words, so there is
    // nothing a regressor could be appended to or taken out of.
    if (SpecificationAssignmentSign(eq.specification) != std::string::npos) {
        SetError(kErrorListSpecificationRequired);
        return false;
    }
    return true;
}

// The note is wanted only when the specification has MA terms and no option item is "Z" in either
// case. SpecificationHasArmaTerms reports the MA part through its second argument; its return
// value is not needed here.
bool HasMaNote(const Equation& eq) {
    bool ma = false;
    SpecificationHasArmaTerms(eq.specification, &ma);
    if (!ma) return false;
    for (const std::string& item : eq.options.items)
        if (UpperAscii(item) == "Z") return false;
    return true;
}

// The test equation: the base equation's specification changed, with its
// method (stepwise estimating as least squares), options, sample and
// instruments, estimated with the base estimates in the coefficient
// objects.
std::unique_ptr<Equation> EstimateTestEquation(const Equation& base, const std::string& specification,
                                               const std::string& sampleText) {
    auto test = std::make_unique<Equation>();
    const int fine = base.fineMethod == kMethodStepwise ? kMethodLS : base.fineMethod;
    // One argument of SetSpecAndEstimate carries two kinds of text: the variance specification for
    // an ARCH equation, the instruments for the others. When the base has neither, a null pointer
    // is passed below rather than an empty text.
    const std::string* instruments =
        base.coarseMethod == kMethodArch ? base.varianceSpecification.get() : base.instruments.get();
    std::string instrumentText = instruments ? *instruments : std::string();
    // A panel equation's GLS weights or random components are estimated
    // anew for the test equation, as its options say: the estimation keeps
    // no weights that a test equation could take over.
    ResidSeriesGuard resid;
    // UpdateCoefs puts the base estimates into the coefficient objects and keeps the former
    // contents in `saved`. RestoreCoefs runs straight after the estimation and before the error
    // check, so a failed estimation leaves the user's coefficients as they were too.
    SavedCoefficients saved;
    const_cast<Equation&>(base).UpdateCoefs(2, &saved);
    test->SetSpecAndEstimate(fine, specification, &base.options, instruments ? &instrumentText : nullptr, &sampleText);
    Equation::RestoreCoefs(saved);
    // A null result always comes with a pending error: if the estimation left none, one is set
    // here. Callers can therefore return null without setting an error themselves.
    if (ErrorPending() || !test->estimated) {
        if (!ErrorPending()) SetError(kErrorEstimatesNotValid);
        return nullptr;
    }
    return test;
}

// The lags of the AR part of an equation's ARMA terms (the seasonal
// products included); none without AR terms. False with the error pending.
bool BaseArLags(Equation& eq, std::vector<int>& lags) {
    // An equation without ARMA terms succeeds with an empty list, so the caller's loop over lags
    // simply adds nothing. With only MA terms the structure is still built, but it has no AR slots
    // to read.
    lags.clear();
    if (!SpecificationHasArmaTerms(eq.specification, nullptr)) return true;
    EqHandler handler(eq);
    if (ErrorPending()) return false;
    std::unique_ptr<ARMAstruct> arma = handler.BuildArmaStruct();
    if (!arma) return false;
    for (int slot = 0; slot < arma->ArSlots(); ++slot) lags.push_back(arma->Lag(slot));
    return true;
}

// The variable's text and its texts at each further lag: NAME(-k) for a
// plain name or a lagged one NAME(-j); an expression stays as it is.
std::vector<std::string> LaggedTexts(const std::string& name, const std::vector<int>& lags) {
    // The first text is the name as given and the others add each lag to the lag it already has.
    // X(-2) with lags 1 and 4 gives X(-2), X(-3) and X(-6); X gives X, X(-1) and X(-4).
    std::vector<std::string> texts{name};
    std::string base = name;
    int own = 0;
    const size_t open = name.find("(-");
    if (open != std::string::npos && name.back() == ')') {
        char* end = nullptr;
        const long value = std::strtol(name.c_str() + open + 2, &end, 10);
        // The number must run up to a parenthesis that is also the last character. In X(-1)+Y(-2)
        // the first parenthesis closes too early, so the base stays the whole text, fails
        // IsPlainName and only the expression itself is returned.
        if (end && *end == ')' && end + 1 == name.c_str() + name.size()) {
            base = name.substr(0, open);
            own = static_cast<int>(value);
        }
    }
    if (!IsPlainName(base)) return texts;
    for (int lag : lags) texts.push_back(base + "(-" + std::to_string(own + lag) + ")");
    return texts;
}

std::string JoinWords(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
}

}  // namespace

// Copies the page's residual series so that an estimation run during the guard's lifetime can
// overwrite it freely. Without a page or a residual series the copy stays empty and the destructor
// has nothing to write back.
ResidSeriesGuard::ResidSeriesGuard() {
    page_ = ActivePageOf(GetCurrentWorkfile());
    if (!page_ || !page_->resid) return;
    const int n = page_->resid->Count();
    values_.resize(static_cast<size_t>(n));
    for (int t = 0; t < n; ++t) values_[static_cast<size_t>(t)] = page_->resid->Value(t);
}

ResidSeriesGuard::~ResidSeriesGuard() {
    // Values go back only while the same page is still the active one; after a page change the
    // copy is dropped.
    if (!page_ || !page_->resid || ActivePageOf(GetCurrentWorkfile()) != page_) return;
    // The series may have changed length since the copy was made, so only the rows both have are
    // written.
    const int n = std::min(page_->resid->Count(), static_cast<int>(values_.size()));
    for (int t = 0; t < n; ++t) page_->resid->SetValue(t, values_[static_cast<size_t>(t)]);
}

// Shared by the nested tests: turns the statistics and counts of a report into a table the caller
// owns. Null means an error is pending. Statistics that are missing simply get no row.
DenseTable* ReportTestStatistics(const Equation& reporting, const TestReport& report) {
    if (ErrorPending()) return nullptr;
    // With 100 observations, 5 unrestricted and 3 restricted coefficients, df2 is 95 and df1 is 2.
    // Both must be at least 1 before a probability is computed, since they are the degrees of
    // freedom of the F and chi-square distributions.
    const int df2 = report.observations - report.unrestrictedCount;
    const int df1 = report.unrestrictedCount - report.restrictedCount;
    if (df2 < 1) {
        SetError(kErrorInsufficientDegreesOfFreedom);
        return nullptr;
    }
    if (df1 < 1) {
        SetError(kErrorTooFewCoefficientsToTest);
        return nullptr;
    }
    auto table = std::make_unique<ExtendedRegTable>(reporting, 18 + report.extraRows);
    // The layout follows the column count ExtendedRegTable chose for the equation. With six
    // columns the probability label and value go to columns 3 and 5, otherwise to 2 and 4, where
    // the label is indented by four blanks to stand off from the statistic.
    const bool wide = table->GetColumnCount() == 6;
    const int labelColumn = wide ? 3 : 2, probabilityColumn = wide ? 5 : 4;
    const std::string prefix = wide ? "" : "    ";
    int row = 0;
    if (!report.title.empty()) {
        table->WriteWrappedText(row, vstring(report.title.c_str()));
        ++row;
    }
    if (!report.secondTitle.empty()) {
        table->WriteWrappedText(row, vstring(report.secondTitle.c_str()));
        ++row;
    }
    table->SetRowRule(row++);
    auto statisticRow = [&](const std::string& label, double value, const std::string& probabilityLabel,
                            double probability) {
        // Returning before `row` advances keeps the table free of gaps: a report with only an
        // F-statistic and a likelihood ratio fills two adjacent rows.
        if (IsMissing(value)) return;
        table->SetTextCharsAndFlags(0, row, label.c_str(), 0);
        table->SetNumberSpecAndFlags(1, row, value, -9, kFlagNumber);
        table->SetTextCharsAndFlags(labelColumn, row, (prefix + probabilityLabel).c_str(), 0);
        table->SetNumberSpecAndFlags(probabilityColumn, row, probability, 6.4, kFlagNumber);
        ++row;
    };
    const std::string chiLabel = "Prob. Chi-Square(" + std::to_string(df1) + ")";
    // A statistic that is zero or negative has no useful tail probability. Its row is still shown,
    // with NA in the probability cell, unlike a missing statistic, which loses the whole row.
    auto chiProbability = [&](double s) { return !IsMissing(s) && s > 0 ? ChiSquareProb(s, df1) : NA; };
    const double f = report.statistic1;
    statisticRow("F-statistic", f, "Prob. F(" + std::to_string(df1) + "," + std::to_string(df2) + ")",
                 !IsMissing(f) && f > 0 ? FDistProb(f, df1, df2) : NA);
    statisticRow(report.label2, report.statistic2, chiLabel, chiProbability(report.statistic2));
    statisticRow(report.label3, report.statistic3, chiLabel, chiProbability(report.statistic3));
    statisticRow(report.label4, report.statistic4, chiLabel, chiProbability(report.statistic4));
    table->SetRowRule(row++);
    if (report.maNote) {
        table->WriteWrappedText(row, vstring("WARNING: the MA backcasts differ for the original and test equation. "
                                             "Under the null hypothesis, the impact of this difference vanishes "
                                             "asymptotically."));
        ++row;
    }
    // The test equation's own output is written below the statistics into the same table, starting
    // at the row reached so far. Hiding unused rows applies only when nothing is appended.
    if (report.appendTestEquation) {
        ++row;
        table->SetTextCharsAndFlags(0, row, "Test Equation:", 0);
        ++row;
        // The table is still held by the unique_ptr here, so an early return frees it; ownership
        // passes to the caller only at the release below.
        if (!MakeOutputTable(reporting, table.get(), row)) return nullptr;
    } else if (report.hideUnused) {
        table->HideRowsFrom(row);
    }
    if (ErrorPending()) return nullptr;
    return table.release();
}

namespace {

// Nested fits compare only over the same observations: error 96 otherwise.
bool SameObservationCount(const SummaryStatList& su, const SummaryStatList& sr) {
    // Statistic 16 is the observation count. A missing count is refused like a differing one,
    // since equality of the samples could then not be shown.
    const double nU = su.GetStat(16), nR = sr.GetStat(16);
    if (IsMissing(nU) || IsMissing(nR) || nU != nR) {
        SetError(kErrorTestSamplesDiffer);
        return false;
    }
    return true;
}

}  // namespace

// `u` must be the larger model and `r` the smaller, both with estimates. Missing inputs make f or
// lr NA but still return true; false is kept for samples that differ, with the error pending.
bool ComputeNestedTestStats(const Equation& u, const Equation& r, double& f, double& lr, int& df1, int& df2) {
    const SummaryStatList& su = u.estimates->statistics;
    const SummaryStatList& sr = r.estimates->statistics;
    if (!SameObservationCount(su, sr)) return false;
    const double nU = su.GetStat(16);
    const int kU = static_cast<int>(su.GetStat(15)), kR = static_cast<int>(sr.GetStat(15));
    // Statistic 15 is the number of coefficients. df1 may come out as zero here, for which f is
    // NA; the report then refuses the test with its own error.
    df1 = kU - kR;
    df2 = static_cast<int>(nU) - kU;
    const double ssr2R = sr.GetStat(17), ssr2U = su.GetStat(17), ssrU = su.GetStat(6);
    // The numerator takes statistic 17 of both fits, the denominator statistic 6 of the
    // unrestricted one. With 120 and 100 above, 100 below, df2 95 and df1 2, f is (20 * 95) / (100
    // * 2) = 9.5.
    f = IsMissing(ssr2R) || IsMissing(ssr2U) || IsMissing(ssrU) || df1 == 0 || ssrU == 0
            ? NA
            : ((ssr2R - ssr2U) * df2) / (ssrU * df1);
    const double lU = su.GetStat(8), lR = sr.GetStat(8);
    // Twice the gain in log likelihood: -100 against -103 gives 6. It does not depend on the F
    // inputs, so either statistic can be shown without the other.
    lr = IsMissing(lU) || IsMissing(lR) ? NA : 2 * (lU - lR);
    return true;
}

// `reporting` is the equation printed under the statistics and is always the newly estimated one
// in this file's calls. It equals `u` when terms were added and `r` when they were removed, so the
// three arguments must not be swapped.
DenseTable* ReportNestedModelTest(const Equation& reporting, const Equation& u, const Equation& r,
                                  const std::string& title, bool maNote) {
    double f = NA, lr = NA;
    int df1 = 0, df2 = 0;
    if (!ComputeNestedTestStats(u, r, f, lr, df1, df2)) return nullptr;
    // Likelihood fits of discrete and limited dependent variables have no
    // sums of squares to compare.
    const int method = reporting.coarseMethod;
    if (method == kMethodBinary || method == kMethodCount || method == kMethodCensored) f = NA;
    TestReport report;
    report.statistic1 = f;
    report.statistic2 = lr;
    report.observations = static_cast<int>(u.estimates->statistics.GetStat(16));
    report.unrestrictedCount = static_cast<int>(u.estimates->statistics.GetStat(15));
    report.restrictedCount = static_cast<int>(r.estimates->statistics.GetStat(15));
    report.title = title;
    report.label2 = "Log likelihood ratio";
    // Only two statistics exist for nested models; NA in the other two slots keeps their rows out
    // of the table, so their labels can stay unset.
    report.statistic3 = report.statistic4 = NA;
    report.maNote = maNote;
    return ReportTestStatistics(reporting, report);
}

// Both results start as NA, and a true return can leave them so, for instance when either
// objective (statistic 113) is missing. Callers must test each value with IsMissing before using
// it.
bool ComputeQuasiLRStats(const Equation& u, const Equation& r, double& l, double& lambda) {
    l = lambda = NA;
    const SummaryStatList& su = u.estimates->statistics;
    const SummaryStatList& sr = r.estimates->statistics;
    if (!SameObservationCount(su, sr)) return false;
    const double vU = su.GetStat(113), vR = sr.GetStat(113);
    if (IsMissing(vU) || IsMissing(vR)) return true;
    // Outside quantile regression the rise in the objective is scaled by the square of the
    // unrestricted fit's statistic 4. Lambda is left NA, so the report shows the L-statistic
    // alone.
    if (u.coarseMethod != kMethodQuantile) {
        const double s = su.GetStat(4);
        if (!IsMissing(s) && s * s > 0) l = 2 * (vR - vU) / (s * s);
        return true;
    }
    const double sparsity = su.GetStat(112);
    if (IsMissing(sparsity)) {
        SetErrorWithChars(kErrorMissingData, "", "for unrestricted sparsity estimate");
        return false;
    }
    // The quantile the fit was asked for (the median unless QUANT= says).
    const std::string quant = u.options.Value("QUANT");
    const double tau = quant.empty() ? 0.5 : std::strtod(quant.c_str(), nullptr);
    // Scale of both quantile statistics. With sparsity 2 and the median, w is 2 * 0.5 * 0.5 = 0.5;
    // objectives of 11 restricted and 10 unrestricted then give l = 2 * 1 / 0.5 = 4 and lambda = 2
    // * 10 * ln(1.1) / 0.5, about 3.81.
    const double w = sparsity * tau * (1 - tau);
    // Written as a negation so that a NaN scale is caught together with zero and negative ones. A
    // quantile of exactly 0 or 1 ends here with both statistics NA.
    if (!(w > 0)) return true;
    l = 2 * (vR - vU) / w;
    // The logarithms need positive objectives. A perfect fit with an objective of zero therefore
    // loses lambda but keeps l.
    lambda = vU > 0 && vR > 0 ? 2 * vU * (std::log(vR) - std::log(vU)) / w : NA;
    return true;
}

DenseTable* ReportQuasiLRTest(const Equation& reporting, const Equation& u, const Equation& r,
                              const std::string& title) {
    double l = NA, lambda = NA;
    if (!ComputeQuasiLRStats(u, r, l, lambda)) return nullptr;
    // The chi-square degrees of freedom are the difference in coefficient counts, so `u` has to be
    // the larger model here as well.
    const int df = static_cast<int>(u.estimates->statistics.GetStat(15)) -
                   static_cast<int>(r.estimates->statistics.GetStat(15));
    auto table = std::make_unique<ExtendedRegTable>(reporting, 10);
    const bool wide = table->GetColumnCount() == 6;
    const int labelColumn = wide ? 3 : 2, probabilityColumn = wide ? 5 : 4;
    const std::string probabilityLabel = (wide ? "" : "    ") + std::string("Prob. Chi-Square(") +
                                         std::to_string(df) + ")";
    int row = 0;
    table->WriteWrappedText(row, vstring(title.c_str()));
    ++row;
    table->SetRowRule(row++);
    for (const auto& [label, value] : {std::pair<const char*, double>{"QLR L-statistic", l}, {"QLR Lambda-statistic", lambda}}) {
        // Skipping before the row advances keeps the lambda row out of the table when only the
        // L-statistic could be computed.
        if (IsMissing(value)) continue;
        table->SetTextCharsAndFlags(0, row, label, 0);
        table->SetNumberSpecAndFlags(1, row, value, -9, kFlagNumber);
        table->SetTextCharsAndFlags(labelColumn, row, probabilityLabel.c_str(), 0);
        table->SetNumberSpecAndFlags(probabilityColumn, row, ChiSquareProb(value, df), 6.4, kFlagNumber);
        ++row;
    }
    table->SetRowRule(row++);
    ++row;
    table->SetTextCharsAndFlags(0, row, "Test Equation:", 0);
    ++row;
    if (!MakeOutputTable(reporting, table.get(), row)) return nullptr;
    if (ErrorPending()) return nullptr;
    return table.release();
}

std::string StripPanelTermWrappers(const std::string& text) {
    // Cuts the head and the closing parenthesis: "@DYN(X)" has 7 characters and a head of 5, which
    // leaves one character, "X". The caller must have checked that the word ends in a parenthesis.
    auto inside = [](const std::string& word, const std::string& head) {
        return word.substr(head.size(), word.size() - head.size() - 1);
    };
    auto wrapped = [](const std::string& word, const char* lead) {
        return word.compare(0, std::string(lead).size(), lead) == 0 && !word.empty() && word.back() == ')';
    };
    std::string result;
    for (std::string word : SplitLabelWords(text)) {
        // Tested on its own, before the chain below, so that a level wrapper around another one is
        // peeled twice: "@LEV(@DYN(X))" first becomes "@DYN(X)" and then "X". In the reverse
        // nesting only the outer wrapper goes.
        if (wrapped(word, "@LEV") && word.compare(0, 5, "@LEV(") == 0) word = inside(word, "@LEV(");
        if (wrapped(word, "@DYN") && word.compare(0, 5, "@DYN(") == 0) word = inside(word, "@DYN(");
        else if (wrapped(word, "@CROSS") && word.compare(0, 7, "@CROSS(") == 0) word = inside(word, "@CROSS(");
        else if (wrapped(word, "@PER") && word.compare(0, 5, "@PER(") == 0) word = inside(word, "@PER(");
        else if (word.compare(0, 7, "@SYSPER") == 0) word = "C";
        // Each word is followed by a blank, the last one included, so callers trim the result
        // before testing it for empty.
        result += word + " ";
    }
    return result;
}

// Separates the words of a specification so that ARMA terms can be put back behind the regressors.
// Both parts keep their order and the case they were typed in; the ARMA text ends in a blank
// unless it is empty.
void SplitArmaTerms(const std::string& text, std::vector<std::string>& others, std::string& armaText) {
    others.clear();
    armaText.clear();
    for (const std::string& word : SplitLabelWords(text)) {
        const size_t open = word.find('(');
        // Only the name before a parenthesis counts. A word without one, such as a series called
        // AR, gets an empty name and stays with the other words, and MAX(X) does not match because
        // the whole name is compared.
        const std::string name = open == std::string::npos ? std::string() : UpperAscii(word.substr(0, open));
        if (name == "AR" || name == "SAR" || name == "MA" || name == "SMA") armaText += word + " ";
        else others.push_back(word);
    }
}

// The first option wins over the first word of the arguments. The result 0 stands for "not given"
// and -1 for text that is no number, with the error pending, so callers must check for a negative
// value before applying a default.
int NumericTestArgument(const OptionList& options, const std::string& arguments) {
    const std::vector<std::string> words = SplitLabelWords(arguments);
    const std::string given = options.count > 0 ? std::string(options.items[0].c_str())
                              : words.empty()   ? std::string()
                                                : words[0];
    if (given.empty()) return 0;
    if (!IsNumberText(given)) {
        SetErrorWithChars(kErrorIntegerArgumentExpected, given.c_str(), "");
        return -1;
    }
    return std::atoi(given.c_str());
}

// The text the command gave, or when it gave none and a dialog may open,
// the text typed into the test's one-line dialog (which starts as `start`);
// empty on Cancel.
std::string AskTestText(const std::string& given, const char* templateName, const std::string& start) {
    // Text from the command is returned untouched and never opens a dialog. Where no dialog can
    // open, the empty text goes back and the caller decides what that means.
    if (!given.empty() || !CanShowDialog() || !HasDialog(templateName)) return given;
    TestVariablesRecord record;
    record.text = start;
    if (RunDialog(templateName, record) != kDialogOk) return std::string();
    return TrimmedBlanks(StripPanelTermWrappers(record.text));
}

DenseTable* TestOmittedVariables(Equation& eq, const std::string& arguments) {
    if (ErrorPending()) return nullptr;
    if (!CheckNestedTestable(eq)) return nullptr;
    const std::string list = AskTestText(TrimmedBlanks(StripPanelTermWrappers(arguments)), "EQ_TEST_OMIT_VAR", "");
    // Nothing to add (or the dialog cancelled): no table.
    if (list.empty()) return nullptr;
    // Added words go to the end of the specification, after any ARMA terms, and the base sample is
    // kept. If a new variable has missing values and the fit loses rows, the comparison is refused
    // later because the observation counts differ.
    std::unique_ptr<Equation> test = EstimateTestEquation(eq, eq.specification + " " + list, eq.sampleText);
    if (!test) return nullptr;
    // A panel estimation can absorb an added variable in its effects.
    if (eq.IsPanel() && test->estimates->statistics.GetStat(15) == eq.estimates->statistics.GetStat(15)) {
        SetErrorWithChars(kErrorIllegalVariableList, "", "for exclusion. Test equation does not have relevant additions.");
        return nullptr;
    }
    const std::string title = "Omitted Variables: " + UpperAscii(list);
    // Quantile regressions compare their objectives, not sums of squares.
    if (eq.coarseMethod == kMethodQuantile) return ReportQuasiLRTest(*test, *test, eq, title);
    // The test equation is the unrestricted model here and `eq` the restricted one, the reverse of
    // the redundant-variable test.
    return ReportNestedModelTest(*test, *test, eq, title, HasMaNote(eq));
}

DenseTable* TestRedundantVariables(Equation& eq, const std::string& arguments) {
    if (ErrorPending()) return nullptr;
    if (!CheckNestedTestable(eq)) return nullptr;
    const std::string list = AskTestText(TrimmedBlanks(StripPanelTermWrappers(arguments)), "EQ_TEST_OMIT_VAR", "");
    if (list.empty()) return nullptr;
    std::vector<std::string> removed, members;
    std::string removedArma, baseArma;
    // The list and the specification are split alike: regressors are removed word by word from
    // `members`, ARMA terms from a padded text further down.
    SplitArmaTerms(list, removed, removedArma);
    SplitArmaTerms(eq.specification, members, baseArma);
    // Member 0 is the dependent variable, never removed. The stored
    // specification is upper-cased while the command's words come as typed,
    // so the names compare without regard to case.
    for (const std::string& name : removed) {
        // Zero can stand for "not found" because the search starts at 1 and index 0 is the
        // dependent variable.
        size_t found = 0;
        for (size_t i = 1; i < members.size() && !found; ++i)
            if (UpperAscii(members[i]) == UpperAscii(name)) found = i;
        if (members.size() < 2 || !found) {
            SetErrorWithChars(kErrorNotInEquation, UpperAscii(name).c_str(), "");
            return nullptr;
        }
        // Each name takes out one member, so naming a variable twice when the equation has it once
        // fails on the second pass with the not-in-equation error.
        members.erase(members.begin() + static_cast<std::ptrdiff_t>(found));
    }
    // Blanks on both sides let a term be searched for as a whole word, also at either end: " AR(1)
    // " cannot match inside " SAR(1) ".
    std::string padded = " " + baseArma + " ";
    for (const std::string& term : SplitLabelWords(removedArma)) {
        const size_t at = UpperAscii(padded).find(" " + UpperAscii(term) + " ");
        if (at == std::string::npos) {
            SetErrorWithChars(kErrorNotInEquation, UpperAscii(" " + term + " ").c_str(), "");
            return nullptr;
        }
        // Removes the term and the blank before it; the blank after it stays and separates the
        // neighbours. Taking AR(1) out of " AR(1) AR(2) " leaves " AR(2) ", ready for the next
        // search.
        padded.erase(at, term.size() + 1);
    }
    const std::string specification = TrimmedBlanks(JoinWords(members) + " " + TrimmedBlanks(padded));
    // Both fits use the same observations: the restricted one leaves out
    // the rows where a removed variable is missing, and, since the AR
    // terms filter the regressors, where it is missing at an AR lag.
    std::vector<int> arLags;
    // The lags come from the base equation, not from the reduced specification. AR terms that are
    // themselves being removed still count, since the unrestricted fit needed those lagged values.
    if (!BaseArLags(eq, arLags)) return nullptr;
    // An empty sample becomes "@ALL" so that a condition has something to follow.
    std::string sampleText = eq.sampleText.empty() ? std::string("@ALL") : eq.sampleText;
    for (const std::string& name : removed) {
        for (const std::string& lagged : LaggedTexts(name, arLags)) {
            // Looked up anew on each pass, because the first condition added brings the IF that
            // later ones must join with AND. Sample "1990 2000", variable X and AR lag 1 give
            // "1990 2000 IF @ISNA(X)=0 AND @ISNA(X(-1))=0".
            const bool hasCondition = UpperAscii(" " + sampleText + " ").find(" IF ") != std::string::npos;
            sampleText += (hasCondition ? " AND @ISNA(" : " IF @ISNA(") + lagged + ")=0";
        }
    }
    std::unique_ptr<Equation> test = EstimateTestEquation(eq, specification, sampleText);
    if (!test) return nullptr;
    if (test->estimates->statistics.GetStat(15) == eq.estimates->statistics.GetStat(15)) {
        SetErrorWithChars(kErrorIllegalVariableList, "", "for exclusion. Test equation does not have relevant restrictions.");
        return nullptr;
    }
    const std::string title = "Redundant Variables: " + UpperAscii(list);
    if (eq.coarseMethod == kMethodQuantile) return ReportQuasiLRTest(*test, eq, *test, title);
    // Here `eq` is the unrestricted model and the test equation the restricted one; the table
    // still prints the test equation.
    return ReportNestedModelTest(*test, eq, *test, title, HasMaNote(eq));
}

namespace {

// A series of the page for the length of a test, taken out again however
// the test ends: the fitted values whose powers a test equation names.
class ScratchSeries {
public:
    // Takes a name that is still free on the page, so no series of the user is replaced. If no
    // name can be had, get() stays null with the error pending, and the caller must check it.
    ScratchSeries(workfile* page, const char* base) : page_(page) {
        const vstring free = page_->GetFreeName(base, true);
        if (ErrorPending()) return;
        made_ = new series(free.c_str(), 1, 1, kSeriesStored);
        name_ = free.c_str();
        page_->AddObject(made_);
    }
    ~ScratchSeries() {
        if (!made_) return;
        page_->RemoveObject(name_.c_str(), 0, false);
        // The page keeps the series of expressions it has computed (the
        // powers of this one among them) by their text; they must not
        // outlive it, or the next series of this name would be read
        // through them.
        ReleaseAutoSeriesCache(page_->autoSeries);
    }
    // Two copies would both remove the same series from the page when they are destroyed, hence no
    // copying.
    ScratchSeries(const ScratchSeries&) = delete;
    ScratchSeries& operator=(const ScratchSeries&) = delete;
    series* get() const { return made_; }
    const std::string& name() const { return name_; }

private:
    workfile* page_;
    series* made_ = nullptr;
    std::string name_;
};

// RESET of an equation that is not a least-squares list regression: the
// test equation, with the powers of a scratch series of the fitted values
// added, is estimated by the equation's own method.
DenseTable* ResetByReestimation(Equation& eq, int terms) {
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) {
        SetError(kErrorNoWorkfile);
        return nullptr;
    }
    // The fitted values d = y - e over the estimation rows, d = y before
    // them (a lagged power then reads the actual values).
    std::vector<double> residuals;
    std::vector<std::vector<double>> columns;
    SavedCoefficients saved;
    // The residuals are computed from the coefficient objects, so the equation's own estimates are
    // put there first. The handler lives in the inner block and is gone before the former contents
    // are restored.
    eq.UpdateCoefs(2, &saved);
    {
        EqHandler handler(eq);
        int intercept = -1;
        // ListColumns can fail without leaving an error; an internal one is set in that case so
        // that the check after the restore stops the test.
        if (!ErrorPending() && handler.ComputeResiduals(residuals) && !handler.ListColumns(columns, intercept) &&
            !ErrorPending())
            SetError(kErrorInternal);
    }
    Equation::RestoreCoefs(saved);
    if (ErrorPending()) return nullptr;
    // First and last row with a residual. Gaps between them are possible, which is why the loop
    // that fills the series tests each residual again.
    int last = -1, first = -1;
    for (size_t t = 0; t < residuals.size(); ++t)
        if (!IsMissing(residuals[t])) {
            if (first < 0) first = static_cast<int>(t);
            last = static_cast<int>(t);
        }
    if (first < 0 || columns.empty()) {
        SetError(kErrorInsufficientObservations);
        return nullptr;
    }
    // Declared before the test equation and therefore destroyed after it: the series has to be on
    // the page while the powers are evaluated and the report is built.
    ScratchSeries fitted(page, "FITTED");
    if (!fitted.get()) return nullptr;
    const std::vector<double>& y = columns.front();
    // With residuals on rows 2 to 9, rows 0 and 1 take the actual values, rows 2 to 9 take y minus
    // the residual, and later rows are NA. A row in between without a residual is NA as well.
    for (int t = 0; t < fitted.get()->Count(); ++t) {
        double d = NA;
        if (t < first && t < static_cast<int>(y.size())) d = y[static_cast<size_t>(t)];
        else if (t <= last && !IsMissing(residuals[static_cast<size_t>(t)])) d = y[static_cast<size_t>(t)] - residuals[static_cast<size_t>(t)];
        fitted.get()->SetValue(t, d);
    }
    // The powers go before any ARMA terms.
    std::vector<std::string> words;
    std::string arma;
    SplitArmaTerms(eq.specification, words, arma);
    std::string specification = JoinWords(words);
    // The first power is left out because the fitted values are a combination of the regressors
    // already present. Two terms add the square and the cube, under the scratch series' actual
    // name.
    for (int k = 2; k <= terms + 1; ++k) specification += " " + fitted.name() + "^" + std::to_string(k);
    if (!TrimmedBlanks(arma).empty()) specification += " " + TrimmedBlanks(arma);
    std::unique_ptr<Equation> test = EstimateTestEquation(eq, specification, eq.sampleText);
    if (!test) return nullptr;
    if (eq.coarseMethod == kMethodQuantile) return ReportQuasiLRTest(*test, *test, eq, "Ramsey RESET Test:");
    return ReportNestedModelTest(*test, *test, eq, "Ramsey RESET Test:", HasMaNote(eq));
}

}  // namespace

DenseTable* TestRamseyReset(Equation& eq, const OptionList& options, const std::string& arguments) {
    if (ErrorPending()) return nullptr;
    if (eq.IsPanel()) {
        SetError(kErrorNotForPanelEquations);
        return nullptr;
    }
    const int method = eq.coarseMethod;
    if (method == kMethodBinary || method == kMethodCensored || method == kMethodOrdered || method == kMethodCount ||
        method == kMethodGMM) {
        SetError(kErrorNotWithThisMethod);
        return nullptr;
    }
    if (!eq.estimated || !eq.estimates) {
        SetError(kErrorEstimatesNotValid);
        return nullptr;
    }
    // Negative ends the test, zero leads to the dialog or the default, and a positive number is
    // used as given.
    int terms = NumericTestArgument(options, arguments);
    if (terms < 0) return nullptr;
    // Not given: the number is asked where a dialog may open (Cancel ends
    // with no table), else one term.
    if (terms == 0 && CanShowDialog() && HasDialog("EQ_TEST_RESET")) {
        const std::string typed = AskTestText("", "EQ_TEST_RESET", "1");
        if (typed.empty()) return nullptr;
        terms = std::atoi(typed.c_str());
    }
    // Also catches a dialog text that atoi reads as zero or less.
    if (terms < 1) terms = 1;
    // The test equation is the base regression with the powers of its
    // fitted values added. A least-squares list regression is fitted here
    // as the base regression itself would be; the others are estimated by
    // their own method.
    if (SpecificationAssignmentSign(eq.specification) != std::string::npos) {
        SetError(kErrorListSpecificationRequired);
        return nullptr;
    }
    // Least squares and stepwise equations without ARMA terms go on to the auxiliary regression
    // below. Least squares with ARMA terms, two-stage least squares, ARCH and quantile equations
    // are estimated anew.
    if ((method != kMethodLS && method != kMethodStepwise) || SpecificationHasArmaTerms(eq.specification, nullptr)) {
        if (method != kMethodLS && method != kMethodStepwise && method != kMethodTSLS && method != kMethodArch &&
            method != kMethodQuantile) {
            SetErrorWithChars(kErrorNotAvailableYet, "RESET for this estimation method", "");
            return nullptr;
        }
        return ResetByReestimation(eq, terms);
    }
    ResidualTestData data;
    if (!ReadResidualTestData(eq, data)) return nullptr;
    const std::vector<double>& b = eq.estimates->coefficients;
    AuxiliaryRegression spec;
    spec.dependentName = eq.dependentText ? UpperAscii(*eq.dependentText) : std::string("Y");
    const size_t length = data.residuals.size();
    std::vector<double> fitted(length, NA), actual(length, NA);
    // In a list regression the derivative by a coefficient is its regressor, so the sum of
    // coefficient times derivative is the fitted value; adding the residual gives back the
    // dependent variable. Rows outside the base estimation stay NA.
    for (int t : data.rows) {
        double d = 0;
        for (size_t j = 0; j < data.derivatives.size() && j < b.size(); ++j)
            d += b[j] * data.derivatives[j][static_cast<size_t>(t)];
        fitted[static_cast<size_t>(t)] = d;
        actual[static_cast<size_t>(t)] = d + data.residuals[static_cast<size_t>(t)];
    }
    // The dependent variable must be column 0: the terms below refer to columns by number, with
    // regressor j in column j + 1.
    spec.columns.push_back(actual);
    for (size_t j = 0; j < data.derivatives.size(); ++j) {
        // The column is moved out and left empty, but data.derivatives keeps its number of
        // entries, which the coefficient names further down rely on.
        spec.columns.push_back(std::move(data.derivatives[j]));
        AuxiliaryTerm term;
        term.label = data.labels[j];
        // The constant gets a term without factors, and its column is not referred to.
        if (static_cast<int>(j) != data.constantIndex) term.factors = {static_cast<int>(j + 1)};
        spec.terms.push_back(term);
    }
    const int fittedColumn = static_cast<int>(spec.columns.size());
    spec.columns.push_back(fitted);
    for (int k = 2; k <= terms + 1; ++k) {
        AuxiliaryTerm term;
        term.label = "FITTED^" + std::to_string(k);
        // A power is written as the same column repeated: the cube lists the fitted column three
        // times.
        term.factors.assign(static_cast<size_t>(k), fittedColumn);
        spec.terms.push_back(term);
    }
    // A weighted equation's test equation is weighted as it was, the
    // powers of its (unweighted) fitted values included.
    const bool weighted = !data.weights.empty();
    spec.rowWeights = data.weights;
    // Offers the fit exactly the rows the base regression used, as the report accepts only equal
    // observation counts.
    spec.candidateRows = data.rows;
    spec.dropCollinear = false;
    spec.sampleText = eq.sampleText;
    spec.coefficientNames = eq.coefficientListText ? *eq.coefficientListText : std::string();
    // Names for the added powers continue after the regressors: three regressors and two terms
    // give C(4) and C(5).
    for (int k = 1; k <= terms; ++k)
        spec.coefficientNames += " C(" + std::to_string(static_cast<int>(data.derivatives.size()) + k) + ")";
    AuxiliaryResult fit;
    if (!FitAuxiliaryRegression(spec, fit)) return nullptr;
    // The equation belongs to `fit`, so this reference holds only until the function returns; the
    // report is built before that.
    Equation& test = *fit.equation;
    // The auxiliary regression works on columns, so the specification text shown with the test
    // equation is put together here, with the powers named as in the term labels.
    test.specification = UpperAscii(eq.specification);
    for (int k = 2; k <= terms + 1; ++k) test.specification += " FITTED^" + std::to_string(k);
    test.sampleText = eq.sampleText;
    if (weighted) test.estimates->AddNote("Weighting series: " + WeightSeriesName(eq));
    // No MA note can apply, since equations with ARMA terms took the re-estimation path above.
    return ReportNestedModelTest(test, test, eq, "Ramsey RESET Test:", false);
}

// Maps a view code to its test. The last argument of the heteroskedasticity calls is the kind
// HetTestSpec::Init distinguishes: 3 for ARCH, 4 for White, 0 for the general test whose type
// comes from the options. An unknown code gives null without setting an error.
viewObject* RunSpecificationTest(Equation& eq, int viewCode, const OptionList& options, const std::string& arguments) {
    switch (viewCode) {
        case kEquationViewOmittedTest: return TestOmittedVariables(eq, arguments);
        case kEquationViewRedundantTest: return TestRedundantVariables(eq, arguments);
        case kEquationViewResetTest: return TestRamseyReset(eq, options, arguments);
        case kEquationViewSerialCorrelationTest: return TestSerialCorrelationLM(eq, options, arguments);
        case kEquationViewArchTest: return TestHeteroskedasticity(eq, arguments, options, 3);
        case kEquationViewWhiteTest: return TestHeteroskedasticity(eq, arguments, options, 4);
        case kEquationViewHeteroskedasticityTest: return TestHeteroskedasticity(eq, arguments, options, 0);
        default: return nullptr;
    }
}
