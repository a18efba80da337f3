// The spreadsheet of pool series: layout and cells.
#include "output/views/pool_spreadsheet.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/numbers/display_format.h"
#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "data/samples/vsample.h"
#include "data/series/series.h"
#include "data/series/series_display.h"
#include "data/series/series_reference.h"
#include "output/views/series_spreadsheet.h"
#include "output/views/sheet_editing.h"

// Shows a list of series, one member per pool item and cross-section, as a table computed on
// access. Rebuild sizes the table from the identifiers, the titles and the observation index, and
// must run again when the row order or the sample changes. GetCell and SetTextChars both go
// through RowAt, which turns a row into a cross-section and a position in index_, and from these
// find the member. Typed text goes to the series and not to the table, so a later GetCell reads it
// from there.
PoolSpreadSheet::PoolSpreadSheet(series_list* members, std::vector<std::string> identifiers,
                                 std::vector<std::string> titles, viewObject* page)
    : ListSpreadSheet(2, 1, members, page),
      members_(members),
      identifiers_(std::move(identifiers)),
      titles_(std::move(titles)) {
    // The base destructor deletes source_ only when this is set, which is how the view comes to
    // own the list.
    ownsSource_ = true;
    Rebuild();
}

int PoolSpreadSheet::Rebuild() {
    if (ErrorPending() || !members_) return 0;
    // Must come before the row count, which is taken from index_: 3 identifiers and 10
    // observations shown give 3 * 10 + 1 = 31 rows, heading included.
    BuildObservationIndex(CurrentPageObservationCount());
    const int n = static_cast<int>(identifiers_.size());
    const int items = static_cast<int>(titles_.size());
    const int rows = n * static_cast<int>(index_.size()) + 1;
    const vsample range = CurrentPageRange();
    size_t longest = 0;
    for (const std::string& identifier : identifiers_) longest = std::max(longest, identifier.size());
    const int valueWidth = SeriesSpreadSheet::LabelColumnWidth(range.frequency, 0);
    SpreadSheet::SetDimensions(items + 1, rows, valueWidth);
    // The label column takes the identifier and its dash as well.
    Table::SetColumnWidth(0, PageLabelColumnWidth(range.frequency, index_) + 10 * static_cast<int>(longest + 1));
    for (int k = 0; k < items; ++k) {
        // The first cross-section's series, member k * n, sets the width of the whole column; a
        // width of 9 or less gives way to the page frequency's.
        const int width = members_->GetElementFormat(k * n).width;
        Table::SetColumnWidth(k + 1, width > 9 ? width : valueWidth);
    }
    for (int r = 0; r < GetRowCount(); ++r) SetRowStyle(r, 0);
    return ErrorPending() ? 0 : 1;
}

// Data rows count from row - 1. With 3 cross-sections and 10 periods, row 12 gives 11: stacked by
// cross-section that is cross-section 11 / 10 = 1, position 11 % 10 = 1; by date it is
// cross-section 11 % 3 = 2, position 11 / 3 = 3.
void PoolSpreadSheet::RowAt(int row, int* crossSection, int* position) const {
    *crossSection = *position = -1;
    const int n = static_cast<int>(identifiers_.size());
    const int periods = static_cast<int>(index_.size());
    if (row < 1 || n == 0 || row > n * periods) return;
    if (byDate_) {
        *crossSection = (row - 1) % n;
        *position = (row - 1) / n;
    } else {
        *crossSection = (row - 1) / periods;
        *position = (row - 1) % periods;
    }
}

// The result points to text_ or numberView_, which later calls refill, so a caller must finish
// with one cell before asking for the next. Null means a cell outside the table.
cell* PoolSpreadSheet::GetCell(int column, int row) {
    if (!members_ || column < 0 || row < 0 || column >= GetColumnCount() || row >= GetRowCount()) return nullptr;
    strRefCell& text = text_;
    text.InitRecord();
    text.SetFlags(kCellFixed | (column == 0 ? kCellJustifyLeft : kCellJustifyRight));
    if (row == 0) {
        text.SetText(vstring(column == 0 ? "obs" : titles_[static_cast<size_t>(column - 1)].c_str()));
        return &text;
    }
    int i = -1, position = -1;
    RowAt(row, &i, &position);
    if (i < 0) {
        text.SetFlags(kSheetOutsideFlags);
        text.SetText(vstring());
        return &text;
    }
    const int obs = index_[static_cast<size_t>(position)];
    if (column == 0) {
        text.SetText(vstring((identifiers_[static_cast<size_t>(i)] + "-" + PageObservationLabel(obs).c_str()).c_str()));
        return &text;
    }
    // Column 2 with 3 cross-sections and i = 1 is member 1 * 3 + 1 = 4.
    const int member = (column - 1) * static_cast<int>(identifiers_.size()) + i;
    series* shown = members_->GetMemberSeries(member);
    const CellFormat& format = members_->GetElementFormat(member);
    const int shift = members_->Entry(member).shift;
    const uint32_t fixed = HasSwitch(kSheetEditMode) && EditableMember(member) ? 0u : static_cast<uint32_t>(kCellFixed);
    if (shown && shown->IsTextValued()) {
        text.ApplyCellFormat(format, fixed);
        const int at = obs + shift;
        // A shift can lead off either end of the series: observation 0 with shift -1 gives -1 and
        // shows blank.
        text.SetText(at >= 0 && at < shown->Count() ? vstring(shown->GetText(at)) : vstring());
        return &text;
    }
    valCell& number = numberView_;
    number.InitRecord();
    number.ApplyCellFormat(format, fixed);
    // Pool cells show levels under format part 0, whatever transform the series itself displays;
    // SetTextChars reads typed text as a level too, so both must change together.
    number.SetNumber(shown ? GetTransformedValue(*shown, obs, shift, kTransformLevel) : NA, format.GetPart(0).word);
    return &number;
}

series* PoolSpreadSheet::EditableMember(int member) {
    // A shifted member shows another observation than its row's, while SetTextChars writes with
    // shift 0, so it is refused.
    if (!members_ || member < 0 || member >= members_->Count() || members_->Entry(member).shift != 0) return nullptr;
    series* shown = members_->GetMemberSeries(member);
    if (!shown || !shown->HasName() || !SeriesTakesValues(*shown)) return nullptr;
    return shown;
}

void PoolSpreadSheet::SetTextChars(int column, int row, const char* chars) {
    if (ErrorPending() || !members_ || column < 1 || column >= GetColumnCount() || row < 1 || row >= GetRowCount())
        return;
    int i = -1, position = -1;
    RowAt(row, &i, &position);
    if (i < 0) return;
    const int member = (column - 1) * static_cast<int>(identifiers_.size()) + i;
    series* shown = EditableMember(member);
    if (!shown) return;
    std::string text(chars ? chars : "");
    std::replace(text.begin(), text.end(), '\t', ' ');
    SetObservationText(*shown, text.c_str(), index_[static_cast<size_t>(position)], 0, kTransformLevel,
                       members_->GetElementFormat(member));
}

int PoolSpreadSheet::GetColumnKind(int column) {
    const int n = static_cast<int>(identifiers_.size());
    if (!members_ || n == 0 || column < 1 || column > static_cast<int>(titles_.size())) return 0;
    // Member (column - 1) * n is the first cross-section's series, which answers for the whole
    // column even if the others differ.
    const int member = (column - 1) * n;
    series* shown = members_->GetMemberSeries(member);
    if (shown && shown->IsTextValued()) return 1;
    return members_->GetElementFormat(member).GetPart(0).Mode() >= DisplayFormat::kModeDate ? 3 : 2;
}
