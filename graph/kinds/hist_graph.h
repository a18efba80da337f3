// The histogram-and-statistics view of a series: a bar graph of the frequencies in equal bins with the descriptive statistics beside it.
#pragma once

#include <string>
#include <vector>

#include "graph/graph.h"
#include "graph/layers/box_plot_layer.h"

class series;
class sample;

// The bins of a histogram over values from low to high (n of them): the
// tidy width (1, 2.5 or 5 times a power of ten) of the first trial count
// from min(n / 3 + 5, 40) down to 5 whose bins from a multiple of the width
// number at most trunc(min(1.1 (n / 3 + 5), 40)); the last trial otherwise.
struct HistogramBins {
    double start = 0;
    double width = 0;
    int count = 0;
};
HistogramBins ChooseHistogramBins(int n, double low, double high);
// The count of each bin [start + i w, start + (i + 1) w); a value on a
// boundary up to a relative 1e-10 counts in the upper bin.
std::vector<double> CountIntoBins(const std::vector<double>& values, const HistogramBins& bins);

// The text block of the view: "Series: ", the sample (wrapped), the count,
// then mean, median, maximum, minimum and, with a standard deviation,
// standard deviation, skewness, kurtosis, Jarque-Bera and its probability.
struct SampleMoments;
std::string HistogramStatisticsText(const std::string& seriesName, const std::string& sampleText,
                                    const SampleMoments& moments);

// The bottom axis of a histogram: the bin edges start + i x step, labelled
// at every k-th edge (k of 1, 2, 5 times a power of ten, at multiples of k x
// step) so that the labels do not run into each other.
// It measures as the row of category labels does.
class UserScaleObject : public BoxLabelAxis {
public:
    UserScaleObject(GraphObject* parent, double origin, double step, int bins)
        : BoxLabelAxis(parent), origin(origin), step(step), bins(bins) {}
    int GetKind() const override { return kUserScaleKind; }
    GraphObject* CloneInto(GraphObject* newParent) const override {
        return new UserScaleObject(newParent, origin, step, bins);
    }
    void Draw() override;

    double origin, step;
    int bins;
};
// The labelled edges of `bins` bins of `step` from `origin` when a label
// needs `labelWidth` device units and a bin is `binWidth` wide: every k-th
// edge, the first at a multiple of k x step.
std::vector<int> LabelledEdges(double origin, double step, int bins, double binWidth, double labelWidth);

// A view of one series, built whole by its constructor over the non-missing
// values of the sample. On failure the error stays pending (29 for fewer
// than two values, 74 when all are equal) and the caller discards the
// half-built graph.
class HistGraph : public Graph {
public:
    HistGraph(series* shown, sample* range);
    int IsSeriesGraph() const override { return 1; }

    HistogramBins bins;
    std::vector<double> frequencies;
    std::string statisticsText;
};

// The view as the series' keyword table asks for it: over the page's
// current sample; null with the error pending.
viewObject* MakeHistogramView(series* shown);
