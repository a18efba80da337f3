// The panel unit-root views: the entry over a list of series that pools
// and groups share, and the start-up registration of the series and group
// views.
#pragma once

#include <string>
#include <vector>

class series;
class viewObject;
struct OptionList;

// UROOT over the series of a list (a pool series' members when pool is
// set, else a group's), the options from the typed list; the output
// table, or null with the error pending.
viewObject* ViewUnitRootOfSeriesList(const std::vector<series*>& members, const std::vector<std::string>& names,
                                     const std::string& objectName, const OptionList& options, bool pool);

void RegisterPanelUnitRootViews();
