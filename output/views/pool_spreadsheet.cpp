// The spreadsheet of a pool's series.
#include "output/views/pool_spreadsheet.h"

#include <algorithm>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "data/samples/vsample.h"
#include "data/series/series.h"
#include "data/series/series_display.h"
#include "data/series/series_reference.h"
#include "output/views/series_spreadsheet.h"
#include "output/views/sheet_editing.h"
#include "workfile/pages/workfile.h"

PoolSpreadSheet::PoolSpreadSheet(std::vector<std::string> identifiers, std::vector<std::string> poolSeries,
                                 bool stackedByDate, viewObject* page)
    : ListSpreadSheet(1, 1, nullptr, page),
      identifiers_(std::move(identifiers)),
      poolSeries_(std::move(poolSeries)),
      stackedByDate_(stackedByDate) {
    Rebuild();
}

void PoolSpreadSheet::SetStacking(bool byDate) {
    stackedByDate_ = byDate;
    Rebuild();
}

int PoolSpreadSheet::Rebuild() {
    if (ErrorPending()) return 0;
    BuildObservationIndex(CurrentPageObservationCount());
    LayOut();
    return ErrorPending() ? 0 : 1;
}

void PoolSpreadSheet::LayOut() {
    const int sections = static_cast<int>(identifiers_.size());
    const int periods = static_cast<int>(index_.size());
    const vsample range = CurrentPageRange();
    // The labels carry the identifier and a "-" before the date.
    size_t longest = 0;
    for (const std::string& id : identifiers_) longest = std::max(longest, id.size());
    const int width = SeriesSpreadSheet::LabelColumnWidth(range.frequency, 0);
    SpreadSheet::SetDimensions(static_cast<int>(poolSeries_.size()) + 1, sections * periods + 1, width);
    Table::SetColumnWidth(0, SeriesSpreadSheet::LabelColumnWidth(range.frequency, static_cast<int>(longest) * 10));
    for (int r = 0; r < GetRowCount(); ++r) SetRowStyle(r, 0);
}

bool PoolSpreadSheet::RowPlace(int row, int* crossSection, int* position) const {
    const int sections = static_cast<int>(identifiers_.size());
    const int periods = static_cast<int>(index_.size());
    if (row < 1 || row > sections * periods) return false;
    if (stackedByDate_) {
        *crossSection = (row - 1) % sections;
        *position = (row - 1) / sections;
    } else {
        *crossSection = (row - 1) / periods;
        *position = (row - 1) % periods;
    }
    return true;
}

std::string PoolSpreadSheet::SeriesName(int poolSeries, int crossSection) const {
    std::string name = poolSeries_[static_cast<size_t>(poolSeries)];
    const std::string& id = identifiers_[static_cast<size_t>(crossSection)];
    for (size_t at = name.find('?'); at != std::string::npos; at = name.find('?', at + id.size()))
        name.replace(at, 1, id);
    return name;
}

series* PoolSpreadSheet::SeriesAt(int poolSeries, int crossSection) const {
    workfile* page = ActivePageOf(page_ ? page_ : GetCurrentPage());
    if (!page) return nullptr;
    const std::string name = SeriesName(poolSeries, crossSection);
    nobject* found = page->FindObject(name.c_str(), 0, false);
    ClearError();
    return found && found->IsSeries() ? static_cast<series*>(found) : nullptr;
}

cell* PoolSpreadSheet::GetCell(int column, int row) {
    if (column < 0 || row < 0 || column >= GetColumnCount() || row >= GetRowCount()) return nullptr;
    strRefCell& text = text_;
    text.InitRecord();
    text.SetFlags(kSheetOutsideFlags);
    text.SetText(vstring());
    if (row == 0) {
        text.SetFlags(kCellFixed | (column == 0 ? kCellJustifyLeft : kCellJustifyRight));
        text.SetText(vstring(column == 0 ? "obs" : poolSeries_[static_cast<size_t>(column - 1)].c_str()));
        return &text;
    }
    int section = 0, position = 0;
    if (!RowPlace(row, &section, &position)) return &text;
    const int obs = index_[static_cast<size_t>(position)];
    if (column == 0) {
        text.SetFlags(kCellFixed | kCellJustifyLeft);
        std::string label = identifiers_[static_cast<size_t>(section)] + "-";
        label += PageObservationLabel(obs).c_str();
        text.SetText(vstring(label.c_str()));
        return &text;
    }
    series* shown = SeriesAt(column - 1, section);
    const uint32_t editable = HasSwitch(kSheetEditMode) && shown && SeriesTakesValues(*shown) ? 0u : kCellFixed;
    if (shown && shown->IsTextValued()) {
        text.SetFlags(editable | kCellJustifyLeft);
        text.SetText(obs < shown->Count() ? vstring(shown->GetText(obs)) : vstring());
        return &text;
    }
    valCell& number = numberView_;
    number.InitRecord();
    const CellFormat format = shown ? shown->cellFormat : CellFormat();
    number.ApplyCellFormat(format, editable);
    number.SetNumber(shown ? GetTransformedValue(*shown, obs, 0, kTransformLevel) : NA, format.GetPart(0).word);
    return &number;
}

void PoolSpreadSheet::SetTextChars(int column, int row, const char* chars) {
    if (ErrorPending() || column < 1 || column >= GetColumnCount()) return;
    int section = 0, position = 0;
    if (!RowPlace(row, &section, &position)) return;
    series* shown = SeriesAt(column - 1, section);
    if (!shown || !SeriesTakesValues(*shown)) return;
    SetObservationText(*shown, chars ? chars : "", index_[static_cast<size_t>(position)], 0, kTransformLevel,
                       shown->cellFormat);
}
