// The sort order dialog of a graph window ("GR_Sort", asked for through the dialog host as "GROUP_SORT" with a
// graph's record): up to three keys (observation labels or series) with their orders.
#pragma once

#include "ui/kit/dialog.h"

class Graph;

inline constexpr int kSortPrimaryKey = 6462;
inline constexpr int kSortSecondaryKey = 6463;
inline constexpr int kSortTertiaryKey = 6464;
inline constexpr int kSortPrimaryOrder = 6465;
inline constexpr int kSortSecondaryOrder = 6466;
inline constexpr int kSortTertiaryOrder = 6467;

// Fills the request (keys: -1 the observation labels, n series n; orders: 0
// ascending, 1 descending) on OK, after the user confirmed that the sort
// cannot be undone; declining keeps the dialog open.
class GrSortDialog : public TDialog {
public:
    GrSortDialog(TBaseWindow* owner, Graph* graph, int keys[3], int orders[3]);
    int OnInitDialog() override;
    void OnOK() override;

private:
    Graph* graph_;
    int* keys_;
    int* orders_;
    bool labels_ = false;
};

// The dialog over a graph's sort record (see RunSortOrderDialog): 1 on OK.
int RunGraphSortDialog(Graph* graph, int keys[3], int orders[3]);
