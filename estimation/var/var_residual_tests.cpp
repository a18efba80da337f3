// The residual test views of a VAR: cross-correlations, portmanteau Q
// statistics, LM serial correlation tests, multivariate normality tests
// and the White heteroskedasticity tests, each optionally saved as a
// matrix.
#include <cmath>
#include <cstdlib>
#include <memory>

#include "command/command_processor.h"
#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/format_significant.h"
#include "core/text/specification_text.h"
#include "core/text/vstring.h"
#include "estimation/var/johansen/johansen_spec.h"
#include "estimation/var/multivariate_diagnostics.h"
#include "estimation/var/residual_test_dialogs.h"
#include "estimation/var/svar_results.h"
#include "estimation/var/var.h"
#include "estimation/var/var_estimation.h"
#include "estimation/var/var_text.h"
#include "estimation/var/var_view_helpers.h"
#include "graph/graph.h"
#include "numerics/sampling/test_statistic_probabilities.h"
#include "output/table/dense_table.h"
#include "workfile/pages/workfile.h"

namespace {

// A view first checks that estimates exist, settles its options or dialog, and remembers the
// choice in viewSettings or normalityFactor. VarResidualWork then rebuilds the residuals and
// regressors, and its diagnostics object fills a VarMatrix with the statistics. That matrix is
// stored under the save name, if one was given, before being laid out as a table. Names are
// checked ahead of the computation, so an unusable one stops the view early. The correlogram's
// graph form is the exception: it neither checks nor stores a name. Methods return null when a
// step fails or a dialog is cancelled.
constexpr unsigned kLeft = 0, kRight = 2, kCentred = 4;

// The VAR's residuals and regressors over the range of its estimation
// rows, series-major, NA outside the rows; and the diagnostics over them.
struct VarResidualWork {
    explicit VarResidualWork(VAR& var) : area(var) {}
    // Must succeed before the other members are used: until then the sizes are zero and
    // diagnostics is null. It fails with an error pending, either one already set or one raised
    // here when no row is usable.
    bool Prepare() {
        if (ErrorPending() || !area.BuildRegressors(false)) return false;
        const std::vector<int>& rows = area.rows;
        if (rows.empty()) {
            SetError(kErrorInsufficientObservations);
            return false;
        }
        // The rows must be in ascending order, since the first and last alone fix the span. Rows
        // 3, 4 and 6 give first = 3 and span = 4, although only three observations exist.
        first = rows.front();
        span = rows.back() - first + 1;
        k = static_cast<int>(area.endogenous.size());
        m = static_cast<int>(area.regressors.size());
        const size_t n = rows.size();
        const std::vector<double> e = area.Residuals();
        const std::vector<double> x = area.Gather(area.regressors, rows);
        // Both arrays start as NA so that a gap between estimation rows stays missing. Closing up
        // the rows instead would make lagged products pair observations that are not really that
        // many periods apart.
        std::vector<double> residuals(static_cast<size_t>(k) * static_cast<size_t>(span), NA);
        regressors.assign(static_cast<size_t>(m) * static_cast<size_t>(span), NA);
        // Two layouts meet here: the gathered arrays are packed, series i starting at i * n, while
        // the targets are spread over the span, series i starting at i * span. With rows 3, 4 and
        // 6, the packed observations 0, 1 and 2 go to offsets 0, 1 and 3, and offset 2 keeps its
        // NA.
        for (size_t t = 0; t < n; ++t) {
            const size_t offset = static_cast<size_t>(rows[t] - first);
            for (int i = 0; i < k; ++i)
                residuals[static_cast<size_t>(i) * static_cast<size_t>(span) + offset] = e[static_cast<size_t>(i) * n + t];
            for (int j = 0; j < m; ++j)
                regressors[static_cast<size_t>(j) * static_cast<size_t>(span) + offset] = x[static_cast<size_t>(j) * n + t];
        }
        // The residuals are moved into the diagnostics object, but the regressors stay here
        // because the LM and White tests take them as an argument.
        diagnostics = std::make_unique<multivariateDiagnostics>(k, span, std::move(residuals), std::vector<char>());
        return !ErrorPending();
    }
    std::string SpanText() { return RowSpanText(*area.page, area.rows); }
    // Counts the rows actually used, not the span, so gaps are left out: rows 3, 4 and 6 count as
    // 3. The sample headers and the asymptotic standard error rest on this number.
    long long Count() const { return static_cast<long long>(area.rows.size()); }

    VAREstimationWork area;
    int first = 0, span = 0, k = 0, m = 0;
    std::vector<double> regressors;
    std::unique_ptr<multivariateDiagnostics> diagnostics;
};

// Either keyword is accepted, and when several options carry a name the last non-empty one wins.
// An empty result means that nothing is to be stored.
std::string SaveName(const OptionList* options, const char* first, const char* second) {
    std::string name;
    for (int i = 0; options && i < OptionList::kMaxOptions; ++i) {
        const std::string value = KeyedOptionValue(options->items[i], first, second);
        if (!value.empty()) name = value;
    }
    return name;
}

// The return value tells the views whether a lag count was typed, in which case they skip their
// dialog. The scan does not stop at the first match, so later numbers are read too.
bool NumberOption(const OptionList* options, int* value) {
    bool found = false;
    for (int i = 0; options && i < OptionList::kMaxOptions; ++i)
        if (NumericOptionWord(options->items[i], value)) found = true;
    return found;
}

// Only the option is converted to upper case, so the words passed in must already be upper case or
// they can never match.
bool HasWord(const OptionList* options, std::initializer_list<const char*> words) {
    for (int i = 0; options && i < OptionList::kMaxOptions; ++i) {
        const std::string word = UpperVarText(options->items[i].c_str());
        for (const char* w : words)
            if (word == w) return true;
    }
    return false;
}

// The error is set here, so callers need only return null.
bool CheckEstimated(VAR& var) {
    if (ErrorPending()) return false;
    if (!var.IsEstimated()) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "VAR", "");
        return false;
    }
    return true;
}

// The trailing blank is part of the result, because titles are made by appending directly to it.
std::string Prefix(const VAR& var) { return var.type == 1 ? "VEC " : "VAR "; }

std::string Cell(double value) { return FormatSignificant(value, 9).c_str(); }

// The label of series v lagged l periods: the name, with "(-l)" after it
// (in parentheses first when the name is an expression).
std::string LaggedLabel(const std::string& name, int lag) {
    if (lag == 0) return name;
    vstring text(name.c_str());
    ParenthesiseIfCompound(text);
    return std::string(text.c_str()) + "(-" + std::to_string(lag) + ")";
}

// An empty name counts as success, so callers can call this unconditionally. The suffix completes
// the description of the stored matrix with the view and its arguments, such as ".qstats(12)".
bool SaveResult(const VarMatrix& values, const std::string& name, VAR& var, const std::string& suffix) {
    if (name.empty()) return true;
    StoreVarMatrix(values, name, "Created by " + LowerObjectName(var) + suffix);
    return !ErrorPending();
}

// Two or more exogenous terms call for the note whatever they are, whereas a single one does so
// only if it has a source. A lone term with a null source therefore leaves the portmanteau table
// without the warning.
bool ExogenousNoteNeeded(const VAREstimationWork& area) {
    if (area.exogenous.size() >= 2) return true;
    return area.exogenous.size() == 1 && area.exogenous[0].source != nullptr;
}

}  // namespace

// The layout is held in viewSettings[1]: 0 orders by lag, 1 by variable and 2 draws the graph. It
// goes back to the graph on every call, so a table has to be asked for each time, while the lag
// count in viewSettings[2] carries over and is also written to the VAR's workfile record.
viewObject* VAR::ShowResidualCorrelogram(const OptionList* options) {
    viewSettings[1] = 2;
    if (!CheckEstimated(*this)) return nullptr;
    int lags = viewSettings[2];
    const bool numeric = NumberOption(options, &lags);
    // The tests run in sequence without else, so when options conflict the later test wins: BYSER
    // or BYVAR beats BYLAG, which beats GRAPH.
    if (HasWord(options, {"G", "GRAPH"})) viewSettings[1] = 2;
    if (HasWord(options, {"BYLAG"})) viewSettings[1] = 0;
    if (HasWord(options, {"BYSER", "BYVAR"})) viewSettings[1] = 1;
    const std::string saveName = SaveName(options, "SAVE", "NAME");
    if (!numeric && CanShowDialog() && HasDialog("MRES_MultCorrelogram")) {
        CorrelogramDialogRecord record;
        InitCorrelogramDialogRecord(record, viewSettings[1], lags, false, 4);
        if (RunDialog("MRES_MultCorrelogram", record) != kDialogOk) return nullptr;
        lags = CorrelogramDialogLags(record);
        viewSettings[1] = record.byLag ? 0 : record.byVariable ? 1 : 2;
    }
    // A negative count is read as its size, and the graph needs at least two lags. The adjusted
    // value is what gets remembered, so asking for a graph with 1 lag leaves 2 as the next
    // default.
    lags = std::abs(lags);
    if (viewSettings[1] == 2 && lags < 2) lags = 2;
    viewSettings[2] = lags;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    const bool graph = viewSettings[1] == 2;
    if (!graph && !NameIsFree(page, saveName)) return nullptr;
    VarResidualWork work(*this);
    if (!work.Prepare()) return nullptr;
    const int k = work.k;
    const std::vector<std::string> names = SplitVarWords(endogenousText);
    // Yields an empty label when the text has fewer words than there are series, so that the label
    // list always has exactly k entries; the layout takes its series count from that list.
    auto nameOf = [&](int i) { return i < static_cast<int>(names.size()) ? names[static_cast<size_t>(i)] : std::string(); };
    if (graph) {
        if (lags >= work.Count()) {
            SetError(kErrorInsufficientObservations);
            return nullptr;
        }
        VarMatrix correlogram;
        // The graph's matrix has one row for each ordered pair of series and one column for each
        // lag from 1, while the table's matrix below has k rows and also includes lag 0, hence its
        // k * (lags + 1) columns.
        correlogram.Reset(k * k, lags);
        if (!work.diagnostics->CorrelogramMatrix(&correlogram, lags, true)) return nullptr;
        return work.diagnostics->CorrelogramGraph(correlogram, endogenousText);
    }
    const bool byVariable = viewSettings[1] == 1;
    VarMatrix result;
    result.Reset(k, k * (lags + 1));
    if (!work.diagnostics->CrossCorrelations(&result, lags, byVariable, true)) return nullptr;
    if (!SaveResult(result, saveName, *this, ".correl(" + std::to_string(lags) + (byVariable ? ",V)" : ",L)")))
        return nullptr;
    // The row count is an allowance: ordered by lag, the body takes lags + 1 blocks of k lines and
    // a rule, and the extra 20 rows hold the titles and notes. Rows left over are hidden at the
    // end.
    auto table = std::make_unique<DenseTable>(k + 1, (k + 1) * (lags + 1) + 20, 150, 0);
    table->SetColumnWidth(0, 190);
    table->SetTitle(vstring((Prefix(*this) + "Residual Cross-Correlations").c_str()));
    int row = 0;
    table->SetTextCharsAndFlags(0, row++, (Prefix(*this) + "Residual Cross-Correlations").c_str(), kLeft);
    table->SetTextCharsAndFlags(0, row++, byVariable ? "Ordered by: variables" : "Ordered by: lags", kLeft);
    table->AddSampleHeader(vstring(work.SpanText().c_str()), work.Count(), row, 1);
    std::vector<std::string> labels;
    for (int i = 0; i < k; ++i) labels.push_back(nameOf(i));
    LayOutCrossCorrelations(*table, row, result, labels, lags, byVariable, static_cast<int>(work.Count()));
    ++row;
    table->HideRowsFrom(row);
    return table.release();
}

Table* VAR::ShowPortmanteau(const OptionList* options) {
    if (!CheckEstimated(*this)) return nullptr;
    int lags = viewSettings[3];
    const bool numeric = NumberOption(options, &lags);
    const std::string saveName = SaveName(options, "NAME", "SAVE");
    const std::vector<int> lagList = LagList();
    // The largest lag and the number of lags differ when the lag list has gaps: lags 1, 2 and 4
    // give largest = 4 but lagTerms = 3. The largest lag decides where the test is valid, while
    // the number of terms enters the degrees of freedom. Taking the last entry relies on the list
    // being in ascending order.
    const int largest = lagList.empty() ? 0 : lagList.back();
    const int lagTerms = static_cast<int>(lagList.size());
    if (!numeric && CanShowDialog() && HasDialog("LagSpec")) {
        if (lags < largest + 1) lags = largest + 1;
        if (!PromptLagCount(lags)) return nullptr;
    }
    viewSettings[3] = lags;
    // At least one tested lag must lie beyond the VAR's largest lag, or the table would have no
    // valid row. A VAR with lags up to 2 and nobs = 100 accepts 3 to 99. The setting is stored
    // before this test, so a rejected count is still the next default.
    if (lags >= nobs || lags <= largest) {
        SetError(kErrorPortmanteauLagOrder);
        return nullptr;
    }
    if (!NameIsFree(ActivePageOf(GetCurrentWorkfile()), saveName)) return nullptr;
    VarResidualWork work(*this);
    if (!work.Prepare()) return nullptr;
    const int k = work.k;
    VarMatrix result;
    // Row 0 receives the Q statistics and row 1 the adjusted ones, with lag j in column j - 1.
    result.Reset(2, lags);
    if (!work.diagnostics->PortmanteauTest(&result)) return nullptr;
    if (!SaveResult(result, saveName, *this, ".qstats(" + std::to_string(lags) + ")")) return nullptr;
    const std::string title = Prefix(*this) + "Residual Portmanteau Tests for Autocorrelations";
    auto table = std::make_unique<DenseTable>(6, lags + 50, 80, 0);
    table->SetColumnWidth(1, 120);
    table->SetColumnWidth(3, 120);
    table->SetTitle(vstring(title.c_str()));
    int row = 0;
    table->SetTextCharsAndFlags(0, row++, title.c_str(), kLeft);
    table->SetTextCharsAndFlags(0, row++, ("Null Hypothesis: no residual autocorrelations up to lag " + std::to_string(lags)).c_str(), kLeft);
    table->AddSampleHeader(vstring(work.SpanText().c_str()), work.Count(), row, 1);
    static const char* const kHeads[] = {"Lags", "Q-Stat", "Prob.", "Adj Q-Stat", "Prob.", "df"};
    for (int c = 0; c < 6; ++c) table->SetTextCharsAndFlags(c, row, kHeads[c], kCentred);
    ++row;
    table->SetRowRule(row++);
    // df_j = k^2 (j - 1) - (k (k (L - 2) + d) + m). A VAR has d = k and
    // m = 0, so df_j = k^2 (j - L). A VEC estimates r adjustment columns
    // (d = r), m is the df of its test of binding restrictions (0 without
    // them), and its L counts the lags of the levels form, the lagged
    // differences plus one: df_j = k^2 (j - L_diff) - k r - m, which
    // without restrictions is the asymptotic df of the portmanteau test of
    // a cointegrated VAR.
    int levelLags = lagTerms, deterministic = k, restrictionDf = 0;
    if (type == 1) {
        levelLags = lagTerms + 1;
        deterministic = rank;
        // The restrictions lower the degrees of freedom only when they are imposed and their test
        // has a positive df; otherwise restrictionDf stays 0.
        if (cointegrationSpec && imposeRestrictions && cointegrationSpec->lrDegrees > 0)
            restrictionDf = cointegrationSpec->lrDegrees;
    }
    for (int j = 1; j <= lags; ++j) {
        // For a VAR with k = 2 and lags 1 and 2, j = 3 gives 4 * 2 - 2 * (2 * 0 + 2) = 4, which is
        // k^2 (3 - 2). For a VEC with k = 2, one lagged difference and rank 1, levelLags is 2 and
        // j = 2 gives 4 * 1 - 2 * (2 * 0 + 1) = 2.
        const int df = k * k * (j - 1) - (k * (k * (levelLags - 2) + deterministic) + restrictionDf);
        table->SetTextCharsAndFlags(0, row, std::to_string(j).c_str(), kCentred);
        table->SetNumberSpecAndFlags(1, row, result(0, j - 1), -9, kRight);
        table->SetNumberSpecAndFlags(3, row, result(1, j - 1), -9, kRight);
        // Both conditions are needed. With only lags 1 and 4 and k = 2, j = 3 has df = 4 yet lies
        // within the VAR order. Conversely, a VEC's rank and restriction terms can bring df to
        // zero beyond the largest lag: in the VEC example above, a restriction df of 2 leaves 0 at
        // j = 2. The statistics are still shown, but without probabilities.
        if (j <= largest || df < 1) {
            for (int c : {2, 4, 5}) table->SetTextCharsAndFlags(c, row, "NA*", kCentred);
        } else {
            table->SetNumberSpecAndFlags(2, row, ChiSquareProb(result(0, j - 1), df), 6.4, kRight);
            table->SetNumberSpecAndFlags(4, row, ChiSquareProb(result(1, j - 1), df), 6.4, kRight);
            table->SetTextCharsAndFlags(5, row, std::to_string(df).c_str(), kCentred);
        }
        ++row;
    }
    table->SetRowRule(row++);
    table->SetTextCharsAndFlags(0, row++, "*The test is valid only for lags larger than the VAR lag order.", kLeft);
    table->SetTextCharsAndFlags(0, row++, "df is degrees of freedom for (approximate) chi-square distribution", kLeft);
    if (ExogenousNoteNeeded(work.area))
        table->SetTextCharsAndFlags(0, row++, "*df and Prob. may not be valid for models with exogenous variables", kLeft);
    ++row;
    table->HideRowsFrom(row);
    return table.release();
}

Table* VAR::ShowLmSerialCorrelation(const OptionList* options) {
    if (!CheckEstimated(*this)) return nullptr;
    int lags = viewSettings[4];
    const bool numeric = NumberOption(options, &lags);
    const std::string saveName = SaveName(options, "SAVE", "NAME");
    if (!numeric && CanShowDialog() && HasDialog("LagSpec")) {
        // The dialog's starting value is raised to one more than the number of lag terms. This
        // only affects what is proposed: a count given as an option is not held to that minimum.
        const int lagTerms = static_cast<int>(LagList().size());
        if (lags < lagTerms + 1) lags = lagTerms + 1;
        if (!PromptLagCount(lags)) return nullptr;
    }
    if (lags >= nobs) {
        SetError(kErrorInsufficientObservations);
        return nullptr;
    }
    lags = std::abs(lags);
    viewSettings[4] = lags;
    if (!NameIsFree(ActivePageOf(GetCurrentWorkfile()), saveName)) return nullptr;
    VarResidualWork work(*this);
    if (!work.Prepare()) return nullptr;
    const int k = work.k;
    VarMatrix result;
    // Unlike the portmanteau test, this one needs the regressors as well as the residuals. The
    // result is passed unsized; the code below reads the statistic for lag j from row 0, column j
    // - 1.
    if (!work.diagnostics->SerialCorrelationLMTest(work.regressors, work.m, lags, &result)) return nullptr;
    if (!SaveResult(result, saveName, *this, ".lmstats(" + std::to_string(lags) + ")")) return nullptr;
    const std::string title = Prefix(*this) + "Residual Serial Correlation LM Tests";
    auto table = std::make_unique<DenseTable>(3, lags + 50, 120, 0);
    table->SetColumnWidth(0, 80);
    table->SetTitle(vstring(title.c_str()));
    int row = 0;
    table->SetTextCharsAndFlags(0, row++, title.c_str(), kLeft);
    table->SetTextCharsAndFlags(0, row++, ("Null Hypothesis: no serial correlation at lag order " + std::to_string(lags)).c_str(), kLeft);
    table->AddSampleHeader(vstring(work.SpanText().c_str()), work.Count(), row, 1);
    static const char* const kHeads[] = {"Lags", "LM-Stat", "Prob"};
    for (int c = 0; c < 3; ++c) table->SetTextCharsAndFlags(c, row, kHeads[c], kCentred);
    ++row;
    table->SetRowRule(row++);
    for (int j = 1; j <= lags; ++j) {
        table->SetTextCharsAndFlags(0, row, std::to_string(j).c_str(), kCentred);
        table->SetNumberSpecAndFlags(1, row, result(0, j - 1), -9, kRight);
        // The df is the same at every lag, k^2, so it appears once in the footnote rather than in
        // a column; three equations give 9.
        table->SetNumberSpecAndFlags(2, row++, ChiSquareProb(result(0, j - 1), k * k), 6.4, kRight);
    }
    table->SetRowRule(row++);
    table->SetTextCharsAndFlags(0, row++, ("Probs from chi-square with " + std::to_string(k * k) + " df.").c_str(), kLeft);
    table->HideRowsFrom(row);
    return table.release();
}

// Codes 1, 2 and 3 set the covariance, correlation and structural buttons, and any other value
// falls back to Cholesky. The whole record is reset first, so a caller must fill its other fields
// afterwards, as ShowNormality does with var.
void VAR::GetNormalityFactorChoice(NormalityDialogRecord& record) const {
    record = NormalityDialogRecord();
    if (normalityFactor == 2) record.correlation = 1;
    else if (normalityFactor == 1) record.covariance = 1;
    else if (normalityFactor == 3) record.structural = 1;
    else record.cholesky = 1;
}

// The inverse of GetNormalityFactorChoice. If several flags are set, correlation comes before
// covariance and covariance before structural; with none of these set the choice is Cholesky.
void VAR::SetNormalityFactorChoice(const NormalityDialogRecord& record) {
    normalityFactor = record.correlation ? 2 : record.covariance ? 1 : record.structural ? 3 : 0;
}

Table* VAR::ShowNormality(const OptionList* options) {
    if (!CheckEstimated(*this)) return nullptr;
    const std::string saveName = SaveName(options, "SAVE", "NAME");
    bool factorGiven = false;
    for (int i = 0; options && i < OptionList::kMaxOptions; ++i) {
        const std::string value = KeyedOptionValue(options->items[i], "F", "FACTOR");
        if (value.empty()) continue;
        // Giving the keyword with any value suppresses the dialog. A value not in the list below
        // leaves the remembered factor as it was.
        factorGiven = true;
        if (value == "CHOL") normalityFactor = 0;
        else if (value == "COV") normalityFactor = 1;
        else if (value == "COR") normalityFactor = 2;
        else if (value == "SVAR") normalityFactor = 3;
    }
    if (!factorGiven && CanShowDialog() && HasDialog("MRES_MultJBera")) {
        NormalityDialogRecord record;
        GetNormalityFactorChoice(record);
        record.var = this;
        if (RunDialog("MRES_MultJBera", record) != kDialogOk) return nullptr;
        SetNormalityFactorChoice(record);
    }
    const bool structural = structuralResults && structuralResults->HasEstimates() && structuralResults->factorMatrix.Present();
    // Without structural estimates and their factor matrix there is nothing to standardise with,
    // so the choice drops to Cholesky. It is changed in the member itself, so the table, the saved
    // description and the next call agree with the test actually run.
    if (normalityFactor == 3 && !structural) normalityFactor = 0;
    if (!NameIsFree(ActivePageOf(GetCurrentWorkfile()), saveName)) return nullptr;
    VarResidualWork work(*this);
    if (!work.Prepare()) return nullptr;
    const int k = work.k;
    VarMatrix result;
    // Rows 0 and 1 hold skewness and its chi-square, rows 2 and 3 kurtosis and its chi-square.
    // Columns 0 to k - 1 are the components and column k is the joint test.
    result.Reset(4, k + 1);
    bool done = false;
    if (normalityFactor == 3) {
        // The components are F^-1 u for the impulse factor F = A^-1 B; the
        // test takes the factor in its upper (transposed) orientation.
        const VarMatrix& f = structuralResults->factorMatrix;
        // The entry at position i * k + j is f(j, i), so with k = 2, position 1 receives f(1, 0).
        std::vector<double> upper(static_cast<size_t>(k) * static_cast<size_t>(k));
        for (int i = 0; i < k; ++i)
            for (int j = 0; j < k; ++j) upper[static_cast<size_t>(i) * static_cast<size_t>(k) + static_cast<size_t>(j)] = f(j, i);
        done = work.diagnostics->FactorNormalityTest(&result, &upper);
    } else if (normalityFactor == 0) {
        done = work.diagnostics->FactorNormalityTest(&result, nullptr);
    } else {
        done = work.diagnostics->SquareRootNormalityTest(&result, normalityFactor == 1);
    }
    if (!done) return nullptr;
    // Both lists are indexed by normalityFactor, so their order must follow the codes 0 to 3, and
    // a new code needs an entry in each.
    static const char* const kSuffix[] = {"(factor=chol)", "(factor=cov)", "(factor=cor)", "(factor=svar)"};
    static const char* const kMethod[] = {"Cholesky (Lutkepohl)", "Residual Covariance (Urzua)",
                                          "Residual Correlation (Doornik-Hansen)", "Estimated from Structural VAR"};
    if (!SaveResult(result, saveName, *this, std::string(".jbera") + kSuffix[normalityFactor])) return nullptr;
    const std::string title = Prefix(*this) + "Residual Normality Tests";
    auto table = std::make_unique<DenseTable>(5, 3 * k + 68, 120, 0);
    table->SetTitle(vstring(title.c_str()));
    int row = 0;
    table->SetTextCharsAndFlags(0, row++, title.c_str(), kLeft);
    table->SetTextCharsAndFlags(0, row++, (std::string("Orthogonalization: ") + kMethod[normalityFactor]).c_str(), kLeft);
    table->SetTextCharsAndFlags(0, row++, "Null Hypothesis: residuals are multivariate normal", kLeft);
    table->AddSampleHeader(vstring(work.SpanText().c_str()), work.Count(), row, 1);
    ++row;
    LayOutNormalityBlocks(*table, row, result, k, normalityFactor == 1);
    table->HideRowsFrom(row);
    return table.release();
}

// The caller's row is advanced past everything written here, so it can carry on directly below.
// The result must have one row for each label and labels.size() * (lags + 1) columns, in the order
// that byVariable states.
void LayOutCrossCorrelations(Table& table, int& row, const VarMatrix& result, const std::vector<std::string>& labels,
                             int lags, bool byVariable, int observations) {
    const int k = static_cast<int>(labels.size());
    for (int w = 0; w < k; ++w) table.SetTextCharsAndFlags(w + 1, row, labels[static_cast<size_t>(w)].c_str(), kCentred);
    ++row;
    table.SetRowRule(row++);
    // Takes the variable first and the lag second whatever the ordering, which is why the loop
    // below swaps its counters. With two series and 3 lags, series 1 at lag 2 is read from column
    // 1 * 4 + 2 = 6 when ordered by variable, and from column 2 * 2 + 1 = 5 when ordered by lag.
    auto line = [&](int v, int l) {
        table.SetTextCharsAndFlags(0, row, LaggedLabel(labels[static_cast<size_t>(v)], l).c_str(), kCentred);
        for (int w = 0; w < k; ++w)
            table.SetNumberSpecAndFlags(w + 1, row, result(w, byVariable ? v * (lags + 1) + l : l * k + v), -9, kRight);
        ++row;
    };
    for (int outer = 0; outer < (byVariable ? k : lags + 1); ++outer) {
        for (int inner = 0; inner < (byVariable ? lags + 1 : k); ++inner) byVariable ? line(outer, inner) : line(inner, outer);
        table.SetRowRule(row++);
    }
    // The error is 1 / sqrt(T), so 100 observations give 0.1. It does not apply to lag 0, so a
    // table holding only that lag omits the note.
    if (lags >= 1)
        table.SetTextCharsAndFlags(0, row++,
                                   ("Asymptotic standard error (lag>0): " + Cell(1 / std::sqrt(static_cast<double>(observations)))).c_str(),
                                   kLeft);
}

// Writes the skewness, kurtosis and Jarque-Bera blocks in turn and leaves row below them. The
// urzua flag changes only the joint Jarque-Bera line, so it must match the test that filled the
// result.
void LayOutNormalityBlocks(Table& table, int& row, const VarMatrix& result, int k, bool urzua) {
    for (int block = 0; block < 2; ++block) {
        // The skewness block starts at result row 0 and the kurtosis block at row 2, each with its
        // chi-square in the row after.
        const int r = block == 0 ? 0 : 2;
        static const char* const kHeads[2][5] = {{"Component", "Skewness", "Chi-sq", "df", "Prob."},
                                                 {"Component", "Kurtosis", "Chi-sq", "df", "Prob."}};
        for (int c = 0; c < 5; ++c) table.SetTextCharsAndFlags(c, row, kHeads[block][c], kCentred);
        ++row;
        table.SetRowRule(row++);
        for (int j = 0; j < k; ++j) {
            table.SetTextCharsAndFlags(0, row, std::to_string(j + 1).c_str(), kCentred);
            table.SetNumberSpecAndFlags(1, row, result(r, j), -9, kRight);
            table.SetNumberSpecAndFlags(2, row, result(r + 1, j), -9, kRight);
            table.SetTextCharsAndFlags(3, row, "1", kCentred);
            table.SetNumberSpecAndFlags(4, row++, ChiSquareProb(result(r + 1, j), 1), 6.4, kRight);
        }
        table.SetRowRule(row++);
        table.SetTextCharsAndFlags(0, row, "Joint", kCentred);
        // The joint line has no skewness or kurtosis of its own, so column 1 stays blank. Its
        // chi-square has k df, one for each component.
        table.SetNumberSpecAndFlags(2, row, result(r + 1, k), -9, kRight);
        table.SetTextCharsAndFlags(3, row, std::to_string(k).c_str(), kCentred);
        table.SetNumberSpecAndFlags(4, row++, ChiSquareProb(result(r + 1, k), k), 6.4, kRight);
        table.SetRowRule(row++);
        ++row;
    }
    static const char* const kHeads[] = {"Component", "Jarque-Bera", "df", "Prob."};
    for (int c = 0; c < 4; ++c) table.SetTextCharsAndFlags(c, row, kHeads[c], kCentred);
    ++row;
    table.SetRowLine(row++, 0, 3);
    for (int j = 0; j < k; ++j) {
        // Adds the skewness and kurtosis chi-squares, each with 1 df, which gives the 2 df printed
        // beside it.
        const double jb = result(1, j) + result(3, j);
        table.SetTextCharsAndFlags(0, row, std::to_string(j + 1).c_str(), kCentred);
        table.SetNumberSpecAndFlags(1, row, jb, -9, kRight);
        table.SetTextCharsAndFlags(2, row, "2", kCentred);
        table.SetNumberSpecAndFlags(3, row++, ChiSquareProb(jb, 2), 6.4, kRight);
    }
    table.SetRowLine(row++, 0, 3);
    // The covariance form also tests cross moments, so its joint statistic is not the sum of the
    // two blocks and is read from the otherwise unprinted cell (0, k).
    const double joint = urzua ? result(0, k) : result(1, k) + result(3, k);
    // The first formula counts the distinct third and fourth moments, so the division is exact
    // provided the product is formed first. For k = 2 it is 2 * 3 * 4 * 9 / 24 = 9, from 4 third
    // and 5 fourth moments, against 2 * 2 = 4 for the other factors.
    const int df = urzua ? k * (k + 1) * (k + 2) * (k + 7) / 24 : 2 * k;
    table.SetTextCharsAndFlags(0, row, "Joint", kCentred);
    table.SetNumberSpecAndFlags(1, row, joint, -9, kRight);
    table.SetTextCharsAndFlags(2, row, std::to_string(df).c_str(), kCentred);
    table.SetNumberSpecAndFlags(3, row++, ChiSquareProb(joint, df), 6.4, kRight);
    table.SetRowLine(row++, 0, 3);
    ++row;
}

Table* VAR::ShowWhiteHeteroskedasticity(const OptionList* options, bool cross) {
    if (!CheckEstimated(*this)) return nullptr;
    // The option can only switch cross terms on; it cannot undo a true argument.
    if (HasWord(options, {"C", "CROSS"})) cross = true;
    const std::string saveName = SaveName(options, "SAVE", "NAME");
    if (!NameIsFree(ActivePageOf(GetCurrentWorkfile()), saveName)) return nullptr;
    VarResidualWork work(*this);
    if (!work.Prepare()) return nullptr;
    const int k = work.k;
    // One test regression for each distinct pair of residuals, squares included: three equations
    // give 6. The joint results sit in the column after these, at index count.
    const int count = k * (k + 1) / 2;
    VarMatrix result;
    std::string names;
    if (!work.diagnostics->WhiteTest(work.regressors, work.m, &result, &names, cross)) return nullptr;
    if (!SaveResult(result, saveName, *this, ".white")) return nullptr;
    const std::string title = Prefix(*this) + "Residual Heteroskedasticity Tests: " +
                              (cross ? "Includes Cross Terms" : "No Cross Terms (only levels and squares)");
    auto table = std::make_unique<DenseTable>(6, count + 21, 120, 0);
    table->SetColumnWidth(0, 120);
    table->SetTitle(vstring(title.c_str()));
    int row = 0;
    table->SetTextCharsAndFlags(0, row++, title.c_str(), kLeft);
    table->AddSampleHeader(vstring(work.SpanText().c_str()), work.Count(), row, 1);
    ++row;
    table->SetTextCharsAndFlags(0, row++, "   Joint test:", kLeft);
    table->SetRowLine(row++, 0, 2);
    static const char* const kJointHeads[] = {"Chi-sq", "df", "Prob."};
    for (int c = 0; c < 3; ++c) table->SetTextCharsAndFlags(c, row, kJointHeads[c], kCentred);
    ++row;
    table->SetRowLine(row++, 0, 2);
    // In the joint column, row 0 is the chi-square and row 1 its df. Rows 2 and 3 hold the two df
    // of the component F tests and row 4 the df of their chi-squares, so this column does not
    // follow the row meanings of the component columns.
    table->SetNumberSpecAndFlags(0, row, result(0, count), -9, kRight);
    table->SetTextCharsAndFlags(1, row, std::to_string(static_cast<long long>(result(1, count))).c_str(), kCentred);
    table->SetNumberSpecAndFlags(2, row++, ChiSquareProb(result(0, count), result(1, count)), 6.4, kRight);
    table->SetRowLine(row++, 0, 2);
    ++row;
    table->SetTextCharsAndFlags(0, row++, "   Individual components:", kLeft);
    table->SetRowRule(row++);
    // The df are shared by the component tests and so go into the headings. These strings must
    // stay alive until the headings are written, because heads keeps only pointers to their text.
    const std::string f = "F(" + std::to_string(static_cast<long long>(result(2, count))) + "," +
                          std::to_string(static_cast<long long>(result(3, count))) + ")";
    const std::string chi = "Chi-sq(" + std::to_string(static_cast<long long>(result(4, count))) + ")";
    const char* heads[] = {"Dependent", "R-squared", f.c_str(), "Prob.", chi.c_str(), "Prob."};
    for (int c = 0; c < 6; ++c) table->SetTextCharsAndFlags(c, row, heads[c], kCentred);
    ++row;
    table->SetRowRule(row++);
    const std::vector<std::string> words = SplitVarWords(names);
    for (int d = 0; d < count; ++d) {
        table->SetTextCharsAndFlags(0, row, d < static_cast<int>(words.size()) ? words[static_cast<size_t>(d)].c_str() : "",
                                    kCentred);
        // For a component, rows 0 to 4 are R-squared, F, its probability, chi-square and its
        // probability. Rows 2 and 4 take the probability format, and the probabilities come from
        // the test itself rather than being computed here.
        for (int r = 0; r < 5; ++r) table->SetNumberSpecAndFlags(r + 1, row, result(r, d), r == 2 || r == 4 ? 6.4 : -9, kRight);
        ++row;
    }
    table->SetRowRule(row++);
    ++row;
    table->HideRowsFrom(row);
    return table.release();
}
