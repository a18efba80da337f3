// The gradient sheet and graphs shared by the state-space and likelihood
// objects, and the group sheets that own their groups.
#include "estimation/statespace/gradient_views.h"

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "data/groups/series_list.h"
#include "data/series/series.h"
#include "workfile/pages/workfile.h"

// Builds gradient views as either a multiple graph or a sheet over a newly made group of series.
// The owning sheet classes keep such a group alive for as long as the sheet shows it. Their bases
// are constructed before owned_, so they receive the raw pointer while the argument still holds
// the group.
OwnedGroupSheet::OwnedGroupSheet(std::unique_ptr<series_list> group, viewObject* page)
    : GroupDisplaySheet(group.get(), page), owned_(std::move(group)) {}

// The group goes before the sheet's bases, which never touch it again.
OwnedGroupSheet::~OwnedGroupSheet() = default;

OwnedGroupSpreadSheet::OwnedGroupSpreadSheet(std::unique_ptr<series_list> group, viewObject* page)
    : GroupSpreadSheet(group.get(), page), owned_(std::move(group)) {}

OwnedGroupSpreadSheet::~OwnedGroupSpreadSheet() = default;

viewObject* MakeGradientSeriesView(bool table, const SSGraphSpan& span, const std::vector<std::vector<double>>& columns,
                                   const std::vector<std::string>& names, const std::vector<char>& included,
                                   const std::string& title) {
    if (ErrorPending()) return nullptr;
    const int length = span.Length();
    if (!table) {
        // The graphs leave out every observation where some gradient is NA.
        std::vector<char> shown(static_cast<size_t>(length), 0);
        for (int t = 0; t < length; ++t) {
            // Observations past the end of included count as excluded. Each column must hold at
            // least span.Length() values, since its length is not checked.
            bool present = static_cast<size_t>(t) < included.size() && included[static_cast<size_t>(t)];
            for (const std::vector<double>& column : columns)
                if (present && IsMissing(column[static_cast<size_t>(t)])) present = false;
            shown[static_cast<size_t>(t)] = present ? 1 : 0;
        }
        return MakeSeriesMultipleGraph(span, columns, names, shown, title);
    }
    auto group = std::make_unique<series_list>(static_cast<int>(columns.size()) + 1);
    for (size_t i = 0; i < columns.size(); ++i) {
        // Until AddSeries takes it, nothing else holds the new series, so the early return has to
        // delete it.
        auto* made = new series(kSeriesStored);
        if (ErrorPending()) {
            delete made;
            return nullptr;
        }
        // Values are stored at page observations: with span.first = 10, element 3 goes to
        // observation 13. Excluded observations are not set.
        for (int t = 0; t < length; ++t)
            if (static_cast<size_t>(t) < included.size() && included[static_cast<size_t>(t)])
                made->SetValue(span.first + t, columns[i][static_cast<size_t>(t)]);
        const std::string label = i < names.size() ? names[i] : std::string();
        made->SetDescription(label.c_str());
        group->AddSeries(made, 0, true, -1, true, label.c_str());
        if (ErrorPending()) return nullptr;
    }
    // Unlike the graph, the sheet keeps included observations where a gradient is NA, so a missing
    // value can be seen there.
    std::vector<int> observations;
    for (int t = 0; t < length; ++t)
        if (static_cast<size_t>(t) < included.size() && included[static_cast<size_t>(t)]) observations.push_back(span.first + t);
    auto sheet = std::make_unique<OwnedGroupSheet>(std::move(group), span.page);
    sheet->SetSample(observations);
    sheet->SetTitle(vstring(title.c_str()));
    if (ErrorPending()) return nullptr;
    // Ownership passes to the caller here; on the error return above, the sheet is destroyed
    // together with its group.
    return sheet.release();
}
