// Categorical graphs: bar, line and other charts of a statistic by category, and box plots by category, with across factors as panels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graph/categorical/by_create_opt.h"

class Graph;
class series;

// The statistical layers of a view (distributions, quantile-quantile plots,
// scatter fits), which the library that holds their options adds for each
// category of a categorical graph.
class CategoricalLayerSource {
public:
    virtual ~CategoricalLayerSource() = default;
    // Adds the view's layers for the columns (one, or the X and Y of a pair)
    // over `span` observations of which `observations` (offsets, ascending)
    // are the category's; `cell` numbers the category within its graph, -1
    // when the graph has one. `elementNames` receives the own name of every
    // element added, in order. False with the error pending.
    virtual bool AddLayers(Graph* graph, const std::vector<const double*>& columns,
                           const std::vector<std::string>& names, int span, const std::vector<int>& observations,
                           int cell, std::vector<std::string>* elementNames) = 0;
    // Whether every option pairs the first series with each of the others
    // (empirical quantile-quantile plots).
    virtual bool PairsSeries() const = 0;
};

// What a command asks for: the data's series, the graph's layer type and
// flag word, the statistic (18 draws the data as they are) with its
// quantile parameter (x 10000), and the factors.
struct CategoricalGraphRequest {
    std::vector<series*> data;
    // The factor series in slot order ("@SERIES" left out), when the caller
    // has them; otherwise the factor names are read as series expressions
    // of the page.
    std::vector<series*> factors;
    uint32_t type = 0;
    uint32_t flags = 0;
    int statistic = kStatisticRawData;
    int parameter = 500;
    ByCreateOpt options;
    // Without factors on a panel page, the panel's identifiers join the
    // default factors (ByCreateOpt::ConstructForGraph).
    bool panelDefaults = false;
    // The layers of a distribution, quantile-quantile or scatter-fit graph
    // (statistical kind in flag bits 16-17); borrowed, null for none.
    CategoricalLayerSource* statLayers = nullptr;
};

inline constexpr int kMaxCategoricalGraphs = 200;
inline constexpr int kMaxCategoriesPerGraph = 1000;

// The graph over the current page's sample: the observations are classified
// by the factors (the data's series are one more dimension, "@SERIES");
// every combination of across categories is one panel of a multiple graph
// (one graph when there is one), titled by its categories ("Means by SEX for
// REGION=2"); within each panel the within categories are boxes, or the
// observations and elements of the chart of the statistic. Panels share
// their value axes unless a factor asks for independent scales. Null with
// the error pending: 1776 above 200 panels, 1777 above 1000 categories in
// one panel, the errors of the factor expressions and of the binning. The
// caller owns the graph.
Graph* BuildCategoricalGraph(const CategoricalGraphRequest& request);

// The labels of the Y series of an XY graph by category joined with ", "
// as its axis title: up to 30 characters on one line, up to 60 on two
// (broken before the label that starts nearest the middle, within 29
// characters of it); otherwise, or longer, empty.
std::string JoinAxisTitle(const std::vector<std::string>& labels);
