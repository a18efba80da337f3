// The fixed-width text array and the alphanumeric series.
#include "data/series/alpha_series.h"

#include <algorithm>
#include <cstring>

#include "core/files/disk_buffer.h"
#include "core/numbers/number_text.h"
#include "core/objects/class_info.h"
#include "core/objects/current_page.h"
#include "core/objects/keyword_table.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/option_list.h"
#include "data/series/series_window_access.h"
#include "data/series/statistical_view_access.h"
#include "core/settings/program_settings.h"
#include "core/settings/settings_keys.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "core/text/vstring.h"
#include "data/samples/sample.h"
#include "data/samples/sample_page_access.h"
#include "data/series/alpha_records.h"
#include "data/series/series_realign.h"
#include "data/series/table_view_access.h"

namespace {

// The length of an element's text: up to its first NUL, never past its
// width.
int ElementLength(const char* bytes, int width) {
    // For width 5, the bytes "ab", NUL, "xy" give 2, while "abcde" gives 5 because no NUL is
    // found. The search stops at the width, as the next element begins there.
    if (!bytes || width <= 0) return 0;
    const void* nul = std::memchr(bytes, 0, static_cast<size_t>(width));
    return nul ? static_cast<int>(static_cast<const char*>(nul) - bytes) : width;
}

// A page without a structure counts as having no cross-sections, which sends the shifting
// constructor down its plain block copy.
bool PageHasCrossSections() {
    const SampleStructure* structure = PageStructureOf(GetCurrentPage());
    return structure && structure->HasIdentifiers();
}

}  // namespace

int GlobalMaximumAlphaLength() {
    int length = GetProgramSettings().Option(kKeyAlphaTruncate);
    // The option is clamped on reading too, so a stored 0 gives 1 and a stored 5000 gives 1000.
    // The widening of an alpha series therefore has a limit of at least 1.
    if (length < 1) return 1;
    return length > kLargestAlphaWidth ? kLargestAlphaWidth : length;
}

int SetGlobalMaximumAlphaLength(int length) {
    if (length <= 0) return 0;
    GetProgramSettings().SetOption(kKeyAlphaTruncate, length > kLargestAlphaWidth ? kLargestAlphaWidth : length);
    return 1;
}

// --- fstringArray -------------------------------------------------------------------------------

fstringArray::fstringArray(int count, int width) {
    if (width < 0 || width > kLargestAlphaWidth) {
        SetError(kErrorMaxStringLength);
        // The array is still built after the error, with its count and width 0, so its elements
        // read as empty.
        width = 0;
    }
    Reset(count, width);
}

fstringArray::~fstringArray() = default;

void fstringArray::Reset(int count, int width) {
    count_ = count < 0 ? 0 : count;
    width_ = width < 0 ? 0 : width;
    size_t bytes = static_cast<size_t>(count_) * static_cast<size_t>(width_);
    if (bytes == 0) {
        storage_.AllocateZeroed(0);
        return;
    }
    // When the block can't be had, both dimensions drop to 0, so the range checks elsewhere keep
    // out of storage that isn't there.
    if (!storage_.AllocateZeroed(bytes)) {
        count_ = 0;
        width_ = 0;
    }
}

char* fstringArray::ElementBytes(int index) const {
    char* base = static_cast<char*>(storage_.DataBlock());
    if (!base || width_ <= 0) return nullptr;
    return base + static_cast<size_t>(index) * static_cast<size_t>(width_);
}

vstring& fstringArray::GetString(int index) const {
    vstring& out = NextTempString();
    out.Clear();
    if (index < 0 || index >= count_ || width_ <= 0) return out;
    const char* bytes = ElementBytes(index);
    // The length is passed along because an element that fills its width has no NUL to stop at.
    out.AssignFromBytes(bytes, ElementLength(bytes, width_));
    return out;
}

bool fstringArray::IsEmpty(int index) const {
    if (index < 0 || index >= count_ || width_ <= 0) return true;
    return ElementBytes(index)[0] == '\0';
}

int fstringArray::SetString(int index, const char* text, int widen) { return SetStringReporting(index, text, widen, 0); }

// The return value tells whether the array widened, not whether the text was stored. An error
// pending on entry blocks the store, but a truncation error raised by EnsureWidth during this call
// doesn't: the cut text is still written.
int fstringArray::SetStringReporting(int index, const char* text, int widen, int report) {
    if (index < 0 || index >= count_ || ErrorPending()) return 0;
    const char* chars = text ? text : "";
    int length = static_cast<int>(std::strlen(chars));
    int widened = 0;
    if (length > width_ && widen) widened = EnsureWidth(length, report);
    if (width_ <= 0) return widened;
    // With width 4, "abc" copies 4 bytes including its NUL, "abcd" fills the element with no NUL,
    // and "abcdef" without widening is stored as "abcd".
    int n = std::min(length + 1, width_);
    std::memcpy(ElementBytes(index), chars, static_cast<size_t>(n));
    return widened;
}

int fstringArray::EnsureWidth(int length, int report) {
    if (length <= width_) return 0;
    int limit = WidthLimit();
    int target = std::min(length, limit);
    int grew = 0;
    // Growth goes through the virtual GrowTo, so an alpha series is also marked modified. It has
    // to come before the truncation error below, because SetWidth refuses to work while an error
    // is pending.
    if (target > width_) grew = GrowTo(target) ? 1 : 0;
    if (length > limit && report) SetError(kErrorAlphaTruncation);
    return grew;
}

int fstringArray::SetWidth(int width) {
    if (ErrorPending()) return 0;
    if (width < 0 || width > kLargestAlphaWidth) {
        SetError(kErrorMaxStringLength);
        return 0;
    }
    std::vector<char> bytes(static_cast<size_t>(count_) * static_cast<size_t>(width), '\0');
    // Going from width 6 to 4 keeps 4 bytes of each element, so "abcdef" becomes "abcd". Going
    // from 4 to 6 leaves two zero bytes after the old ones.
    int common = std::min(width_, width);
    for (int i = 0; i < count_ && common > 0; ++i)
        std::memcpy(bytes.data() + static_cast<size_t>(i) * width, ElementBytes(i), static_cast<size_t>(common));
    // The width changes only after the loop, since ElementBytes finds the old elements by the old
    // width, and before AdoptStorage, which tests the new one.
    width_ = width;
    AdoptStorage(bytes, count_);
    return ErrorPending() ? 0 : 1;
}

namespace {

int WriteRecordBytes(diskBuffer* stream, int recordType, const std::vector<unsigned char>& bytes) {
    // Record type 0 means that the record builder produced nothing to write, and it is passed on
    // as a result of 0.
    if (!recordType) return 0;
    return stream->WriteRecord(recordType, bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace

int fstringArray::Write(diskBuffer* stream, void*) {
    if (ErrorPending()) return 0;
    std::vector<unsigned char> bytes;
    // The vector is passed by reference, so WriteRecordBytes sees the bytes that the record
    // builder put in while the arguments were evaluated.
    return WriteRecordBytes(stream, WriteTextArrayRecord(*this, bytes), bytes);
}

int seriesAlpha::Write(diskBuffer* stream, void*) {
    if (ErrorPending()) return 0;
    std::vector<unsigned char> bytes;
    int recordType = WriteAlphaSeriesRecord(*this, SeriesSaveCompression() != 0, bytes);
    return WriteRecordBytes(stream, recordType, bytes);
}

// The caller sets width_ beforehand and supplies count x width_ bytes. They are copied into the
// array's own block, so the vector remains the caller's.
void fstringArray::AdoptStorage(std::vector<char>& bytes, int count) {
    count_ = count;
    if (bytes.empty() || width_ == 0) {
        storage_.AllocateZeroed(0);
        return;
    }
    if (!storage_.AllocateZeroed(bytes.size())) return;
    std::memcpy(storage_.DataBlock(), bytes.data(), bytes.size());
}

void fstringArray::ClearAll() {
    if (char* base = static_cast<char*>(storage_.DataBlock()))
        std::memset(base, 0, static_cast<size_t>(count_) * static_cast<size_t>(width_));
}

void fstringArray::CopyFrom(const fstringArray& other) {
    Reset(other.count_, other.width_);
    if (ErrorPending()) return;
    size_t bytes = static_cast<size_t>(count_) * static_cast<size_t>(width_);
    if (bytes) std::memcpy(storage_.DataBlock(), other.storage_.DataBlock(), bytes);
}

fstringArray* fstringArray::CopyTo(fstringArray* target) const {
    // Without a target, the result is a new plain fstringArray that the caller owns, even when the
    // source is an alpha series.
    if (!target) target = new fstringArray(count_, width_);
    target->CopyFrom(*this);
    return target;
}

int fstringArray::LongestText() const {
    int longest = 0;
    // The scan ends early once a text fills the width, as no other element can be longer.
    for (int i = 0; i < count_ && longest < width_; ++i) longest = std::max(longest, ElementLength(ElementBytes(i), width_));
    return longest;
}

int fstringArray::Compact(int minimum) {
    if (minimum <= 0) minimum = 1;
    if (minimum >= width_) return 0;
    // With width 20 and a longest text of 7, a minimum of 0 narrows to 7 and a minimum of 10 to
    // 10. If all texts are empty the width becomes 1, not 0.
    int target = std::max(minimum, LongestText());
    if (target >= width_) return 0;
    return SetWidth(target) ? 1 : 0;
}

// --- views and procedures ------------------------------------------------------------------

const KeywordEntry kAlphaKeywordTable[] = {
#define ALPHA_VIEW(code, name)
#define ALPHA_KEYWORD(word, name) {word, name},
#include "data/series/alpha_views.def"
    kEndOfKeywords,
};

const ObjectClassInfo* seriesAlpha::GetClassInfo() const { return KindClassInfo(kClassAlphaSeries, kAlphaKeywordTable); }

viewObject* seriesAlpha::MakeView(int viewCode, int) {
    if (ErrorPending()) return nullptr;
    // The negative code is resolved before the switch, so the remembered view goes through the
    // same cases as one asked for by number.
    if (viewCode < 0) viewCode = GetCurrentViewCode();
    switch (viewCode) {
        case kAlphaViewSheet: {
            return MakeSpreadsheetView(this);
        }
        case kAlphaViewMakeMap:
            MakeMap(vstring(), OptionList());
            return nullptr;
        case kAlphaViewOneWay:
            return MakeViewWithOptions(this, viewCode, OptionList());
        case kAlphaViewProperties: {
            const SeriesWindowAccess& sheet = GetSeriesWindowAccess();
            // The property sheet is reached through a hook that may be unset, so this case reports
            // an error instead of calling a null pointer.
            if (!sheet.ShowProperties) {
                SetErrorWithChars(kErrorNotAvailableYet, "The series property sheet", nullptr);
                return nullptr;
            }
            sheet.ShowProperties(this, 0);
            return nullptr;
        }
        default:
            return nullptr;
    }
}

viewObject* seriesAlpha::RunProc(int* code, const OptionList& options, const vstring& arguments) {
    if (ErrorPending()) return nullptr;
    // The resolved code is written back through the pointer, so the caller and RunCommonProc both
    // see the actual code rather than the negative one.
    if (*code < 0) *code = GetCurrentViewCode();
    switch (*code) {
        case kAlphaViewSheet:
            if (options.count > 0) SetErrorWithChars(kErrorNotAvailableYet, "Spreadsheet options", nullptr);
            return nullptr;
        case kAlphaViewMakeMap:
            MakeMap(arguments, options);
            return nullptr;
        case kAlphaViewOneWay:
            return MakeViewWithOptions(this, *code, options);
        case kAlphaProcValueMap:
            SetValueMap(arguments.c_str(), 1);
            return nullptr;
        default:
            return RunCommonProc(code, options, arguments);
    }
}

nobject* seriesAlpha::Copy(const vstring& nameCommand) {
    if (ErrorPending()) return nullptr;
    auto* copy = new seriesAlpha(width_);
    if (!ErrorPending()) copy->CopyFrom(*this);
    return StoreCopyUnderName(copy, nameCommand);
}

// --- seriesAlpha -----------------------------------------------------------------------------------

seriesAlpha::seriesAlpha(OfKind, int kind) : series(kind), fstringArray(Count(), 0) {}

// The series base is listed before the array base in the class and so is built first, which lets
// Count() size the array here.
seriesAlpha::seriesAlpha(int maxLength) : series(kSeriesAlphaPart), fstringArray(Count(), maxLength) {}

seriesAlpha::seriesAlpha(FromExpression, const char* expression)
    : series(kSeriesAlphaPart), fstringArray(Count(), 1) {
    if (ErrorPending()) return;
    EnableAutoDelete();
    MakeDependencySpec(expression, 3, GetCurrentPage());
}

seriesAlpha::seriesAlpha(int maxLength, const char* name, int replaceFlag, int checkFlag)
    : series(kSeriesAlphaPart), fstringArray(Count(), maxLength) {
    if (ErrorPending()) return;
    Rename(name, replaceFlag, checkFlag);
}

seriesAlpha::seriesAlpha(series& source, int shift) : series(kSeriesAlphaPart), fstringArray(Count(), 0) {
    if (ErrorPending()) return;
    auto* text = dynamic_cast<seriesAlpha*>(&source);
    // The array takes the source's width before any text is copied. A source that isn't an alpha
    // series gives width 0, where every element reads as empty.
    Reset(count_, text ? text->width_ : 0);
    cellFormat = source.cellFormat;
    if (!text || width_ == 0) return;
    int magnitude = shift < 0 ? -shift : shift;
    if (magnitude >= count_) return;  // nothing of the source lands in the page
    if (PageHasCrossSections()) {
        viewObject* page = GetCurrentPage();
        // With 10 elements, shift 3 fills 0 to 6 from source 3 to 9, and shift -2 fills 2 to 9
        // from source 0 to 7.
        int first = std::max(0, -shift), last = count_ - 1 - std::max(0, shift);
        for (int i = first; i <= last; ++i) {
            // An element skipped here stays empty, because Reset zeroed the storage. This test is
            // why such pages go element by element instead of by one block copy.
            if (!IsSameCrossSectionOf(page, i, shift)) continue;
            vstring element(text->GetString(i + shift));
            SetString(i, element.c_str(), 1);
        }
        return;
    }
    // With 10 elements of width 4 and shift 2, 32 bytes are copied from byte 8 of the source to
    // the start; shift -2 copies from the start to byte 8. This relies on the source having as
    // many elements as this series.
    size_t bytes = static_cast<size_t>(count_ - magnitude) * static_cast<size_t>(width_);
    size_t offset = static_cast<size_t>(magnitude) * static_cast<size_t>(width_);
    if (shift >= 0) std::memcpy(ElementBytes(0), text->ElementBytes(0) + offset, bytes);
    else std::memcpy(ElementBytes(0) + offset, text->ElementBytes(0), bytes);
}

seriesAlpha::~seriesAlpha() = default;

// This caps only the growth made to fit a text. SetMaxLength accepts widths up to
// kLargestAlphaWidth, so a series may be wider than the global maximum.
int seriesAlpha::WidthLimit() const { return GlobalMaximumAlphaLength(); }

int seriesAlpha::SetText(int index, const char* text, int widen) {
    if (ErrorPending()) return 0;
    MarkModified();
    return SetString(index, text, widen);
}

int seriesAlpha::AssignText(int index, const char* text) {
    if (ErrorPending()) return 0;
    MarkModified();
    return SetStringReporting(index, text, 1, 1);
}

// The number is dropped and the element is emptied by writing a NUL at its start, which needs no
// widening.
void seriesAlpha::SetValue(int index, double) { SetText(index, "", 0); }

void seriesAlpha::SetNA(int index, const char* text) { SetText(index, text, 1); }

void seriesAlpha::SetValuePair(int index, double, const char* text) { SetText(index, text, 1); }

void seriesAlpha::SetNumber(int index, double value, double digitSpec) {
    if (ErrorPending()) return;
    vstring text(FormatNumberText(value, digitSpec, 0));
    SetText(index, text.c_str(), 1);
}

// The range is checked here because SetText gives no sign of an index outside the array. A text
// cut at the global maximum still counts as success, since SetText widens without reporting.
int seriesAlpha::SetValueFromText(int index, const char* text) {
    if (ErrorPending() || index < 0 || index >= count_) return 0;
    SetText(index, text, 1);
    return ErrorPending() ? 0 : 1;
}

void seriesAlpha::CopyValuesFrom(object* source) {
    if (auto* other = dynamic_cast<seriesAlpha*>(source)) CopyFrom(*other);
}

int seriesAlpha::SetMaxLength(int length, int recalculate) {
    if (ErrorPending()) return 0;
    if (length < 0 || length > kLargestAlphaWidth) {
        SetError(kErrorMaxStringLength);
        return 0;
    }
    int old = width_;
    SetWidth(length);
    // An unchanged length takes the recalculating branch too, when asked. GrowTo passes 0 for the
    // flag, so widening to fit a text only marks the series modified.
    if (length <= old && recalculate) RecalculateDependents(-1, true);
    else MarkModified();
    return ErrorPending() ? 0 : 1;
}

int seriesAlpha::ResizeToRange(series* scratch, const sample& oldRange) {
    (void)scratch;
    if (ErrorPending()) return 0;
    int newCount = CurrentPageObservationCount();
    int shift = NewIndexOfOldFirst(oldRange);
    std::vector<char> bytes(static_cast<size_t>(newCount) * static_cast<size_t>(width_), '\0');
    // With 5 old elements, shift 2 and a new count of 6, new elements 2 to 5 take old 0 to 3 and
    // old 4 is dropped. Shift -2 puts old 2 to 4 at 0 to 2. Positions without an old element stay
    // empty.
    int first = std::max(0, shift), end = std::min(shift + count_, newCount);
    for (int j = first; j < end && width_ > 0; ++j)
        std::memcpy(bytes.data() + static_cast<size_t>(j) * width_, ElementBytes(j - shift), static_cast<size_t>(width_));
    // The text block is replaced only after ResizeStorage succeeds; until then the moved texts
    // exist just in the local vector.
    if (!ResizeStorage(newCount)) return 0;
    AdoptStorage(bytes, newCount);
    MarkModified();
    return ErrorPending() ? 0 : 1;
}

int seriesAlpha::ApplyPermutation(const std::vector<int>& index) {
    if (ErrorPending()) return 0;
    if (static_cast<int>(index.size()) != count_) {
        SetError(kErrorSizeError);
        return 0;
    }
    // Each text is copied up to its NUL or its full width, so a text that
    // fills its element never runs into the next.
    std::vector<char> bytes(static_cast<size_t>(count_) * static_cast<size_t>(width_), '\0');
    for (int k = 0; k < count_ && width_ > 0; ++k) {
        // The list names the source for each new position: texts a, b, c with index 2, 0, 1 become
        // c, a, b. An entry out of range leaves its position empty.
        int from = index[static_cast<size_t>(k)];
        if (from < 0 || from >= count_) continue;
        const char* source = ElementBytes(from);
        std::memcpy(bytes.data() + static_cast<size_t>(k) * width_, source,
                    static_cast<size_t>(ElementLength(source, width_)));
    }
    // A long sort may be broken off here, before anything has changed.
    if (PumpMessages()) return 0;
    AdoptStorage(bytes, count_);
    MarkModified();
    return 1;
}

int seriesAlpha::MoveElements(const std::vector<int>& from, const std::vector<int>& to) {
    if (ErrorPending()) return 0;
    if (from.size() != to.size()) {
        SetError(kErrorInternal);
        return 0;
    }
    // All sources are gathered before anything is written, so the lists may overlap: moving 0, 1
    // to 1, 2 turns a, b, c into a, a, b. A source out of range leaves zero bytes, which empty its
    // target.
    std::vector<char> gathered(from.size() * static_cast<size_t>(width_), '\0');
    for (size_t k = 0; k < from.size() && width_ > 0; ++k)
        if (from[k] >= 0 && from[k] < count_)
            std::memcpy(gathered.data() + k * width_, ElementBytes(from[k]), static_cast<size_t>(width_));
    // Targets out of range are skipped, and if a target is listed twice the later entry wins.
    // Source elements that aren't also targets keep their texts.
    for (size_t k = 0; k < to.size() && width_ > 0; ++k)
        if (to[k] >= 0 && to[k] < count_)
            std::memcpy(ElementBytes(to[k]), gathered.data() + k * width_, static_cast<size_t>(width_));
    MarkModified();
    return 1;
}
