// The panel unit-root views: the entries over a list of series that pools
// and groups share, and the start-up registration of the series and group
// views.
#pragma once

#include <string>
#include <vector>

class series;
class viewObject;
struct OptionList;
struct PanelUnitRootOptions;

// UROOT over the members of a group, the options from the typed list; a
// command typed without options opens the dialog first. The output table,
// or null with the error pending (none after Cancel).
viewObject* ViewUnitRootOfSeriesList(const std::vector<series*>& members, const std::vector<std::string>& names,
                                     const std::string& objectName, const OptionList& options);

// The pool entry's options record, kept for the whole run of the program.
PanelUnitRootOptions& PoolUnitRootRecord();
// A run over the series of a list with the record as it stands (its save
// name used once): the table, or null with the error pending.
viewObject* RunPanelUnitRootOnList(const std::vector<series*>& members, const std::vector<std::string>& names,
                                   PanelUnitRootOptions& record, const std::string& title);
// The smallest count of non-missing observations of the series over the
// current page sample (0 for none).
int SmallestObservationCount(const std::vector<series*>& members);
// Whether a view opens the dialog of the template: no program runs,
// nothing was typed after the view's keyword and the window kit gave the
// dialog.
bool PanelViewAsks(const char* templateName, const OptionList& options);

void RegisterPanelUnitRootViews();
