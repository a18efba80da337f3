// The pages of the "Graph Options" sheet as they stand until the full option pages come: each page's group, its standard controls and a few controls that edit its group through the style lists.
#pragma once

#include <cstdint>
#include <string>

#include "ui/graph/graph_options_sheet.h"

struct GraphSnapshot;

// Control ids of the pages.
inline constexpr int kFrameBackgroundCombo = 401;
inline constexpr int kFrameColorCombo = 402;
inline constexpr int kFrameAxesCombo = 403;
inline constexpr int kLinesList = 410;
inline constexpr int kLinesColorCombo = 411;
inline constexpr int kLinesPatternCombo = 412;
inline constexpr int kLinesWidthCombo = 413;
inline constexpr int kLinesSymbolCombo = 414;
inline constexpr int kFillList = 420;
inline constexpr int kFillColorCombo = 421;
inline constexpr int kFillShadeCombo = 422;
inline constexpr int kFillHatchCombo = 423;
inline constexpr int kScaleList = 430;
inline constexpr int kScaleAxisCombo = 431;
inline constexpr int kScaleEditedAxisCombo = 432;
inline constexpr int kLegendList = 440;
inline constexpr int kLegendTextEdit = 441;
inline constexpr int kLegendShowCheck = 442;
inline constexpr int kObjectShadeColorCombo = 450;
inline constexpr int kObjectLineColorCombo = 451;
inline constexpr int kObjectPatternCombo = 452;
inline constexpr int kObjectWidthCombo = 453;
inline constexpr int kObjectLinesToExistingCheck = 454;
inline constexpr int kObjectTextToExistingCheck = 455;
inline constexpr int kBoxPlotElementList = 1030;
inline constexpr int kBoxPlotPicture = 1040;
inline constexpr int kBoxPlotColorCombo = 1041;
inline constexpr int kBoxPlotWidthCombo = 1042;

// The page of a template name for the sheet being built. The creation
// page (GR_INITGRAPH) is made for a view graph that answers as a
// GraphViewSource; any other graph gets the plain type page.
TPropertyPage* MakeGraphOptionsPage(GraphPropertySheet* sheet, const std::string& templateName, uint32_t group,
                                    TBaseWindow* owner, Graph* graph, const GraphSnapshot* snapshot,
                                    const GraphSheetPlan& plan);
// Cancel of a sheet whose creation page rebuilt the view: the view is
// rebuilt with the snapshot's set; false for a graph that is no view source.
bool RebuildViewGraphOnCancel(Graph* graph, const GrAttributes& snapshot);

// Registers the templates of every page.
void RegisterGraphOptionPageTemplates();
