// The series object: constructors, kinds, value access and attributes.
#include "data/series/series.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>

#include "core/memory/scratch_block.h"
#include "core/objects/current_page.h"
#include "core/objects/object_allocator.h"
#include "core/objects/dependency_spec.h"
#include "core/lists/object_list.h"
#include "core/objects/type_codes.h"
#include "core/settings/program_settings.h"
#include "core/settings/settings_keys.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "data/series/series_reference.h"
#include "core/objects/option_list.h"
#include "matrix/objects/matrix_services.h"

namespace {

// Implements a series as a block of doubles, normally one per observation of the current page.
// Constructors size the block from the page, set the defaults and then the kind, which usually
// also fills the values with NA. Reads and writes go through Storage, which is null for kinds that
// own no values, so reading those gives NA and writing does nothing. Writers also do nothing while
// an error is pending, so callers must deal with an error before they store anything.
int SeriesTableSetting() { return GetProgramSettings().Option(kKeySeriesTable); }

// These kinds may still have a block behind them, but Storage hides it, so their values must come
// from elsewhere.
bool OwnsStorage(int kind) {
    return kind != kSeriesAlphaPart && kind != kSeriesModelProxy && kind != kSeriesDerived;
}

}  // namespace

series::series(const char* name, int renameCheck, int renameState, int kind)
    : Vector(CurrentPageObservationCount(), 0, 1, Uncleared{}) {
    InitialiseDefaults();
    // Every value is written below, so the block is not cleared first. The
    // page's constant and residuals are made with every page and are often
    // never written: their values are shared pages until they are.
    const bool constant = name && std::strcmp(name, kConstantSeriesName) == 0;
    const bool residuals = name && std::strcmp(name, "RESID") == 0;
    // The page's constant is filled with 1 and every other series, RESID included, with NA.
    SetKind(kind, constant && OwnsStorage(kind) ? 1.0 : NA, constant || residuals);
    // After a failure the series is not given its name.
    if (ErrorPending()) return;
    Rename(name, renameCheck, renameState);
}

series::series(int kind) : Vector(kind == kSeriesModelProxy ? 1 : CurrentPageObservationCount(), 0, 1) {
    InitialiseDefaults();
    SetKind(kind);
}

series::series(ValuesFollow, int kind)
    : Vector(kind == kSeriesModelProxy ? 1 : CurrentPageObservationCount(), 0, 1, Uncleared{}) {
    InitialiseDefaults();
    if (OwnsStorage(kind)) {
        // The block is left unwritten, so the caller must store every observation before anything
        // reads one. Kinds without storage take the other branch, where SetKind fills the block
        // with NA.
        kind_ = kind;
        valueMap_ = nullptr;
        if (Header()) SetFlagByte(0, SeriesTableSetting());
    } else {
        SetKind(kind);
    }
}

series::series(FromMatrix, nvMatrix& source) : Vector(CurrentPageObservationCount(), 0, 1) {
    InitialiseDefaults();
    SetKind(kSeriesStored);
    if (ErrorPending()) return;
    if (source.GetTypeCode() == kTypeSeries) {
        series& other = static_cast<series&>(source);
        SampleSelection selection = CurrentSampleSelection();
        // Without a page sample the selection is widened to all observations. With one, those
        // outside it keep the NA that SetKind wrote.
        if (!CurrentPageSample()) {
            selection.first = 0;
            selection.last = Count() - 1;
            selection.included = Count();
        }
        for (int i = 0; i < Count(); ++i)
            if (selection.IsIncluded(i)) Storage()[i] = other.Value(i);
        conversionWord_ = other.conversionWord_;
    } else {
        AssignFrom(&source, true, nullptr, 0, false, true);
    }
    cellFormat = source.cellFormat;
}

series::series(const series& source, int shift) : Vector(CurrentPageObservationCount(), 0, 1) {
    InitialiseDefaults();
    SetKind(kSeriesStored);
    if (ErrorPending()) return;
    series& from = const_cast<series&>(source);
    viewObject* page = GetCurrentPage();
    int n = Count();
    // Observation i takes the source's value at i + shift, and the bounds keep that index inside
    // the page. With 10 observations, a shift of -2 fills 2 to 9 and a shift of 3 fills 0 to 6;
    // the rest stay NA.
    int first = shift < 0 ? -shift : 0;
    int last = n - (shift > 0 ? shift : 0) - 1;
    // The cross-section test keeps a lag or lead from taking its value from a neighbouring
    // cross-section of the page.
    for (int i = first; i <= last; ++i)
        if (IsSameCrossSectionOf(page, i, shift)) Storage()[i] = from.Value(i + shift);
    conversionWord_ = source.conversionWord_;
    cellFormat = source.cellFormat;
}

series::series(FromFormula, int updateMode, const char* formulaText) : Vector(CurrentPageObservationCount(), 0, 1) {
    InitialiseDefaults();
    SetKind(kSeriesStored);
    if (ErrorPending()) return;
    EnableAutoDelete();
    // The series starts as a stored one full of NA, and this call turns it into a formula series;
    // it stays stored if the text is empty.
    MakeDependencySpec(formulaText, updateMode, GetCurrentPage());
}

series::~series() {
    // An unnamed derived series leaves the page's list of automatic series
    // with its dependencies; the value map is not ours and survives.
    DropDependencies();
}

void series::InitialiseDefaults() {
    valueMapName_ = "";
    valueMap_ = nullptr;
    sortOrder_ = 0;
    if (Header()) SetFlagByte(0, SeriesTableSetting());
}

double* series::Storage() {
    if (!OwnsStorage(kind_)) return nullptr;
    return Data();
}

void series::SetKind(int kind) { SetKind(kind, NA, false); }

void series::SetKind(int kind, double fill, bool shared) {
    kind_ = kind;
    valueMap_ = nullptr;
    // The kind is recorded even with an error pending, but the block is then left unfilled.
    if (ErrorPending()) return;
    // Without a page placeholder to share, the kinds that own no values keep
    // a block of NA that nothing writes.
    if (double* values = Data()) {
        if (shared) FillSharedUntilWritten(this, values, static_cast<size_t>(GetLength()), fill);
        else std::fill_n(values, GetLength(), fill);
    }
    if (Header()) SetFlagByte(0, SeriesTableSetting());
}

double series::Value(int index) {
    // An index outside the series reads as NA, so callers may look past either end.
    if (index < 0 || index >= Count()) return NA;
    double* values = Storage();
    return values ? values[index] : NA;
}

void series::SetValue(int index, double value) {
    if (ErrorPending() || index < 0 || index >= Count()) return;
    if (double* values = Storage()) values[index] = value;
}

void series::SetNA(int index, const char*) { SetValue(index, NA); }

void series::SetNumber(int index, double value, double) { SetValue(index, value); }

void series::SetValuePair(int index, double value, const char*) { SetValue(index, value); }

int series::SetValueFromText(int index, const char* text) {
    if (ErrorPending() || index < 0 || index >= Count() || !Storage()) return 0;
    double value = NumberFromForeignText(text);
    // Text that reads as NA counts as not stored: the old value stays and the result is 0.
    if (IsNA(value)) return 0;
    SetValue(index, value);
    return 1;
}

void series::CopyObservation(int destination, int source) {
    if (IsTextValued()) {
        // Copied first because GetText may return a reused temporary string, which a later call
        // could overwrite.
        vstring text(GetText(source));
        SetText(destination, text.c_str(), 1);
        return;
    }
    SetValue(destination, Value(source));
}

vstring& series::GetNameText() {
    // An unnamed series goes by its expression when it has one.
    if (!HasName()) {
        vstring& expression = GetExpressionText();
        if (!expression.IsEmpty()) return expression;
    }
    return nobject::GetNameText();
}

vstring& series::GetDisplayNameOrName() { return GetReferenceText(this, 0, 0, false); }

void series::FormatListEntry(char* nameBuffer, int* typeCodeOut, char* textBuffer, int textWidth) {
    nobject::FormatListEntry(nameBuffer, typeCodeOut, textBuffer, textWidth);
    if (!typeCodeOut) return;
    // The text-valued form has the next code up: a numeric formula is listed as 209 and a text
    // formula as 210, a numeric link as 211 and a text link as 212.
    int offset = IsTextValued() ? 1 : 0;
    if (kind_ == kSeriesFormula) *typeCodeOut = 209 + offset;
    else if (kind_ == kSeriesDatabaseLink) *typeCodeOut = 211 + offset;
}

namespace {
// A count, not a flag, so that leaving an inner scope does not end the outer one.
int pageSortDepth = 0;
}  // namespace

SeriesPageSortScope::SeriesPageSortScope() { ++pageSortDepth; }
SeriesPageSortScope::~SeriesPageSortScope() { --pageSortDepth; }
bool SeriesPageSortScope::Active() { return pageSortDepth > 0; }

int series::GetDisplayFlags() const {
    if (SeriesPageSortScope::Active()) return 0;
    int flags = nobject::GetDisplayFlags();
    if (kind_ == kSeriesFormula || kind_ == kSeriesDerived || kind_ == kSeriesDatabaseLink) flags |= 4;
    return flags;
}

int series::IsUnnamedDerivedSeries() const {
    return (kind_ == kSeriesFormula || kind_ == kSeriesDatabaseLink) && !const_cast<series*>(this)->HasName();
}

int series::ListReferencedObjects(objectList& list, object* target, int flag) {
    dependencySpec* spec = GetDependency();
    // An unnamed derived series stands for its formula, so its sources are listed in its place,
    // each added only if the list does not hold it yet.
    if (IsUnnamedDerivedSeries() && spec && spec->Sources().Count() > 0) {
        for (int i = 0; i < spec->Sources().Count(); ++i)
            if (!list.FindObject(spec->Sources().At(i))) list.AddObject(spec->Sources().At(i), false);
        return 1;
    }
    return nobject::ListReferencedObjects(list, target, flag);
}

int series::GetRecordType() { return SeriesSaveRecordType(); }

Vector* series::ToVector() { return GetValuesOverSample(nullptr, 0); }

int series::SetText(int, const char*, int) { return 0; }

int series::ValuesEqual(int i, int j) {
    if (IsTextValued()) {
        vstring a(GetText(i));
        return a.Equals(GetText(j)) ? 1 : 0;
    }
    // Two missing values count as equal, and a missing one never equals a number. Numbers are
    // compared exactly, without a tolerance.
    double a = Value(i), b = Value(j);
    if (IsNA(a) || IsNA(b)) return IsNA(a) && IsNA(b) ? 1 : 0;
    return a == b ? 1 : 0;
}

void series::CopyValuesFrom(object* source) {
    // Any source other than a link is ignored without an error; this test is also what the cast
    // below relies on.
    if (ErrorPending() || !source || source->GetTypeCode() != kTypeLink) return;
    series* link = static_cast<series*>(source);
    SampleSelection selection = CurrentSampleSelection();
    for (int i = 0; i < Count(); ++i)
        if (!CurrentPageSample() || selection.IsIncluded(i)) SetValue(i, link->Value(i));
}

int series::IsPlainNumeric() {
    // Only the low byte is compared: a word of 0x0170 gives 0x70, which is 112, and so is not
    // plain. A series with a value map is not plain whatever its format.
    if (valueMap_) return 0;
    // Display format words from 112 on are the date and time formats.
    return (cellFormat.part0.word & 0x00FF) >= 112 ? 0 : 1;
}

void series::ClearValues() {
    if (ErrorPending()) return;
    if (double* values = Storage())
        for (int i = 0; i < Count(); ++i) values[i] = NA;
}

void series::SetSortOrder(int order) {
    if (order < 0 || order > 3) return;
    sortOrder_ = order;
    MarkModified();
}

vstring& series::GetText(int) {
    vstring& out = NextTempString();
    out.Clear();
    return out;
}

// Entry k of the index names the old position of the value that moves to k: 10, 20, 30 with the
// index 2, 0, 1 becomes 30, 10, 20. The index must be as long as the series; an entry out of range
// gives NA, and repeated entries are not rejected.
int series::ApplyPermutation(const std::vector<int>& index) {
    if (ErrorPending()) return 0;
    if (static_cast<int>(index.size()) != Count()) {
        SetError(kErrorSizeError);
        return 0;
    }
    double* values = Storage();
    // The exact type is tested because a derived class may override Value or SetValue. Such a
    // series gets no scratch block and takes the slower branch, as does a series without storage.
    ScratchBlock block(values && typeid(*this) == typeid(series) ? index.size() * sizeof(double) : 0);
    if (auto* moved = static_cast<double*>(block.Data())) {
        // A plain series reads and writes its own block: a gather by raw
        // pointer into scratch and one copy back, without a virtual call per
        // value.
        const int n = Count();
        for (size_t k = 0; k < index.size(); ++k) {
            const int from = index[k];
            moved[k] = from >= 0 && from < n ? values[from] : NA;
        }
        std::memcpy(values, moved, index.size() * sizeof(double));
    } else {
        std::vector<double> held(index.size(), NA);
        for (size_t k = 0; k < index.size(); ++k) held[k] = Value(index[k]);
        for (size_t k = 0; k < held.size(); ++k) SetValue(static_cast<int>(k), held[k]);
    }
    MarkModified();
    return 1;
}

int series::MoveElements(const std::vector<int>& from, const std::vector<int>& to) {
    if (ErrorPending()) return 0;
    if (from.size() != to.size()) {
        SetError(kErrorInternal);
        return 0;
    }
    // All values are read before any is written, so the two lists may overlap: moving 0, 1 to 1, 2
    // turns 5, 6, 7 into 5, 5, 6. If a target is repeated, the last value written stays.
    std::vector<double> gathered(from.size(), NA);
    for (size_t k = 0; k < from.size(); ++k) gathered[k] = Value(from[k]);
    for (size_t k = 0; k < to.size(); ++k) SetValue(to[k], gathered[k]);
    MarkModified();
    return 1;
}

// Copies the settings that go with the values, not the values themselves.
void series::CopyAttributesFrom(series& source, bool withLabel) {
    conversionWord_ = source.conversionWord_;
    BindValueMapName(source.valueMapName_.c_str());
    cellFormat = source.cellFormat;
    SetExpressionText(source.GetExpressionText().c_str());
    if (withLabel) SetLabel(source.GetLabel(0));
    MarkModified();
}

// Returns 1 only for a numeric series. A null candidate gives 0 without an error even when report
// is set, so the caller has to handle that case itself.
int RequireNumericSeries(object* candidate, int report, int hint) {
    if (!candidate) return 0;
    int valueType = candidate->GetValueTypeCode();
    if (valueType == kTypeSeries) return 1;
    if (!report) return 0;
    vstring detail("- ");
    detail.AppendChars(candidate->GetNameChars());
    if (valueType == kTypeAlpha) {
        if (hint) detail.AppendChars("\r\n\r\n@EXPAND can convert to catagorical dummies");
        SetErrorWithText(kErrorAlphaInSpecification, EmptyVString(), detail);
    } else {
        SetErrorWithText(kErrorAlphaOrLinkInSpecification, EmptyVString(), detail);
    }
    return 0;
}
