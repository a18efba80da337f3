// One unit-root test of one series from its options to its results: the
// augmented Dickey-Fuller, Phillips-Perron and KPSS tests on OLS
// regressions, and the DF-GLS, ERS point-optimal and Ng-Perron tests on
// the GLS-detrended series, with the lag search and the long-run
// variances they need.
//
// The series comes as its values by page observation (a page without
// cross-sections) with the test sample as a mask; lags reach back before
// the sample where the page has observations. The work series of the tests
// (detrended values, differences) are private arrays, never page objects,
// so nothing of the user's is touched whatever it is called.
#pragma once

#include <string>
#include <vector>

#include "stats/unit_root/least_squares.h"

struct UnitRootDialogState;

enum UnitRootTestType { kUrootAdf = 1, kUrootPp = 2, kUrootKpss = 3, kUrootDfGls = 4, kUrootErs = 5, kUrootNgPerron = 6 };

// A test equation as estimated: its text for the output, the fit and the
// observations it used.
struct UnitRootEquation {
    std::string dependent;
    std::vector<std::string> labels;  // regressors in order
    LeastSquaresFit fit;
    std::vector<double> y;
    std::vector<int> rows;  // page observations used
    bool estimated = false;
};

struct UnitRootTest {
    // Options (the option parser's defaults are set by ResetOptions).
    int testType = kUrootAdf;
    int exogenous = 1;  // 0 none, 1 constant, 2 and trend, 3 and squared trend
    int spectralMethod = 2;
    int criterion = 1;
    int integratedSeries = 1;
    double bandwidth = -1;
    int lag = -1;
    int minLag = 0;
    int maxLag = -1;
    int differences = 0;
    int bandwidthMethod = 2;
    std::string saveName;

    // Results.
    int warningSampleSize = 0;
    int observations = 0;
    double statistics[4];
    double criticalValues[3];
    double criticalValuesAlt[3];
    double longRunVariance;
    double residualVariance;
    // Ng-Perron's MSB and MZt with their critical values.
    double msb, mzt;
    double msbCritical[3], mztCritical[3];
    UnitRootEquation equation;
    // What RESID is to hold after the run (the residuals of the test
    // equation, or the GLS-detrended series of DF-GLS), by observation;
    // empty when the run leaves RESID alone.
    std::vector<double> residSeries;

    // The data: the series by page observation, the test sample, and the
    // text of each observation's date (for @TREND(...) in the equation).
    std::vector<double> values;
    std::vector<unsigned char> inSample;
    std::string seriesName;
    std::string firstDateText;

    UnitRootTest();
    void ClearResults();
    // The option parser's defaults: ADF, constant, SIC, the test's default
    // spectral method, no save name.
    void ResetOptions();
    // Runs testType; false with the error pending.
    bool Run();

    // The dialog's road to the options. The number of observations of the
    // level series in the test sample (non-missing values).
    int LevelObservationCount() const;
    // The default texts of the state for this series: the maximum lags when
    // the count or the series changed, the user lag and bandwidth when the
    // series changed. False with error 29 when the sample holds no value.
    bool PrepareDialogState(UnitRootDialogState& state) const;
    // The options from the state, after the defaults; the option checks do
    // not run on this road.
    void ApplyDialogState(const UnitRootDialogState& state);
    // Shows the dialog over the remembered state: 0 with the options filled
    // (and the state remembered), 2 when cancelled, broken off, or when no
    // dialog can be shown or prepared (then with the error pending).
    int RunDialog();

    // The first and last observations of the test sample (-1 when empty).
    int First() const;
    int Last() const;

    // Lag search of the Dickey-Fuller regression by `criterion`, over one
    // common sample; `method` 5-7 when the lag of a spectral
    // autoregression is chosen. -1 with the error pending.
    int SelectAdfLagLength(const std::vector<unsigned char>& sample, bool gls, int method);
    // f0 by the record's spectral method, bandwidth and bandwidth method.
    double ComputeLongRunVariance(const std::vector<unsigned char>& sample, bool dfCorrection);
    double SpectralArLongRunVariance(const std::vector<unsigned char>& sample, int method, bool dfCorrection,
                                     double* innovationVariance);

    bool RunAdf();
    bool RunPhillipsPerron();
    bool RunKpss();
    bool RunDfGls();
    bool RunErs();
    bool RunNgPerron();
};

// The d-th difference of x at observation t (NA when an operand is missing
// or before the page); d up to 3.
double DifferenceAt(const std::vector<double>& x, int t, int d);

// GLS detrending of the d-th difference of x over the sample mask with
// deterministic terms 1 or 2 (3: and squared trend): returns a through
// *a, the detrended series (NA outside) into *target, the quasi-differenced
// SSR into *ssr. cbar NA: -7 for a constant, -13.5 otherwise. False with
// error 29 or 15.
bool DetrendByGls(const std::vector<double>& x, int d, const std::vector<unsigned char>& sample, int terms,
                  double cbar, double* a, std::vector<double>* target, double* ssr);

// The published tables: ERS P (case 1 constant, 2 trend) and DF-GLS with
// trend, by T = 50, 100, 200, infinity; KPSS and Ng-Perron asymptotic.
void InterpolateCriticalValues(const double table[4][3], int T, double out[3], int* warningSampleSize);
void ErsCriticalValues(int exogenous, int T, double out[3], int* warningSampleSize);
void DfGlsTrendCriticalValues(int T, double out[3], int* warningSampleSize);
void KpssCriticalValues(int exogenous, double out[3]);
void NgPerronCriticalValues(int exogenous, double mpt[3], double mza[3], double msb[3], double mzt[3]);
