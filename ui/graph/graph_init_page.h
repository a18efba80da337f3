// The graph creation page ("GR_INITGRAPH"): the type page of a graph that is a view of a series, a group or a matrix, which composes the view's type and flag words and rebuilds the view.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graph/categorical/by_create_opt.h"
#include "ui/graph/graph_options_sheet.h"

class GrAttributes;

// What the page needs of a view graph and the object behind it; a graph
// that is a live view implements it beside Graph. The view's creation
// options (its factors) live with the view.
class GraphViewSource {
public:
    virtual ~GraphViewSource() = default;
    virtual int ViewSeriesCount() const = 0;
    virtual bool ViewIsMatrix() const { return false; }
    virtual bool ViewIsSeriesOrGroup() const { return true; }
    // The page's frequency code (0 annual, 1 quarterly, 2 monthly, 6 undated, 7 semiannual).
    virtual int ViewPageFrequency() const = 0;
    virtual bool ViewHasIdentifierStructure() const { return false; }
    virtual bool ViewIsPanelPage() const { return false; }
    virtual bool ViewHasPageObservations() const { return true; }
    // The observations of the view's sample, -1 without a sample.
    virtual long ViewSampleCount() const = 0;
    virtual bool ViewSampleHasGaps() const { return false; }
    virtual bool ViewHasInteriorNAs() const { return false; }
    virtual bool ViewNativeFrequencyPossible() const { return false; }
    virtual ByCreateOpt& ViewCreationOptions() = 0;
    // Whether a factor names a series expression of the page; false with
    // the expression's error pending.
    virtual bool ViewFactorIsSeries(const std::string& name) = 0;
    // Rebuilds the view's layers from its attribute set, or from `set`
    // (which it copies in first); false with the error pending.
    virtual bool Rebuild() = 0;
    virtual bool RebuildWithAttributes(const GrAttributes& set) = 0;
};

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
void RegisterGraphInitPageTemplate();
