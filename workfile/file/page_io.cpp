// Writing and reading pages through the page record.
#include "workfile/file/page_io.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <vector>

#include "core/files/disk_buffer.h"
#include "core/files/paths.h"
#include "core/files/record_types.h"
#include "core/files/work_io_file.h"
#include "core/lists/object_list.h"
#include "core/numbers/data_text_access.h"
#include "core/numbers/na.h"
#include "core/objects/nobject.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "data/dates/date_value.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "matrix/objects/matrix_objects.h"
#include "workfile/file/data_records.h"
#include "workfile/file/object_factory.h"
#include "workfile/file/structure_record.h"
#include "workfile/pages/wf_structure.h"
#include "workfile/pages/workbook.h"

namespace {

// Counted in observations. LoadPageRecord refuses a page above this with its own error before it
// looks at the page record; a page of exactly 15000000 still loads.
constexpr int kLargestStoredPage = 15000000;

// Objects whose type codes come first: vectors, coefficients, series and
// links, alpha series, value maps and scalars; the rest follow.
bool WrittenFirst(int typeCode) {
    // The type of a matrix is not above itself, so matrices go to the second group; alpha, value
    // map and scalar are picked by name in addition to the codes above it.
    return typeCode > kTypeMatrix || typeCode == kTypeAlpha || typeCode == kTypeValmap || typeCode == kTypeScalar;
}

// Gives the order in which WritePage stores the members. A page without an object list gives an
// empty result, and null slots, unnamed objects and objects with a zero state byte are left out.
// The list order is kept within both groups: a matrix M, an alpha A and a scalar S, listed so,
// come out as A, S, M.
std::vector<nobject*> StoredObjects(workfile* page) {
    std::vector<nobject*> first, rest;
    objectList* list = page->objects;
    for (int k = 0; list && k < list->Count(); ++k) {
        object* member = list->At(k);
        if (!member || !member->IsNamedObject() || member->GetStateByte() == 0) continue;
        auto* named = static_cast<nobject*>(member);
        (WrittenFirst(named->GetTypeCode()) ? first : rest).push_back(named);
    }
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

// Turns the start of a stored range into the date that InitPageAtDate takes. With a negative
// startDay the range holds no calendar date, so startYear passes through unchanged as the second
// part beside day -1. Otherwise year, period and day are converted to a day number, and a
// combination that YmdToDay rejects becomes the missing date.
DateValue FirstDateOf(const RangeDescriptor& range) {
    if (range.startDay < 0) return DateValue(-1, range.startYear);
    int day = 0;
    if (!YmdToDay(range.startYear, range.startPeriod, range.startDay, false, &day)) return DateValue::Missing();
    return DateValue(day, 0);
}

// The fresh page's own C, RESID and constant series take the stored values
// of the members of their names.
bool TakeIntoFixedObject(workfile* page, const char* name, object* loaded) {
    // The values are copied into the object the page already holds, so that object stays in place
    // and the caller still owns and deletes loaded. False means that the page has no object of
    // this name; true does not promise a copy, since objects of unlike types leave the page's own
    // values as they were.
    nobject* fixed = page->FindObject(name, 0, false);
    if (!fixed) return false;
    auto* values = dynamic_cast<BaseMatrix*>(loaded);
    if (auto* own = dynamic_cast<series*>(fixed)) {
        auto* numeric = dynamic_cast<series*>(loaded);
        // The shorter length rules, so neither side is overrun; a loaded object that is not a
        // series gives 0 and nothing is copied.
        const int n = numeric ? std::min(numeric->Count(), own->Count()) : 0;
        const bool stored = numeric && own->Kind() == kSeriesStored && numeric->Kind() == kSeriesStored &&
                            !own->IsTextValued() && !numeric->IsTextValued();
        double* to = stored ? own->Data() : nullptr;
        const double* from = stored ? numeric->Data() : nullptr;
        if (to && from) {
            // Both hold their numbers: the page's RESID of a large page is
            // as long as every other series. A fresh page's RESID is NA and
            // its constant 1 throughout, in pages shared until written:
            // stored values that are those same bits leave them shared.
            const bool constant = std::strcmp(name, kConstantSeriesName) == 0;
            // Bit patterns are compared rather than numbers, because a NaN never equals itself
            // under ==, and so that a value equal in number but different in bits still counts as
            // changed.
            const uint64_t fresh = std::bit_cast<uint64_t>(constant ? 1.0 : NA);
            const bool untouched = (constant || std::strcmp(name, "RESID") == 0) &&
                                   std::all_of(from, from + n, [fresh](double x) {
                                       return std::bit_cast<uint64_t>(x) == fresh;
                                   });
            // Skipping the copy is what keeps the untouched memory shared, as memcpy would write
            // to it even with identical values. With 1000 observations of RESID that are NA
            // throughout nothing is written; if one of them differs, the full 8000 bytes are
            // copied. Series of other names are copied without this test.
            if (n > 0 && !untouched && !ErrorPending())
                std::memcpy(to, from, static_cast<size_t>(n) * sizeof(double));
        } else {
            // Reached when one side gives no plain array of numbers, for instance a text-valued
            // series or one that is not of the stored kind; the values then go through the
            // accessors one at a time.
            for (int k = 0; k < n; ++k) own->SetValue(k, numeric->Value(k));
        }
    } else if (auto* target = dynamic_cast<BaseMatrix*>(fixed); target && values) {
        // Coefficients and other matrix-like objects: when the stored one is shorter, the elements
        // of the page's own beyond its length keep their values.
        const int n = std::min(target->GetLength(), values->GetLength());
        if (n > 0) std::memcpy(target->Data(), values->Data(), static_cast<size_t>(n) * sizeof(double));
    }
    return true;
}

}  // namespace

int ProgramDateOrder() {
    return DatesDayFirst() ? 1 : 0;
}

bool ReadFileDescription(workbook* book, workIOFile* file) {
    if (ErrorPending() || file->GetVersion() <= 800509) return false;
    const unsigned char* header = file->Header();
    // The position is read as unsigned before it is widened, so an offset of 2 GB or more does not
    // turn negative.
    const int64_t position = static_cast<uint32_t>(GetLE32(header + PageHeader::kDescriptionPosition));
    const int32_t length = GetLE32(header + PageHeader::kDescriptionLength);
    if (length < 1 || position == 0) return false;
    // The text must lie inside the file; a damaged reference is no description.
    if (length > file->FileSize() - position) return false;
    std::string text(static_cast<size_t>(length), '\0');
    if (!file->ReadAt(position, text.data(), length)) return false;
    const size_t zero = text.find('\0');
    if (zero != std::string::npos) text.resize(zero);
    if (!text.empty()) book->SetDescription(text.c_str());
    return !text.empty();
}

bool WritePage(workIOFile* file, workfile* page, const std::string& fileName,
               const std::string& workbookDescription) {
    if (ErrorPending()) return false;
    // Makes the page the current one for as long as the members and the records below are written.
    CurrentPageScope current(page);
    unsigned char* header = file->Header();
    PutRangeDescriptor(header + PageHeader::kRange, DescribePageRange(page));
    PutLE32(header + PageHeader::kObservationCount, static_cast<uint32_t>(page->obsCount));
    const std::vector<nobject*> stored = StoredObjects(page);
    const int n = static_cast<int>(stored.size());
    // Room for the exact content: 4 bytes for each member index, and 112 for the count (4) and six
    // record references of 18 bytes. Three members therefore need 124 bytes. Anything appended to
    // the page record must be added here as well.
    diskBuffer record(file, kRecordPage, 4 * n + 112);
    record.AppendInt(n);
    // A user break between objects ends the write; the file is left
    // incomplete with the break pending (the save then drops it).
    for (nobject* member : stored) {
        // A member that wrote nothing still takes its slot with index 0, which keeps the slots in
        // step with the count written first; the readers pass over zeros.
        record.AppendInt(WriteWithEntry(file, member));
        if (ErrorPending() || PumpMessages()) return false;
    }
    if (PumpMessages()) return false;
    RecordHeader part;
    // From here the order is the one ReadPage consumes: range, file name, description, page name,
    // sample, structure. The variable part is used again for several records, so its reference
    // must be appended before the next write fills it anew.
    WriteRangeRecord(file, page->pageSample, DescribePageRange(page), &part);
    record.AppendRecordRef(part);
    record.AppendStringRecord(fileName);
    // The workbook's description; its text is also named by the page
    // header (offsets 38 and 42), where the file's description is read from.
    const RecordHeader description = record.AppendStringRecord(workbookDescription);
    if (!description.IsEmpty()) file->SetDescriptionRecord(description.position, description.total - 1);
    record.AppendStringRecord(page->GetNameChars());
    WriteSampleObjectRecord(file, page->pageSample, DescribePageRange(page), &part);
    record.AppendRecordRef(part);
    WriteStructureRecord(file, *page->structure, &part);
    record.AppendRecordRef(part);
    RecordHeader pageRecord;
    // The page record goes out last, when the positions of the records it refers to are known. Its
    // header is needed for the directory entry, whose index in turn goes into the page header,
    // where LoadPageRecord starts.
    record.Flush(&pageRecord, nullptr, 0);
    unsigned char entry[kDirectoryEntryBytes] = {};
    PutRecordHeader(entry, pageRecord);
    const int index = file->AddDirectoryEntry(entry);
    PutLE32(header + PageHeader::kPageRecordIndex, static_cast<uint32_t>(index));
    header[PageHeader::kDateOrder] = static_cast<unsigned char>(ProgramDateOrder());
    return !ErrorPending();
}

namespace {

// The page record of the file's current page, after the checks that come
// before any object is read: 412 for a page too large, 51 for a missing or
// wrong page record.
bool LoadPageRecord(workIOFile* file, RecordHeader* pageRecord) {
    const unsigned char* header = file->Header();
    const int32_t count = GetLE32(header + PageHeader::kObservationCount);
    if (count > kLargestStoredPage) {
        SetError(kErrorWorkfileTooLarge);
        return false;
    }
    const int32_t pageIndex = GetLE32(header + PageHeader::kPageRecordIndex);
    // Index 0 stands for no page record, so it is refused here before the directory is asked for
    // an entry.
    if (pageIndex == 0 || count < 0) {
        SetErrorWithChars(kErrorNotWorkfile, file->Path().c_str(), "- no page record");
        return false;
    }
    const unsigned char* entry = file->GetDirectoryEntry(pageIndex);
    if (!entry) return false;
    *pageRecord = GetRecordHeader(entry);
    if (pageRecord->type != kRecordPage) {
        SetErrorWithChars(kErrorNotWorkfile, file->Path().c_str(), "- the page record is missing");
        return false;
    }
    return true;
}

std::string EntryName(const unsigned char* entry) {
    // One byte more than the field, left at zero, ends a name that fills the field completely.
    char name[EntryField::kNameBytes + 1] = {};
    std::memcpy(name, entry + EntryField::kName, EntryField::kNameBytes);
    return name;
}

// The directory index among the page record's members whose entry bears the
// name exactly; 0 when none does.
int FindMemberIndex(workIOFile* file, const std::vector<int>& indices, const std::string& name) {
    // The first match wins when names repeat. The comparison is by exact characters, so case
    // counts, and an entry that cannot be had ends the search with 0 instead of moving on.
    for (int index : indices) {
        if (index == 0) continue;
        const unsigned char* entry = file->GetDirectoryEntry(index);
        if (!entry) return 0;
        if (EntryName(entry) == name) return index;
    }
    return 0;
}

}  // namespace

// Fills a new page from the file's current page. False does not have to mean failure: when some
// members had to be left out, the page is complete otherwise and kErrorPartialLoad is pending,
// with the names added to skipped if that is given. Callers must look at the error code before
// they discard the page, as LoadWorkbookPages does.
bool ReadPage(workIOFile* file, workfile* page, std::string* skipped) {
    if (ErrorPending()) return false;
    RecordHeader pageRecord;
    if (!LoadPageRecord(file, &pageRecord)) return false;
    const unsigned char* header = file->Header();
    const int32_t count = GetLE32(header + PageHeader::kObservationCount);
    diskBuffer record(pageRecord, file);
    const int32_t n = record.ReadInt();
    if (ErrorPending()) return false;
    // Bounds the count by the bytes that are there, 4 per index: with 40 bytes remaining at most
    // 10 members are accepted. Dividing the remainder avoids the overflow that multiplying a
    // damaged count could cause.
    if (n < 0 || n > record.Remaining() / 4) {
        SetErrorWithChars(kErrorRecordOverrun, "", "- more page members than the page record holds");
        return false;
    }
    const RangeDescriptor range = GetRangeDescriptor(header + PageHeader::kRange);
    CurrentPageScope current(page);
    // Must come before the members are read, because it gives the page its range and its fixed
    // objects, which the loop then finds by name.
    if (!page->InitPageAtDate(range.frequency, FirstDateOf(range), count)) return false;

    bool partial = false;
    // Both lists outlive a single call, so anything left from an earlier read is dropped here;
    // otherwise it would be applied to this page or reported against its first member.
    PendingFormulas().clear();
    TakeLeftOutParts();
    for (int k = 0; k < n && !ErrorPending() && !PumpMessages(); ++k) {
        const int index = record.ReadInt();
        if (index == 0) continue;
        const unsigned char* member = file->GetDirectoryEntry(index);
        if (!member) return false;
        char name[EntryField::kNameBytes + 1] = {};
        std::memcpy(name, member + EntryField::kName, EntryField::kNameBytes);
        // A name the page already holds is not added a second time: the record is read as a loose
        // object, its values are copied over, and the loose object is deleted.
        if (name[0] && page->FindObject(name, 0, false)) {
            object* loaded = ReadObject(file, GetRecordHeader(member), nullptr);
            NameDamagedRecord(*file, name);
            if (!ErrorPending() && loaded) TakeIntoFixedObject(page, name, loaded);
            delete loaded;
        } else if (nobject* read = ReadDirectoryObject(file, index)) {
            // An entry without a usable name builds an object the page never
            // took: it is not the page's to keep.
            if (!page->LocateObject(read, false, false)) delete read;
        }
        // Taken after every member that was read, so that the parts are reported under the right
        // name, such as "EQ1's graph attributes".
        const std::string leftOut = TakeLeftOutParts();
        if (!leftOut.empty() && !ErrorPending()) {
            if (skipped) {
                if (!skipped->empty()) *skipped += ", ";
                *skipped += std::string(name) + "'s " + leftOut;
            }
            partial = true;
        }
        // These two errors concern one member, so they are noted and cleared and the loop goes on.
        // Any other error stays pending, which ends the loop and makes the read fail.
        if (ErrorCode() == kErrorNotAvailableYet || ErrorCode() == kErrorPartialLoad) {
            if (skipped) {
                // A refused class names the object and its type itself.
                if (!skipped->empty()) *skipped += ", ";
                if (std::strchr(CurrentError().subject.c_str(), '('))
                    *skipped += CurrentError().subject.c_str();
                else
                    *skipped += name;
            }
            ClearError();
            partial = true;
        }
    }
    // Runs once the loop is over, so formulas are applied with the loaded members already on the
    // page.
    ApplyPendingFormulas(page);
    if (ErrorPending()) return false;

    StoredSample pageSample;
    ReadStoredSample(file, record.ReadRecordHeader(), &pageSample);
    const std::string fileName = record.ReadStringRecord();
    // Later versions hold one more reference here. It must be consumed even though its text is not
    // used, or the page name would be read from the wrong place; ReadFileDescription gets the text
    // through the page header.
    if (file->GetVersion() > 800008) record.ReadRecordHeader();  // the workbook's description
    const std::string pageName = record.ReadStringRecord();
    const RecordHeader sampleObject = record.ReadRecordHeader();
    const RecordHeader structureRecord = record.ReadRecordHeader();
    if (ErrorPending()) return false;
    page->SetWorkfileName(fileName.c_str());
    if (!pageName.empty()) page->SetNameText(pageName.c_str());

    StoredStructure structure;
    if (!ReadStructureRecord(file, structureRecord, &structure)) return false;
    if (!ApplyStoredStructure(page, structure)) return false;
    StoredSample current65;
    if (ReadStoredSample(file, sampleObject, &current65) && page->pageSample) {
        // Set after the structure has been applied. A sample text that the page does not accept
        // does not lose the page: the sample falls back to @ALL and the load counts as partial.
        page->pageSample->SetFromText(current65.text.c_str(), 0, false);
        if (ErrorPending()) {
            ClearError();
            page->pageSample->SetFromText("@ALL", 0, false);
            partial = true;
        }
    }
    if (ErrorPending()) return false;
    // Loading itself altered the page, so the mark is reset at the end, after the last step that
    // could set it.
    page->changed = 0;
    if (partial) SetErrorWithChars(kErrorPartialLoad, "", skipped && !skipped->empty() ? ("- not loaded: " + *skipped).c_str() : "");
    return !ErrorPending();
}

// Writes the pages of the book, or onlyPage alone, in which case book may be null. For each page
// the order is fixed: create the file or begin the page, set the last-page mark, write, end the
// page. An error stops the loop before the next page, and Finish is still called and gives the
// result.
bool WriteWorkbookFile(workbook* book, const std::string& path, bool compressed, bool sync,
                       const std::string& storedName, workfile* onlyPage) {
    if (ErrorPending()) return false;
    std::vector<workfile*> pages;
    if (onlyPage) pages.push_back(onlyPage);
    for (int i = 0; !onlyPage && i < book->PageCount(); ++i) pages.push_back(book->PageAt(i));
    if (pages.empty()) {
        SetErrorWithChars(kErrorNotWorkfile, path.c_str(), "- a workfile without pages");
        return false;
    }
    // The name stored inside the pages can differ from the path written to. Without a slash it is
    // taken whole; "/data/q.wf1" is stored as "q.wf1".
    const std::string& named = storedName.empty() ? path : storedName;
    const size_t slash = named.rfind('/');
    const std::string fileName = slash == std::string::npos ? named : named.substr(slash + 1);
    workIOFile file;
    for (size_t i = 0; i < pages.size() && !ErrorPending(); ++i) {
        workfile* page = pages[i];
        // The length of the object list is an upper limit for the members, since StoredObjects may
        // leave some out; the page record needs an entry too.
        const int entries = (page->objects ? page->objects->Count() : 0) + 5;
        if (i == 0) file.CreateForWrite(path, entries, compressed, sync);
        else file.BeginPage(entries);
        // The reader goes on to a next page until it meets this mark.
        file.SetLastPage(i + 1 == pages.size());
        WritePage(&file, page, fileName, book ? book->GetDescriptionText().c_str() : "");
        file.EndPage();
    }
    return file.Finish(sync);
}

// Adds the file's pages to the book one after another. Names of left-out objects gather in one
// list across pages, and the partial-load error is raised once at the end, so that it does not
// stop the pages that follow. On a failure the page being read is deleted, while pages added
// before it remain in the book.
bool LoadWorkbookPages(workbook* book, workIOFile* file) {
    if (ErrorPending()) return false;
    std::string skipped;
    bool partial = false;
    for (;;) {
        auto* page = new workfile;
        ReadPage(file, page, &skipped);
        if (ErrorCode() == kErrorPartialLoad) {
            ClearError();
            partial = true;
        }
        if (ErrorPending()) {
            SavedError keep;
            delete page;
            return false;
        }
        book->AddPage(page);
        // Read when the first page has just been added, while the file's header is still that of
        // this page; this assumes a book that was empty before.
        if (book->PageCount() == 1) ReadFileDescription(book, file);
        if (file->IsLastPage()) break;
        if (!file->NextPage()) return false;
    }
    if (partial) SetErrorWithChars(kErrorPartialLoad, "", ("- not loaded: " + skipped).c_str());
    return !ErrorPending();
}

// Loads one named object from the file's first page into the given page. The object returned
// belongs to the page, so the caller must not delete it; null comes back when it is not found or
// cannot be placed.
nobject* LoadObjectFromFile(workfile* page, const std::string& path, const std::string& name) {
    if (ErrorPending()) return nullptr;
    vstring completed(path.c_str());
    if (PathExtension(completed).IsEmpty()) completed.AppendChars(".wf1");
    workIOFile file;
    if (!file.OpenForRead(completed.c_str())) return nullptr;
    RecordHeader pageRecord;
    if (!LoadPageRecord(&file, &pageRecord)) return nullptr;
    diskBuffer record(pageRecord, &file);
    const int32_t n = record.ReadInt();
    if (ErrorPending()) return nullptr;
    if (n < 0 || n > record.Remaining() / 4) {
        SetErrorWithChars(kErrorRecordOverrun, "", "- more page members than the page record holds");
        return nullptr;
    }
    std::vector<int> indices(static_cast<size_t>(n));
    // The indices are read in full up front, because a group searches them again for each series
    // it names.
    for (int& index : indices) index = record.ReadInt();
    const int found = FindMemberIndex(&file, indices, name);
    if (ErrorPending()) return nullptr;
    if (found == 0) {
        SetErrorWithChars(kErrorNotFound, name.c_str(), "");
        return nullptr;
    }
    // A fresh page takes the file's observations, so that the stored series
    // fit; a page with a range of its own must have the file's count.
    CurrentPageScope current(page);
    const unsigned char* header = file.Header();
    const int32_t count = GetLE32(header + PageHeader::kObservationCount);
    const RangeDescriptor range = GetRangeDescriptor(header + PageHeader::kRange);
    // A page without an object list has not been set up yet.
    if (!page->objects) {
        if (!page->InitPageAtDate(range.frequency, FirstDateOf(range), count)) return nullptr;
    } else if (page->obsCount != count) {
        const std::string detail =
            "- " + std::to_string(count) + " in the file, " + std::to_string(page->obsCount) + " here";
        SetErrorWithChars(kErrorPageLengthDiffers, completed.c_str(), detail.c_str());
        return nullptr;
    }

    const unsigned char* entry = file.GetDirectoryEntry(found);
    const RecordHeader main = GetRecordHeader(entry);
    PendingFormulas().clear();
    if (main.type == kRecordGroup) {
        // A group brings the series it names, each read once.
        StoredGroup group;
        // The group's record is read here for its member names alone; the group itself is built
        // further down, when its series are on the page.
        if (!ReadGroupRecord(&file, main, &group)) return nullptr;
        std::istringstream words(group.memberList);
        for (std::string word; words >> word && !ErrorPending();) {
            // Whatever follows an opening parenthesis is cut off, so "GDP(2)" looks for GDP. Words
            // that match no stored member are passed over, and so are names the page already has,
            // which keeps the page's own object and makes a repeated name harmless.
            const std::string member = word.substr(0, word.find('('));
            const int index = FindMemberIndex(&file, indices, member);
            if (index == 0 || page->FindObject(member.c_str(), 0, false)) continue;
            nobject* read = ReadDirectoryObject(&file, index);
            if (read && !page->LocateObject(read, false, false)) delete read;
        }
        if (ErrorPending()) return nullptr;
    }
    nobject* loaded = ReadDirectoryObject(&file, found);
    ApplyPendingFormulas(page);
    if (!loaded) return nullptr;
    // The page takes ownership when it accepts the object. If it refuses, the object is deleted
    // here, and the not-found error is set only when no more exact one is pending.
    if (!page->LocateObject(loaded, false, false)) {
        delete loaded;
        if (!ErrorPending()) SetErrorWithChars(kErrorNotFound, name.c_str(), "");
        return nullptr;
    }
    return loaded;
}
