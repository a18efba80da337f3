// The options of the panel cointegration tests and the fixed pieces of
// their statistics: Pedroni's moments and Kao's statistics.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "estimation/panel/unit_root/panel_coint.h"
#include "expr/eval/one_shot_evaluation.h"

namespace {

// Pedroni's asymptotic (mean, variance) pairs: 21 rows of 7 statistics,
// three blocks of 7 rows (no deterministic terms, individual intercept,
// intercept and trend), row r - 1 of a block for r regressors.
const double kPedroniMoments[21][7][2] = {
    {{4, 27.81}, {-2.77, 24.91}, {-1.01, 1.5}, {-1.01, 1.5}, {-6.84, 26.78}, {-1.39, 0.78}, {-1.39, 0.78}},
    {{6.982, 81.145}, {-6.388, 64.288}, {-1.662, 1.559}, {-1.662, 1.559}, {-9.889, 41.943}, {-1.992, 0.649}, {-1.992, 0.649}},
    {{10.402, 140.804}, {-10.191, 89.962}, {-2.156, 1.286}, {-2.156, 1.286}, {-13.865, 57.801}, {-2.44, 0.6}, {-2.44, 0.6}},
    {{14.254, 182.45}, {-14.136, 103.176}, {-2.571, 1.028}, {-2.571, 1.028}, {-17.834, 72.097}, {-2.819, 0.567}, {-2.819, 0.567}},
    {{18.198, 217.784}, {-18.042, 120.787}, {-2.926, 0.928}, {-2.926, 0.928}, {-21.805, 88.611}, {-3.151, 0.559}, {-3.151, 0.559}},
    {{22.169, 256.53}, {-21.985, 132.499}, {-3.244, 0.82}, {-3.244, 0.82}, {-25.75, 103.371}, {-3.45, 0.544}, {-3.45, 0.544}},
    {{26.12, 277.429}, {-25.889, 143.561}, {-3.533, 0.75}, {-3.533, 0.75}, {-29.627, 117.059}, {-3.723, 0.53}, {-3.723, 0.53}},
    {{8.62, 60.75}, {-6.02, 31.27}, {-1.73, 0.93}, {-1.73, 0.93}, {-9.05, 35.98}, {-2.03, 0.66}, {-2.03, 0.66}},
    {{11.754, 104.546}, {-9.495, 57.61}, {-2.177, 0.964}, {-2.177, 0.964}, {-12.938, 51.49}, {-2.453, 0.618}, {-2.453, 0.618}},
    {{15.197, 151.094}, {-13.256, 81.772}, {-2.576, 0.923}, {-2.576, 0.923}, {-16.888, 67.123}, {-2.827, 0.585}, {-2.827, 0.585}},
    {{18.91, 190.661}, {-17.163, 99.331}, {-2.93, 0.843}, {-2.93, 0.843}, {-20.841, 81.835}, {-3.157, 0.56}, {-3.157, 0.56}},
    {{22.715, 231.864}, {-21.013, 119.546}, {-3.241, 0.8}, {-3.241, 0.8}, {-24.775, 98.278}, {-3.452, 0.553}, {-3.452, 0.553}},
    {{26.603, 270.451}, {-24.944, 134.341}, {-3.531, 0.75}, {-3.531, 0.75}, {-28.72, 113.131}, {-3.726, 0.542}, {-3.726, 0.542}},
    {{30.457, 293.431}, {-28.795, 144.615}, {-3.795, 0.685}, {-3.795, 0.685}, {-32.538, 126.059}, {-3.976, 0.525}, {-3.976, 0.525}},
    {{17.86, 101.68}, {-10.54, 39.52}, {-2.29, 0.66}, {-2.29, 0.66}, {-13.65, 50.91}, {-2.53, 0.56}, {-2.53, 0.56}},
    {{21.162, 160.249}, {-14.011, 64.219}, {-2.648, 0.69}, {-2.648, 0.69}, {-17.359, 66.387}, {-2.872, 0.555}, {-2.872, 0.555}},
    {{24.556, 198.167}, {-17.6, 83.815}, {-2.967, 0.686}, {-2.967, 0.686}, {-21.116, 81.832}, {-3.179, 0.548}, {-3.179, 0.548}},
    {{28.046, 239.425}, {-21.287, 103.905}, {-3.262, 0.688}, {-3.262, 0.688}, {-24.93, 97.362}, {-3.464, 0.543}, {-3.464, 0.543}},
    {{31.738, 276.997}, {-25.13, 124.613}, {-3.545, 0.686}, {-3.545, 0.686}, {-28.849, 113.145}, {-3.737, 0.538}, {-3.737, 0.538}},
    {{35.537, 310.982}, {-28.981, 138.227}, {-3.806, 0.654}, {-3.806, 0.654}, {-32.716, 127.989}, {-3.986, 0.53}, {-3.986, 0.53}},
    {{39.231, 348.217}, {-32.756, 154.378}, {-4.047, 0.638}, {-4.047, 0.638}, {-36.494, 140.756}, {-4.217, 0.518}, {-4.217, 0.518}},
};

// The whole text has to be one number, with blanks allowed on either side: " 12 " gives 12, while
// "1 2" and "12x" fail because the scan stops before the terminator. An empty or blank text fails
// too. On failure *value is left untouched.
bool ReadNumber(const std::string& text, double* value) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return false;
    char* end = nullptr;
    // For a text that does not start like a number strtod leaves end at the start, so the
    // terminator check below rejects a plain name as well as trailing characters.
    const double v = std::strtod(text.c_str() + first, &end);
    while (end && *end == ' ') ++end;
    if (!end || *end != '\0') return false;
    *value = v;
    return true;
}

}  // namespace

// Maps a block and a regressor count to one table row: block 1 with 2 regressors is row 7 + 2 - 1
// = 8, whose statistic 0 has mean 11.754 and variance 104.546. RunPedroni passes the deterministic
// code (0, 1 or 2) as the block and the series count less one as the regressors, so the order of
// the blocks in the table must follow those codes.
void PedroniMoments(int block, int regressors, int statistic, double* mean, double* variance) {
    const int row = 7 * block + regressors - 1;
    // The bounds are those of the table itself; a row or statistic outside them gives NA in both
    // outputs instead of a read past the array.
    if (row < 0 || row >= 21 || statistic < 0 || statistic >= 7) {
        *mean = *variance = NA;
        return;
    }
    *mean = kPedroniMoments[row][statistic][0];
    *variance = kPedroniMoments[row][statistic][1];
}

// Puts the options back to the defaults of a fresh object but carries over the variable list, the
// pooling choice and the series count. A new member that has to survive a reset must be copied
// here too, or the assignment at the end wipes it.
void PanelCointOptions::Reset() {
    PanelCointOptions defaults;
    defaults.variablesText = variablesText;
    defaults.poolCrossSections = poolCrossSections;
    defaults.seriesCount = seriesCount;
    *this = defaults;
}

// Applies the items from left to right on top of the current settings, so a later item overrides
// an earlier one that touches the same fields. Keywords are compared as upper-case text. A blank
// variable list keeps the one already stored.
void PanelCointOptions::ParseOptions(const std::string& variables, const std::vector<std::string>& items) {
    if (!TrimmedBlanks(variables).empty()) variablesText = variables;
    // The display limit goes back to 500 on each call, while the other options keep their values
    // until an item changes them.
    displayLimit = 500;
    // At most 20 items are read, and the first blank one ends the list even if more follow.
    for (size_t n = 0; n < items.size() && n < 20; ++n) {
        const std::string item = TrimmedBlanks(items[n]);
        if (item.empty()) break;
        const size_t equals = item.find('=');
        // An item without "=" is a bare keyword: a test name, a deterministic code, or a single
        // letter A to E. The letter's position plus one is the Johansen case, so "C" is found at 2
        // and gives case 3.
        if (equals == std::string::npos) {
            static const char* const kCases = "ABCDE";
            if (item == "PEDRONI") test = kCointPedroni;
            else if (item == "KAO") test = kCointKao;
            else if (item == "FISHER") test = kCointFisher;
            else if (item == "NONE") deterministic = 0;
            else if (item == "CONST") deterministic = 1;
            else if (item == "TREND") deterministic = 2;
            else if (item.size() == 1 && std::string(kCases).find(item[0]) != std::string::npos)
                johansenCase = static_cast<int>(std::string(kCases).find(item[0])) + 1;
            else SetErrorWithChars(kErrorUnrecognizedOptionFor, item.c_str(), "COINT");
            continue;
        }
        const std::string key = TrimmedBlanks(item.substr(0, equals));
        std::string value = TrimmedBlanks(item.substr(equals + 1));
        if (key == "EXOG") {
            if (value == "NONE") deterministic = 0;
            else if (value == "CONST") deterministic = 1;
            else if (value == "TREND") deterministic = 2;
            else {
                SetErrorWithChars(kErrorUnrecognizedOptionFor, value.c_str(), "EXOG in COINT");
                return;
            }
        } else if (key == "MAXLAG") {
            // A maximum lag only has meaning for automatic selection, so this switches it on and
            // undoes an earlier LAG item. The text is stored as it is and turned into a number
            // later by GetMaxLag.
            maxLagText = value.substr(0, 2047);
            autoLag = 1;
            userLag = 0;
        } else if (key == "LAG") {
            double number = 0;
            // userLagText takes the value before the interval prefix is added below, since
            // GetUserLag needs the bare number. An interval such as "1 2" does not read as one
            // number and leaves userLagText as it was.
            if (ReadNumber(value, &number)) userLagText = value;
            // A single lag is widened to an interval for the Johansen tests: "3" becomes "1 3" and
            // "0" becomes "0 0". A value that already contains a blank is taken as an interval and
            // kept.
            if (value.find(' ') == std::string::npos) {
                const int k = std::atoi(value.c_str());
                if (k >= 1) value = "1 " + value;
                else if (k == 0) value = "0 " + value;
                else SetErrorWithChars(kErrorIllegalLagOrIndex, "", ": negative lags");
            }
            // RunFisher hands this text to the Johansen test as its lag specification, while
            // RunPedroni and RunKao work from userLagText through GetUserLag.
            lagIntervals = value.substr(0, 127);
            autoLag = 0;
            userLag = 1;
        } else if (key == "INFO") {
            if (value == "AIC") criterion = 1;
            else if (value == "SIC" || value == "SC" || value == "BIC") criterion = 2;
            else if (value == "HQ" || value == "HQC") criterion = 3;
            else {
                SetErrorWithChars(kErrorUnrecognizedOptionFor, value.c_str(), "INFO in COINT");
                return;
            }
            // Naming a criterion implies automatic selection, so INFO placed after LAG turns the
            // fixed lag off again.
            autoLag = 1;
            userLag = 0;
        } else if (key == "BAND") {
            if (value == "NW") {
                // autoBandwidth and userBandwidth are set as opposites in both branches:
                // GetBandwidth tests the first and BandwidthLine the second, so changing one alone
                // would make the table describe another bandwidth than the one used.
                autoBandwidth = 1;
                userBandwidth = 0;
                bandwidthMethod = 2;
            } else {
                userBandwidth = 1;
                autoBandwidth = 0;
                bandwidthMethod = 0;
                bandwidthText = value.substr(0, 2047);
            }
        } else if (key == "HAC") {
            // These codes go to the kernel functions as they are. RunKao also tests for 4 (QS),
            // for which it sums over all lags instead of stopping at the bandwidth.
            if (value == "BT") kernel = 2;
            else if (value == "PR") kernel = 3;
            else if (value == "QS") kernel = 4;
            else {
                SetErrorWithChars(kErrorUnrecognizedOptionFor, value.c_str(), "HAC in COINT");
                return;
            }
        } else if (UpperAscii(key) == "SAVE") {
            saveName = value;
        } else if (key == "DISP") {
            displayLimit = std::atoi(value.c_str());
        }
    }
}

namespace {

// A plain number, else the text evaluated as one (a scalar's name, an
// expression); NA when it cannot be, the evaluation's error cleared unless
// it is a user break.
double TextValue(const std::string& text) {
    // Plain numbers are tried first, so the expression evaluator is reached only for other text,
    // and blank text gives NA without an evaluation.
    double value = NA;
    if (ReadNumber(text, &value)) return value;
    if (TrimmedBlanks(text).empty()) return NA;
    value = EvaluateTextAsNumber(text.c_str());
    // The run methods stop when an error is pending, so a failed evaluation must not leave one
    // behind; the caller sees NA instead.
    ClearErrorExceptBreak();
    return value;
}

}  // namespace

// Returns the lag truncated to an integer, -1 when the text is blank or "*" (choose
// automatically), or -2 when it cannot be read as a number. RunPedroni and RunKao treat both
// negative results alike and fall back to a rule based on the number of observations.
int PanelCointOptions::GetMaxLag() const {
    const std::string text = UpperAscii(TrimmedBlanks(maxLagText));
    if (text == "*" || text.empty()) return -1;
    const double value = TextValue(text);
    return IsNA(value) ? -2 : static_cast<int>(value);
}

// Returns -1 under automatic selection and -2 when the text gives no number; otherwise the value
// is cut towards zero, so 2.9 gives 2.
int PanelCointOptions::GetUserLag() const {
    if (autoLag) return -1;
    const double value = TextValue(userLagText);
    return IsNA(value) ? -2 : static_cast<int>(value);
}

// -1 stands for an automatic bandwidth, and NA for a text that could not be evaluated; the value
// is not truncated, as a bandwidth may be fractional.
double PanelCointOptions::GetBandwidth() const {
    if (autoBandwidth) return -1;
    return TextValue(bandwidthText);
}

// omega and sigma are n by n matrices stored row by row, with the dependent series first. Only
// their conditional variances for that series enter the corrected statistics. The order of out is:
// DF rho, DF t, DF* rho, DF* t, ADF t; RunKao rearranges these into its two rows.
void KaoStatistics(double rho, double t, int N, int T, const std::vector<double>& omega,
                   const std::vector<double>& sigma, int n, double out[5], double* sv2, double* s0v2) {
    // The conditional variances of the first series given the others:
    // M(0,0) - M(0,r) M(r,r)^-1 M(r,0), r the rows 1 .. n-1.
    auto conditional = [n](const std::vector<double>& M) {
        auto at = [&](int i, int j) { return M[static_cast<size_t>(i) * static_cast<size_t>(n) + static_cast<size_t>(j)]; };
        const int m = n - 1;
        // With one regressor the inverse is a plain division: for M = (4, 2; 2, 2) the result is 4
        // - 2 * 2 / 2 = 2. With no regressor at all (n = 1) the loops below do nothing and M(0,0)
        // is returned.
        if (m == 1) return at(0, 0) - at(1, 0) * at(1, 0) / at(1, 1);
        // Gauss-Jordan inverse of the lower block.
        std::vector<double> a(static_cast<size_t>(m * m)), inv(static_cast<size_t>(m * m), 0.0);
        // a starts as the block without the first row and column and inv as the identity. The same
        // row operations are applied to both, so inv holds the inverse once a has become the
        // identity.
        for (int i = 0; i < m; ++i) {
            for (int j = 0; j < m; ++j) a[static_cast<size_t>(i * m + j)] = at(i + 1, j + 1);
            inv[static_cast<size_t>(i * m + i)] = 1;
        }
        for (int c = 0; c < m; ++c) {
            int pivot = c;
            // The largest remaining entry of the column becomes the pivot, which limits rounding
            // error. If even that one is practically zero the block has no usable inverse and the
            // result is NA.
            for (int r = c + 1; r < m; ++r)
                if (std::fabs(a[static_cast<size_t>(r * m + c)]) > std::fabs(a[static_cast<size_t>(pivot * m + c)])) pivot = r;
            if (std::fabs(a[static_cast<size_t>(pivot * m + c)]) < 2.220446049250313e-16) return NA;
            for (int j = 0; j < m; ++j) {
                std::swap(a[static_cast<size_t>(c * m + j)], a[static_cast<size_t>(pivot * m + j)]);
                std::swap(inv[static_cast<size_t>(c * m + j)], inv[static_cast<size_t>(pivot * m + j)]);
            }
            // d is a copy because the loop overwrites a(c,c) with 1 at j = c; dividing by the
            // element itself would leave the later columns unscaled. The factor f below is copied
            // for the same reason.
            const double d = a[static_cast<size_t>(c * m + c)];
            for (int j = 0; j < m; ++j) {
                a[static_cast<size_t>(c * m + j)] /= d;
                inv[static_cast<size_t>(c * m + j)] /= d;
            }
            for (int r = 0; r < m; ++r) {
                if (r == c) continue;
                const double f = a[static_cast<size_t>(r * m + c)];
                for (int j = 0; j < m; ++j) {
                    a[static_cast<size_t>(r * m + j)] -= f * a[static_cast<size_t>(c * m + j)];
                    inv[static_cast<size_t>(r * m + j)] -= f * inv[static_cast<size_t>(c * m + j)];
                }
            }
        }
        double q = 0;
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < m; ++j) q += at(0, i + 1) * inv[static_cast<size_t>(i * m + j)] * at(j + 1, 0);
        return at(0, 0) - q;
    };
    *sv2 = conditional(sigma);
    *s0v2 = conditional(omega);
    const double sn = std::sqrt(static_cast<double>(N));
    // When the two conditional variances agree, ratio is 1 and R is sqrt(0.8). Then out[2] equals
    // out[0], since 3 + 7.2 = 10.2, and out[3] equals out[1], since 1 / sqrt(0.8) = sqrt(1.25).
    // That identity is a quick check after a change to these formulas.
    const double ratio = *sv2 / *s0v2;
    const double R = std::sqrt(0.5 * *s0v2 / *sv2 + 0.3 * ratio);
    out[0] = (sn * T * rho + 3 * sn) / std::sqrt(10.2);
    out[1] = std::sqrt(1.25) * t + std::sqrt(1.875 * N);
    out[2] = (sn * T * rho + 3 * sn * ratio) / std::sqrt(3 + 7.2 * ratio * ratio);
    out[3] = (t + 0.5 * std::sqrt(6 * N * ratio)) / R;
    out[4] = (t + 0.5 * std::sqrt(6 * N * *sv2 / omega[0])) / R;
}
