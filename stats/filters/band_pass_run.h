// BPF (BANDPASS), the band-pass filter procedure of a series: options,
// validation, the filter sample, the run of a Baxter-King or
// Christiano-Fitzgerald filter, its graph and the stored outputs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/text/vstring.h"
#include "stats/filters/band_pass_weights.h"
#include "stats/filters/filter_sample.h"

class Graph;
class Matrix;
class series;
class viewObject;
struct OptionList;

class BandPassRun {
public:
    explicit BandPassRun(series& source);
    ~BandPassRun();
    BandPassRun(const BandPassRun&) = delete;
    BandPassRun& operator=(const BandPassRun&) = delete;

    // The defaults of the current page's frequency (p periods per year:
    // periods 1.5p to 8p with 3p leads and lags, or 2 to 8 with 3 on
    // annual and undated pages, the lag cut to a third of the sample).
    void SetDefaults();
    // 0 to go on, 2 to stop (an option error pending, or the dialog
    // cancelled). The first word of the arguments names the cycle; with no
    // arguments where a dialog may be shown, the dialog takes the options.
    int ParseOptions(const OptionList* options, const vstring& arguments);
    // The dialog over a copy of the remembered record; an accepted record
    // becomes the remembered one. 0 to go on, 2 when cancelled.
    int RunDialog();
    void Validate();
    void PrepareSample();
    void Compute();
    // Fills the non-cyclical series and builds the view: the line graph,
    // beside the frequency response for the fixed-length filters.
    Graph* MakeGraph();
    void StoreOutputs();
    // The history text, lower case: y.bpf(type=bk, low=6, ...) cycle.
    std::string FormatCommandText() const;

    // The gain at the 128 grid frequencies (rows 0 and 1 of the response
    // matrix) and the ideal step (rows 2 and 3).
    void ComputeFrequencyResponse(std::vector<double>& gain, std::vector<double>& grid,
                                  std::vector<double>& ideal, std::vector<double>& idealGrid) const;

    BandPassSpec spec;
    int detrend = kDetrendNone;
    int gain = 1;
    vstring cycleName, nonCyclicalName, weightName;
    std::vector<double> fixedWeights;

private:
    series& source_;
    FilterSample filterSample_;
    series* cycle_ = nullptr;         // owned until stored
    series* nonCyclical_ = nullptr;   // owned until stored
    Matrix* weights_ = nullptr;       // owned until stored
};

// The procedure: the graph to show, or null with an error pending.
viewObject* BandPassFilter(series& source, const OptionList& options, const vstring& arguments);
