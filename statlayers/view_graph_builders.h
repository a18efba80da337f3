// The graphs a view graph is built as: single graphs, multiple graphs of
// series and pairs, scatter matrices, statistical layers, categorical and
// seasonal graphs, and the panel displays over cross-sections.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ByCreateOpt;
class GrAttributes;
class Graph;
struct AxisBorderColumn;
class nobject;

// A multiple view graph holds at most this many members, and a scatter
// matrix uses at most this many series.
inline constexpr int kMaxViewMembers = 900;
inline constexpr int kMaxScatterMatrixSeries = 30;
// Scatter matrices per cross-section start no further cross-section once
// the graph holds more than this many members.
inline constexpr int kMaxPanelMatrixMembers = 999;
// A mean or median summary draws at most this many series.
inline constexpr int kMaxSummarySeries = 300;

struct ViewBuildRequest {
    nobject* object = nullptr;
    uint32_t type = 0;
    uint32_t flags = 0;
    int panelMode = 0;
    int panelBand = 0;
    // The object's attributes: statistical layers, statistic and quantile.
    const GrAttributes* attributes = nullptr;
    const ByCreateOpt* factors = nullptr;
};

// The graph of the request over the current page's sample (a matrix: its
// rows), owned by the caller; null, or a graph with the error pending
// (1093 for a sample without observations), on failure.
Graph* BuildViewGraph(const ViewBuildRequest& request);

// The histogram (kind 0x200000) or kernel density (0x300000) of one column
// as an axis border under `owner`; null when it cannot be built.
Graph* MakeDistributionBorderGraph(uint32_t kind, const AxisBorderColumn& column, Graph* owner);

// The quantile p of the values by linear interpolation between order
// statistics (position (n - 1) p counted from 0, as R's type 7 and pandas'
// "linear"); NA for no values.
double LinearQuantile(std::vector<double> values, double p);

// The summary of a panel's cross-sections at each period: `columns` holds
// one vector per cross-section (NA where it has no included observation),
// all of one length. Mode 3 gives the mean and, with a band k of 1 to 3,
// mean - k sd and mean + k sd (sd with divisor n - 1); mode 4 the median
// and, with band 1 to 5, the quantiles p and 1 - p (p 0.25, 0.1, 0.05,
// 0.025, 0.005; linear interpolation) or with band 6 the minimum and
// maximum. The labels of the extra lines go to `bandLabel`.
std::vector<std::vector<double>> PanelSummary(const std::vector<std::vector<double>>& columns, int mode, int band,
                                              std::string* bandLabel);
