// The sort order dialog: key lists of the graph's labels and series, order lists, and the confirmation before an
// irreversible sort (its template is templates/graph_sort_dialog.dlg).
#include "ui/graph/graph_sort_dialog.h"

#include <string>
#include <vector>

#include "graph/graph.h"
#include "ui/graph/graph_sheet_support.h"
#include "ui/kit/message_box.h"

namespace {

// Lets the user choose three sort keys with a direction for each and writes them into the two
// arrays of the caller. OnInitDialog fills the lists and remembers in labels_ whether the
// observation labels take the first entry; OnOK needs that flag to turn list positions back into
// key numbers. The arrays stay as they were until the user has confirmed the sort.
constexpr int kKeyLists[3] = {kSortPrimaryKey, kSortSecondaryKey, kSortTertiaryKey};
constexpr int kOrderLists[3] = {kSortPrimaryOrder, kSortSecondaryOrder, kSortTertiaryOrder};

}  // namespace

// The arrays are kept by pointer, so they must outlive the dialog.
GrSortDialog::GrSortDialog(TBaseWindow* owner, Graph* graph, int keys[3], int orders[3])
    : TDialog(owner, "GR_Sort"), graph_(graph), keys_(keys), orders_(orders) {}

int GrSortDialog::OnInitDialog() {
    const int result = TDialog::OnInitDialog();
    labels_ = graph_->HasOwnObsLabels() != 0;
    std::vector<std::string> items;
    if (labels_) items.push_back("<Observation labels>");
    // Bits 20 to 27 of the type word hold the graph kind: 0x500000 >> 20 is 5, a box plot, which
    // gets no series entries.
    const bool boxPlot = ((graph_->GetAttributes()->Pair(0).type >> 20) & 0xFF) == 5;
    if (!boxPlot) {
        const int series = ElementCountOf(graph_);
        for (int n = 0; n < series; ++n) {
            const GraphElementStyle* element = graph_->GetAttributes()->GetElement(n, 0);
            std::string item = "Series " + std::to_string(n + 1);
            if (element && !element->name.empty()) item += " - " + element->name;
            items.push_back(item);
        }
    }
    for (int k = 0; k < 3; ++k) {
        SetControlItems(kKeyLists[k], items);
        SetControlValue(kKeyLists[k], items.empty() ? -1 : 0);
        // The orders come sorted, so "Ascending" stands first.
        SetControlItems(kOrderLists[k], {"Ascending", "Descending"});
        SetControlValue(kOrderLists[k], 0);
    }
    return result;
}

void GrSortDialog::OnOK() {
    const int answer = ShowMsgDialog("MSG_QUESTION_YN",
                                     "Sorting cannot be undone. You may wish to freeze or copy the current graph before "
                                     "applying the sort.\n\nProceed?",
                                     0, 0);
    if (answer != kIdYes) return;
    for (int k = 0; k < 3; ++k) {
        const int index = Control(kKeyLists[k]).value < 0 ? 0 : Control(kKeyLists[k]).value;
        // With labels listed, entry 0 gives key -1 and entry 3, "Series 3", gives key 2. Without
        // them "Series 3" is entry 2 and needs no shift.
        keys_[k] = labels_ ? index - 1 : index;
        orders_[k] = Control(kOrderLists[k]).value == 1 ? 1 : 0;
    }
    if (keys_[0] == keys_[1]) keys_[2] = keys_[0];
    TDialog::OnOK();
}

int RunGraphSortDialog(Graph* graph, int keys[3], int orders[3]) {
    return RunModalDialog(new GrSortDialog(nullptr, graph, keys, orders), 0) == kIdOk ? 1 : 0;
}
