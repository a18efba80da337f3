// The pages of the "Graph Options" sheet: which page a template name makes, and small helpers the pages share.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "ui/graph/graph_options_sheet.h"
#include "ui/kit/dialog_template.h"

struct GraphSnapshot;
class TDialog;

// The page of a template name for the sheet being built. The creation
// page (GR_INITGRAPH) is made for a view graph that answers as a
// GraphViewSource; any other graph gets the type page.
TPropertyPage* MakeGraphOptionsPage(GraphPropertySheet* sheet, const std::string& templateName, uint32_t group,
                                    TBaseWindow* owner, Graph* graph, const GraphSnapshot* snapshot,
                                    const GraphSheetPlan& plan);
// Cancel of a sheet whose creation page rebuilt the view: the view is
// rebuilt with the snapshot's set; false for a graph that is no view source.
bool RebuildViewGraphOnCancel(Graph* graph, const GrAttributes& snapshot);

// The text as a number when the whole of it (blanks around aside) is one;
// false for anything else, an empty text included.
bool ParseNumberText(const std::string& text, double* value);
// `value` with `decimals` decimals.
std::string FixedText(double value, int decimals);
// Checks the radio button of `ids` at `chosen` and clears the others.
void CheckRadio(TDialog& dialog, std::initializer_list<int> ids, int chosen);
// The selection of a combo or list when it is one of the first `count`
// items, else -1.
int ChoiceOf(const DialogControl& control, int count);
