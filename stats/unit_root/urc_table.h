// MacKinnon's (1996) response surfaces of the Dickey-Fuller tau and
// normalised-bias statistics: the table file urctab.bin, read once and
// kept, and the evaluation of a quantile or a p-value from it.
#pragma once

#include <string>
#include <vector>

// The bytes of the table file: 221 (probability, normal quantile) pairs,
// then 96 blocks of a 16-byte header and 221 rows (Layout in
// tools/make_urctab.R).
constexpr long kUrcTableFileSize = 795368;
constexpr int kUrcRows = 221;

// One response surface: the four header integers in file order (two
// evaluation parameters, the model, the smallest valid sample size) and
// its 221 rows of up to 4 coefficients and a weight.
struct UrcBlock {
    int header[4] = {0, 0, 0, 0};
    int coefficientCount = 0;  // 3 for models 2 and 4, else 4
    double coefficients[kUrcRows][4] = {};
    double weights[kUrcRows] = {};
    int Model() const { return header[2]; }
    int MinimumSampleSize() const { return header[3]; }
};

class UrcTable {
public:
    // Reads and checks a whole table file: a file that cannot be read, of
    // another size, or with a block header that does not fit the layout
    // sets error 46 "Unable to open file" with the path. False then.
    bool Load(const std::string& path);
    // Block of n integrated series (1-12), statistic s (1 tau, 2 normalised
    // bias) and deterministic case c (1-4); null with internal error 500
    // "input error!" outside those ranges.
    const UrcBlock* Block(int n, int s, int c) const;
    const double* Probabilities() const { return probabilities_; }
    const double* NormalQuantiles() const { return quantiles_; }

private:
    double probabilities_[kUrcRows] = {};
    double quantiles_[kUrcRows] = {};
    std::vector<UrcBlock> blocks_;
};

// The table of the folder the settings name for it (the program's folder),
// read at the first call and kept; null with error 46 when it cannot be
// read (it is then tried again at the next call).
const UrcTable* SharedUrcTable();
// The folder that SharedUrcTable reads from in place of the settings'
// (an empty text restores them); a changed folder is read afresh.
void SetUrcTableFolder(const std::string& folder);
// The full path SharedUrcTable reads.
std::string UrcTablePath();

// Evaluation of a surface at sample size T (0: asymptotic). mode 1: the
// quantile of the statistic at probability x; mode 2: the one-sided p-value
// of the statistic x. MacKinnon's local regression of the normal quantiles
// on the surface's critical values over the 9 nearest probability levels
// (fewer, but at least 5, at the ends of the table), with a cubic term
// kept only when it is significant. NA with an error pending on bad
// arguments or an unreadable table; NA without one for a probability
// outside [0.0001, 0.9999].
double UrcValue(int n, int s, int c, int mode, int T, double x);
double UrcValueOf(const UrcTable& table, int n, int s, int c, int mode, int T, double x);

// The local regression itself over one table of kUrcRows quantiles (crits)
// at the probabilities probs, with their normal quantiles cnorm and the
// standard errors of the quantiles (weights): mode 1 the quantile at
// probability x, mode 2 the p-value of x. NA when the regression fails.
double MacKinnonLocalValue(const double* probs, const double* cnorm, const double* crits, const double* weights,
                           int mode, double x);

// The p-value (isPValue) or quantile at the probability value of a tau
// (isTau) or normalised-bias statistic, for T observations, the number of
// integrated series and the deterministic terms (0 none, 1 constant, 2 and
// trend, 3 and squared trend). When 0 < T is below the surface's smallest
// valid sample size, that size goes to *warningSampleSize.
double MacKinnonValue(double value, int T, int integratedSeries, int exogenous, bool isTau, bool isPValue,
                      int* warningSampleSize);
