// The helper page and the loading of stored objects into one.
#include "workfile/pages/helper_wf.h"

#include <cstring>

#include "core/files/positional_io_specification.h"
#include "core/files/record_layout.h"
#include "core/files/work_io_file.h"
#include "core/lists/object_list.h"
#include "core/objects/nobject.h"
#include "core/text/current_error.h"
#include "data/dates/date_calendar.h"
#include "workfile/file/data_records.h"
#include "workfile/file/object_factory.h"

namespace {

DateValue FirstDateOfRange(const RangeDescriptor& range) {
    if (range.startDay < 0) return DateValue(-1, range.startYear);
    int day = 0;
    if (!YmdToDay(range.startYear, range.startPeriod, range.startDay, false, &day)) return DateValue::Missing();
    return DateValue(day, 0);
}

// A helper over the range of the open file's page header. An object stored
// without a range (observation count 0: a sample, an equation, a matrix)
// is read over the range of the current page, which it joins, so that a
// sample's dates and conditions read as they will there; without a page,
// over the undated page of one observation.
HelperWF* HelperForHeader(workIOFile& file) {
    const unsigned char* header = file.Header();
    const int32_t count = static_cast<int32_t>(GetLE32(header + PageHeader::kObservationCount));
    RangeDescriptor range = GetRangeDescriptor(header + PageHeader::kRange);
    int32_t observations = count;
    workfile* current = ActivePageOf(GetCurrentWorkfile());
    if (count <= 0 && current && current->structure && current->ObservationCount() > 0) {
        range = DescribePageRange(current);
        observations = current->ObservationCount();
    }
    auto* helper = observations > 0 ? new HelperWF(range.frequency, FirstDateOfRange(range), observations)
                                    : new HelperWF(kFrequencyNone, DateValue::Missing(), 0);
    if (!helper->Valid()) {
        delete helper;
        return nullptr;
    }
    return helper;
}

// Reads the first directory object into the helper, the helper current
// meanwhile.
HelperWF* ReadIntoHelper(workIOFile& file, int index) {
    HelperWF* helper = HelperForHeader(file);
    if (!helper) return nullptr;
    {
        CurrentPageScope current(helper);
        PendingFormulas().clear();
        nobject* read = ReadDirectoryObject(&file, index);
        if (read && !helper->LocateObject(read, false, false)) {
            // An object that never entered the page is not the helper's.
            delete read;
            read = nullptr;
        }
        ApplyPendingFormulas(helper);
        if (!read && !ErrorPending()) SetErrorWithChars(kErrorNotDatabankFile, file.Path().c_str(), "");
    }
    if (ErrorPending()) {
        delete helper;
        return nullptr;
    }
    return helper;
}

}  // namespace

HelperWF::HelperWF(int frequencyCode, const DateValue& first, int observationCount) {
    workfileName = "HELPER";
    if (frequencyCode == kFrequencyNone || observationCount <= 0)
        valid_ = InitPageAtDate(kFrequencyUndated, DateValue(-1, 1), 1) != 0;
    else
        valid_ = InitPageAtDate(frequencyCode, first, observationCount) != 0;
}

HelperWF::HelperWF(int frequencyCode, const char* startText, const char* endText) {
    workfileName = "HELPER";
    valid_ = InitPage(frequencyCode, startText, endText, 1, 0) != 0;
}

bool IsHelperPage(const workfile* page) { return dynamic_cast<const HelperWF*>(page) != nullptr; }

HelperWF* LoadRecordAsHelper(DatabaseRecordStore* store, const std::string& recordName) {
    if (ErrorPending()) return nullptr;
    workIOFile file;
    if (!file.OpenRecordForRead(store, recordName)) {
        if (ErrorCode() == kErrorNotFound || ErrorCode() == kErrorFileNotFound) {
            ClearError();
            SetErrorWithChars(kErrorNotFound, recordName.c_str(), "");
        }
        return nullptr;
    }
    if (!file.InDatabase()) {
        SetErrorWithChars(kErrorNotDatabankFile, recordName.c_str(), "");
        return nullptr;
    }
    return ReadIntoHelper(file, 1);
}

HelperWF* LoadObjectFileAsHelper(const std::string& path) {
    if (ErrorPending()) return nullptr;
    workIOFile file;
    if (!file.OpenForRead(path)) {
        if (ErrorCode() == kErrorNotWorkfile || ErrorCode() == 1094) {
            ClearError();
            SetErrorWithChars(kErrorNotDatabankFile, path.c_str(), "");
        }
        return nullptr;
    }
    return ReadIntoHelper(file, file.FirstIndex());
}

nobject* HelperObject(HelperWF* helper) {
    if (!helper || !helper->objects) return nullptr;
    for (int k = 0; k < helper->objects->Count(); ++k) {
        auto* candidate = static_cast<nobject*>(helper->objects->At(k));
        if (!candidate) continue;
        const char* name = candidate->GetNameChars();
        if (!name || !*name || *name == '&' || std::strcmp(name, "C") == 0 || std::strcmp(name, "RESID") == 0)
            continue;
        return candidate;
    }
    return nullptr;
}
