// Re-alignment of a series when its page's range changes, and the save
// precision of series records.
#include <vector>

#include "core/files/record_types.h"
#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/settings/program_settings.h"
#include "core/settings/settings_keys.h"
#include "core/text/current_error.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "data/series/series_realign.h"

int NewIndexOfOldFirst(const sample& oldRange) {
    viewObject* page = GetCurrentPage();
    const SampleStructure* structure = PageStructureOf(page ? page : oldRange.Page());
    if (!structure || oldRange.count <= 0) return 0;
    // The old range's own calendar: a copy of the page sample shares the
    // page's structure, which already describes the new range.
    DateValue oldFirst = oldRange.calendar.IndexToDate(0, false);
    if (oldFirst.IsMissing()) return 0;
    return static_cast<int>(structure->calendar.DateToIndex(oldFirst, false));
}

int series::ResizeToRange(series* scratch, const sample& oldRange) {
    (void)scratch;  // a local copy serves: the old values are read once
    if (ErrorPending()) return 0;
    int newCount = CurrentPageObservationCount();
    int oldCount = Count();
    bool owns = Storage() != nullptr;
    int shift = NewIndexOfOldFirst(oldRange);
    std::vector<double> moved(static_cast<size_t>(newCount > 0 ? newCount : 0), NA);
    if (owns) {
        int first = shift > 0 ? shift : 0;
        int end = shift + oldCount < newCount ? shift + oldCount : newCount;
        for (int j = first; j < end; ++j) moved[static_cast<size_t>(j)] = Data()[j - shift];
    }
    if (!ResizeStorage(newCount)) return 0;
    if (!ErrorPending() && owns)
        for (int j = 0; j < newCount; ++j) Data()[j] = moved[static_cast<size_t>(j)];
    MarkModified();
    return ErrorPending() ? 0 : 1;
}

int series::ResizeStorage(int n) {
    if (ErrorPending()) return 0;
    if (n < 0) n = 0;
    // One column: its pointer slot, then the n doubles.
    if (!ResizeData(static_cast<size_t>(8 + static_cast<int64_t>(n) * 8))) return 0;
    SetShape(1, n);
    DropTable();
    for (int i = 0; i < n; ++i) Data()[i] = NA;
    return 1;
}

namespace {

struct SaveFormat {
    bool prepared = false;
    int recordType = kRecordSeriesDouble;
    int compression = 0;
};
SaveFormat& CurrentSaveFormat() {
    static SaveFormat format;
    return format;
}

}  // namespace

int PrepareSeriesSaveFormat(const OptionList* options) {
    SaveFormat& format = CurrentSaveFormat();
    if (format.prepared) return 1;
    format.prepared = true;
    // Bit 8 of the workfile-save word asks for single precision, bit 9 for
    // compression.
    int word = GetProgramSettings().Option(kKeyWFStorageOptions);
    format.recordType = (word & 256) ? kRecordSeriesSingle : kRecordSeriesDouble;
    format.compression = (word & 512) ? 1 : 0;
    if (!options) return 1;
    if (options->Has("1")) {
        format.recordType = kRecordSeriesSingle;
        format.compression = 0;
    } else if (options->Has("2")) {
        format.recordType = kRecordSeriesDouble;
        format.compression = 0;
    }
    if (options->Has("C")) format.compression = 1;
    return 1;
}

void EndSeriesSave() { CurrentSaveFormat() = SaveFormat{}; }
int SeriesSaveRecordType() { return CurrentSaveFormat().recordType; }
int SeriesSaveCompression() { return CurrentSaveFormat().compression; }

double SeriesValueAsSaved(double value) {
    if (CurrentSaveFormat().recordType != kRecordSeriesSingle || IsNA(value)) return value;
    // Single precision keeps the nearest float; values beyond its range
    // become infinite and so read back as missing.
    return static_cast<double>(static_cast<float>(value));
}
