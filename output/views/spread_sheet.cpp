// The base of the computed spreadsheet views.
#include "output/views/spread_sheet.h"

#include <cstdlib>
#include <string>

#include "output/views/table_dialog_records.h"

#include "core/objects/current_page.h"
#include "core/objects/nobject.h"
#include "core/objects/observation_sample.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "data/dates/date_settings.h"
#include "data/samples/sample.h"
#include "data/series/series_reference.h"
#include "output/views/series_spreadsheet.h"
#include "workfile/pages/workfile.h"

namespace {

// Holds what the computed views share: the display switches, the index of observations shown and
// the questions asked before an insert or delete. The switches are read from the source object's
// flag byte 0 and written back on each SetSwitch. A derived Rebuild calls BuildObservationIndex,
// which also records the sample's stamp, and RefreshRows compares that stamp to decide whether a
// sample change needs a rebuild.
constexpr int kAnswerYes = 6;

}  // namespace

// Does not call Rebuild: the derived constructors do so once their own members are set. Without a
// source, the switches live only in the view.
SpreadSheet::SpreadSheet(int columns, int rows, nobject* source, bool ownsSource, viewObject* page)
    : Table(columns, rows, 120, 10, 0), source_(source), ownsSource_(ownsSource), page_(page) {
    kind_ = kTableKindSpreadSheet;
    SetGridLines(1);
    SetHeaderCounts(1, 1);
    SetHeaderRow(0);
    if (source_) switches_ = source_->GetFlagByte(0);
}

SpreadSheet::~SpreadSheet() {
    if (ownsSource_) delete source_;
}

// Saving at once matters because SeriesSpreadSheet::Rebuild reads switches_ from the object again
// and would lose a bit set only here. The rows stay as they are until the caller rebuilds.
void SpreadSheet::SetSwitch(int bit, bool on) {
    switches_ = on ? (switches_ | bit) : (switches_ & ~bit);
    SaveDisplayFlags();
}

void SpreadSheet::SaveDisplayFlags() {
    if (!source_) return;
    // The other bits of the byte belong to the object.
    const int kept = source_->GetFlagByte(0) & ~0x0F;
    // With a stored byte of 0x95 and switches of 0x03, 0x90 is kept and 0x93 is written.
    source_->SetFlagByte(0, kept | (switches_ & 0x0F));
}

void SpreadSheet::SetDimensions(int columns, int rows, int width) { Table::SetDimensions(columns, rows, width, 10); }

ModificationStamp SpreadSheet::PageSampleStamp() const {
    workfile* page = ActivePageOf(page_ ? page_ : GetCurrentPage());
    if (!page || !page->pageSample) return ModificationStamp{};
    return page->pageSample->GetModificationStamp();
}

void SpreadSheet::BuildObservationIndex(int count) {
    index_.clear();
    const ObservationSample* current = CurrentPageSample();
    // Without a current sample every observation is listed, even if the switch asks for the sample
    // only.
    const bool sampleOnly = (HasSwitch(kSheetSampleOnly) || keptToSample_) && current;
    index_.reserve(static_cast<size_t>(count > 0 ? count : 0) + 1);
    for (int obs = 0; obs < count; ++obs)
        if (!sampleOnly || current->IsIncluded(obs)) index_.push_back(obs);
    // Taken together with the index, so that RefreshRows measures later sample changes against the
    // rows now shown.
    stamp_ = PageSampleStamp();
}

void SpreadSheet::ShowSampleRows() {
    SetSwitch(kSheetSampleOnly, true);
    Rebuild();
}

// This limit is held in the view and not in the object's flag byte; ShowAllRows clears only the
// switch, so it does not lift it.
void SpreadSheet::KeepToSample() {
    keptToSample_ = true;
    Rebuild();
}

void SpreadSheet::ShowAllRows() {
    SetSwitch(kSheetSampleOnly, false);
    Rebuild();
}

int SpreadSheet::RefreshRows(bool forSampleChange) {
    if (forSampleChange && !IsNewerStamp(PageSampleStamp(), stamp_)) return 0;
    // Another view of the same object may have changed the flag byte, so it is read again before
    // the rows are rebuilt.
    if (source_) switches_ = source_->GetFlagByte(0);
    return Rebuild();
}

int SpreadSheet::InsertDeleteObs(const int*, int) { return 0; }

// Only asks, and leaves the switch alone: SeriesSpreadSheet::InsertDeleteObs turns edit mode on
// after the shift, so cancelling a later dialog does not change the mode.
bool SpreadSheet::ConfirmEditMode(int deleting) {
    if (HasSwitch(kSheetEditMode)) return true;
    const char* question = deleting ? "Must be in edit mode to modify table.\n\nWould you like to switch to edit "
                                      "mode and delete observations?"
                                    : "Must be in edit mode to modify table.\n\nWould you like to switch to edit "
                                      "mode and insert observations?";
    const int answer = AskWindowQuestion("MSG_QUESTION_YN", question, kAnswerYes);
    return answer == kAnswerYes;
}

bool SpreadSheet::AskInsertDelete(bool inGroup, int deleting, int* start, int* count, int* entireRow) {
    // Without the dialog the caller's start, count and entireRow stand as passed and the operation
    // goes ahead.
    if (!HasDialog("SERIES_INSERTOBS")) return true;
    constexpr size_t kStartTextLimit = 31;
    InsertDeleteObsRecord record;
    InsertDeleteObsRequest& request = record.request;
    request.startLabel = std::string(PageObservationLabel(*start).c_str()).substr(0, kStartTextLimit);
    request.countText = std::to_string(*count);
    request.method = *entireRow ? kInsDelEntireRows : kInsDelShiftCells;
    // The group dialogs serve only a shift of single cells; entire rows of a group use the series
    // dialogs.
    const char* name = inGroup && !*entireRow ? (deleting ? "GROUP_DELETEOBS" : "GROUP_INSERTOBS")
                                              : (deleting ? "SERIES_DELETEOBS" : "SERIES_INSERTOBS");
    if (RunDialog(name, record) != kDialogOk) return false;
    // The count as typed must be a positive whole number.
    const char* text = request.countText.c_str();
    while (*text == ' ') ++text;
    char* end = nullptr;
    const long typed = std::strtol(text, &end, 10);
    while (end && *end == ' ') ++end;
    // Blanks around the number are accepted, so " 12 " gives 12, while an empty text, "0" and
    // "12a" set the error and leave *count unchanged.
    if (end == text || !end || *end != '\0' || typed < 1 || typed > 2147483647L) {
        SetError(kErrorInsufficientObservations);
        return false;
    }
    *count = static_cast<int>(typed);
    if (inGroup) *entireRow = request.method == kInsDelEntireRows ? 1 : 0;
    return true;
}
