// The graph creation page ("GR_INITGRAPH"): the type page of a graph that is a view of a series, a group or a matrix, which composes the view's type and flag words and rebuilds the view.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graph/categorical/by_create_opt.h"
#include "statlayers/graph_view_source.h"
#include "ui/graph/graph_options_sheet.h"

// Control ids of the page.
inline constexpr int kInitTypeList = 375;
inline constexpr int kInitGeneralCombo = 475;
inline constexpr int kInitModeCombo = 451;
inline constexpr int kInitDataCombo = 482;
inline constexpr int kInitQuantileEdit = 492;
inline constexpr int kInitFirstSeriesCombo = 466;
inline constexpr int kInitAxisBordersCombo = 450;
inline constexpr int kInitLinkedCombo = 452;
inline constexpr int kInitSeasonalCombo = 468;
inline constexpr int kInitOrientationCombo = 470;
inline constexpr int kInitBreaksCombo = 472;
inline constexpr int kInitConnectCheck = 473;
inline constexpr int kInitBreaksGroup = 474;
inline constexpr int kInitAcrossEdit = 476;
inline constexpr int kInitWithinEdit = 477;
inline constexpr int kInitTreatAsCombo = 479;
inline constexpr int kInitDistributionCombo = 453;
inline constexpr int kInitFitCombo = 455;
inline constexpr int kInitQuantileCombo = 457;
inline constexpr int kInitPanelCombo = 597;
inline constexpr int kInitBoundCombo = 598;
// The Options buttons of the layer lists and the factors' layout options.
inline constexpr int kInitDistributionOptions = 454;
inline constexpr int kInitFitOptions = 456;
inline constexpr int kInitQuantileOptions = 465;
inline constexpr int kInitLayoutOptions = 488;

// The specific types in list order (index 0 "Line & Symbol" ... 17
// "Seasonal Graph") and which of them a view of n series offers.
const std::vector<std::string>& GraphInitTypeNames();
std::vector<int> OfferedGraphTypes(int seriesCount, bool categorical, bool seasonalPossible);
// The multiple-series modes offered for a type and whether the mode is fixed.
std::vector<int> OfferedSeriesModes(int typeIndex, int seriesCount, bool categorical, bool empiricalQuantile);
bool SeriesModeFixed(int typeIndex, int seriesCount, bool categorical, int* fixedMode);
// The groups reset from the global defaults after a type change, by the
// graph before it (its type and flag words, whether its creation options
// had across factors, whether the panel word changed).
uint32_t TypeChangeResetMask(uint32_t type, uint32_t flags, bool hadAcrossFactors, bool panelChanged);
// A typed quantile as stored: 0.05 outside 0.0001 to 0.9999, else x 10000 truncated.
int StoredQuantile(double quantile);

// The creation page for a view graph of the sheet.
TPropertyPage* MakeGraphInitPage(GraphPropertySheet* sheet, TBaseWindow* owner, Graph* graph,
                                 const GraphSnapshot* snapshot, GraphViewSource* source);
