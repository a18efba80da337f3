// The spreadsheet view of a series, computed cell by cell from the series.
#include "output/views/series_spreadsheet.h"

#include <algorithm>
#include <cstdio>

#include "core/numbers/na.h"
#include "core/numbers/sorting.h"
#include "core/objects/current_page.h"
#include "core/objects/observation_sample.h"
#include "core/text/current_error.h"
#include "data/dates/date_calendar.h"
#include "data/samples/vsample.h"
#include "data/series/series.h"
#include "data/series/series_display.h"
#include "data/series/series_reference.h"
#include "core/text/error_codes.h"
#include "output/views/sheet_editing.h"
#include "output/views/table_dialog_records.h"
#include "workfile/pages/wf_structure.h"
#include "workfile/pages/workfile.h"

namespace {


// Observations a row in the wide layout, by frequency.
int ObservationsPerRow(int frequency) {
    switch (frequency) {
        case kFrequencyAnnual: return 5;
        case kFrequencyQuarterly: return 4;
        case kFrequencyMonthly: return 6;
        case kFrequencyDaily7: return 7;
        case kFrequencySemiannual: return 2;
        default: return 5;
    }
}

// Ascending order of two observations' values with missing values last;
// ties keep observation order (the sort is stable).
bool ValueBefore(series& shown, int a, int b) {
    if (shown.IsTextValued()) {
        vstring ta(shown.GetText(a));
        vstring tb(shown.GetText(b));
        if (ta.IsEmpty() || tb.IsEmpty()) return !ta.IsEmpty() && tb.IsEmpty();
        return CompareTextLocale(ta.c_str(), ta.Length(), tb.c_str(), tb.Length()) < 0;
    }
    double x = shown.Value(a), y = shown.Value(b);
    if (IsNA(x) || IsNA(y)) return !IsNA(x) && IsNA(y);
    return x < y;
}

bool IsDateFormat(const DisplayFormat& format) { return format.Mode() >= DisplayFormat::kModeDate; }

}  // namespace

SeriesSpreadSheet::SeriesSpreadSheet(series* shown, viewObject* page)
    : MatrixTable(shown, page), series_(shown) {
    Rebuild();
}

int SeriesSpreadSheet::LabelColumnWidth(int frequency, int extra) {
    int width = 110;
    switch (frequency) {
        case kFrequencyAnnual: width = 70; break;
        case kFrequencyQuarterly:
        case kFrequencySemiannual: width = 90; break;
        case kFrequencyMonthly: width = 100; break;
        case kFrequencyUndated: width = 80; break;
        default: break;
    }
    return width + extra;
}

int SeriesSpreadSheet::Rebuild() {
    if (ErrorPending() || !series_) return 0;
    switches_ = series_->GetFlagByte(0);
    // A transformed display is titled with the transform's name.
    vstring title;
    const int code = series_->IsTextValued() ? 0 : series_->cellFormat.kind;
    if (*GetDisplayTransformName(code) && code != kTransformLevel) {
        title.AppendChars(GetDisplayTransformName(code));
        title.AppendChar(' ');
    }
    title.AppendChars(series_->GetNameText().c_str());
    SetTitle(title);
    BuildIndex();
    LayOut();
    return ErrorPending() ? 0 : 1;
}

void SeriesSpreadSheet::BuildIndex() {
    BuildObservationIndex(series_->Count());
    int order = series_->SortOrder();
    if (order == 1) std::reverse(index_.begin(), index_.end());
    if (order >= 2) {
        series& shown = *series_;
        std::stable_sort(index_.begin(), index_.end(), [&shown](int a, int b) { return ValueBefore(shown, a, b); });
        // Descending by value keeps the missing values at the end as well.
        if (order == 3) {
            auto present = std::stable_partition(index_.begin(), index_.end(), [&shown](int obs) {
                return shown.IsTextValued() ? !shown.GetText(obs).IsEmpty() : !IsNA(shown.Value(obs));
            });
            std::reverse(index_.begin(), present);
        }
    }
}

void SeriesSpreadSheet::LayOut() {
    vsample range = CurrentPageRange();
    int observations = static_cast<int>(index_.size());
    perRow_ = 1;
    offset_ = 0;
    int columns = 2, rows = kFirstObservationRow + observations;
    if (switches_ & kSheetWide) {
        // Every observation of the page, rows starting on the boundary of
        // the frequency (a year divisible by 5, a year, a half year).
        perRow_ = ObservationsPerRow(range.frequency);
        observations = series_->Count();
        int parts[3] = {0, 1, 1};
        range.ObsToDateParts(0, parts);
        if (range.frequency == kFrequencyAnnual) offset_ = ((parts[0] % 5) + 5) % 5;
        else if (range.frequency == kFrequencyQuarterly || range.frequency == kFrequencySemiannual)
            offset_ = parts[1] - 1;
        else if (range.frequency == kFrequencyMonthly) offset_ = (parts[1] - 1) % 6;
        columns = perRow_ + 1;
        rows = (observations + offset_ + perRow_ - 1) / perRow_ + kFirstObservationRow;
    }
    int labelWidth = PageLabelColumnWidth(range.frequency, index_);
    int valueWidth = series_->cellFormat.width > 9 ? series_->cellFormat.width : LabelColumnWidth(range.frequency, 0);
    SpreadSheet::SetDimensions(columns, rows, valueWidth);
    Table::SetColumnWidth(0, labelWidth);
    for (int c = 1; c < columns; ++c) Table::SetColumnWidth(c, valueWidth);
    bool labelView = (switches_ & kSheetLabelsOff) == 0;
    SetDisplayColumnCount(labelView && !(switches_ & kSheetWide) ? 5 : columns);
    LayOutLabelRows();
    for (int r = kFirstObservationRow; r < rows; ++r) SetRowStyle(r, 0);
}

vstring SeriesSpreadSheet::ObservationLabel(long long k) const { return PageObservationLabel(k); }

vstring PageObservationLabel(long long obs) {
    // A page with identifiers is labelled by its identifier values (firm
    // and date of a panel, the dates of an irregular page): its calendar
    // alone would number the rows as consecutive periods.
    const workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (page && page->structure && page->structure->hasIds && page->structure->ids)
        return vstring(page->FormatObsLabel(obs).c_str());
    return vstring(CurrentPageRange().FormatObsLabel(obs).c_str());
}

int PageLabelColumnWidth(int frequency, const std::vector<int>& observations) {
    int width = SeriesSpreadSheet::LabelColumnWidth(frequency, 0);
    const workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page || !page->structure || !page->structure->hasIds || !page->structure->ids) return width;
    // Identifier labels ("f1 - 2001") are as wide as their values: the
    // widest one and two blanks, in tenths of a character.
    size_t widest = 0;
    for (int obs : observations) widest = std::max(widest, page->FormatObsLabel(obs).size());
    return std::max(width, static_cast<int>(widest + 2) * 10);
}

int SeriesSpreadSheet::ObservationAt(int column, int row) const {
    if (row < kFirstObservationRow || column < 1 || column >= GetColumnCount()) return -1;
    int position = row - kFirstObservationRow;
    if (switches_ & kSheetWide) {
        int obs = position * perRow_ + column - 1 - offset_;
        return obs >= 0 && obs < series_->Count() ? obs : -1;
    }
    if (column != 1 || position >= static_cast<int>(index_.size())) return -1;
    return index_[static_cast<size_t>(position)];
}

int SeriesSpreadSheet::GetColumnKind(int) {
    if (!series_) return 0;
    if (series_->IsTextValued()) return 1;
    return IsDateFormat(series_->cellFormat.GetPart(series_->cellFormat.kind)) ? 3 : 2;
}

void SeriesSpreadSheet::SetColumnWidth(int column, int width) {
    Table::SetColumnWidth(column, width);
    if (series_ && column >= 1 && column < GetColumnCount()) {
        series_->cellFormat.width = static_cast<int16_t>(width);
        for (int c = 1; c < GetColumnCount(); ++c) Table::SetColumnWidth(c, width);
    }
}

cell* SeriesSpreadSheet::GetCell(int column, int row) {
    if (!series_ || column < 0 || row < 0 || column >= GetColumnCount() || row >= GetRowCount()) return nullptr;
    strRefCell& text = textView_;
    text.InitRecord();
    text.SetFlags(kCellFixed | kCellJustifyRight);
    text.SetText(vstring());
    if (row == 0) {
        // The header row: the position numbers of the wide layout, 0 to 4
        // for annual data (the last digit of the year), from 1 otherwise.
        if (column > 0 && (switches_ & kSheetWide)) {
            char number[12];
            int first = CurrentPageRange().frequency == kFrequencyAnnual ? 0 : 1;
            std::snprintf(number, sizeof number, "%d", column - 1 + first);
            text.SetText(vstring(number));
        }
        return &text;
    }
    if (row < kFirstObservationRow) return LabelRowCell(column, row);
    int position = row - kFirstObservationRow;
    if (column == 0) {
        long long first = -1;
        if (switches_ & kSheetWide) first = static_cast<long long>(position) * perRow_ - offset_;
        else if (position < static_cast<int>(index_.size())) first = index_[static_cast<size_t>(position)];
        else return &text;
        text.SetFlags(kCellFixed | kCellJustifyLeft);
        text.SetText(ObservationLabel(first));
        return &text;
    }
    int obs = ObservationAt(column, row);
    if (obs < 0) return &text;
    uint32_t editable = (switches_ & kSheetEditMode) ? 0u : static_cast<uint32_t>(kCellFixed);
    const CellFormat& format = series_->cellFormat;
    if (series_->IsTextValued()) {
        // A text that the value map labels shows its label.
        int mapped = 0;
        const vstring label =
            series_->GetValueMap() ? series_->GetMappedText(&mapped, obs, format.GetPart(format.kind)) : vstring();
        text.SetFlags(editable | kCellJustifyLeft);
        text.SetText(mapped ? label : vstring(series_->GetText(obs)));
        return &text;
    }
    // A level that the series' value map labels shows the label, which an
    // edit may type back; other values show as numbers.
    const int code = format.kind;
    if (series_->GetValueMap() && (code == kTransformLevel || code == kTransformValueMap)) {
        int mapped = 0;
        const vstring label = series_->GetMappedText(&mapped, obs, format.GetPart(format.kind));
        if (mapped) {
            text.SetFlags(editable | kCellJustifyRight);
            text.SetText(label);
            return &text;
        }
    }
    // The value in the series' display transform, under the format part
    // that the transform selects.
    valCell& number = numberView_;
    number.InitRecord();
    number.ApplyCellFormat(format, editable);
    number.SetNumber(GetTransformedValue(*series_, obs, 0, kTransformOwn), format.GetPart(format.kind).word);
    return &number;
}

void SeriesSpreadSheet::SetTextChars(int column, int row, const char* chars) {
    if (ErrorPending() || !series_) return;
    if (row >= 1 && row < kFirstObservationRow) {
        MatrixTable::SetTextChars(column, row, chars);
        return;
    }
    int obs = ObservationAt(column, row);
    if (obs < 0) return;
    // With a value map a typed label stands for its value.
    const int code = series_->cellFormat.kind;
    const bool labelled = series_->GetValueMap() && (code == kTransformLevel || code == kTransformValueMap);
    SetObservationText(*series_, chars, obs, 0, labelled ? kTransformValueMap : kTransformOwn, series_->cellFormat);
}

SeriesSpreadSheet* MakeSeriesSpreadsheet(series* shown) {
    if (ErrorPending() || !shown) return nullptr;
    auto* view = new SeriesSpreadSheet(shown, GetCurrentPage());
    if (ErrorPending()) {
        delete view;
        return nullptr;
    }
    return view;
}

int SeriesSpreadSheet::InsertDeleteObs(const int selection[4], int deleting) {
    if (ErrorPending() || !series_) return 0;
    const int left = std::min(selection[0], selection[2]), right = std::max(selection[0], selection[2]);
    const int top = std::min(selection[1], selection[3]), bottom = std::max(selection[1], selection[3]);
    if (series_->SortOrder() >= 2) {
        SetError(kErrorSheetNotInObservationOrder);
        return 0;
    }
    // In the wide layout a run over several rows must cover whole rows.
    if ((switches_ & kSheetWide) && bottom > top && (left > 1 || right < GetColumnCount() - 1)) {
        SetError(kErrorNonSequentialSelection);
        return 0;
    }
    const bool asked = !HasSwitch(kSheetEditMode);
    if (!ConfirmEditMode(deleting)) return 0;
    int first = ObservationAt(left < 1 ? 1 : left, top);
    int last = ObservationAt(right < 1 ? 1 : right, bottom);
    if (first < 0 || last < 0) return 0;
    const bool reversed = series_->SortOrder() == 1;
    int start = first, count = std::abs(last - first) + 1, entireRow = 1;
    if (!AskInsertDelete(false, deleting, &start, &count, &entireRow)) return 0;
    if (!SeriesTakesValues(*series_)) {
        SetError(kErrorInsertUneditableSeries);
        return 0;
    }
    ShiftObservations(*series_, start, count, deleting != 0, reversed);
    if (asked) SetSwitch(kSheetEditMode, true);
    Rebuild();
    return ErrorPending() ? 0 : 1;
}

void SeriesSpreadSheet::SetSortOrder(bool byValue, bool descending) {
    if (!series_) return;
    series_->SetSortOrder((byValue ? 2 : 0) + (descending ? 1 : 0));
    Rebuild();
}

void SeriesSpreadSheet::SetDisplayTransform(int code) {
    if (ErrorPending() || !series_ || code < kTransformLevel || code > kTransformValueMap) return;
    // An order by value would follow the old figures.
    series_->cellFormat.kind = static_cast<int8_t>(code);
    series_->SetSortOrder(0);
    series_->MarkModified();
    Rebuild();
}

int SeriesSpreadSheet::SortDialog() {
    if (ErrorPending() || !series_ || !HasDialog("SERIES_SORT")) return 0;
    // The dialog's code is key * 2 + ascending; the order byte is key * 2 +
    // descending.
    SeriesSortRecord record;
    record.seriesName = series_->GetNameText().c_str();
    record.code = series_->SortOrder() ^ 1;
    if (RunDialog("SERIES_SORT", record) != kDialogOk) return 0;
    const int code = record.code;
    SetSortOrder(code >= 2, (code & 1) == 0);
    return 1;
}
