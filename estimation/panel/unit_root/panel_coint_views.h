// The panel cointegration views of groups on panel pages and of pools,
// and the start-up registration of the group's COINT view.
#pragma once

#include <string>
#include <vector>

class series_list;
class viewObject;
class vstring;
struct OptionList;

// COINT of a group on a panel page over the group's members.
viewObject* ViewPanelCointegrationTest(series_list* group, const OptionList& options, const vstring& arguments);
// COINT of a pool over its cross-section identifiers: the variables text
// holds pool series (with "?"), series or groups. Error 1301 on a panel
// page, 14 without variables in a program, 717 for a name given twice.
viewObject* ViewPoolCointegrationTest(const std::vector<std::string>& identifiers, const std::string& variables,
                                      const OptionList& options);

// The group's COINT view: the panel tests on panel pages, else the
// Johansen test of the members.
void RegisterPanelCointegrationViews();
