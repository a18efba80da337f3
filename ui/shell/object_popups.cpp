// The keyword items of object windows' View and Proc menus.
#include "ui/shell/object_popups.h"

#include <cstring>
#include <map>
#include <set>
#include <string_view>

#include "command/program/program_executor.h"
#include "core/objects/keyword_table.h"
#include "core/objects/nobject.h"
#include "core/text/vstring.h"
#include "ui/kit/base_window.h"
#include "ui/shell/menu_commands.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

// Any kind: the caption a word has wherever it is not said otherwise.
constexpr int kAnyKind = -1;

// One row of the caption table, which ties a keyword to the menu text a user reads.
// KeywordPopupItems reads three different answers from it: no row at all makes it build a caption
// from the word, an empty caption drops the item, and any other text is shown, split at its first
// bar into sub-menu and item.
struct CaptionRow {
    // A ClassDescriptorKind, held as a plain int so that kAnyKind, -1, fits as well. A row of a
    // real kind wins over a kAnyKind row for the same word: LS reads "Specify/&Estimate..." for an
    // equation and "&Estimate..." for a kind without its own LS row.
    int kind;
    // Matched as a whole word without regard to case, so COINT and COINTEGRATION need a row each.
    // Of two rows with the same kind and word, only the first is ever found.
    const char* word;
    // "" gives the word no item (a second spelling of a listed item, a
    // method the estimation dialog chooses, or a command-line formatter);
    // "Sub|Item" puts the item into the sub-menu Sub.
    const char* caption;
    // The popups that list the item (0 ends the list); none given, every
    // popup of the kind that lists its estimates.
    int only[8] = {};
};

// Kind-specific rows first: the lookup takes the first row of the kind,
// then the first of any kind.
constexpr CaptionRow kCaptions[] = {
    // Equations.
    {kClassEquation, "RESULTS", "&Estimation Output"},
    {kClassEquation, "RESIDUAL", "Actual,Fitted,Residual|Actual,Fitted,Residual &Graph"},
    {kClassEquation, "TABLE", "Actual,Fitted,Residual|Actual,Fitted,Residual &Table"},
    {kClassEquation, "COVARIANCE", "Coefficient &Covariance Matrix"},
    {kClassEquation, "IDENT", "Residual Diagnostics|&Correlogram - Q-statistics..."},
    {kClassEquation, "CORRELSQ", "Residual Diagnostics|Correlogram - &Squared Residuals..."},
    {kClassEquation, "HIST", "Residual Diagnostics|&Histogram - Normality Test"},
    {kClassEquation, "AUTO", "Residual Diagnostics|Serial Correlation &LM Test..."},
    {kClassEquation, "ARCHTEST", "Residual Diagnostics|&ARCH LM Test..."},
    {kClassEquation, "WHITE", "Residual Diagnostics|&White Heteroskedasticity Test..."},
    {kClassEquation, "HETTEST", "Residual Diagnostics|H&eteroskedasticity Tests..."},
    {kClassEquation, "WALD", "Coefficient Diagnostics|&Wald Test - Coefficient Restrictions..."},
    {kClassEquation, "ADD", "Coefficient Diagnostics|&Omitted Variables Test..."},
    {kClassEquation, "REDUNDANT", "Coefficient Diagnostics|&Redundant Variables Test..."},
    {kClassEquation, "ELLIPSE", "Coefficient Diagnostics|Confidence &Ellipse..."},
    {kClassEquation, "FACBREAK", "Stability Diagnostics|&Factor Breakpoint Test..."},
    {kClassEquation, "BREAK", "Stability Diagnostics|Chow &Breakpoint Test..."},
    {kClassEquation, "UBREAK", "Stability Diagnostics|&Quandt-Andrews Breakpoint Test..."},
    {kClassEquation, "CHOWFORECAST", "Stability Diagnostics|Chow F&orecast Test..."},
    {kClassEquation, "RESET", "Stability Diagnostics|&Ramsey RESET Test..."},
    {kClassEquation, "RLS", "Stability Diagnostics|Recursive &Estimates (OLS only)..."},
    {kClassEquation, "GARCH", "&Garch Graph|Conditional &Standard Deviation", {38}},
    {kClassEquation, "PREDICT", "E&xpectation-Prediction Table...", {27}},
    {kClassEquation, "MEANS", "Categorical Regressor S&tats", {27, 44, 45, 46}},
    {kClassEquation, "DEPFREQ", "Dependent Variable &Frequencies", {27, 44, 46}},
    {kClassEquation, "ARMA", "&ARMA Structure..."},
    {kClassEquation, "EFFECTS", "&Fixed/Random Effects", {98}},
    {kClassEquation, "TESTFIT", "Goodness-of-Fit Test (&Hosmer-Lemeshow)...", {27}},
    {kClassEquation, "FIXEDTEST", "Fixed/Random Effects Testing|Redundant Fixed &Effects - Likelihood Ratio", {98}},
    {kClassEquation, "RANHAUS", "Fixed/Random Effects Testing|Correlated Random Effects - &Hausman Test", {98}},
    {kClassEquation, "QRPROCESS", "&Quantile Process|&Process Coefficients...", {107}},
    {kClassEquation, "QRSLOPE", "&Quantile Process|Slope &Equality Test...", {107}},
    {kClassEquation, "QRSYMM", "&Quantile Process|&Symmetric Quantiles Test...", {107}},
    {kClassEquation, "TEST", ""},
    {kClassEquation, "LS", "Specify/&Estimate..."},
    {kClassEquation, "TSLS", ""},
    {kClassEquation, "PROBIT", ""},
    {kClassEquation, "LOGIT", ""},
    {kClassEquation, "ARCH", ""},
    {kClassEquation, "GMM", ""},
    {kClassEquation, "EXTREME", ""},
    {kClassEquation, "TOBIT", ""},
    {kClassEquation, "ORDERED", ""},
    {kClassEquation, "COUNT", ""},
    {kClassEquation, "BINARY", ""},
    {kClassEquation, "QREG", ""},
    {kClassEquation, "STEPLS", ""},
    {kClassEquation, "FIT", ""},
    {kClassEquation, "UPDATECOEF", "&Update Coefs from Equation"},
    {kClassEquation, "MAKEREG", "Make Regressor &Group"},
    {kClassEquation, "MAKEGARCH", "Make &GARCH Variance Series...", {39}},
    {kClassEquation, "MAKELIMIT", "Make Ordered &Limit Vector", {48}},
    // Groups.
    {kClassGroup, "STATS", "Descriptive &Stats|&Common Sample"},
    {kClassGroup, "COVARIANCE", "Co&variance Analysis..."},
    {kAnyKind, "CORRELATIONS", "Co&rrelation Matrix"},
    {kAnyKind, "LINE", "&Graph|&Line"},
    {kClassGroup, "CORRELOGRAM", "&Correlogram (1)..."},
    {kClassGroup, "GRAPH", "&Graph|&Line"},
    {kAnyKind, "BAR", "&Graph|&Bar"},
    {kAnyKind, "SPIKE", "&Graph|Sp&ike"},
    {kAnyKind, "AREA", "&Graph|&Area"},
    {kAnyKind, "HILO", "&Graph|&High-Low"},
    {kAnyKind, "ERRBAR", "&Graph|&Error Bar"},
    {kAnyKind, "PIE", "&Graph|&Pie"},
    {kAnyKind, "SCAT", "&Graph|&Scatter"},
    {kAnyKind, "SCATPAIR", "&Graph|Scatter Pai&rs"},
    {kAnyKind, "XYLINE", "&Graph|&XY Line"},
    {kAnyKind, "XYPAIR", "&Graph|XY Line Pairs"},
    {kAnyKind, "XYBAR", "&Graph|XY Bar"},
    {kAnyKind, "XYAREA", "&Graph|XY Area"},
    {kAnyKind, "DISTPLOT", "&Graph|&Distribution..."},
    {kAnyKind, "QQPLOT", "&Graph|&Quantile-Quantile..."},
    {kAnyKind, "SEASPLOT", "&Graph|Seas&onal"},
    {kAnyKind, "BOXPLOT", "&Graph|Bo&xplot"},
    {kAnyKind, "SCATMAT", "&Graph|Scatter &Matrix"},
    {kAnyKind, "DOT", "&Graph|&Dot Plot"},
    {kAnyKind, "BAND", "&Graph|Ba&nd"},
    {kClassGroup, "APPEND", "&Add Series..."},
    {kClassGroup, "DROP", "&Drop Series..."},
    {kClassGroup, "SORT", "&Sort Series..."},
    // Vector autoregressions and systems.
    {kClassVar, "GRAPH", "&Residuals|&Graphs"},
    {kClassVar, "RESIDCOR", "&Residuals|&Correlation Matrix"},
    {kClassVar, "RESIDCOV", "&Residuals|Co&variance Matrix"},
    {kClassVar, "ENDOG", "&Endogenous Table"},
    {kClassVar, "DECOMP", "&Variance Decomposition..."},
    {kClassVar, "SVAROUT", "Estimated A, B &Matrices"},
    {kClassVar, "COINTGRAPH", "Cointegration &Graph"},
    {kClassVar, "LAGLEN", "Lag Structure|Lag &Length Criteria..."},
    {kClassVar, "ARROOTS", "Lag Structure|&AR Roots Table"},
    {kClassVar, "TESTEXOG", "Lag Structure|Granger &Causality/Block Exogeneity Tests"},
    {kClassVar, "TESTLAGS", "Lag Structure|Lag &Exclusion Tests"},
    {kClassVar, "LS", "&Estimate..."},
    {kClassVar, "EC", ""},
    {kClassVar, "MAKEENDOG", "Make Endogenous &Group"},
    {kClassVar, "MAKESYSTEM", "Make &System..."},
    {kClassVar, "MAKECOINT", "Make &Cointegration Group"},
    {kClassVar, "SVAR", "Estimate Structural &Factorization..."},
    {kClassVar, "CLEARTEXT", ""},
    {kClassVar, "APPEND", ""},
    {kClassSystem, "SPEC", "&System Specification"},
    {kClassSystem, "RESIDCOV", "&Residuals|Co&variance Matrix"},
    {kClassSystem, "RESIDCOR", "&Residuals|&Correlation Matrix"},
    {kClassSystem, "RESIDGRAPH", "&Residuals|&Graphs"},
    {kClassSystem, "ENDOG", "&Endogenous Table"},
    {kClassSystem, "JACOBIAN", "&Jacobian"},
    {kClassSystem, "LOGLIKE", "&Log Likelihood Contributions"},
    {kClassSystem, "GARCH", "&Conditional Covariance..."},
    {kClassSystem, "UPDATECOEF", "&Update Coefs from System"},
    {kClassSystem, "LS", "&Estimate..."},
    {kClassSystem, "TSLS", ""},
    {kClassSystem, "WLS", ""},
    {kClassSystem, "WTSLS", ""},
    {kClassSystem, "SUR", ""},
    {kClassSystem, "3SLS", ""},
    {kClassSystem, "FIML", ""},
    {kClassSystem, "GMM", ""},
    {kClassSystem, "ARCH", ""},
    {kClassSystem, "APPEND", ""},
    {kClassSystem, "MAKEENDOG", "Make Endogenous &Group"},
    {kClassSystem, "MAKEGARCH", "Make &GARCH Covariance..."},
    {kClassSystem, "MAKELOGLIKE", "Make &Log Likelihood Series"},
    {kClassSystem, "MAKESYSTEM", ""},
    // Models.
    {kClassModel, "EQS", "&Equations"},
    {kClassModel, "VARS", "&Variables"},
    {kClassModel, "TEXT", "Source &Text"},
    {kClassModel, "UPDATE", "&Update All Links - Recompile model"},
    {kClassModel, "BLOCK", "&Block Structure"},
    {kClassModel, "TRACE", "T&race Output"},
    {kClassModel, "MSG", "Solution &Messages"},
    {kClassModel, "SOLVE", "&Solve Model..."},
    {kClassModel, "SOLVEOPT", "Solve &Options..."},
    {kClassModel, "SCENARIO", "&Scenarios..."},
    {kClassModel, "MAKEGRAPH", "&Make Graph..."},
    {kClassModel, "MAKEGROUP", "Make &Group/Table..."},
    {kClassModel, "MERGE", "Mer&ge..."},
    {kClassModel, "CONTROL", "Solve &Control for Target..."},
    {kClassModel, "ADDASSIGN", "&Add Factors|&Equation Assignment..."},
    {kClassModel, "ADDINIT", "&Add Factors|&Set Values..."},
    {kClassModel, "UNLINK", "&Links|&Break Links..."},
    {kClassModel, "STOCHASTIC", "Stoc&hastic Options..."},
    {kClassModel, "APPEND", ""},
    {kClassModel, "OVERRIDE", ""},
    {kClassModel, "EXCLUDE", ""},
    {kClassModel, "TRACK", ""},
    {kClassModel, "SETTRACE", ""},
    {kClassModel, "INNOV", ""},
    // Pools.
    {kClassPool, "DESCRIBE", "&Descriptive Statistics..."},
    {kClassPool, "RESIDUAL", "&Residuals|&Table"},
    {kClassPool, "RESIDUALGRAPH", "&Residuals|&Graphs"},
    {kClassPool, "RESIDCOV", "&Residuals|Co&variance Matrix"},
    {kClassPool, "RESIDCOR", "&Residuals|&Correlation Matrix"},
    {kClassPool, "TESTADD", "Coefficient Diagnostics|&Omitted Variables Test..."},
    {kClassPool, "REDUNDANT", "Coefficient Diagnostics|&Redundant Variables Test..."},
    {kClassPool, "FIXEDTEST", "Fixed/Random Effects Testing|Redundant Fixed &Effects - Likelihood Ratio"},
    {kClassPool, "RANHAUS", "Fixed/Random Effects Testing|Correlated Random Effects - &Hausman Test"},
    {kClassPool, "TSLS", ""},
    {kClassPool, "GENR", "&Generate Pool Series..."},
    {kClassPool, "DEF", "&Define Cross Sections..."},
    {kClassPool, "SYSTEM", "Make &System..."},
    {kClassPool, "STORE", "&Store Pool Series..."},
    {kClassPool, "D", "De&lete Pool Series..."},
    {kClassPool, "GROUP", "Make &Group..."},
    {kClassPool, "FETCH", "&Fetch Pool Series..."},
    {kClassPool, "ADD", ""},
    {kClassPool, "DROP", ""},
    {kClassPool, "MAKESTAT", "Make Pool S&tatistics..."},
    {kClassPool, "ADDGROUP", ""},
    // State space models and likelihood objects.
    {kClassStateSpace, "STRUCTURE", "S&tructure"},
    {kClassStateSpace, "RESIDS", "&Residuals|&Graphs"},
    {kClassStateSpace, "RESIDCOR", "&Residuals|&Correlation Matrix"},
    {kClassStateSpace, "RESIDCOV", "&Residuals|Co&variance Matrix"},
    {kClassStateSpace, "ENDOG", "&Endogenous Table"},
    {kClassStateSpace, "SIGNALGRAPH", "State Space &Results|&Signal Graphs"},
    {kClassStateSpace, "STATEGRAPH", "State Space &Results|S&tate Graphs"},
    {kClassStateSpace, "STATEFINAL", "State Space &Results|&Final State"},
    {kClassStateSpace, "STATEINIT", "State Space &Results|&Initial State"},
    {kClassStateSpace, "MAKESIGNAL", "Make &Signal Series..."},
    {kClassStateSpace, "MAKESTATE", "Make S&tate Series..."},
    {kClassStateSpace, "MAKEENDOG", "Make Endogenous &Group"},
    {kClassStateSpace, "MAKEFILTER", "Make &Kalman Filter..."},
    {kClassStateSpace, "APPEND", ""},
    {kClassLogl, "SPECIFICATION", "&Specification"},
    {kClassLogl, "CHECKDERIV", "Check &Derivatives"},
    {kClassLogl, "EST", "&Estimate..."},
    {kClassLogl, "APPEND", ""},
    // Matrices, value maps, links and spools.
    {kClassMatrix, "TABLE", "&Spreadsheet"},
    {kClassMatrix, "STATS", "Descriptive &Stats"},
    {kClassMatrix, "EIGEN", "&Eigenvalues"},
    {kClassMatrix, "FILL", ""},
    {kClassValMap, "STATS", "&Statistics"},
    {kClassValMap, "USAGE", "&Usage"},
    {kClassValMap, "APPEND", ""},
    {kClassLinkSeries, "LINKTO", "&Link to..."},
    {kClassSpool, "DISPLAY", "&Spool"},
    {kClassSpool, "INSERT", ""},
    {kClassSpool, "REMOVE", ""},
    {kClassSpool, "EXTRACT", ""},
    {kClassSpool, "PRINT", "&Print..."},
    {kClassSpool, "NAME", ""},
    {kClassSpool, "DISPLAYNAME", ""},
    {kClassSpool, "COMMENT", ""},
    {kClassSpool, "VERTINDENT", ""},
    {kClassSpool, "HORIZINDENT", ""},
    {kClassSpool, "VERTSPACING", ""},
    {kClassSpool, "TOPMARGIN", ""},
    {kClassSpool, "LEFTMARGIN", ""},
    {kClassSpool, "OPTIONS", "&Options..."},
    {kClassSpool, "APPEND", ""},
    {kClassSpool, "MOVE", ""},
    {kClassSpool, "WIDTH", ""},
    {kClassSpool, "TABLEMODE", ""},
    {kClassSpool, "GRAPHMODE", ""},
    {kClassSpool, "FLATTEN", "&Flatten"},
    {kClassSpool, "TREE", ""},
    {kClassSpool, "BORDERS", ""},
    {kClassSpool, "TITLES", ""},
    {kClassSpool, "COMMENTS", ""},
    {kClassSpool, "DISPLAYNAMES", ""},
    {kClassSpool, "MARGINS", ""},
    // Alpha series.
    {kClassAlphaSeries, "MAKEMAP", "Make &Value Map..."},
    {kClassAlphaSeries, "MAP", "Assign &Value Map..."},

    // Words that read alike in every kind.
    {kAnyKind, "SPREADSHEET", "&Spreadsheet"},
    {kAnyKind, "SHEET", "&Spreadsheet"},
    {kAnyKind, "DTABLE", "&Dated Data Table"},
    {kAnyKind, "REPRESENTATIONS", "&Representations"},
    {kAnyKind, "SPEC", "&Specification"},
    {kAnyKind, "TEXT", "&Text"},
    {kAnyKind, "STATS", "&Estimation Output"},
    {kAnyKind, "RESULTS", "&Estimation Output"},
    {kAnyKind, "OUTPUT", "&Estimation Output"},
    {kAnyKind, "LABEL", "&Label"},
    {kAnyKind, "GRAPH", "&Graph..."},
    {kAnyKind, "HIST", "&Histogram and Stats"},
    {kAnyKind, "HISTOGRAM", "&Histogram and Stats"},
    {kAnyKind, "CORRELOGRAM", "&Correlogram..."},
    {kAnyKind, "CORREL", "Residual &Correlogram..."},
    {kAnyKind, "IDENT", "&Correlogram..."},
    {kAnyKind, "COV", "&Covariance Matrix"},
    {kAnyKind, "COVARIANCE", "&Covariance Matrix"},
    {kAnyKind, "COEFCOV", "Coefficient &Covariance Matrix"},
    {kAnyKind, "CROSSCOR", "Cross Correlation (&2)..."},
    {kAnyKind, "COINTEGRATION", "Coin&tegration Test..."},
    {kAnyKind, "COINT", "Coin&tegration Test..."},
    {kAnyKind, "CAUSE", "&Granger Causality..."},
    {kAnyKind, "UROOT", "&Unit Root Test..."},
    {kAnyKind, "ADF", "&Unit Root Test..."},
    {kAnyKind, "XTAB", "&N-Way Tabulation..."},
    {kAnyKind, "ONEWAY", "&One-Way Tabulation..."},
    {kAnyKind, "TESTBTW", "&Tests of Equality..."},
    {kAnyKind, "PCOMP", "&Principal Components..."},
    {kAnyKind, "MAKEPCOMP", "Make Principal &Components..."},
    {kAnyKind, "FACTOR", "&Factor Analysis..."},
    {kAnyKind, "IMPULSE", "&Impulse Responses..."},
    {kAnyKind, "QSTATS", "Residual Tests|&Portmanteau Autocorrelation Test..."},
    {kAnyKind, "ARLM", "Residual Tests|Autocorrelation &LM Test..."},
    {kAnyKind, "JBERA", "Residual Tests|&Normality Test..."},
    {kAnyKind, "JBARA", "Residual Tests|&Normality Test..."},
    {kAnyKind, "WHITE", "Residual Tests|&White Heteroskedasticity..."},
    {kAnyKind, "WALD", "&Wald Coefficient Tests..."},
    {kAnyKind, "GRAD", "&Gradients..."},
    {kAnyKind, "DERIV", "&Derivatives..."},
    {kAnyKind, "ELLIPSE", "Confidence &Ellipse..."},
    {kAnyKind, "LS", "&Estimate..."},
    {kAnyKind, "ML", "&Estimate..."},
    {kAnyKind, "FORECAST", "&Forecast..."},
    {kAnyKind, "MAKERESID", "Make &Residual Series..."},
    {kAnyKind, "MAKERESIDS", "Make &Residuals"},
    {kAnyKind, "MODEL", "Make &Model"},
    {kAnyKind, "MAKEMODEL", "Make &Model"},
    {kAnyKind, "UPDATECOEF", "&Update Coefs"},
    {kAnyKind, "MAKEGRADS", "Make &Gradient Group"},
    {kAnyKind, "MAKEDERIVS", "Make &Derivative Group"},
    {kAnyKind, "RESAMPLE", "&Resample..."},
    {kAnyKind, "DISTDATA", "Make &Distribution Plot Data..."},
    {kAnyKind, "READ", "&Import Text-Lotus-Excel..."},
    {kAnyKind, "WRITE", "&Export Text-Lotus-Excel..."},
    {kAnyKind, "SORT", "&Sort..."},
    {kAnyKind, "SETJUST", ""},
    {kAnyKind, "SETJUSTIFICATION", ""},
    {kAnyKind, "SETINDENT", ""},
    {kAnyKind, "SETFORMAT", ""},
    {kAnyKind, "SETWIDTH", ""},
    {kAnyKind, "DEFAULT", ""},
};

// The popups of objects not yet estimated, with the one word each lists:
// there is nothing to view but the specification, nothing to do but
// estimate.
struct SparsePopup {
    // Kind and popup number must both match for the row to apply. ListedIn tests these rows before
    // the caption table, so they override the popup lists there.
    ClassDescriptorKind kind;
    // The number that the window gives for its View or Proc menu, in the same numbering as the
    // only lists of the caption rows.
    int popup;
    // This must be the word that comes first for its code in the kind's keyword table.
    // KeywordPopupItems drops later words of a code before it asks ListedIn, so naming a later one
    // here would leave the popup without the item.
    const char* word;
};

// Naming a kind and popup here once shuts out every word that has no row for that pair. A second
// word for the same popup takes a second row, since ListedIn goes through all the rows before it
// refuses.
constexpr SparsePopup kSparsePopups[] = {
    {kClassEquation, 28, "REPRESENTATIONS"}, {kClassEquation, 29, "LS"}, {kClassVar, 30, "REPRESENTATIONS"},
    {kClassVar, 31, "LS"},                   {kClassSystem, 32, "SPEC"}, {kClassSystem, 33, "LS"},
};

// "RESIDUAL" as an item of a word no row names: "&Residual".
std::string TitleCase(const char* word) {
    // The ampersand goes in front of the first letter and marks it as the item's mnemonic, in the
    // same way as in the captions of the table.
    std::string text = "&";
    // The first character stays as the table spells it and later capitals turn small. Digits and
    // other characters pass unchanged, so "3SLS" would give "&3sls".
    for (const char* c = word; *c; ++c)
        text += static_cast<char>(c == word || *c < 'A' || *c > 'Z' ? *c : *c - 'A' + 'a');
    return text;
}

// Compares two words without regard to the case of the letters A to Z. Both pointers must be
// non-null; CaptionRowOf tests its word before it calls, and the menu loop stops at a null
// keyword.
bool SameWord(const char* a, const char* b) {
    // The loop ends at the first difference or as soon as either word runs out. Small letters are
    // raised by 32, so 'a' (97) compares as 'A' (65), and no locale plays a part.
    for (; *a && *b; ++a, ++b)
        if ((*a >= 'a' && *a <= 'z' ? *a - 32 : *a) != (*b >= 'a' && *b <= 'z' ? *b - 32 : *b)) return false;
    // At least one word has ended here, so the two characters are equal only if both have. For
    // "COINT" against "COINTEGRATION" this compares the end mark with 'E' and gives false, which
    // keeps a prefix from matching.
    return *a == *b;
}

}  // namespace

namespace {

// Finds the caption row that applies to a word of this kind, or null when neither the kind nor
// kAnyKind names it. The result points into the constant table, so it stays valid and callers do
// not own it.
const CaptionRow* CaptionRowOf(ClassDescriptorKind kind, const char* word) {
    if (!word) return nullptr;
    // Two full walks over the table: the first accepts rows of the kind itself, the second
    // kAnyKind rows. A kind's row therefore wins wherever it stands, as with GRAPH, where a group
    // gets "&Graph|&Line" and a kind without its own row gets "&Graph...". For
    // kClassDescriptorCount the first walk finds nothing and the general captions still apply.
    for (int pass = 0; pass < 2; ++pass)
        for (const CaptionRow& row : kCaptions)
            if (row.kind == (pass == 0 ? static_cast<int>(kind) : kAnyKind) && SameWord(row.word, word)) return &row;
    return nullptr;
}

// Whether the item of a word belongs in the popup.
bool ListedIn(ClassDescriptorKind kind, const char* word, int popup) {
    // Remembers that this kind and popup occur in the sparse table, even though no row has matched
    // the word so far.
    bool sparse = false;
    // For an equation and popup 29, LS returns true at its row, while WALD passes the whole table,
    // leaves sparse set and is refused below.
    for (const SparsePopup& row : kSparsePopups)
        if (row.kind == kind && row.popup == popup) {
            // This returns before the caption row is looked at, so the word is listed here
            // whatever popups its caption row names.
            if (SameWord(row.word, word)) return true;
            sparse = true;
        }
    // The refusal has to wait until the loop is over, because a later row could still name the
    // word for the same popup.
    if (sparse) return false;
    const CaptionRow* row = CaptionRowOf(kind, word);
    // A word without a caption row, or with a row whose list starts with 0, belongs in every popup
    // that is not sparse. New keywords thus show up in the menus without an entry here.
    if (!row || !row->only[0]) return true;
    // An equation's GARCH lists only popup 38, so it is refused in 27, whereas MEANS lists 27, 44,
    // 45 and 46 and is accepted there. The walk covers all eight places, so a list that fills them
    // needs no closing 0.
    for (int index : row->only)
        if (index == popup) return true;
    return false;
}

}  // namespace

const char* KeywordItemCaption(ClassDescriptorKind kind, const char* word) {
    const CaptionRow* row = CaptionRowOf(kind, word);
    // An empty caption is not the same as null, and callers must tell them apart: "" means the
    // word gets no item, null means that no row names it and the caller has to find a text itself.
    return row ? row->caption : nullptr;
}

// Turns a descriptor back into its kind by comparing addresses with each kind's descriptor. A copy
// with equal contents would not be recognised.
ClassDescriptorKind KindOfDescriptor(const ObjectClassInfo* info) {
    for (int kind = 0; info && kind < kClassDescriptorCount; ++kind)
        if (MutableKindClassInfo(static_cast<ClassDescriptorKind>(kind)) == info) return static_cast<ClassDescriptorKind>(kind);
    // Reached for a null descriptor, for which the loop never starts, and for one that belongs to
    // no kind. The value is one past the last kind, so it must not be used as an index.
    return kClassDescriptorCount;
}

// Walks the keyword table once and passes each row through a chain of tests: view or procedure,
// first of its code and word, listed in this popup, caption not empty. What remains becomes an
// item in table order, either at the top level or in a sub-menu placed where its first item came
// up.
Menu KeywordPopupItems(const ObjectClassInfo* info, int popup, bool procedures) {
    Menu items;
    const KeywordEntry* table = info ? info->keywords : nullptr;
    // No descriptor, or a class without keywords, gives an empty menu.
    if (!table) return items;
    const ClassDescriptorKind kind = KindOfDescriptor(info);
    // A code named by several words (RESID, RESIDS, RESIDUAL) is one item,
    // under the word that comes first; a word named twice runs its first
    // code, so its second is no item either.
    std::set<int> listedCodes;
    // The views refer to the table's own strings rather than copies, which is sound because the
    // set lives only for this call. Unlike SameWord, this set tells upper from lower case.
    std::set<std::string_view> listedWords;
    bool hasLabel = false;
    // The position of each sub-menu among the items.
    std::map<std::string, size_t> subMenus;
    // The table ends at a null keyword. The second limit stops after 1000 rows, so the ids run
    // from 40000 to 40999 at most and IsKeywordItem accepts each of them.
    for (int row = 0; table[row].keyword && row < kKeywordItemEnd - kFirstKeywordItem; ++row) {
        const char* word = table[row].keyword;
        const int code = table[row].token;
        // Noted before the tests below, so a LABEL row anywhere in the table prevents the extra
        // label item, even when that row itself is not listed in this popup.
        if (SameWord(word, "LABEL")) hasLabel = true;
        // Keeps only the half of the table that was asked for. Code 199 passes when procedures is
        // false and code 200 when it is true. Rows of the other half are skipped before the sets
        // below, so they cannot claim a code or a word.
        if ((code >= kFirstProcedureCode) != procedures) continue;
        // The row claims its code here, before the popup and caption tests. A first word that
        // those tests then drop still holds the code, and a later word for it does not step in.
        if (!listedCodes.insert(code).second || !listedWords.insert(word).second) continue;
        if (!ListedIn(kind, word, popup)) continue;
        const char* caption = KeywordItemCaption(kind, word);
        // Only an existing but empty caption stops the word here, as with an equation's TSLS. A
        // null caption goes on to TitleCase.
        if (caption && !*caption) continue;
        const std::string text = caption ? caption : TitleCase(word);
        // The id carries the row in the keyword table, not the position in the menu, so the word
        // in row 12 gets 40012 however many rows before it were dropped. KeywordItemWord relies on
        // this to find the word again.
        MenuItem item = MenuItem::Command(kFirstKeywordItem + row, "");
        // Only the first bar divides: "&Graph|&Bar" gives the sub-menu "&Graph" and the item
        // "&Bar".
        const size_t bar = text.find('|');
        if (bar == std::string::npos) {
            item.text = text;
            items.push_back(item);
            continue;
        }
        item.text = text.substr(bar + 1);
        // The sub-menu's text is also its key, ampersand included. Captions meant for one sub-menu
        // must spell it exactly alike, or a second sub-menu appears.
        const std::string sub = text.substr(0, bar);
        // The size before the append is the index the new sub-menu is about to take. If the name
        // is already known, try_emplace leaves the old index alone and made is false.
        auto [at, made] = subMenus.try_emplace(sub, items.size());
        if (made) items.push_back(MenuItem::Popup(sub.c_str(), {}));
        // The index stays right because items are only ever added at the end. A stored pointer to
        // the sub-menu could be left dangling when the list grows.
        items[at->second].items.push_back(item);
    }
    // Every view menu ends with the object's label.
    if (!procedures && !items.empty() && !hasLabel) {
        items.push_back(MenuItem{});
        // This id lies outside the keyword range, so RunKeywordItem answers false for it and the
        // label command has to be carried out elsewhere.
        items.push_back(MenuItem::Command(1199, "&Label"));
    }
    // Words that begin alike would share their first letter.
    GiveUniqueMnemonics(items);
    return items;
}

namespace {

// The keyword table of the class of the window's object. It is null when the window has no object,
// the object gives no descriptor, or its class has no keywords, so callers test one value for all
// three.
const KeywordEntry* KeywordsOf(TBaseWindow& window) {
    nobject* object = window.GetObject();
    const ObjectClassInfo* info = object ? object->GetClassInfo() : nullptr;
    return info ? info->keywords : nullptr;
}

int PopupIndex(TBaseWindow& window, int which) {
    switch (which) {
    case 0: return window.GetViewMenuIndex();
    case 1: return window.GetProcMenuIndex();
    // Every value other than 0 and 1 counts as the Object menu.
    default: return window.GetObjectMenuIndex();
    }
}

}  // namespace

// Decides between a popup's own items and those made from keywords. The choice is made afresh on
// each call, because the number the window gives can change, for instance once an object has
// estimates.
Menu WindowPopupItems(TBaseWindow& window, int which) {
    const MenuItem& popup = ViewEqPopup(PopupIndex(window, which));
    // The Object menu has no keyword items to fall back on, so its popup is returned even when it
    // is empty.
    if (!popup.items.empty() || (which != 0 && which != 1)) return popup.items;
    nobject* object = window.GetObject();
    // Menu 1 is Proc, so the comparison also serves as the procedures flag. A window without an
    // object passes null and gets an empty menu.
    return KeywordPopupItems(object ? object->GetClassInfo() : nullptr, PopupIndex(window, which), which == 1);
}

// Reverses the numbering of KeywordPopupItems: id 40003 is row 3 of the table. It does not ask
// whether the popup shows that row, so the id of a word left out of the menu still gives its word.
std::string KeywordItemWord(TBaseWindow& window, int id) {
    if (!IsKeywordItem(id)) return "";
    const KeywordEntry* table = KeywordsOf(window);
    if (!table) return "";
    // Steps row by row instead of indexing directly, because the table's length is known only from
    // its null keyword. An id beyond the end thus gives "" and nothing past the table is read.
    for (int row = 0; table[row].keyword; ++row)
        if (row == id - kFirstKeywordItem) return table[row].keyword;
    return "";
}

std::string CommandNameOf(TBaseWindow& window) {
    nobject* object = window.GetObject();
    if (!object) return "";
    // An object's own name comes first, so even the page's default equation goes by its name once
    // it has one.
    if (object->HasName()) return object->GetNameChars();
    // The untitled equation of a window is its page's default equation.
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    // Compares the objects themselves, so an untitled equation that is not the default of the
    // active page gets no name. DEFAULTEQ on a command line would mean a different equation.
    if (page && page->defaultEquation == object) return "DEFAULTEQ";
    return "";
}

// Runs the item in one of three ways: as a typed line if the object can be named, by selecting the
// view directly if it cannot and the code is a view, or as a procedure command aimed at the
// window.
bool RunKeywordItem(TBaseWindow& window, int id) {
    const std::string word = KeywordItemWord(window, id);
    if (word.empty()) return false;
    // A word was found, so the keyword table is known to be non-null here. The code is looked up
    // by the word, as a typed command would be, and not taken from the item's row.
    const int code = LookupKeyword(KeywordsOf(window), word.c_str());
    // The line the user would type, so that a view or procedure without
    // its arguments asks for them in its dialog.
    const std::string name = CommandNameOf(window);
    // For an object named EQ1 and the word WALD the line is "EQ1.WALD". This way is tried first
    // and serves views and procedures alike; the code matters only for an object without a name.
    if (!name.empty()) ExecuteCommandWindowLine(vstring((name + "." + word).c_str()));
    else if (code < kFirstProcedureCode) SelectView(&window, code);
    // An object no command can name runs the procedure as its window's
    // own command, with the window's object as the command's target.
    else CurrentMenuCommandRoute().ExecuteTextInWindow(("DO_ ." + word).c_str(), &window);
    // True means that the id was a keyword item and was handed on. It does not say whether the
    // command or view succeeded.
    return true;
}
