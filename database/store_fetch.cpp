// The store procedure of one object, the stored form of series (trimmed,
// merged), the fetch context and the fetch of names into the current page.
#include "database/store_fetch.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <dirent.h>
#include <strings.h>

#include "core/numbers/contraction.h"
#include "core/numbers/na.h"
#include "core/files/paths.h"
#include "core/objects/current_page.h"
#include "core/objects/dependency_spec.h"
#include "core/objects/nobject.h"
#include "core/objects/object_header.h"
#include "core/lists/object_list.h"
#include "core/objects/object_names.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/type_codes.h"
#include "core/settings/program_settings.h"
#include "core/settings/settings_keys.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/specification_text.h"
#include "core/text/text_case.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/alpha_series.h"
#include "data/series/series.h"
#include "database/database_registry.h"
#include "matrix/objects/matrix_objects.h"
#include "database/database_dialog_records.h"
#include "database/db_io_specification.h"
#include "workfile/file/database_records.h"
#include "workfile/file/group_spec_record.h"
#include "workfile/file/legacy_db_file.h"
#include "workfile/matching/page_match.h"
#include "workfile/pages/helper_wf.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/wf_structure.h"
#include "workfile/pages/workfile.h"

namespace {

std::string Unquoted(std::string text) {
    text = TrimmedBlanks(text, kWhiteSpace);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    return text;
}

size_t LastSlash(const std::string& path) { return path.find_last_of("/\\"); }

std::string DirectoryOf(const std::string& path) {
    const size_t slash = LastSlash(path);
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FileOf(const std::string& path) {
    const size_t slash = LastSlash(path);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ExtensionOf(const std::string& path) {
    const std::string file = FileOf(path);
    const size_t dot = file.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? std::string() : file.substr(dot);
}

std::string StemOf(const std::string& path) {
    const std::string file = FileOf(path);
    const size_t dot = file.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> words;
    size_t at = 0;
    while (at < text.size()) {
        const size_t blank = text.find(' ', at);
        const std::string word = text.substr(at, blank == std::string::npos ? std::string::npos : blank - at);
        if (!word.empty()) words.push_back(word);
        if (blank == std::string::npos) break;
        at = blank + 1;
    }
    return words;
}

bool IsNumericSeriesObject(nobject* object) { return object && object->GetTypeCode() == kTypeSeries; }

// The single-object file extension of each object type; the search of a
// fetch from files walks them in this order.
struct ExtensionRow {
    const char* extension;
    int typeCode;
};
constexpr ExtensionRow kObjectFileExtensions[] = {
    {".DB", kTypeSeries},     {".DBG", kTypeGroup},   {".DBR", kTypeGraph},  {".DBE", kTypeEquation},
    {".DBM", kTypeMatrix},    {".DBT", kTypeTable},   {".DBL", kTypeLink},   {".DBV", kTypeVector},
    {".DBS", kTypeSample},    {".DBP", kTypePool},    {".DBA", kTypeAlpha},  {".DBF", kTypeValmap},
};

const char* ExtensionOfType(int typeCode) {
    for (const ExtensionRow& row : kObjectFileExtensions)
        if (row.typeCode == typeCode) return row.extension;
    if (typeCode == kTypeSym || typeCode == kTypeCoef || typeCode == kTypeScalar) return ".DBM";
    if (typeCode == kTypeText || typeCode == kTypeSpool) return ".DBT";
    return ".DBF";
}

workfile* CurrentPage() { return ActivePageOf(GetCurrentWorkfile()); }

int Ask(const char* templateName, const std::string& text) {
    return AskWindowQuestion(templateName, text.c_str(), kClashNo);
}

// The record writer's precision and compression for one store, set back
// from the settings when the scope ends.
class StorageFlagsScope {
public:
    explicit StorageFlagsScope(int flags) {
        OptionList options;
        options.Add(flags & kStoreSinglePrecision ? "1" : "2");
        if (flags & kStoreCompressed) options.Add("C");
        EndSeriesSave();
        PrepareSeriesSaveFormat(&options);
    }
    ~StorageFlagsScope() { EndSeriesSave(); }
    StorageFlagsScope(const StorageFlagsScope&) = delete;
    StorageFlagsScope& operator=(const StorageFlagsScope&) = delete;
};

// The database's name for the user: the default database's alias in place
// of "_DEF_DB_".
std::string DisplayDatabase(const std::string& database) {
    if (database.empty() || UpperAscii(database) == "_DEF_DB_") {
        const DBRegistryEntry& entry = GetProgramSettings().GetDefaultDatabaseEntry();
        if (!entry.alias.IsEmpty()) return entry.alias.c_str();
        if (!entry.path.IsEmpty()) return StemOf(entry.path.c_str());
    }
    return database;
}

void ReportObjectNotInDatabase(const std::string& database, const std::string& name) {
    ClearError();
    SetErrorWithChars(kErrorNotFound, UpperAscii(DisplayDatabase(database) + "::" + name).c_str(), "");
}

// --- endpoints ----------------------------------------------------------------------

// The databases one command works on, each opened once for the command:
// opening and closing a database for every record would cost most of a
// store of many objects. Each holds the command's writes in one
// transaction, which the end of the command commits.
struct EndpointCache {
    int depth = 0;
    std::vector<std::pair<std::string, std::unique_ptr<DBIOSpecification>>> open;
};

EndpointCache& Endpoints() {
    static EndpointCache cache;
    return cache;
}

// An endpoint on the database for one operation: the command's own while a
// session runs, else one that closes when the operation ends.
class EndpointRef {
public:
    explicit EndpointRef(const std::string& database) {
        EndpointCache& cache = Endpoints();
        if (cache.depth > 0) {
            for (auto& [name, endpoint] : cache.open)
                if (name == database) {
                    endpoint_ = endpoint.get();
                    return;
                }
        }
        auto made = std::make_unique<DBIOSpecification>(database.c_str(), nullptr, 0);
        endpoint_ = made.get();
        if (cache.depth > 0 && !ErrorPending()) {
            // One database named two ways (an alias and its path) is still
            // one connection, so that its transaction is the only writer.
            for (auto& [name, endpoint] : cache.open)
                if (endpoint->IsSameDatabase(*made)) {
                    endpoint_ = endpoint.get();
                    return;
                }
            made->HoldWritesInOneTransaction();
            cache.open.emplace_back(database, std::move(made));
        } else {
            owned_ = std::move(made);
        }
    }
    ~EndpointRef() {
        if (owned_) owned_->Close();
    }
    EndpointRef(const EndpointRef&) = delete;
    EndpointRef& operator=(const EndpointRef&) = delete;
    DBIOSpecification& operator*() { return *endpoint_; }
    DBIOSpecification* operator->() { return endpoint_; }
    DBIOSpecification* get() { return endpoint_; }

private:
    DBIOSpecification* endpoint_ = nullptr;
    std::unique_ptr<DBIOSpecification> owned_;
};

// --- the stored form of series ------------------------------------------------------

// The first and last observations holding a value (first > last: none).
void ValueSpan(series* values, int* first, int* last) {
    const int count = values->Count();
    *first = 0;
    *last = count - 1;
    while (*first < count && IsNA(values->Value(*first))) ++*first;
    while (*last >= *first && IsNA(values->Value(*last))) --*last;
}

// A copy of the series over observations first to last of the page, in a
// helper page of that range (the helper current meanwhile); null with the
// error.
HelperWF* TrimmedCopy(series* source, workfile* page, int first, int last, series** copy) {
    auto* helper = new HelperWF(page->GetFrequency(), page->structure->GetObsDate(first, false), last - first + 1);
    if (!helper->Valid()) {
        delete helper;
        return nullptr;
    }
    CurrentPageScope current(helper);
    auto* made = new series(source->GetNameChars(), 1, 1, kSeriesStored);
    if (ErrorPending()) {
        delete helper;
        return nullptr;
    }
    made->CopyAttributesFrom(*source, true);
    made->CopyLabelFrom(source, 1);
    for (int obs = first; obs <= last; ++obs) made->SetValue(obs - first, source->Value(obs));
    if (source->Header() && made->Header()) made->Header()->modified = source->Header()->modified;
    *copy = made;
    return helper;
}

// Whether the page is dated by a date series of one cross-section (its
// observations may leave calendar periods out).
bool HasIrregularDates(workfile* page) {
    return page && page->structure && page->structure->HasDatedIdentifiers() && page->structure->CrossSectionCount() == 1;
}

// Whether the page is a panel dated by a date series: its stacked
// cross-sections share no one calendar, so its series are stored undated.
bool HasPanelDates(workfile* page) {
    return page && page->structure && page->structure->HasDatedIdentifiers() &&
           page->structure->CrossSectionCount() > 1;
}

// A copy of observations first to last of the page on an undated calendar
// whose first observation is first + 1, in a helper page that is current
// meanwhile; null with the error.
HelperWF* UndatedCopy(series* source, int first, int last, bool alpha, series** copy) {
    std::unique_ptr<HelperWF> helper(new HelperWF(kFrequencyUndated, DateValue(-1, first + 1), last - first + 1));
    if (!helper->Valid()) return nullptr;
    CurrentPageScope current(helper.get());
    series* made = alpha ? static_cast<series*>(new seriesAlpha(1, source->GetNameChars(), 1, 1))
                         : new series(source->GetNameChars(), 1, 1, kSeriesStored);
    if (ErrorPending()) return nullptr;
    if (!alpha) made->CopyAttributesFrom(*source, true);
    made->CopyLabelFrom(source, 1);
    for (int obs = first; obs <= last; ++obs) {
        if (alpha) made->SetText(obs - first, source->GetText(obs).c_str(), 1);
        else made->SetValue(obs - first, source->Value(obs));
    }
    if (source->Header() && made->Header()) made->Header()->modified = source->Header()->modified;
    *copy = made;
    return helper.release();
}

// The fewest days a period of the frequency spans, to bound a calendar.
double ShortestPeriodDays(int frequency) {
    switch (frequency) {
        case kFrequencyAnnual: return 365;
        case kFrequencySemiannual: return 181;
        case kFrequencyQuarterly: return 90;
        case kFrequencyMonthly: return 28;
        case kFrequencyWeekly: return 7;
        default: return 1;
    }
}

// A copy of observations first to last of a page with irregular dates
// spread onto the regular calendar of its frequency: each value goes to
// the period its date falls in, and the periods no observation falls in
// are missing (empty texts for an alpha series). The helper is current
// meanwhile; null with the error.
HelperWF* RegularCopy(series* source, workfile* page, int first, int last, bool alpha, series** copy) {
    const int frequency = page->GetFrequency();
    const double start = page->GetObservationDate(first, false), end = page->GetObservationDate(last, false);
    if (IsNA(start) || IsNA(end) || end < start) return nullptr;
    const int bound = static_cast<int>((end - start) / ShortestPeriodDays(frequency)) + 2;
    std::unique_ptr<HelperWF> wide(new HelperWF(frequency, page->structure->GetObsDate(first, false), bound));
    if (!wide->Valid()) return nullptr;
    int count = 1;
    while (count < bound && wide->GetObservationDate(count, false) <= end) ++count;
    auto* helper = new HelperWF(frequency, page->structure->GetObsDate(first, false), count);
    if (!helper->Valid()) {
        delete helper;
        return nullptr;
    }
    CurrentPageScope current(helper);
    series* made = alpha ? static_cast<series*>(new seriesAlpha(1, source->GetNameChars(), 1, 1))
                         : new series(source->GetNameChars(), 1, 1, kSeriesStored);
    if (ErrorPending()) {
        delete helper;
        return nullptr;
    }
    if (!alpha) made->CopyAttributesFrom(*source, true);
    made->CopyLabelFrom(source, 1);
    int period = 0;
    for (int obs = first; obs <= last; ++obs) {
        const double date = page->GetObservationDate(obs, false);
        if (IsNA(date)) continue;
        while (period + 1 < count && helper->GetObservationDate(period + 1, false) <= date) ++period;
        if (alpha) made->SetText(period, source->GetText(obs).c_str(), 1);
        else made->SetValue(period, source->Value(obs));
    }
    *copy = made;
    return helper;
}

// A group of a page with irregular dates, its series spread onto the
// regular calendar of the page's frequency as a series stored alone is (on
// a dated panel: on an undated calendar over the whole page), in a helper
// page that holds the copies and a copy of the group over them; null with
// the error, or without one when the group has no series (its store then
// gives 427).
HelperWF* RegularGroupCopy(series_list* group, workfile* page, nobject** copy) {
    const bool undated = HasPanelDates(page);
    const std::vector<nobject*> members = GroupMemberObjects(group);
    const int last = page->ObservationCount() - 1;
    std::unique_ptr<HelperWF> helper;
    for (nobject* member : members) {
        const bool alpha = member->GetTypeCode() == kTypeAlpha;
        series* spread = nullptr;
        auto* source = static_cast<series*>(member);
        std::unique_ptr<HelperWF> own(undated ? UndatedCopy(source, 0, last, alpha, &spread)
                                              : RegularCopy(source, page, 0, last, alpha, &spread));
        if (!own) {
            if (!ErrorPending()) SetErrorWithChars(kErrorMergeFrequency, member->GetNameChars(), "");
            return nullptr;
        }
        if (!helper) {
            helper = std::move(own);
            continue;
        }
        // The same dates give the same calendar: the values move across.
        CurrentPageScope current(helper.get());
        series* made = alpha ? static_cast<series*>(new seriesAlpha(1, member->GetNameChars(), 1, 1))
                             : new series(member->GetNameChars(), 1, 1, kSeriesStored);
        if (ErrorPending()) return nullptr;
        if (!alpha) made->CopyAttributesFrom(*spread, true);
        made->CopyLabelFrom(spread, 1);
        for (int obs = 0; obs < made->Count() && obs < spread->Count(); ++obs) {
            if (alpha) made->SetText(obs, spread->GetText(obs).c_str(), 1);
            else made->SetValue(obs, spread->Value(obs));
        }
    }
    if (!helper) return nullptr;
    CurrentPageScope current(helper.get());
    auto* made = new series_list(group->Count() + 1);
    made->AddItems(group->GetMemberListText(true, false).c_str(), false, true, kItemExpressions, false, nullptr);
    if (!ErrorPending()) made->Rename(group->GetNameChars(), 1, 1);
    if (ErrorPending()) {
        // Not in the helper's list yet: the helper would not free it.
        if (!helper->LocateObject(made, false, false)) delete made;
        return nullptr;
    }
    made->CopyLabelFrom(group, 1);
    *copy = made;
    return helper.release();
}

// The group with its series as one record or file; from a page with
// irregular dates (or a dated panel) through its regular (undated) copy.
bool StoreGroupWithMembers(series_list* group, DBIOSpecification* endpoint, const std::string& target, bool overwrite,
                           bool compressed) {
    workfile* page = CurrentPage();
    std::unique_ptr<HelperWF> helper;
    nobject* stored = group;
    if (HasIrregularDates(page) || HasPanelDates(page)) {
        helper.reset(RegularGroupCopy(group, page, &stored));
        if (ErrorPending()) return false;
        if (!helper) stored = group;
    }
    auto store = [&] {
        return endpoint ? StoreObjectInRecord(endpoint, target, stored, compressed, true)
                        : StoreObjectInFile(target, stored, overwrite, compressed, true);
    };
    if (!helper) return store();
    CurrentPageScope current(helper.get());
    return store();
}

bool StoreSeriesTrimmed(series* stored, DBIOSpecification& endpoint, const std::string& record) {
    workfile* page = CurrentPage();
    int first = 0, last = 0;
    ValueSpan(stored, &first, &last);
    if (HasPanelDates(page) && first <= last) {
        series* copy = nullptr;
        std::unique_ptr<HelperWF> helper(UndatedCopy(stored, first, last, false, &copy));
        if (!helper) return false;
        CurrentPageScope current(helper.get());
        return StoreObjectInRecord(&endpoint, record, copy);
    }
    if (HasIrregularDates(page) && first <= last) {
        series* copy = nullptr;
        std::unique_ptr<HelperWF> helper(RegularCopy(stored, page, first, last, false, &copy));
        if (!helper) return false;
        CurrentPageScope current(helper.get());
        return StoreObjectInRecord(&endpoint, record, copy);
    }
    const int count = page ? page->ObservationCount() : 0;
    if (!page || !page->structure || first > last || (first == 0 && last == count - 1))
        return StoreObjectInRecord(&endpoint, record, stored);
    series* copy = nullptr;
    std::unique_ptr<HelperWF> helper(TrimmedCopy(stored, page, first, last, &copy));
    if (!helper) return false;
    CurrentPageScope current(helper.get());
    return StoreObjectInRecord(&endpoint, record, copy);
}

// An alpha series in a database without its leading and trailing empty
// texts, as numeric series leave out their missing values.
bool StoreAlphaTrimmed(series* stored, DBIOSpecification& endpoint, const std::string& record) {
    workfile* page = CurrentPage();
    const int count = page ? page->ObservationCount() : 0;
    int first = 0, last = count - 1;
    while (first < count && stored->GetText(first).IsEmpty()) ++first;
    while (last >= first && stored->GetText(last).IsEmpty()) --last;
    if (HasPanelDates(page) && first <= last) {
        series* copy = nullptr;
        std::unique_ptr<HelperWF> helper(UndatedCopy(stored, first, last, true, &copy));
        if (!helper) return false;
        CurrentPageScope current(helper.get());
        return StoreObjectInRecord(&endpoint, record, copy);
    }
    if (HasIrregularDates(page) && first <= last) {
        series* regular = nullptr;
        std::unique_ptr<HelperWF> spread(RegularCopy(stored, page, first, last, true, &regular));
        if (!spread) return false;
        CurrentPageScope current(spread.get());
        return StoreObjectInRecord(&endpoint, record, regular);
    }
    if (!page || !page->structure || first > last || (first == 0 && last == count - 1))
        return StoreObjectInRecord(&endpoint, record, stored);
    std::unique_ptr<HelperWF> helper(
        new HelperWF(page->GetFrequency(), page->structure->GetObsDate(first, false), last - first + 1));
    if (!helper->Valid()) return false;
    CurrentPageScope current(helper.get());
    auto* copy = new seriesAlpha(1, stored->GetNameChars(), 1, 1);
    if (ErrorPending()) return false;
    copy->CopyLabelFrom(stored, 1);
    for (int obs = first; obs <= last; ++obs) copy->SetText(obs - first, stored->GetText(obs).c_str(), 1);
    return StoreObjectInRecord(&endpoint, record, copy);
}

// The object's stored form at path (in database when given); overwrite
// false refuses an existing record or file with 802.
bool SaveToFile(nobject* stored, const std::string& path, const std::string& database, bool overwrite, int flags,
                bool groupWithMembers = false) {
    if (ErrorPending()) return false;
    const bool compressed = (flags & kStoreCompressed) != 0;
    if (!database.empty()) {
        const std::string record = UpperAscii(path);
        if (CheckObjectName(record.c_str(), false) != 0) {
            SetErrorWithChars(kErrorIllegalDatabaseName, record.c_str(), "");
            return false;
        }
        EndpointRef endpoint(database);
        if (ErrorPending()) return false;
        if (!overwrite && endpoint->HasRecord(record)) {
            SetErrorWithChars(kErrorAlreadyExists, record.c_str(), "");
            return false;
        }
        const int type = stored->GetTypeCode();
        if (groupWithMembers && type == kTypeGroup)
            return StoreGroupWithMembers(static_cast<series_list*>(stored), endpoint.get(), record, true, compressed) &&
                   !ErrorPending();
        const bool done = type == kTypeSeries  ? StoreSeriesTrimmed(static_cast<series*>(stored), *endpoint, record)
                          : type == kTypeAlpha ? StoreAlphaTrimmed(static_cast<series*>(stored), *endpoint, record)
                                               : StoreObjectInRecord(endpoint.get(), record, stored, compressed,
                                                                     groupWithMembers);
        return done && !ErrorPending();
    }
    // A named object keeps its name in the file, so the stem may be any
    // file name (a long one shortened with a dash); an unnamed one takes
    // the stem as its name.
    if (!stored->HasName() && CheckObjectName(UpperAscii(StemOf(path)).c_str(), false) != 0) {
        SetErrorWithChars(kErrorIllegalDatabaseName, UpperAscii(StemOf(path)).c_str(), "");
        return false;
    }
    if (IsNumericSeriesObject(stored))
        return WriteLegacySeriesFile(path, static_cast<series*>(stored), CurrentPage(), overwrite);
    if (groupWithMembers && stored->GetTypeCode() == kTypeGroup)
        return StoreGroupWithMembers(static_cast<series_list*>(stored), nullptr, path, overwrite, compressed);
    return StoreObjectInFile(path, stored, overwrite, compressed);
}

// The stored object of the record or file in a helper page; null with the
// error.
HelperWF* LoadStored(const std::string& path, const std::string& database) {
    if (database.empty()) {
        if (UpperAscii(ExtensionOf(path)) == ".DB") return ReadOldDbFile(path);
        return LoadObjectFileAsHelper(path);
    }
    EndpointRef endpoint(database);
    if (ErrorPending()) return nullptr;
    return LoadRecordAsHelper(endpoint.get(), UpperAscii(path));
}

// The stored object a helper was read for: a group stored with its series
// brings them into the helper too, and the group is the object fetched.
nobject* StoredObjectOf(HelperWF* helper) {
    if (helper && helper->objects) {
        for (int k = 0; k < helper->objects->Count(); ++k) {
            auto* candidate = static_cast<nobject*>(helper->objects->At(k));
            if (candidate && candidate->GetTypeCode() == kTypeGroup) return candidate;
        }
    }
    return HelperObject(helper);
}

// Position of the page's observation whose period starts at date, or -1.
int PositionOfDate(workfile* page, double date) {
    for (int obs = 0; obs < page->ObservationCount(); ++obs)
        if (page->GetObservationDate(obs, false) == date) return obs;
    return -1;
}

// Merges the series into the stored one of path: the stored values stay
// outside the series' own span, the series' values replace them inside it;
// 470 when the stored object is no series of the page's frequency.
bool MergeStored(series* own, const std::string& path, const std::string& database) {
    if (ErrorPending()) return false;
    workfile* page = CurrentPage();
    std::unique_ptr<HelperWF> stored(LoadStored(path, database));
    if (!stored) {
        ClearError();
        SetError(kErrorMergeFrequency);
        return false;
    }
    nobject* found = StoredObjectOf(stored.get());
    if (!IsNumericSeriesObject(found) || stored->GetFrequency() != page->GetFrequency() || !page->HasDates()) {
        SetError(kErrorMergeFrequency);
        return false;
    }
    auto* storedSeries = static_cast<series*>(found);
    int first = 0, last = 0;
    ValueSpan(own, &first, &last);
    if (first > last) return true;  // nothing of our own to merge
    const int storedCount = stored->ObservationCount();
    const double storedStart = stored->GetObservationDate(0, false), storedEnd = stored->GetObservationDate(storedCount - 1, false);
    const double ownStart = page->GetObservationDate(first, false), ownEnd = page->GetObservationDate(last, false);
    const std::string startText = ownStart <= storedStart ? page->FormatObsLabel(first) : stored->FormatObsLabel(0);
    const std::string endText = ownEnd >= storedEnd ? page->FormatObsLabel(last) : stored->FormatObsLabel(storedCount - 1);
    std::unique_ptr<HelperWF> merged(new HelperWF(page->GetFrequency(), startText.c_str(), endText.c_str()));
    if (!merged->Valid()) return false;
    const int storedAt = PositionOfDate(merged.get(), storedStart);
    const int ownAt = PositionOfDate(merged.get(), ownStart);
    if (storedAt < 0 || ownAt < 0) {
        SetError(kErrorMergeFrequency);
        return false;
    }
    CurrentPageScope current(merged.get());
    auto* made = new series(found->GetNameChars(), 1, 1, kSeriesStored);
    if (ErrorPending()) return false;
    made->CopyAttributesFrom(*own, true);
    made->CopyLabelFrom(own, 1);
    for (int obs = 0; obs < storedCount && storedAt + obs < made->Count(); ++obs)
        made->SetValue(storedAt + obs, storedSeries->Value(obs));
    for (int obs = first; obs <= last && ownAt + obs - first < made->Count(); ++obs)
        made->SetValue(ownAt + obs - first, own->Value(obs));
    if (!database.empty()) {
        EndpointRef endpoint(database);
        return StoreObjectInRecord(endpoint.get(), UpperAscii(path), made);
    }
    return WriteLegacySeriesFile(path, made, merged.get(), true);
}

// --- adding fetched objects ----------------------------------------------------------

// The conversion options of a series fetched with the code: the command's
// methods first, then the series' own, then the defaults.
PageMatchOptions ConversionOptions(series* source, int code) {
    PageMatchOptions options;
    const int own = source ? source->ConversionWord() : 0;
    const int high = (code & 0xF) ? (code & 0xF) : (own & 0xF);
    options.method = high ? ContractionStatCode(high) : kContractMean;
    options.propagateNA = ((code & 0xF) ? code : own) & 0x80;
    const int low = (code & 0xF00) ? (code & 0xF00) : (own & 0xF00);
    if (low) options.highMethod = low;
    return options;
}

// Whether a fetched object may replace the existing one of its name.
bool ConfirmReplace(nobject* existing, const std::string& name, bool mergeAllowed) {
    FetchContext& context = TheFetchContext();
    if (existing->IsProtected()) {
        SetErrorWithChars(kErrorProtected, name.c_str(), "");
        return false;
    }
    const int answer = context.clashAnswer;
    // A plain paste (163) replaces without asking, as a program does.
    if (answer == kClashOverwriteAll || answer == kClashMergeAll || answer == kClashUpdate || answer == kClashNoDialog)
        return true;
    if (IsProgramRunning()) {
        context.clashAnswer = kClashOverwriteAll;
        return true;
    }
    const int given = Ask(mergeAllowed ? "DB_OverwriteMergeAll" : "DB_OverwriteAll", name + " already exists in the workfile.");
    context.clashAnswer = given;
    return given == kClashOverwrite || given == kClashOverwriteAll || given == kClashMergeAll || given == kClashMerge;
}

bool IsMergeAnswer(int answer) { return answer == kClashMergeAll || answer == kClashMerge; }

// The database part of a link's text: the registered alias, upper-cased;
// the path of a database the registry holds only for this command (its
// temporary alias goes when the command ends), in its own case; the
// default database by its alias, else its path, so that the link stays
// with it when another becomes the default.
std::string LinkDatabaseText(const std::string& database) {
    const DBRegistryEntry* entry = nullptr;
    if (UpperAscii(database) == "_DEF_DB_") entry = &GetProgramSettings().GetDefaultDatabaseEntry();
    else entry = FindEntryByName(database.c_str());
    if (!entry) return database;
    if ((entry->flags & kEntryTemporary) || entry->alias.IsEmpty()) return entry->path.c_str();
    return UpperAscii(entry->alias.c_str());
}

// A series fetched with LINK becomes a link to the record it was fetched
// by, with the fetch's conversion kept for the refreshes.
void MakeDatabaseLink(series* target) {
    const FetchContext& context = TheFetchContext();
    const std::string text = context.linkDatabase + "::" + context.linkRecord;
    target->MakeDependencySpec(text.c_str(), kDependencyDatabaseLink, CurrentPage());
    if (context.conversion > 0) target->SetConversionWord(static_cast<uint16_t>(context.conversion));
}

// An undated page without identifiers: its observations are plain numbers.
bool IsNumberedPage(workfile* page) {
    return page && page->structure && page->GetFrequency() == kFrequencyUndated &&
           !page->structure->HasIdentifiers() && page->structure->CrossSectionCount() == 1;
}

// A series of the helper into the current page by its dates.
nobject* CopySeriesIntoPage(nobject* source, HelperWF* helper, workfile* page) {
    const bool numeric = IsNumericSeriesObject(source);
    nobject* made = numeric ? static_cast<nobject*>(new series(kSeriesStored)) : new seriesAlpha(1);
    if (numeric) static_cast<series*>(made)->CopyAttributesFrom(*static_cast<series*>(source), true);
    if (IsNumberedPage(helper) && IsNumberedPage(page)) {
        // Undated observations keep their numbers: a series stored from
        // observation i comes back at observation i.
        const int offset = std::atoi(helper->FormatObsLabel(0).c_str()) - std::atoi(page->FormatObsLabel(0).c_str());
        auto* from = static_cast<series*>(source);
        auto* to = static_cast<series*>(made);
        for (int obs = 0; obs < from->Count() && !ErrorPending(); ++obs) {
            const int at = obs + offset;
            if (at < 0 || at >= to->Count()) continue;
            if (numeric) to->SetValue(at, from->Value(obs));
            else to->SetText(at, from->GetText(obs).c_str(), 1);
        }
        if (ErrorPending()) {
            delete made;
            return nullptr;
        }
        made->CopyLabelFrom(source, 1);
        return made;
    }
    PageMatchOptions options = ConversionOptions(numeric ? static_cast<series*>(source) : nullptr, TheFetchContext().conversion);
    if (!numeric) options.method = kContractUnique;
    int matched = 0;
    if (!CopyBetweenPages(*made, *page, *source, *helper, options, &matched)) {
        delete made;
        return nullptr;
    }
    made->CopyLabelFrom(source, 1);
    return made;
}

}  // namespace

// --- sessions ------------------------------------------------------------------------

DatabaseSession::DatabaseSession() { ++Endpoints().depth; }

DatabaseSession::~DatabaseSession() {
    EndpointCache& cache = Endpoints();
    if (--cache.depth > 0) return;
    // What the command wrote is kept as the command leaves it, also after
    // an error that stopped it (the objects stored before it stay stored,
    // as the messages said); a commit that fails is the error then.
    // Closing reports nothing new.
    for (auto& entry : cache.open) entry.second->EndTransaction(true);
    for (auto& entry : cache.open) entry.second->Close();
    cache.open.clear();
}

// --- the fetch context ---------------------------------------------------------------

FetchContext& TheFetchContext() {
    static FetchContext context;
    return context;
}

void FetchContext::Reset() {
    if (ErrorCode() == kErrorObjectsNotFound) CollectNotFound();
    clashAnswer = kClashNo;
    conversion = 0;
    silentIllegal = false;
    badNameAnswer = kClashOk;
    pasteAsLink = false;
    linkDatabase.clear();
    linkRecord.clear();
    notFoundCount = 0;
    notFoundNames.clear();
    singleCode = 0;
    singleSubject.clear();
    singleDetail.clear();
}

void FetchContext::CollectNotFound() {
    if (!ErrorPending()) return;
    const int code = ErrorCode();
    if (code == kErrorObjectsNotFound) {
        notFoundCount += std::atoi(CurrentError().subject.c_str());
        notFoundNames += std::string(CurrentError().detail.c_str()) + " ";
        ClearError();
        return;
    }
    if (code != kErrorPathNotFound && code != kErrorNotFound) return;
    ++notFoundCount;
    singleCode = code;
    singleSubject = CurrentError().subject.c_str();
    singleDetail = CurrentError().detail.c_str();
    if (notFoundCount >= 1000) return;  // the error stays and ends the run
    ClearError();
    std::string named = singleSubject.empty() ? singleDetail : singleSubject;
    if (named.compare(0, 2, "- ") == 0) named.erase(0, 2);
    notFoundNames += named + " ";
    ShowStatusText((named + " not found").c_str());
}

void FetchContext::ReportNotFound() {
    if (notFoundCount == 1) {
        ClearError();
        SetErrorWithChars(singleCode, singleSubject.c_str(), singleDetail.c_str());
    } else if (notFoundCount > 1) {
        ClearError();
        SetErrorWithChars(kErrorObjectsNotFound, std::to_string(notFoundCount).c_str(), TrimmedBlanks(notFoundNames, kWhiteSpace).c_str());
    }
    notFoundCount = 0;
    notFoundNames.clear();
    singleCode = 0;
}

// --- names ---------------------------------------------------------------------------

bool SplitDatabaseQualifiedName(const std::string& text, std::string* name, std::string* database, std::string* stem) {
    const std::string whole = Unquoted(text);
    const size_t colons = whole.find("::");
    if (colons == std::string::npos) {
        *name = whole;
        database->clear();
        if (stem) *stem = StemOf(whole);
        return false;
    }
    *database = Unquoted(whole.substr(0, colons));
    *name = TrimmedBlanks(whole.substr(colons + 2), kWhiteSpace);
    if (stem) *stem = StemOf(*name);
    return true;
}

// --- the store procedure -------------------------------------------------------------

int& GroupStoreFetchMode() {
    static int mode = DefaultGroupStoreFetchMode();
    return mode;
}

int DefaultGroupStoreFetchMode() {
    const int word = GetProgramSettings().Option(kKeyDBStorageOptions) & 0xFF;
    const int store = word & 0x7, fetch = word & 0x60;
    return (store ? store : kGroupStoreMembers | kGroupStoreDefinition) |
           (fetch ? fetch : kGroupFetchMembers | kGroupFetchDefinition) | (word & (kGroupPromptStore | kGroupPromptFetch));
}

bool& GroupModeExplicit() {
    static bool fixed = false;
    return fixed;
}

int ResolveGroupStoreFetchMode(bool store) {
    int& mode = GroupStoreFetchMode();
    if (IsProgramRunning() || GroupModeExplicit()) return mode;
    const int prompt = store ? kGroupPromptStore : kGroupPromptFetch;
    if (!(mode & prompt)) return mode;
    // One answer serves the rest of the command.
    GroupModeExplicit() = true;
    GroupStorageRecord asked;
    asked.mode = mode;
    const char* templateName = store ? "DB_GroupStore" : "DB_GroupFetch";
    if (!HasDialog(templateName) || RunDialog(templateName, asked) != kDialogOk) {
        SetError(kErrorSilent);
        return 0;
    }
    const int answered = asked.mode;
    // The prompt box turned off holds for later commands too.
    if (!(answered & prompt)) {
        ProgramSettings& settings = GetProgramSettings();
        settings.SetOption(kKeyDBStorageOptions, settings.Option(kKeyDBStorageOptions) & ~prompt);
    }
    mode = answered;
    return mode;
}

int ApplyGroupModeLetter(int mode, char letter, bool store) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    if (store) {
        const int part = c == 'T' ? kGroupStoreOneObject : c == 'D' ? kGroupStoreMembers : c == 'L' ? kGroupStoreDefinition
                         : c == 'S' ? (kGroupStoreMembers | kGroupStoreDefinition) : -1;
        return part < 0 ? mode : (mode & ~0x7) | part;
    }
    const int part = c == 'B' ? (kGroupFetchMembers | kGroupFetchDefinition) : c == 'D' ? kGroupFetchMembers
                     : c == 'L' ? kGroupFetchDefinition : -1;
    return part < 0 ? mode : (mode & ~0x60) | part;
}

namespace {

// The member series of a group, each stored on its own beside the group
// (in the database, or as files in the folder) when the mode stores them
// separately; the answer carried on.
int StoreMembers(nobject* group, const std::string& database, const std::string& folder, int answer, int flags,
                 int groupMode) {
    if (ErrorPending() || !(groupMode & kGroupStoreMembers)) return answer;
    workfile* page = CurrentPage();
    for (const std::string& word : SplitWords(static_cast<series_list*>(group)->GetMemberListText(false, true))) {
        if (ErrorPending() || answer == kClashCancelAll) break;
        const std::string member = UpperAscii(word);
        nobject* found = page ? page->FindObject(member.c_str(), 0, false) : nullptr;
        if (ErrorPending()) ClearError();
        if (!found || (found->GetTypeCode() != kTypeSeries && found->GetTypeCode() != kTypeAlpha)) continue;
        const std::string target = database.empty() ? folder + member : database + "::" + member;
        answer = StoreInDatabase(found, target, answer, flags);
    }
    return answer;
}

}  // namespace

namespace {

// The name or path and the database of an object's store chosen in
// "DB_StoreSingle"; false after No or Cancel (or an error), when nothing
// is stored.
bool ChooseStoreTarget(nobject* stored, const std::string& proposed, std::string* target) {
    if (!HasDialog("DB_StoreSingle")) {
        SetErrorWithChars(kErrorNotAvailableYet, "The Store dialog", "");
        return false;
    }
    StoreFetchDialogRequest request;
    request.store = true;
    request.single = true;
    request.object = stored;
    request.names = proposed;
    if (!GetProgramSettings().GetDefaultDatabaseEntry().path.IsEmpty()) request.database = "_DEF_DB_";
    const int button = RunDialog("DB_StoreSingle", request);
    PurgeTemporaryRegistryEntries();
    if (ErrorPending() || button == kClashNo || button == kClashCancelAll) return false;
    const std::vector<std::string> names = SplitWords(request.names);
    if (names.empty()) return false;
    const std::string name = Unquoted(names.front());
    *target = request.database.empty() ? name : request.database + "::" + name;
    return true;
}

// Moves an existing single-object file to its backup name when the
// settings keep backups of overwritten files; whether one was made.
bool BackUpFile(const std::string& path, const std::string& database) {
    if (!database.empty() || GetProgramSettings().Option(kKeyBackupDB) == 0) return false;
    const vstring file(path.c_str());
    return FileExists(file) && MakeBackupFile(file);
}

}  // namespace

int StoreInDatabase(nobject* stored, const std::string& target, int answer, int flags) {
    if (ErrorPending() || !stored) return answer;
    const bool program = IsProgramRunning();
    const bool unnamed = !stored->HasName() || std::string(stored->GetNameChars()).empty();
    // An untitled object, or a store without a target, asks where to go.
    const bool dialogMode = (target.empty() || unnamed) && !program;
    std::string chosen = target.empty() && !unnamed ? std::string(stored->GetNameChars()) : target;
    if (dialogMode && !ChooseStoreTarget(stored, chosen, &chosen)) return answer;
    if (chosen.empty()) {
        SetErrorWithChars(kErrorNoObjectSelected, "", "");
        return answer;
    }
    std::string path, database, stem;
    SplitDatabaseQualifiedName(chosen, &path, &database, &stem);
    if (database.empty()) {
        // Stems past 24 characters keep their first 12 and last 11.
        if (stem.size() > 24) {
            const std::string extension = ExtensionOf(path);
            stem = stem.substr(0, 12) + "-" + stem.substr(stem.size() - 11);
            path = DirectoryOf(path) + stem + extension;
        }
        if (ExtensionOf(path).empty()) path += ExtensionOfType(stored->GetTypeCode());
    }
    StorageFlagsScope storage(flags);
    const bool isGroup = stored->GetTypeCode() == kTypeGroup;
    // A group in a file of its own is always the one-object form: a file
    // holds one object, and the group's series must travel with it.
    constexpr int kIndividualFileMode = kGroupStoreOneObject | kGroupFetchMembers | kGroupFetchDefinition;
    const int groupMode = !isGroup            ? GroupStoreFetchMode()
                          : database.empty() ? kIndividualFileMode
                                             : ResolveGroupStoreFetchMode(true);
    if (isGroup && groupMode == 0) return answer;  // the options were cancelled (999)
    if (isGroup && !(groupMode & (kGroupStoreDefinition | kGroupStoreOneObject)))
        return StoreMembers(stored, database, DirectoryOf(path), answer, flags, groupMode);
    const bool groupWithMembers = isGroup && (groupMode & kGroupStoreOneObject);
    const bool numeric = IsNumericSeriesObject(stored);
    const bool overwriteNow = answer == kClashOverwriteAll || ((program || answer == kClashMergeAll) && !numeric);
    // An untitled object is written under the record's name, which the
    // record's own entry must carry to be read back; it is untitled again
    // before it takes that name in the page.
    const bool namedForRecord = unnamed && !database.empty();
    auto nameForRecord = [&] {
        if (namedForRecord) stored->SetNameText(UpperAscii(path).c_str());
    };
    nameForRecord();
    bool backedUp = overwriteNow && BackUpFile(path, database);
    bool done = SaveToFile(stored, path, database, overwriteNow, flags, groupWithMembers);
    // A name the database refuses is asked again, outside programs.
    while (!done && ErrorCode() == kErrorIllegalDatabaseName && !program) {
        ClearError();
        DatabaseNameRecord asked;
        asked.name = path;
        if (!HasDialog("DB_BadObjName") || RunDialog("DB_BadObjName", asked) != kDialogOk) {
            SetError(kErrorSilent);
            break;
        }
        const std::string& edited = asked.name;
        path = database.empty() ? edited : UpperAscii(TrimmedBlanks(edited, kWhiteSpace));
        if (database.empty()) {
            // The directory and extension stay; the new stem is upper-cased.
            const std::string extension = ExtensionOf(path).empty() ? ExtensionOfType(stored->GetTypeCode()) : ExtensionOf(path);
            path = DirectoryOf(path) + UpperAscii(StemOf(path)) + extension;
        }
        nameForRecord();
        done = SaveToFile(stored, path, database, overwriteNow, flags, groupWithMembers);
    }
    if (!done && ErrorCode() == kErrorAlreadyExists) {
        ClearError();
        bool merge = false;
        if (answer == kClashProtect) {
            if (namedForRecord) stored->ClearName();
            return kClashProtect;
        }
        if (answer == kClashMergeAll) {
            merge = true;
        } else if (!program) {
            const std::string text = database.empty()
                                         ? "A file named " + path + " already exists."
                                         : UpperAscii(StemOf(DisplayDatabase(database))) + " already contains an object named " +
                                               UpperAscii(path) + ".";
            const char* question = !dialogMode ? "DB_OverwriteMergeAll" : numeric ? "DB_OverwriteMerge" : "DB_Overwrite";
            answer = Ask(question, text);
            if (answer == kClashNo || answer == kClashCancelAll) {
                if (namedForRecord) stored->ClearName();
                return answer;
            }
            merge = IsMergeAnswer(answer);
        }
        if (merge && numeric) {
            done = MergeStored(static_cast<series*>(stored), path, database);
            if (!done && ErrorCode() == kErrorMergeFrequency) {
                ClearError();
                merge = false;
            }
        }
        if (!merge || !numeric) {
            backedUp = BackUpFile(path, database) || backedUp;
            done = SaveToFile(stored, path, database, true, flags, groupWithMembers);
        }
    }
    // A failed store puts the file it replaced back.
    if (backedUp && (!done || ErrorPending())) RestoreBackupFile(vstring(path.c_str()));
    if (namedForRecord) stored->ClearName();
    if (done && unnamed && !ErrorPending()) {
        // Stored, the untitled object takes the stored name; a name the page
        // refuses leaves it untitled, and the store stands.
        const std::string name = UpperAscii(database.empty() ? StemOf(path) : path);
        stored->Rename(name.c_str(), 1, 1);
        ClearError();
    }
    if (done && isGroup && !ErrorPending())
        answer = StoreMembers(stored, database, DirectoryOf(path), answer, flags, groupMode);
    return answer;
}

// --- fetching ------------------------------------------------------------------------

namespace {

bool IsUsableFetchName(const std::string& name) {
    const bool usable = CheckObjectName(name.c_str(), false) == 0 && !IsUnusableSeriesName(name.c_str());
    return usable;
}

std::string LegalFormOf(const std::string& name) {
    vstring legal(name.c_str());
    MakeLegalName(legal, true);
    return legal.c_str();
}

}  // namespace

bool FixFetchName(std::string* name, const std::string& database) {
    if (ErrorPending()) return false;
    FetchContext& context = TheFetchContext();
    const std::string fetched = *name;
    std::string proposal = LegalFormOf(fetched);
    if (context.silentIllegal || context.badNameAnswer == kClashOverwrite) {
        *name = proposal;
        return true;
    }
    if (context.badNameAnswer == kClashNo) {
        SetError(kErrorSilent);
        return false;
    }
    if (!HasDialog("DB_BadFetchName")) {
        SetErrorWithChars(kErrorNotAvailableYet, "The DB_BadFetchName dialog", ("- " + fetched).c_str());
        return false;
    }
    const std::string message = fetched + " is an illegal or reserved object name.  Enter a name to be used in Ostrel.";
    bool addAlias = false;
    while (true) {
        FetchNameRecord asked;
        asked.message = message;
        asked.name = LowerAscii(proposal).substr(0, 24);
        const int button = RunDialog("DB_BadFetchName", asked);
        const std::string& entered = asked.name;
        addAlias = asked.addAlias;
        context.badNameAnswer = button;
        if (ErrorPending()) return false;
        if (button == kClashNo) {
            SetError(kErrorSilent);
            return false;
        }
        if (button != kClashOk && button != kClashOverwrite) return false;  // Cancel: the name stays unusable
        const std::string candidate = UpperAscii(TrimmedBlanks(entered, kWhiteSpace));
        if (IsUsableFetchName(candidate)) {
            *name = candidate;
            break;
        }
        proposal = candidate.empty() ? proposal : LegalFormOf(candidate);
        // Ok to All takes a legal form of what was typed and asks no more.
        if (button == kClashOverwrite) {
            *name = proposal;
            break;
        }
    }
    if (addAlias && !database.empty()) {
        EndpointRef endpoint(database);
        if (!ErrorPending()) endpoint->AddAliasPair(name->c_str(), fetched.c_str());
        // The fetch goes on without the pair when the map refuses it.
        ClearError();
    }
    return true;
}

namespace {

// The series of the helper that a group stored with its series brought
// along under the member's name, or null (the helper of an open workfile
// holds only stand-ins).
nobject* MemberInHelper(HelperWF* helper, const std::string& member) {
    if (helper->optionValue == 2) return nullptr;
    nobject* found = helper->FindObject(member.c_str(), 0, false);
    if (ErrorPending()) ClearError();
    return found && (found->GetTypeCode() == kTypeSeries || found->GetTypeCode() == kTypeAlpha) ? found : nullptr;
}

bool AddFetchedObject(HelperWF* helper, nobject* fetched, const std::string& destination);

}  // namespace

bool AddHelperObjects(HelperWF* helperPointer, const std::string& destination, nobject* chosen) {
    std::unique_ptr<HelperWF> helper(helperPointer);
    if (ErrorPending() || !helper) return false;
    return AddFetchedObject(helper.get(), chosen ? chosen : StoredObjectOf(helper.get()), destination);
}

namespace {

// Adds one object of the helper (which stays the caller's) to the current
// page under destination (empty: its own name); series come in through the
// fetch's frequency conversion.
bool AddFetchedObject(HelperWF* helper, nobject* fetched, const std::string& destination) {
    if (ErrorPending()) return false;
    workfile* page = CurrentPage();
    if (!fetched || !page) return false;
    FetchContext& context = TheFetchContext();
    const int fetchedType = fetched->GetTypeCode();
    const bool link = context.IsDatabaseLinkFetch() && helper->optionValue == 0 &&
                      (fetchedType == kTypeSeries || fetchedType == kTypeAlpha);
    std::string name = UpperAscii(destination.empty() ? std::string(fetched->GetNameChars()) : destination);
    if (name.find('*') != std::string::npos) {
        std::string made;
        for (char c : name) made += c == '*' ? std::string(fetched->GetNameChars()) : std::string(1, c);
        name = made;
    }
    if (!IsUsableFetchName(name) && !FixFetchName(&name, helper->optionValue == 0 ? helper->sourceText : std::string()))
        return false;
    const int type = fetched->GetTypeCode();
    nobject* existing = page->FindObject(name.c_str(), 0, false);
    if (ErrorPending()) ClearError();
    bool mergeInto = false;
    if (existing) {
        if (context.clashAnswer == kClashProtect) return false;
        if (context.clashAnswer == kClashUpdate && existing->GetTypeCode() != type) return false;
        const bool sameSeries = existing->GetTypeCode() == type && (type == kTypeSeries || type == kTypeAlpha);
        // A link takes the database's values whole: there is nothing to
        // merge it with.
        if (!ConfirmReplace(existing, name, sameSeries && !link)) return false;
        mergeInto = sameSeries && IsMergeAnswer(context.clashAnswer);
    }
    nobject* made = nullptr;
    if (type == kTypeSeries || type == kTypeAlpha) {
        made = CopySeriesIntoPage(fetched, helper, page);
        if (made && existing && existing->GetTypeCode() == type && !existing->IsFormulaSeries()) {
            // An existing series of the kind takes the values, so that the
            // groups and formulas that use it keep it; merging keeps its
            // values where the fetched series has none.
            auto* source = static_cast<series*>(made);
            auto* target = static_cast<series*>(existing);
            for (int obs = 0; obs < target->Count() && obs < source->Count(); ++obs) {
                if (type == kTypeSeries) {
                    if (!mergeInto || !IsNA(source->Value(obs))) target->SetValue(obs, source->Value(obs));
                } else {
                    const std::string text = source->GetText(obs).c_str();
                    if (!mergeInto || !text.empty()) target->SetText(obs, text.c_str(), 1);
                }
            }
            target->CopyLabelFrom(fetched, 1);
            if (link) MakeDatabaseLink(target);
            target->MarkModified();
            delete made;
            return !ErrorPending();
        }
        if (made && link) MakeDatabaseLink(static_cast<series*>(made));
    } else if (type == kTypeGroup) {
        const std::string members = static_cast<series_list*>(fetched)->GetMemberListText(true, false);
        const int mode = ResolveGroupStoreFetchMode(false);
        if (mode == 0) return false;  // the options were cancelled (999)
        if (mode & kGroupFetchMembers) {
            // The members come from where the group came from, each on its own.
            const std::string source = helper->sourceText;
            // The text, not the members: in the helper page they are not
            // there, and stand in as one placeholder.
            const std::vector<std::string> memberNames = SplitWords(members);
            // A group's members come as plain series, LINK or not.
            const bool pasteAsLink = context.pasteAsLink;
            context.pasteAsLink = false;
            // A group stored with its series brought them into the helper:
            // they come from there, each once, whatever lags the group
            // puts on them.
            std::vector<nobject*> carried;
            auto* fetchedGroup = static_cast<series_list*>(fetched);
            for (int i = 0; i < fetchedGroup->Count(); ++i) {
                nobject* member = fetchedGroup->Entry(i).object;
                if (member && MemberInHelper(helper, member->GetNameChars()) == member &&
                    std::find(carried.begin(), carried.end(), member) == carried.end())
                    carried.push_back(member);
            }
            for (nobject* member : carried) {
                if (ErrorPending() || context.clashAnswer == kClashCancelAll) break;
                AddFetchedObject(helper, member, member->GetNameChars());
                context.CollectNotFound();
            }
            for (const std::string& member : carried.empty() ? memberNames : std::vector<std::string>()) {
                if (ErrorPending()) break;
                if (helper->optionValue == 1) FetchFromObjectFile(source + member);
                else if (helper->optionValue == 2) FetchFromOpenWorkfile(member, source);
                else FetchObjectsFromDatabase(member, source, std::string());
                context.CollectNotFound();
            }
            context.pasteAsLink = pasteAsLink;
            if (ErrorPending()) return false;
        }
        if (!(mode & kGroupFetchDefinition)) return true;
        // The group is made again over the members of the page.
        auto* group = new series_list(30);
        group->AddItems(members.c_str(), false, true, kItemExpressions, false, nullptr);
        made = group;
    } else if (type == kTypeSample) {
        const std::string text = static_cast<sample*>(fetched)->GetText(false).c_str();
        made = new sample(page, text.c_str());
    } else {
        helper->TakeOut(fetched);
        made = fetched;
    }
    if (ErrorPending() || !made) {
        if (made && made != fetched) delete made;
        else if (made) delete made;
        return false;
    }
    if (made != fetched) made->CopyLabelFrom(fetched, 1);
    if (existing) page->RemoveObject(name.c_str(), 0, false);
    made->RenameInWorkfile(name.c_str(), 1, 1);
    if (ErrorPending()) {
        delete made;
        return false;
    }
    if (type == kTypeEquation) page->SetDefaultEquation(made);
    return true;
}

}  // namespace

bool FetchFromOpenWorkfile(const std::string& objectName, const std::string& workfileName) {
    if (ErrorPending()) return false;
    workbook* book = LookupWorkbook(workfileName.c_str());
    workfile* source = book ? book->ActivePage() : nullptr;
    workfile* page = CurrentPage();
    if (!source || !page || source == page) return false;
    const std::string name = UpperAscii(objectName);
    nobject* object = source->FindObject(name.c_str(), 0, false);
    if (ErrorPending()) ClearError();
    if (!object) {
        SetErrorWithChars(kErrorNotFound, UpperAscii(workfileName + "::" + name).c_str(), "");
        return true;
    }
    // A helper over the source page's calendar holds a copy; a group brings
    // copies of its members, from which its definition is read.
    auto* helper = new HelperWF(source->GetFrequency(), source->structure->GetObsDate(0, false), source->ObservationCount());
    if (!helper->Valid()) {
        delete helper;
        return true;
    }
    helper->optionValue = 2;
    helper->sourceText = workfileName;
    nobject* copy = nullptr;
    {
        CurrentPageScope current(helper);
        const int type = object->GetTypeCode();
        if (type == kTypeSeries || type == kTypeAlpha) {
            nobject* made = type == kTypeSeries ? static_cast<nobject*>(new series(name.c_str(), 1, 1, kSeriesStored))
                                                : new seriesAlpha(1, name.c_str(), 1, 1);
            auto* from = static_cast<series*>(object);
            auto* to = static_cast<series*>(made);
            for (int obs = 0; obs < to->Count() && obs < from->Count() && !ErrorPending(); ++obs) {
                if (type == kTypeSeries) to->SetValue(obs, from->Value(obs));
                else to->SetText(obs, from->GetText(obs).c_str(), 1);
            }
            if (type == kTypeSeries) to->CopyAttributesFrom(*from, true);
            made->CopyLabelFrom(object, 1);
            copy = made;
        } else if (type == kTypeGroup) {
            const std::string members = static_cast<series_list*>(object)->GetMemberListText(true, false);
            auto* group = new series_list(30);
            // Empty stand-ins let the definition read in the helper; the
            // members themselves come from the workfile when it is added.
            for (const std::string& member : SplitWords(static_cast<series_list*>(object)->GetMemberListText(false, true))) {
                nobject* found = source->FindObject(member.c_str(), 0, false);
                if (ErrorPending()) ClearError();
                if (found && (found->GetTypeCode() == kTypeSeries || found->GetTypeCode() == kTypeAlpha))
                    new series(member.c_str(), 1, 1, kSeriesStored);
            }
            group->AddItems(members.c_str(), false, true, kItemExpressions, false, nullptr);
            if (!ErrorPending()) group->RenameInWorkfile(name.c_str(), 1, 1);
            copy = group;
        } else {
            if (auto* matrix = dynamic_cast<BaseMatrix*>(object)) copy = matrix->Copy(static_cast<const char*>(nullptr));
            else copy = object->Copy(vstring(""));
            if (copy && !ErrorPending() && !helper->LocateObject(copy, false, false)) copy->RenameInWorkfile(name.c_str(), 1, 1);
        }
    }
    if (ErrorPending() || !copy) {
        delete helper;
        return true;
    }
    AddHelperObjects(helper, name, copy);
    return true;
}

void FetchObjectsFromDatabase(const std::string& names, const std::string& database, const std::string& destination) {
    if (ErrorPending()) return;
    const std::string db = database.empty() ? std::string("_DEF_DB_") : database;
    EndpointRef endpoint(db);
    if (names.find_first_of("*?") == std::string::npos && LookupWorkbook(db.c_str()) &&
        (ErrorPending() || endpoint->OpenDatabase(false) < 0)) {
        // No database of that name opens: an open workfile of that name.
        ClearError();
        FetchFromOpenWorkfile(names, db);
        return;
    }
    // A database that does not open says so, rather than that each name is
    // missing from it.
    if (ErrorPending() || endpoint->OpenDatabase(false) < 0) return;
    std::vector<std::string> fetched;
    bool renaming = destination.find_first_of("*?") != std::string::npos;
    if (names.find_first_of("*?") != std::string::npos) {
        const std::string matched = endpoint->MatchObjectNames(UpperAscii(names).c_str()).c_str();
        if (ErrorPending()) return;
        fetched = SplitWords(matched);
        if (fetched.empty()) {
            ReportObjectNotInDatabase(db, UpperAscii(names));
            return;
        }
        if (!destination.empty() && !renaming) renaming = true;
    } else {
        fetched.push_back(UpperAscii(names));
    }
    const bool matched = names.find_first_of("*?") != std::string::npos;
    for (const std::string& listed : fetched) {
        if (ErrorPending() || TheFetchContext().clashAnswer == kClashCancelAll) break;
        // The database's alias map pairs workfile names with its own: a
        // matched name is the database's and comes in under its workfile
        // name; a typed name is the workfile's and is read from its pair.
        std::string name = listed, databaseName = endpoint->TranslateToDatabaseName(listed);
        if (matched) {
            const std::string alias = endpoint->DatabaseNameToAlias(listed.c_str());
            if (!alias.empty()) name = alias;
            databaseName = UpperAscii(listed);
        }
        ShowStatusText(("Fetching " + name).c_str());
        HelperWF* helper = LoadRecordAsHelper(endpoint.get(), name);
        if (!helper) {
            if (ErrorCode() == kErrorNotFound) ReportObjectNotInDatabase(db, name);
            break;
        }
        helper->sourceText = db;
        if (nobject* object = StoredObjectOf(helper); object && databaseName != UpperAscii(name))
            object->AddHistoryLine(("DB name: " + databaseName).c_str());
        if (TheFetchContext().pasteAsLink) {
            TheFetchContext().linkDatabase = LinkDatabaseText(db);
            TheFetchContext().linkRecord = name;
        }
        std::string target = destination;
        if (renaming && target.find('*') == std::string::npos && target.find('?') != std::string::npos) target.clear();
        // The object comes in under the name it was fetched by.
        if (target.empty()) target = name;
        AddHelperObjects(helper, target);
    }
}

void FetchFromObjectFile(const std::string& typedName) {
    if (ErrorPending()) return;
    const std::string name = Unquoted(typedName);
    const std::string folder = DirectoryOf(name);
    const std::string stem = StemOf(name);
    const std::string extension = ExtensionOf(name);
    std::vector<std::string> entries;
    if (DIR* directory = ::opendir(folder.empty() ? "." : folder.c_str())) {
        while (const dirent* entry = ::readdir(directory)) entries.push_back(entry->d_name);
        ::closedir(directory);
    }
    // Names match without case; an exact match is taken first.
    auto find = [&](const std::string& wanted) -> std::string {
        for (const std::string& entry : entries)
            if (entry == wanted) return entry;
        for (const std::string& entry : entries)
            if (strcasecmp(entry.c_str(), wanted.c_str()) == 0) return entry;
        return std::string();
    };
    std::string found;
    if (!extension.empty()) {
        found = find(stem + extension);
    } else {
        for (const ExtensionRow& row : kObjectFileExtensions) {
            found = find(stem + row.extension);
            if (!found.empty()) break;
        }
        if (found.empty()) found = find(stem);
    }
    if (found.empty()) {
        SetErrorWithChars(kErrorPathNotFound, "", ("- " + stem).c_str());
        return;
    }
    const std::string path = folder + found;
    LegacySeriesHeader header;
    HelperWF* helper =
        strcasecmp(ExtensionOf(found).c_str(), ".DB") == 0 ? ReadOldDbFile(path, &header) : LoadObjectFileAsHelper(path);
    if (!helper) return;
    if (header.renamed) {
        // The file names no legal name: the series takes the one chosen.
        std::string name = UpperAscii(stem);
        nobject* read = StoredObjectOf(helper);
        if (!FixFetchName(&name, std::string()) || !read) {
            delete helper;
            return;
        }
        read->SetNameText(name.c_str());
    }
    helper->optionValue = 1;  // members of a group are files of the same folder
    helper->sourceText = folder;
    AddHelperObjects(helper, std::string());
}

int FetchLinkedSeries(series* target, const char* specification, int conversionWord, vstring* canonical) {
    if (ErrorPending() || !target) return 0;
    // A database named by its path keeps the path's case: file names are
    // case-sensitive here.
    const std::string typed = TrimmedBlanks(specification ? specification : "", kWhiteSpace);
    std::string name, database;
    const bool qualified = SplitDatabaseQualifiedName(typed, &name, &database, nullptr);
    const bool byPath = database.find_first_of("/\\") != std::string::npos;
    name = UpperAscii(name);
    const std::string written = byPath ? database + "::" + name : UpperAscii(typed);
    if (!qualified || database.empty()) database = "_DEF_DB_";
    else if (!byPath) database = UpperAscii(database);
    // An argument of the name is an index: kept in the specification, the
    // record read is the name's.
    std::string index;
    if (const size_t open = name.find('('); open != std::string::npos) {
        index = TrimmedBlanks(name.substr(open + 1), kWhiteSpace);
        if (!index.empty() && index.back() == ')') index.pop_back();
        name = TrimmedBlanks(name.substr(0, open), kWhiteSpace);
    }
    const auto notFound = [&]() {
        SetErrorWithChars(kErrorNotFound, written.c_str(), "");
        return 0;
    };
    workfile* page = CurrentPage();
    if (name.empty() || !page) return notFound();
    EndpointRef endpoint(database);
    if (ErrorPending() || endpoint->OpenDatabase(false) < 0) return 0;
    std::unique_ptr<HelperWF> helper(LoadRecordAsHelper(endpoint.get(), name));
    if (!helper) {
        if (ErrorCode() != kErrorNotFound) return 0;
        ClearError();
        return notFound();
    }
    nobject* fetched = HelperObject(helper.get());
    const bool text = target->IsTextValued();
    if (!fetched || fetched->GetTypeCode() != (text ? kTypeAlpha : kTypeSeries)) return notFound();
    // Converted into a stored series of the page first, so that a failed
    // conversion leaves the link's values as they were.
    std::unique_ptr<series> copy(text ? static_cast<series*>(new seriesAlpha(1)) : new series(kSeriesStored));
    PageMatchOptions options = ConversionOptions(text ? nullptr : static_cast<series*>(fetched), conversionWord > 0 ? conversionWord : 0);
    if (text) options.method = kContractUnique;
    int matched = 0;
    if (!CopyBetweenPages(*copy, *page, *fetched, *helper, options, &matched) || ErrorPending()) return 0;
    if (text) {
        auto* alpha = static_cast<seriesAlpha*>(target);
        const int width = static_cast<seriesAlpha*>(fetched)->MaxLength();
        if (width > alpha->MaxLength()) alpha->SetMaxLength(width, 0);
        for (int obs = 0; obs < target->Count() && obs < copy->Count(); ++obs)
            target->SetText(obs, copy->GetText(obs).c_str(), 1);
    } else {
        for (int obs = 0; obs < target->Count(); ++obs) target->SetValue(obs, obs < copy->Count() ? copy->Value(obs) : NA);
    }
    target->CopyLabelFrom(fetched, 1);
    // The database by its registered alias; a database the registry does
    // not know keeps the name it was given by.
    const DBRegistryEntry* entry = FindEntryByName(database.c_str());
    const bool registered = entry && !entry->alias.IsEmpty() && !(entry->flags & kEntryTemporary);
    const std::string shown = registered ? UpperAscii(entry->alias.c_str()) : byPath ? database : UpperAscii(database);
    *canonical = vstring((shown + "::" + name + (index.empty() ? std::string() : "(" + UpperAscii(index) + ")")).c_str());
    return 1;
}
