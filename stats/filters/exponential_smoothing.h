// SMOOTH, the exponential smoothing procedure of a series: single and
// double smoothing and the Holt-Winters methods without seasonals and with
// multiplicative or additive seasonals, with the parameters given or
// estimated by the smallest mean squared one-step error, the fitted values
// and forecasts written into an output series, and the output table.
#pragma once

#include <string>
#include <vector>

#include "core/objects/dialog_host.h"
#include "core/text/vstring.h"

class sample;
class series;
class viewObject;
struct OptionList;

enum SmoothMethodCode {
    kSmoothSingle = 0,
    kSmoothHoltWinters = 1,
    kSmoothMultiplicative = 2,
    kSmoothAdditive = 3,
    kSmoothDouble = 4,
};

// The recursions on plain arrays, for the procedure and its tests.
// Parameters below 0 are to be estimated.
struct SmoothingModel {
    int method = kSmoothHoltWinters;
    int cycle = 0;  // seasonal cycle s; 0 without seasonals
    double alpha = -1, beta = -1, gamma = -1;
    bool userBreak = false;  // set when the search stopped on a user break
    // Told the method's parameters of each pass (alpha, then beta and gamma
    // as the method has them) while the search runs, for the status bar.
    void (*showParameters)(const double* parameters, int count) = nullptr;
};

// The fit of a model to y (n values), with room for `ahead` forecasts.
struct SmoothingFit {
    double alpha = 0, beta = 0, gamma = 0;
    double mse = 1e37;
    double endLevel = 0, endTrend = 0;  // S1 and S2 for double smoothing
    std::vector<double> fitted;        // n one-step fits, then the forecasts
    std::vector<double> seasonals;     // n + s + ahead + 1 slots: slot t is the factor of t
};

// Estimates what is not given and fills the fit; false with the error
// pending (29 for fewer than one cycle, 419, 66, 1 on a user break).
bool FitExponentialSmoothing(const SmoothingModel& model, const std::vector<double>& y, int ahead,
                             SmoothingFit& fit);

// The transfer record of the smoothing dialog ("SERIES_SMOOTH", run through
// the dialog host: OK edits the record). Without the dialog, SMOOTH without
// its method or output name is error 80.
struct SmoothDialogRecord : DialogRecord {
    int method = kSmoothHoltWinters;
    std::string alpha, beta, gamma;  // 8 characters each: a number, or E to estimate
    std::string outputName;          // 16
    std::string cycle;               // 8
    std::string sampleText;          // 128
};

// The procedure: the output table, or null with an error pending (an
// output series it made is then deleted); null and no error when the
// dialog was cancelled.
viewObject* SmoothSeries(series& source, const OptionList& options, const vstring& arguments);
