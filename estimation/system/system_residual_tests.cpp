// The residual series and joint residual tests of a system: MAKERESIDS with
// ordinary or standardised residuals, the portmanteau (QSTATS),
// cross-correlation (CORREL) and normality (JBARA) views, each on a fresh
// handler at the estimates.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "command/command_processor.h"
#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/format_significant.h"
#include "core/text/vstring.h"
#include "data/groups/series_list.h"
#include "data/series/series.h"
#include "estimation/system/system.h"
#include "estimation/system/system_handler.h"
#include "estimation/system/system_residual_options.h"
#include "estimation/system/system_residual_work.h"
#include "estimation/var/multivariate_diagnostics.h"
#include "estimation/var/residual_test_dialogs.h"
#include "estimation/var/var.h"
#include "estimation/var/var_text.h"
#include "estimation/var/var_view_helpers.h"
#include "graph/graph.h"
#include "numerics/sampling/test_statistic_probabilities.h"
#include "output/table/dense_table.h"
#include "workfile/pages/workfile.h"

namespace {

constexpr unsigned kLeft = 0, kRight = 2, kCentred = 4;

// The cast to unsigned char keeps tolower defined for characters above 127, which a signed char
// would pass as negative numbers.
std::string LowerSystemName(System& system) {
    std::string name = system.GetNameChars();
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// An error already pending stops the command without being overwritten. Otherwise a system without
// valid estimates raises an error that names the subject. Each procedure below calls this first,
// because its later steps read the stored results.
bool CheckEstimated(System& system, const char* subject) {
    if (ErrorPending()) return false;
    if (!system.IsEstimated()) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, subject, "");
        return false;
    }
    return true;
}

// "Residual " or "Conditional " and the method of a standardised kind.
std::string OrthogonalisationText(int kind, bool arch) {
    // Only the two square-root methods name their source, the conditional or the residual matrix.
    // Kind 1, and any other value, gives the Cholesky text whatever arch is, so callers ask for a
    // text only when the kind is not 0.
    const std::string source = arch ? "Conditional " : "Residual ";
    if (kind == 2) return source + "Correlation (Doornik-Hansen)";
    if (kind == 3) return source + "Covariance (Urzua)";
    return "Cholesky (Lutkepohl)";
}

// Turns the record's flags into the kind codes that Run takes: 1 Cholesky, 2 correlation, 3
// covariance. The ordinary flag is not read, since 0 is what remains when the other three are
// clear.
int KindOf(const MakeResidOptions& record) {
    return record.cholesky ? 1 : record.correlation ? 2 : record.covariance ? 3 : 0;
}

}  // namespace

// --- the residual work of one view ------------------------------------------------------------

bool SystemResidualWork::Run(int kind, bool conditional) {
    // Order matters here: the coefficients are loaded, the handler reads what is asked for, the
    // coefficients are put back, and only then are the residuals standardised, from the copies now
    // held in this record. M and T must be set before Standardise, which takes all its index
    // arithmetic from them.
    if (ErrorPending()) return false;
    M = system.results.equationCount;
    system.LoadCoefficients(true);
    // The result is kept in a flag instead of returning at once, so that RestoreCoefficients runs
    // on failure too. The inner block ends the handler's life before the coefficient vectors
    // change back under it.
    bool ok = false;
    {
        SysHandler handler(system, true, false);
        ok = handler.PrepareForViews(false) && handler.ResidualsByPosition(residuals);
        if (ok) {
            rows = handler.EstimationRows();
            // The handler's own equation count replaces the one from the stored results, and the
            // residual array is indexed by it from here on.
            M = handler.EquationCount();
            dependents.clear();
            for (int e = 0; e < M; ++e) dependents.push_back(handler.DependentName(e));
            if (conditional) ok = handler.ConditionalCovariances(covariances, presample);
        }
    }
    system.RestoreCoefficients();
    if (!ok || ErrorPending()) return false;
    T = static_cast<int>(rows.size());
    // With kind 0 the residuals stay as read, even when conditional covariances were fetched as
    // well.
    return kind == 0 || Standardise(kind);
}

bool SystemResidualWork::Standardise(int kind) {
    const size_t m = static_cast<size_t>(M), t = static_cast<size_t>(T);
    std::vector<double> w, u(m), x(m);
    // Whether covariances were read decides the mode, not the system's method. When they are held,
    // w is rebuilt at each position from that position's matrix; when not, one w is made before
    // the loop and serves all positions.
    const bool arch = !covariances.empty();
    if (!arch) {
        const std::vector<double>& s = system.results.residCovariance;
        // M came from the handler while this matrix comes from the stored results, so a matrix
        // that is not M by M is refused before it is factored.
        if (s.size() != m * m) {
            SetErrorWithChars(kErrorObjectEstimatesNotValid, "System", "");
            return false;
        }
        if (!StandardisingMatrix(kind, s, M, &w)) return false;
    }
    // The length of one packed symmetric matrix. With three equations it is 3 * 4 / 2 = 6, so the
    // matrix of position 2 starts at element 12 of covariances.
    const size_t order = m * (m + 1) / 2;
    for (size_t p = 0; p < t; ++p) {
        bool present = true;
        for (size_t i = 0; i < m; ++i) {
            // Residuals are stored equation after equation, so equation i at position p is at i *
            // T + p. With T = 100, equation 1 at position 5 is element 105.
            u[i] = residuals[i * t + p];
            if (IsNA(u[i])) present = false;
        }
        if (!present) continue;
        if (arch) {
            // H(t) from its packed lower columns.
            std::vector<double> h(m * m);
            size_t q = p * order;
            // The packed values run down each column from the diagonal. For three equations the
            // order is (0,0), (1,0), (2,0), (1,1), (2,1), (2,2). Each value is written to both
            // halves, so h is a full symmetric matrix.
            for (size_t c = 0; c < m; ++c)
                for (size_t r = c; r < m; ++r) h[r * m + c] = h[c * m + r] = covariances[q++];
            if (!StandardisingMatrix(kind, h, M, &w)) {
                // A conditional covariance without a factor leaves this
                // observation's standardised residuals missing.
                ClearError();
                for (size_t i = 0; i < m; ++i) residuals[i * t + p] = NA;
                continue;
            }
        }
        // Each standardised value is a row of w times the whole residual vector of the position,
        // so it mixes the equations. That is why a position lacking even one residual was skipped
        // above.
        for (size_t i = 0; i < m; ++i) {
            double sum = 0.0;
            for (size_t j = 0; j < m; ++j) sum += w[i * m + j] * u[j];
            x[i] = sum;
        }
        for (size_t i = 0; i < m; ++i) residuals[i * t + p] = x[i];
    }
    return true;
}

// Puts positions back at their distance on the page, so that a lag counts observations and not
// array slots. Rows 5, 6 and 9 give a span of 5 with values in slots 0, 1 and 4 and NA in 2 and 3.
// It needs at least one row, with the rows in ascending order.
std::unique_ptr<multivariateDiagnostics> SystemResidualWork::Diagnostics() const {
    const int first = rows.front();
    const int span = rows.back() - first + 1;
    std::vector<double> values(static_cast<size_t>(M) * static_cast<size_t>(span), NA);
    for (int i = 0; i < M; ++i)
        for (int p = 0; p < T; ++p)
            values[static_cast<size_t>(i) * static_cast<size_t>(span) + static_cast<size_t>(rows[static_cast<size_t>(p)] - first)] =
                residuals[static_cast<size_t>(i) * static_cast<size_t>(T) + static_cast<size_t>(p)];
    return std::make_unique<multivariateDiagnostics>(M, span, std::move(values), std::vector<char>());
}

// Component labels count from 1. Equation names are brought to exactly M entries, padded with
// empty strings when the stored text has fewer words, so callers can index by equation.
std::vector<std::string> SystemResidualWork::Labels(bool components) const {
    std::vector<std::string> labels;
    if (components) {
        for (int i = 0; i < M; ++i) labels.push_back("Comp" + std::to_string(i + 1));
        return labels;
    }
    labels = SplitVarWords(system.results.equationNames);
    labels.resize(static_cast<size_t>(M));
    return labels;
}

std::string SystemResidualWork::SpanText() const {
    // Without a current page the text is empty rather than an error.
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    return page ? RowSpanText(*page, rows) : std::string();
}

// --- MAKERESIDS --------------------------------------------------------------------------------

nobject* System::MakeResiduals(const std::string& arguments, const OptionList& options) {
    if (!CheckEstimated(*this, "System")) return nullptr;
    MakeResidOptions record;
    record.SetDefaults();
    record.ParseOptions(options, true);
    MakeResidDialogRecord dialog(record);
    // The options are parsed first, so the dialog opens on them and its edits replace them. A
    // running program never sees the dialog, and a cancel returns null without raising an error
    // here.
    if (!IsProgramRunning() && HasDialog("SYS_MAKERESID") && RunDialog("SYS_MAKERESID", dialog) != kDialogOk)
        return nullptr;
    if (ErrorPending()) return nullptr;
    const int kind = KindOf(record);
    SystemResidualWork work(*this);
    // Ordinary residuals need no conditional covariances, so these are read only for a
    // standardised kind of an ARCH system. Other systems standardise by the stored residual
    // covariance.
    if (!work.Run(kind, kind != 0 && methodCode == kSystemARCH)) return nullptr;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) {
        SetError(kErrorNoWorkfile);
        return nullptr;
    }
    const std::vector<std::string> names = SplitVarWords(arguments);
    const std::string base = record.baseName[0] ? UpperVarText(record.baseName) : "RESID";
    auto group = std::make_unique<series_list>(work.M);
    for (int e = 0; e < work.M; ++e) {
        std::string name;
        // The names given as arguments go to the first equations in order; the remaining equations
        // take free names made from the base. With three equations and the single argument "A",
        // equation 0 goes to A and the other two get generated names. Surplus arguments are
        // ignored.
        if (e < static_cast<int>(names.size())) {
            name = UpperVarText(names[static_cast<size_t>(e)]);
        } else {
            // The counter restarts for each equation. This relies on the previous series already
            // being on the page when the next free name is sought.
            int counter = 0;
            name = page->MakeFreeName(base.c_str(), &counter).c_str();
        }
        series* target = FindOrMakeSeries(*page, name);
        if (!target) return nullptr;
        // Values go to the page observation of each position, so only estimation rows are assigned
        // here.
        for (int p = 0; p < work.T; ++p)
            target->SetValue(work.rows[static_cast<size_t>(p)],
                             work.residuals[static_cast<size_t>(e) * static_cast<size_t>(work.T) + static_cast<size_t>(p)]);
        group->AddSeries(target, 0, false, -1, true, nullptr);
    }
    const std::string groupName = GroupNameOption(options);
    // An unnamed group that no window shows belongs to nobody: it goes.
    nobject* made = FinishNewObject(group.release(), groupName.c_str(), false, true, nullptr, nullptr, false);
    // Null here means only that no group remains. The residual series have already been written to
    // the page.
    if (made && !made->HasName()) {
        delete made;
        return nullptr;
    }
    return made;
}

// --- QSTATS -------------------------------------------------------------------------------------

Table* System::ShowPortmanteauTest(const OptionList* options) {
    if (!CheckEstimated(*this, "System")) return nullptr;
    const bool arch = methodCode == kSystemARCH;
    MakeResidOptions record;
    // The record starts from lags 12 and 0 with an empty base name, so nothing is saved unless an
    // option names a matrix.
    record.SetDefaultsWithLags(12, 0);
    // Any option at all suppresses the dialog; without options and without a dialog the defaults
    // stand. The standardised kinds are accepted only for an ARCH system.
    if (options && options->count > 0) {
        record.ParseOptions(*options, arch);
    } else if (CanShowDialog() && HasDialog("SYS_LAGSPEC")) {
        SystemLagDialogRecord dialog(record);
        dialog.residualType = arch;
        if (RunDialog("SYS_LAGSPEC", dialog) != kDialogOk) return nullptr;
    }
    int h = 0, p = 0;
    record.GetLagNumbers(&h, &p);
    const std::string saveName = UpperVarText(record.baseName);
    if (ErrorPending()) return nullptr;
    // For other systems the kind is forced to 0, so the test runs on ordinary residuals and no
    // conditional covariances are read.
    const int kind = arch ? KindOf(record) : 0;
    SystemResidualWork work(*this);
    if (!work.Run(kind, kind != 0)) return nullptr;
    // The autocorrelations run over the observations of the sample, not
    // over the equations' stacked count: lag T and beyond have no pair.
    if (!(p < h && h < work.T)) {
        SetError(kErrorPortmanteauLagOrder);
        return nullptr;
    }
    std::unique_ptr<multivariateDiagnostics> diagnostics = work.Diagnostics();
    if (ErrorPending()) return nullptr;
    VarMatrix result;
    // Row 0 receives the Q statistics and row 1 the adjusted ones, with lag j in column j - 1.
    result.Reset(2, h);
    if (!diagnostics->PortmanteauTest(&result)) return nullptr;
    // The name is checked before anything is stored, and the matrix is stored before the table is
    // built, so a failed save returns no table.
    if (!NameIsFree(ActivePageOf(GetCurrentWorkfile()), saveName)) return nullptr;
    if (!saveName.empty()) {
        StoreVarMatrix(result, saveName, "Created by " + LowerSystemName(*this) + ".qstats(" + std::to_string(h) + ")");
        if (ErrorPending()) return nullptr;
    }
    const int m = work.M;
    // The row count is a generous upper bound: h lag rows plus room for titles, sample header and
    // notes. HideRowsFrom cuts off the unused rest at the end.
    auto table = std::make_unique<DenseTable>(6, h + 50, 80, 0);
    table->SetColumnWidth(1, 120);
    table->SetColumnWidth(3, 120);
    table->SetTitle(vstring("System Residual Portmanteau Tests for Autocorrelations"));
    int row = 0;
    table->SetTextCharsAndFlags(0, row++, "System Residual Portmanteau Tests for Autocorrelations", kLeft);
    table->SetTextCharsAndFlags(0, row++, ("Null Hypothesis: no residual autocorrelations up to lag " + std::to_string(h)).c_str(), kLeft);
    if (kind != 0) table->SetTextCharsAndFlags(0, row++, ("Orthogonalization: " + OrthogonalisationText(kind, arch)).c_str(), kLeft);
    table->AddSampleHeader(vstring(work.SpanText().c_str()), work.T, row, 1);
    static const char* const kHeads[] = {"Lags", "Q-Stat", "Prob.", "Adj Q-Stat", "Prob.", "df"};
    for (int c = 0; c < 6; ++c) table->SetTextCharsAndFlags(c, row, kHeads[c], kCentred);
    ++row;
    table->SetRowRule(row++);
    for (int j = 1; j <= h; ++j) {
        table->SetTextCharsAndFlags(0, row, std::to_string(j).c_str(), kCentred);
        table->SetNumberSpecAndFlags(1, row, result(0, j - 1), -9, kRight);
        table->SetNumberSpecAndFlags(3, row, result(1, j - 1), -9, kRight);
        // Up to lag p the degrees of freedom would be zero or negative, so the statistics are
        // shown without a probability.
        if (j <= p) {
            for (int c : {2, 4, 5}) table->SetTextCharsAndFlags(c, row, "NA*", kCentred);
        } else {
            // Each lag beyond p adds m * m degrees of freedom. With two equations and p = 1, lag 3
            // has 2 * 2 * (3 - 1) = 8.
            const int df = m * m * (j - p);
            table->SetNumberSpecAndFlags(2, row, ChiSquareProb(result(0, j - 1), df), 6.4, kRight);
            table->SetNumberSpecAndFlags(4, row, ChiSquareProb(result(1, j - 1), df), 6.4, kRight);
            table->SetTextCharsAndFlags(5, row, std::to_string(df).c_str(), kCentred);
        }
        ++row;
    }
    table->SetRowRule(row++);
    table->SetTextCharsAndFlags(0, row++, "*The test is valid only for lags larger than the System lag order.", kLeft);
    table->SetTextCharsAndFlags(0, row++, "df is degrees of freedom for (approximate) chi-square distribution", kLeft);
    table->SetTextCharsAndFlags(0, row++, "*df and Prob. may not be valid for models with lagged endogenous variables", kLeft);
    table->HideRowsFrom(row);
    return table.release();
}

// --- CORREL -------------------------------------------------------------------------------------

viewObject* System::ShowResidualCorrelogram(const OptionList* options) {
    if (!CheckEstimated(*this, "SYSTEM")) return nullptr;
    const bool arch = methodCode == kSystemARCH;
    // The display is 0 by lag, 1 by variable and 2 graph. The type uses the codes of
    // SetFromTypeCode, which differ from the kinds of Run: type 1 is covariance, which becomes
    // kind 3.
    int h = 12, display = 2, type = 4;
    bool numeric = false;
    std::string saveName;
    // Words are taken in order and a later one overrides an earlier one, so "BYLAG, G" ends as a
    // graph. A null options pointer skips the loop.
    for (int i = 0; options && i < options->count && i < OptionList::kMaxOptions; ++i) {
        const vstring& option = options->items[i];
        int value = 0;
        if (NumericOptionWord(option, &value)) {
            h = value;
            numeric = true;
            continue;
        }
        const std::string saved = KeyedOptionValue(option, "SAVE", "NAME");
        if (!saved.empty()) saveName = saved;
        const std::string word = UpperVarText(option.c_str());
        if (word == "G" || word == "GRAPH") display = 2;
        else if (word == "BYLAG") display = 0;
        else if (word == "BYSER" || word == "BYVAR") display = 1;
        else if (word == "COR") type = 2;
        else if (word == "COV") type = 1;
        else if (word == "CHOL") type = 0;
        else if (word == "O") type = 4;
    }
    // An ARCH system's dialog offers the residual types too.
    if (CanShowDialog() && !numeric && HasDialog(arch ? "SYS_MultCorrelogram" : "MRES_MultCorrelogram")) {
        CorrelogramDialogRecord record;
        InitCorrelogramDialogRecord(record, display, h, arch, type);
        record.residualType = arch;
        if (RunDialog(arch ? "SYS_MultCorrelogram" : "MRES_MultCorrelogram", record) != kDialogOk) return nullptr;
        h = CorrelogramDialogLags(record);
        display = record.byLag ? 0 : record.byVariable ? 1 : 2;
        type = record.sqrtCorrelation ? 2 : record.sqrtCovariance ? 1 : record.cholesky ? 0 : 4;
    }
    // A negative lag count is taken by its size, so -8 means 8. The graph gets at least two lags,
    // while a table may have h = 0 and then shows lag 0 only.
    h = std::abs(h);
    const bool graph = display == 2;
    if (graph && h < 2) h = 2;
    // The graph branch stores no matrix, so a name already in use matters only for the tables.
    if (!graph && !NameIsFree(ActivePageOf(GetCurrentWorkfile()), saveName)) return nullptr;
    MakeResidOptions record;
    // Code 4 selects no standardised kind, so a system that is not ARCH uses ordinary residuals
    // whatever type word was given.
    record.SetFromTypeCode(arch ? type : 4);
    const int kind = KindOf(record);
    SystemResidualWork work(*this);
    if (!work.Run(kind, kind != 0)) return nullptr;
    std::unique_ptr<multivariateDiagnostics> diagnostics = work.Diagnostics();
    if (ErrorPending()) return nullptr;
    // Standardised residuals are combinations of all the equations, so they are labelled as
    // components and not by equation name.
    const bool components = arch && kind != 0;
    const std::vector<std::string> labels = work.Labels(components);
    const int m = work.M;
    if (graph) {
        VarMatrix correlogram;
        // One row for each ordered pair of equations and one column for each lag: two equations
        // and 12 lags give 4 by 12.
        correlogram.Reset(m * m, h);
        if (!diagnostics->CorrelogramMatrix(&correlogram, h, true)) return nullptr;
        std::string names;
        for (const std::string& label : labels) names += (names.empty() ? "" : " ") + label;
        return diagnostics->CorrelogramGraph(correlogram, names);
    }
    const bool byVariable = display == 1;
    VarMatrix result;
    // Holds an m by m block for each lag from 0 to h. Two equations and 12 lags give 2 by 26.
    result.Reset(m, m * (h + 1));
    if (!diagnostics->CrossCorrelations(&result, h, byVariable, true)) return nullptr;
    if (!saveName.empty()) {
        StoreVarMatrix(result, saveName,
                       "Created by " + LowerSystemName(*this) + ".correl(" + std::to_string(h) + (byVariable ? ",V)" : ",L)"));
        if (ErrorPending()) return nullptr;
    }
    // One column is for labels and m are for values. Each lag is allowed m + 1 rows, with 20 more
    // for the headings: for two equations and 12 lags, 13 * 3 + 20 = 59 rows.
    auto table = std::make_unique<DenseTable>(m + 1, (h + 1) * (m + 1) + 20, 150, 0);
    table->SetColumnWidth(0, 190);
    table->SetTitle(vstring("System Residual Cross-Correlations"));
    int row = 0;
    table->SetTextCharsAndFlags(0, row++, "System Residual Cross-Correlations", kLeft);
    if (components) table->SetTextCharsAndFlags(0, row++, ("Orthogonalization: " + OrthogonalisationText(kind, arch)).c_str(), kLeft);
    table->SetTextCharsAndFlags(0, row++, byVariable ? "Ordered by variables" : "Ordered by lags", kLeft);
    table->AddSampleHeader(vstring(work.SpanText().c_str()), work.T, row, 1);
    LayOutCrossCorrelations(*table, row, result, labels, h, byVariable, work.T);
    table->HideRowsFrom(row);
    return table.release();
}

// --- JBARA --------------------------------------------------------------------------------------

Table* System::ShowNormalityTest(const OptionList* options) {
    if (!CheckEstimated(*this, "System")) return nullptr;
    NormalityDialogRecord record;
    std::string saveName;
    int factor = 0;  // 0 Cholesky, 2 correlation, 3 covariance (residual kinds)
    bool factorGiven = false;
    for (int i = 0; options && i < options->count && i < OptionList::kMaxOptions; ++i) {
        const std::string saved = KeyedOptionValue(options->items[i], "SAVE", "NAME");
        if (!saved.empty()) saveName = saved;
        const std::string value = KeyedOptionValue(options->items[i], "F", "FACTOR");
        if (value.empty()) continue;
        factorGiven = true;
        // Any value other than COV or COR selects Cholesky. An option without a factor value
        // leaves both the choice and factorGiven alone, so a save name by itself does not suppress
        // the dialog.
        factor = value == "COV" ? 3 : value == "COR" ? 2 : 1;
    }
    // From here on the factor is 1, 2 or 3, never 0. Run therefore always standardises, and the
    // factor can index the method names below.
    if (factor == 0) factor = 1;
    record.correlation = factor == 2;
    record.covariance = factor == 3;
    record.cholesky = factor == 1;
    if (CanShowDialog() && !factorGiven && HasDialog("MRES_MultJBera")) {
        if (RunDialog("MRES_MultJBera", record) != kDialogOk) return nullptr;
        factor = record.correlation ? 2 : record.covariance ? 3 : 1;
    }
    if (!NameIsFree(ActivePageOf(GetCurrentWorkfile()), saveName)) return nullptr;
    SystemResidualWork work(*this);
    // An ARCH system is standardised position by position with its conditional covariances, so
    // positions without a factor come back as NA and are dropped below.
    if (!work.Run(factor, methodCode == kSystemARCH)) return nullptr;
    // The components over the observations where every equation has one.
    const int m = work.M;
    std::vector<double> v;
    std::vector<int> kept;
    // The kept observations are packed together with no gaps, since this test uses no lags.
    // Diagnostics keeps the gaps for the tests that do.
    for (int p = 0; p < work.T; ++p) {
        bool present = true;
        for (int i = 0; i < m && present; ++i)
            if (IsNA(work.residuals[static_cast<size_t>(i) * static_cast<size_t>(work.T) + static_cast<size_t>(p)])) present = false;
        if (present) kept.push_back(p);
    }
    const int n = static_cast<int>(kept.size());
    if (n == 0) {
        SetError(kErrorInsufficientObservations);
        return nullptr;
    }
    // The stride changes from T to n. With T = 100 and three positions dropped, equation i starts
    // at i * 97 in v but at i * 100 in the residuals.
    v.resize(static_cast<size_t>(m) * static_cast<size_t>(n));
    for (int i = 0; i < m; ++i)
        for (int q = 0; q < n; ++q)
            v[static_cast<size_t>(i) * static_cast<size_t>(n) + static_cast<size_t>(q)] =
                work.residuals[static_cast<size_t>(i) * static_cast<size_t>(work.T) + static_cast<size_t>(kept[static_cast<size_t>(q)])];
    VarMatrix result;
    result.Reset(4, m + 1);
    // The two functions take the dimensions in opposite order: m then n for the Cholesky factor, n
    // then m for the square-root factors. Both are plain counts, so a swap is easy to miss.
    if (factor == 1) multivariateDiagnostics::MomentNormalityStatistics(&result, v, m, n);
    else multivariateDiagnostics::SquareRootNormalityStatistics(&result, v, n, m, factor == 3);
    const char* suffix = factor == 2 ? "(factor=cor)" : factor == 3 ? "(factor=cov)" : "(factor=chol)";
    if (!saveName.empty()) {
        std::string name = LowerSystemName(*this);
        // A system without a name of its own is left out of the matrix's description, which then
        // reads "Created by jbera" and the factor suffix.
        const std::string label = name.empty() || name == "untitled" ? "Created by jbera" : "Created by " + name + ".jbera";
        StoreVarMatrix(result, saveName, label + suffix);
        if (ErrorPending()) return nullptr;
    }
    auto table = std::make_unique<DenseTable>(5, 3 * m + 68, 120, 0);
    table->SetTitle(vstring("System Residual Normality Tests"));
    int row = 0;
    table->SetTextCharsAndFlags(0, row++, "System Residual Normality Tests", kLeft);
    static const char* const kMethods[] = {"none", "Cholesky (Lutkepohl)", "Residual Correlation (Doornik-Hansen)",
                                           "Residual Covariance (Urzua)"};
    table->SetTextCharsAndFlags(0, row++, (std::string("Orthogonalization: ") + kMethods[factor]).c_str(), kLeft);
    table->SetTextCharsAndFlags(0, row++, "Null Hypothesis: residuals are multivariate normal", kLeft);
    // The header reports n, the observations used in the statistics, which can be fewer than the
    // estimation rows.
    table->AddSampleHeader(vstring(work.SpanText().c_str()), n, row, 1);
    ++row;
    LayOutNormalityBlocks(*table, row, result, m, factor == 3);
    table->HideRowsFrom(row);
    return table.release();
}
