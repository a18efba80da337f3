// The views of per-observation gradients and of signal series that the
// state-space and likelihood objects share: a group spreadsheet that owns
// its group, and the gradient table and graphs over an estimation sample.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "estimation/statespace/ss_graphs.h"
#include "output/views/group_spreadsheet.h"

class series_list;
class viewObject;

// A display sheet of a group made for the view alone: the sheet deletes
// the group (and the unnamed series it owns) when it goes.
class OwnedGroupSheet : public GroupDisplaySheet {
public:
    OwnedGroupSheet(std::unique_ptr<series_list> group, viewObject* page);
    ~OwnedGroupSheet() override;

private:
    std::unique_ptr<series_list> owned_;
};

// The same for the whole page (no sample of its own).
class OwnedGroupSpreadSheet : public GroupSpreadSheet {
public:
    OwnedGroupSpreadSheet(std::unique_ptr<series_list> group, viewObject* page);
    ~OwnedGroupSpreadSheet() override;

private:
    std::unique_ptr<series_list> owned_;
};

// Gradients of k coefficients at the included observations of the span
// (columns[i] over the span's observations, NA where none): as a sheet of
// k unnamed series labelled by the names over those observations (table),
// or as a multiple line graph over the observations where no gradient is
// NA; the title above either. Null with the error pending.
viewObject* MakeGradientSeriesView(bool table, const SSGraphSpan& span, const std::vector<std::vector<double>>& columns,
                                   const std::vector<std::string>& names, const std::vector<char>& included,
                                   const std::string& title);
