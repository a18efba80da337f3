// The effects estimates of panel and pool equations and their records 73
// (TsCxEqEstimates), 76 (ANVector) and 77 (FixedEffectSpec).
#include "estimation/panel/effects_estimates.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>

#include "core/files/disk_buffer.h"
#include "core/files/record_types.h"
#include "core/files/work_io_file.h"
#include "core/numbers/na.h"
#include "core/numbers/sorting.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "estimation/equation/core/equation.h"
#include "estimation/panel/estimator_settings.h"
#include "estimation/panel/panel_effects_view.h"
#include "estimation/panel/panel_handler.h"
#include "estimation/panel/panel_options.h"
#include "matrix/objects/matrix_objects.h"
#include "output/table/dense_table.h"
#include "workfile/file/object_factory.h"
#include "workfile/pages/workfile.h"

namespace {

// Keeps the estimated cross-section and period effects of a panel equation, applies them to
// series, shows them as tables and carries them through workfile records. A FixedEffectSpec pairs
// effect values with one ANVector of identifier values for each identifier series, and entry i
// means the same effect in all of them. Lookup is a binary search, so the entries must be stored
// in the order that ANVector::Compare defines. TsCxEqEstimates owns the two specs, the weights and
// the effects, and its record refers to theirs. Each reader takes fields in exactly the order its
// writer appended them, and reports failure through the shared pending error.
constexpr int kNumericSeriesType = 44;
constexpr uint32_t kTextCell = 0;
constexpr uint32_t kValueCell = 4;
// Files from this version on carry the effects specs in record 73.
constexpr int kSpecsVersion = 800479;

// Every type code other than the numeric one counts as text here, which decides how ANVector lays
// out and compares its entries.
bool IsAlphaSeries(const series& s) { return s.GetTypeCode() != kNumericSeriesType; }

// Only sets the pending error; the caller still has to return its own failure value.
void Damaged(const char* what) { SetErrorWithChars(kErrorRecordOverrun, "", what); }

// A vector record (type 14) of the values; an empty header for none.
RecordHeader AppendVector(diskBuffer& record, const double* values, int n) {
    // Exactly one reference is appended on either path. The fields after it therefore keep their
    // place in the record when there are no values.
    if (n <= 0) {
        record.AppendRecordRef(RecordHeader());
        return RecordHeader();
    }
    Vector stored(n, 1, 1);
    for (int i = 0; i < n; ++i) stored.Data()[i] = values[i];
    return record.AppendObjectRecord(&stored);
}

// Copies only the triangle with i >= j: order 3 gives (0,0), (1,0), (2,0), (1,1), (2,1) and (2,2).
// The readers loop over the same triangle. An empty matrix still takes up one reference.
RecordHeader AppendSymmetric(diskBuffer& record, const PackedSymMatrix& matrix) {
    if (matrix.order <= 0) {
        record.AppendRecordRef(RecordHeader());
        return RecordHeader();
    }
    TriangularMatrix stored(matrix.order);
    for (int j = 0; j < matrix.order; ++j)
        for (int i = j; i < matrix.order; ++i) *stored.At(i, j) = *matrix.At(i, j);
    return record.AppendObjectRecord(&stored);
}

// The object of a header that must be of the record type (an empty header
// gives null without error).
std::unique_ptr<object> ReadTyped(workIOFile* file, const RecordHeader& header, int recordType) {
    // A null result has two meanings, an absent part or a failure, so callers test ErrorPending()
    // before they look at the pointer.
    if (ErrorPending() || header.IsEmpty()) return nullptr;
    if (header.type != recordType) {
        Damaged("- an effects record names a part of the wrong type");
        return nullptr;
    }
    std::unique_ptr<object> built(ReadObject(file, header, nullptr));
    if (ErrorPending()) return nullptr;
    return built;
}

// The values of a vector record; false with the error pending. An empty
// header gives no values. A length other than the expected one (when
// expected is not negative) is a damaged record.
bool ReadVectorValues(workIOFile* file, const RecordHeader& header, int expected, std::vector<double>& values) {
    // Cleared first because callers reuse one vector for several parts; an absent part must not
    // leave the values of the previous one behind.
    values.clear();
    std::unique_ptr<object> built = ReadTyped(file, header, kRecordVector);
    if (ErrorPending()) return false;
    if (!built) return true;
    auto* stored = dynamic_cast<Vector*>(built.get());
    // An empty header has already returned true above, so the expected length binds only a vector
    // that is present.
    if (!stored || (expected >= 0 && stored->GetLength() != expected)) {
        Damaged("- an effects vector does not match the panel's counts");
        return false;
    }
    values.assign(stored->Data(), stored->Data() + stored->GetLength());
    return true;
}

// False only when the allocation fails. An empty input leaves the target empty and counts as
// success, which is how an optional part of the weights passes through.
bool ToRealVector(const std::vector<double>& values, RealVector& target) {
    target = RealVector();
    if (values.empty()) return true;
    if (!target.Allocate(static_cast<int64_t>(values.size()))) return false;
    for (size_t i = 0; i < values.size(); ++i) target[static_cast<int>(i)] = values[i];
    return true;
}

// Null stands for no labels: an empty header, an empty text and a failed read all end there, and
// only the pending error tells the failure apart.
std::unique_ptr<std::string> ReadLabelText(workIOFile* file, const RecordHeader& header) {
    if (ErrorPending() || header.IsEmpty()) return nullptr;
    if (header.type != kRecordCommand && header.type != kRecordString) {
        Damaged("- an effects label text is no text record");
        return nullptr;
    }
    std::string text = ReadStringRecordText(file, header);
    if (ErrorPending() || text.empty()) return nullptr;
    return std::make_unique<std::string>(std::move(text));
}

// Null and empty text are stored alike as an empty reference, so an empty label text comes back
// from ReadLabelText as null.
RecordHeader AppendLabelText(diskBuffer& record, const std::unique_ptr<std::string>& text) {
    if (!text || text->empty()) {
        record.AppendRecordRef(RecordHeader());
        return RecordHeader();
    }
    command stored(text->c_str());
    return record.AppendObjectRecord(&stored);
}

}  // namespace

// --- ANVector -----------------------------------------------------------------------------------

ANVector::ANVector(int n, series& source) : alpha_(IsAlphaSeries(source)) {
    // Text entries have one fixed width, the longest text of the source plus its closing zero. If
    // the longest has 6 bytes the width is 7, and 3 entries take 21 bytes. The scan covers all
    // observations, not just those that will be stored, so Set does not cut a text of the same
    // series.
    if (alpha_) {
        int longest = 0;
        for (int t = 0; t < source.Count(); ++t)
            longest = std::max(longest, static_cast<int>(std::strlen(source.GetText(t).c_str())));
        width_ = longest + 1;
        block_.assign(static_cast<size_t>(std::max(0, n)) * static_cast<size_t>(width_), 0);
    } else {
        // Numbers take 8 bytes each and start as NA, so an entry that Set has not reached reads as
        // missing and not as zero.
        width_ = 8;
        block_.assign(static_cast<size_t>(std::max(0, n)) * 8, 0);
        for (int i = 0; i < n; ++i) PutDoubleLE(&block_[static_cast<size_t>(i) * 8], NA);
    }
}

ANVector::ANVector(bool alpha, int width, std::vector<unsigned char> block)
    : alpha_(alpha), width_(width), block_(std::move(block)) {
    // A precondition for the caller: ReadANVectorRecord checks the width and the whole number of
    // entries before it constructs the object.
    assert(width_ > 0 && block_.size() % static_cast<size_t>(width_) == 0 && "ANVector block of whole entries");
    // Every text ends inside its entry, whatever the record held.
    if (alpha_)
        for (size_t at = static_cast<size_t>(width_) - 1; at < block_.size(); at += static_cast<size_t>(width_))
            block_[at] = 0;
}

// Meant for a vector of numbers; entry is not checked against the count. Entry 2 starts at byte
// 16.
double ANVector::Number(int entry) const { return GetDoubleLE(&block_[static_cast<size_t>(entry) * 8]); }

// The pointer leads into the block itself and ends at the zero inside the entry, so it is good
// only as long as this object and its block stay in place.
const char* ANVector::Text(int entry) const {
    return reinterpret_cast<const char*>(&block_[static_cast<size_t>(entry) * static_cast<size_t>(width_)]);
}

// The kind and width were fixed at construction and do not follow the source. A source of the
// other kind stores NA or an empty text.
void ANVector::Set(int entry, series& source, int observation) {
    unsigned char* at = &block_[static_cast<size_t>(entry) * static_cast<size_t>(width_)];
    if (!alpha_) {
        PutDoubleLE(at, IsAlphaSeries(source) ? NA : source.Value(observation));
        return;
    }
    // Clearing the whole entry first removes the tail of a longer earlier text and supplies the
    // closing zero, since at most width - 1 bytes are copied.
    std::memset(at, 0, static_cast<size_t>(width_));
    const char* text = IsAlphaSeries(source) ? source.GetText(observation).c_str() : "";
    const size_t length = std::min(std::strlen(text), static_cast<size_t>(width_ - 1));
    std::memcpy(at, text, length);
}

// Negative when the observation's value sorts before the stored entry, zero when they match,
// positive when it sorts after. Entries must have been stored in this same order, or Lookup will
// miss values that are present.
int ANVector::Compare(series& source, int observation, int entry) const {
    if (alpha_) {
        const char* text = IsAlphaSeries(source) ? source.GetText(observation).c_str() : "";
        const char* stored = Text(entry);
        return CompareTextLocale(text, static_cast<int>(std::strlen(text)), stored,
                                 static_cast<int>(std::strlen(stored)));
    }
    const double value = IsAlphaSeries(source) ? NA : source.Value(observation);
    const double stored = Number(entry);
    const bool missing = IsNA(value), storedMissing = IsNA(stored);
    // A missing number sorts before every other number and equals another missing one, which gives
    // missing identifiers a definite place in the search.
    if (missing || storedMissing) return missing == storedMissing ? 0 : missing ? -1 : 1;
    return value < stored ? -1 : value > stored ? 1 : 0;
}

// The 6 bytes are the 2-byte kind flag and the 4-byte width; the block follows as bulk. The entry
// count is not stored, as it follows from the bulk length divided by the width.
int ANVector::Write(diskBuffer* stream, void* /*context*/) {
    if (ErrorPending() || !stream || !stream->File()) return 0;
    diskBuffer record(stream->File(), kRecordANVector, 6);
    record.AppendShort(static_cast<int16_t>(alpha_ ? 1 : 0));
    record.AppendInt(width_);
    // Numbers are stored little-endian already; texts are bytes.
    return record.Flush(&stream->written, block_.data(), static_cast<int64_t>(block_.size()));
}

object* ReadANVectorRecord(workIOFile* file, const RecordHeader& header) {
    if (ErrorPending()) return nullptr;
    diskBuffer record(header, file);
    const int flag = record.ReadShort();
    const int width = record.ReadInt();
    if (ErrorPending()) return nullptr;
    // The width is tested before it serves as divisor. A numeric vector must have width 8, and the
    // bulk must hold whole entries: 21 bytes at width 7 are 3 entries, while 24 bytes are refused.
    if ((flag != 0 && flag != 1) || width < 1 || (flag == 0 && width != 8) || header.bulk < 0 ||
        header.bulk % width != 0) {
        Damaged("- the identifier values of an effects record are damaged");
        return nullptr;
    }
    std::vector<unsigned char> block;
    if (!LoadRecordBytes(file, header, header.PrefixLength(), header.bulk, &block)) return nullptr;
    return new ANVector(flag == 1, width, std::move(block));
}

// --- FixedEffectSpec ----------------------------------------------------------------------------

FixedEffectSpec::FixedEffectSpec(bool random, const std::vector<series*>& identifiers, int n)
    : random_(random), values_(static_cast<size_t>(std::max(0, n)), NA) {
    // The effects start as NA and the identifier entries as NA or empty text. SetEntry has to fill
    // all n entries before Lookup can be relied on.
    assert(identifiers.size() <= static_cast<size_t>(kMaxIdentifiers) && "at most 8 identifier series");
    for (series* id : identifiers) {
        names_.emplace_back(id->GetNameChars());
        ids_.push_back(std::make_unique<ANVector>(n, *id));
    }
}

// The identifier vectors are held by unique pointers, so each is copied in depth and later changes
// to one spec do not reach the other.
FixedEffectSpec::FixedEffectSpec(const FixedEffectSpec& other)
    : object(other), random_(other.random_), names_(other.names_), values_(other.values_) {
    for (const auto& id : other.ids_) ids_.push_back(std::make_unique<ANVector>(*id));
}

// Writes one entry in place without sorting or checking for duplicates. The caller numbers the
// entries in ascending order, compared by the first identifier, then the second and so on. The
// entry must lie below the effect count.
void FixedEffectSpec::SetEntry(int entry, const std::vector<series*>& identifiers, int observation, double value) {
    for (size_t i = 0; i < ids_.size() && i < identifiers.size(); ++i)
        ids_[i]->Set(entry, *identifiers[i], observation);
    values_[static_cast<size_t>(entry)] = value;
}

// Binary search over the combined identifiers, with value set to NA when nothing matches. For
// entries (1,A), (1,B), (2,A) and the key (2,A), the middle entry 1 compares lower on the first
// identifier, so lo becomes 2 and entry 2 matches.
bool FixedEffectSpec::Lookup(const std::vector<series*>& identifiers, int observation, double& value) const {
    value = NA;
    int lo = 0, hi = EffectCount() - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        // The inner loop stops at the first identifier that differs, so later ones only break
        // ties. A spec without identifiers keeps order at 0, and the first entry probed matches
        // any observation.
        int order = 0;
        for (size_t i = 0; i < ids_.size() && i < identifiers.size() && order == 0; ++i)
            order = ids_[i]->Compare(*identifiers[i], observation, mid);
        if (order == 0) {
            value = values_[static_cast<size_t>(mid)];
            return true;
        }
        if (order < 0) hi = mid - 1;
        else lo = mid + 1;
    }
    return false;
}

// Replaces each target value y in the range by b * y + a * effect. The identifiers must come in
// the order of the stored names; surplus ones are ignored. A null range means all observations.
bool FixedEffectSpec::Apply(series& target, const std::vector<series*>& identifiers, const sample* range,
                            double defaultValue, double a, double b) const {
    if (ErrorPending()) return false;
    // All identifiers are checked before the first value is written, so a missing or wrong-kind
    // series leaves the target unchanged. Without this check, Compare would quietly treat the
    // other kind as missing or empty.
    for (size_t i = 0; i < ids_.size(); ++i) {
        if (i >= identifiers.size() || IsAlphaSeries(*identifiers[i]) != ids_[i]->IsAlpha()) {
            SetErrorWithChars(kErrorEffectsIdentifier, "", (names_[i] + " is of the wrong type").c_str());
            return false;
        }
    }
    for (int t = 0; t < target.Count(); ++t) {
        if (range && !range->IsIncluded(t)) continue;
        double effect = NA;
        if (!Lookup(identifiers, t, effect)) effect = defaultValue;
        const double y = target.Value(t);
        // With y = 10, effect = 2, a = -1 and b = 1 the result is 8. With b zero the old value is
        // kept out of the arithmetic altogether, so the target need not hold usable values
        // beforehand.
        target.SetValue(t, b != 0 ? b * y + a * effect : a * effect);
    }
    // Runs once after the loop and not for each value, so dependents are not recalculated against
    // a half-filled target.
    target.RecalculateDependents(-1, true);
    return !ErrorPending();
}

// Resolves the stored names in their own order, as Apply pairs series and identifier vectors by
// position. All names must be found before Apply runs, so a missing one leaves the target
// untouched.
bool FixedEffectSpec::ApplyByName(workfile& page, series& target, const sample* range, double defaultValue, double a,
                                  double b) const {
    if (ErrorPending()) return false;
    std::vector<series*> identifiers;
    for (const std::string& name : names_) {
        auto* found = dynamic_cast<series*>(page.FindObject(name.c_str(), 0, false));
        if (!found) {
            // Whatever the page search left pending is dropped, so that the error reported names
            // the identifier the effects need.
            ClearError();
            SetErrorWithChars(kErrorEffectsIdentifier, "", (name + " not found").c_str());
            return false;
        }
        identifiers.push_back(found);
    }
    return Apply(target, identifiers, range, defaultValue, a, b);
}

// Builds the table from the stored entries and uses the page only to improve how identifiers are
// shown; a null page is allowed. The caller owns the result, and null is returned with an error
// pending.
viewObject* FixedEffectSpec::MakeTable(bool period, workfile* page) const {
    if (ErrorPending()) return nullptr;
    const int m = IdentifierCount(), n = EffectCount();
    // The columns are the row number, one for each identifier and the effect. Row 0 holds the
    // headings. One identifier and 3 effects give 3 columns and 8 rows, of which the rows from 4
    // on are hidden at the end.
    auto table = std::make_unique<DenseTable>(m + 2, n + 5, 100, 0);
    table->SetColumnWidth(0, 60);
    const std::string title = std::string(period ? "Period " : "Cross-section ") +
                              (random_ ? "Random Effects" : "Fixed Effects");
    table->SetTitle(vstring(title.c_str()));
    for (int j = 0; j < m; ++j) table->SetTextCharsAndFlags(j + 1, 0, names_[static_cast<size_t>(j)].c_str(), kValueCell);
    table->SetTextCharsAndFlags(m + 1, 0, "Effect", kValueCell);
    for (int i = 0; i < n; ++i) table->SetTextCharsAndFlags(0, i + 1, std::to_string(i + 1).c_str(), kValueCell);
    for (int j = 0; j < m; ++j) {
        const ANVector& stored = *ids_[static_cast<size_t>(j)];
        // An identifier still in the page with its stored kind shows each
        // value as the page shows it at an observation holding it (value
        // map labels, display format, the period labels of a dated page).
        series* id = page ? dynamic_cast<series*>(page->FindObject(names_[static_cast<size_t>(j)].c_str(), 0, false))
                          : nullptr;
        // An identifier that has left the page is no failure of the table; its column falls back
        // to the stored values.
        ClearError();
        if (id && IsAlphaSeries(*id) != stored.IsAlpha()) id = nullptr;
        std::map<double, int> numberAt;
        std::map<std::string, int> textAt;
        // The scan runs from the last observation to the first, and each hit overwrites the one
        // before, so the earliest observation holding a value wins. A value found at 2 and 9 is
        // shown as at 2. The maps spare a scan of the series for every entry.
        if (id)
            for (int t = id->Count() - 1; t >= 0; --t) {
                if (stored.IsAlpha()) textAt[id->GetText(t).c_str()] = t;
                else if (!IsNA(id->Value(t))) numberAt[id->Value(t)] = t;
            }
        const bool dated = period && id && page && IsPageDateIdentifier(*page, *id);
        for (int i = 0; i < n; ++i) {
            // Stays at -1 when the page no longer has the value, which selects the stored form
            // below.
            int observation = -1;
            if (stored.IsAlpha()) {
                const auto found = textAt.find(stored.Text(i));
                if (found != textAt.end()) observation = found->second;
            } else {
                const auto found = numberAt.find(stored.Number(i));
                if (found != numberAt.end()) observation = found->second;
            }
            std::string shown;
            bool text = stored.IsAlpha();
            if (observation >= 0 && dated) {
                shown = PanelPeriodLabel(*page, observation);
            } else if (observation >= 0) {
                shown = id->GetMappedText(observation).c_str();
                // A number shown through a value map is a label, so its cell is flagged as text.
                text = text || id->GetValueMap() != nullptr;
            } else if (stored.IsAlpha()) {
                shown = stored.Text(i);
            } else {
                char buffer[32];
                // Seven significant digits: 1234.56789 is shown as 1234.568.
                std::snprintf(buffer, sizeof buffer, "%.7g", stored.Number(i));
                shown = IsNA(stored.Number(i)) ? "NA" : buffer;
            }
            table->SetTextCharsAndFlags(j + 1, i + 1, shown.c_str(), text ? kTextCell : kValueCell);
        }
    }
    for (int i = 0; i < n; ++i) table->SetNumberSpecAndFlags(m + 1, i + 1, values_[static_cast<size_t>(i)], -9.0, kValueCell);
    table->HideRowsFrom(n + 1);
    return ErrorPending() ? nullptr : table.release();
}

int FixedEffectSpec::Write(diskBuffer* stream, void* /*context*/) {
    if (ErrorPending() || !stream || !stream->File()) return 0;
    const int m = IdentifierCount();
    // Each identifier takes 36 bytes, a name reference and a value reference of 18 each. The other
    // 26 are two shorts, the count and the reference to the effects. Two identifiers make 98
    // bytes. Adding a field means changing this size and the reader together.
    diskBuffer record(stream->File(), kRecordFixedEffectSpec, 36 * m + 26);
    record.AppendShort(static_cast<int16_t>(random_ ? 1 : 0));
    record.AppendShort(static_cast<int16_t>(m));
    record.AppendInt(EffectCount());
    for (int j = 0; j < m; ++j) {
        record.AppendStringRecord(names_[static_cast<size_t>(j)]);
        record.AppendObjectRecord(ids_[static_cast<size_t>(j)].get());
    }
    AppendVector(record, values_.data(), EffectCount());
    return record.Flush(&stream->written, nullptr, 0);
}

object* ReadFixedEffectSpecRecord(workIOFile* file, const RecordHeader& header) {
    if (ErrorPending()) return nullptr;
    diskBuffer record(header, file);
    const int random = record.ReadShort();
    const int m = record.ReadShort();
    const int n = record.ReadInt();
    if (ErrorPending()) return nullptr;
    // The counts are checked against what the record holds before
    // anything is allocated from them.
    if (m < 0 || m > FixedEffectSpec::kMaxIdentifiers || n < 0 || record.Remaining() < 36 * m + 18) {
        Damaged("- the counts of an effects specification are damaged");
        return nullptr;
    }
    auto spec = std::make_unique<FixedEffectSpec>();
    spec->random_ = random != 0;
    for (int j = 0; j < m && !ErrorPending(); ++j) {
        spec->names_.push_back(record.ReadStringRecord());
        const RecordHeader idHeader = record.ReadRecordHeader();
        std::unique_ptr<object> built = ReadTyped(file, idHeader, kRecordANVector);
        auto* values = dynamic_cast<ANVector*>(built.get());
        if (ErrorPending()) return nullptr;
        // An empty reference leaves values null and is refused as well, since every identifier
        // needs one stored value for each effect.
        if (!values || values->Count() != n) {
            Damaged("- the identifier values of an effects specification do not match its count");
            return nullptr;
        }
        // Ownership moves to the spec only after the type and count have been accepted; until then
        // built frees the object on every early return.
        built.release();
        spec->ids_.emplace_back(values);
    }
    std::vector<double> values;
    // No length is demanded here because the tests below judge it against the count and the number
    // of identifiers.
    if (!ReadVectorValues(file, record.ReadRecordHeader(), -1, values)) return nullptr;
    if (values.size() > 1) {
        spec->values_ = std::move(values);
    } else {
        // A spec without identifiers holds no more effects than values.
        if (m == 0 && n > static_cast<int>(values.size())) {
            Damaged("- the counts of an effects specification are damaged");
            return nullptr;
        }
        spec->values_.assign(static_cast<size_t>(n), NA);
    }
    // Lookup uses one index for identifiers and effects, so with identifiers present both must
    // have the same length. If 4 effects came with a count of 3, the search would run past the
    // identifier entries.
    if (m > 0 && spec->EffectCount() != n) {
        Damaged("- the effect values of an effects specification do not match its count");
        return nullptr;
    }
    return spec.release();
}

// --- RandomEffectsComponents's part of record 73 ------------------------------------------------

void RandomEffectsComponents::Write(diskBuffer& record) const {
    // Status and dimension come first because the reader needs them to know how many references
    // follow and how long the vectors must be.
    record.AppendShort(static_cast<int16_t>(status));
    record.AppendShort(static_cast<int16_t>(dimension));
    AppendVector(record, components, 3);
    AppendVector(record, theta, 3);
    // Only status 0 carries the five detail parts. TsCxEqEstimates::Write sizes its record by the
    // same test and Read expects the parts on the same condition, so the three places must change
    // together.
    if (status != 0) return;
    AppendVector(record, crossThetas.data, crossThetas.length);
    AppendVector(record, periodThetas.data, periodThetas.length);
    AppendVector(record, groupVariances.data, groupVariances.length);
    AppendVector(record, weights.data, weights.length);
    AppendSymmetric(record, surCovariance);
}

// The counts of the enclosing record must already be known, since the lengths of the detail
// vectors are checked against them.
bool RandomEffectsComponents::Read(diskBuffer& record, int crossSections, int periods) {
    Clear();
    workIOFile* file = record.File();
    const int state = record.ReadShort();
    const int dim = record.ReadShort();
    const RecordHeader componentsHeader = record.ReadRecordHeader();
    const RecordHeader thetasHeader = record.ReadRecordHeader();
    if (ErrorPending()) return false;
    if (state < 0 || state > 2 || dim < 0 || dim > 2) {
        Damaged("- the weights of an effects record are damaged");
        return false;
    }
    std::vector<double> values;
    if (!ReadVectorValues(file, componentsHeader, 3, values)) return false;
    // An absent vector leaves the components as Clear set them; a vector that is present must have
    // exactly 3 values.
    for (size_t i = 0; i < values.size(); ++i) components[i] = values[i];
    if (!ReadVectorValues(file, thetasHeader, 3, values)) return false;
    for (size_t i = 0; i < values.size(); ++i) theta[i] = values[i];
    if (state == 0) {
        RecordHeader detail[5];
        // All five references are taken before any part is loaded, in the order Write appended
        // them.
        for (RecordHeader& part : detail) part = record.ReadRecordHeader();
        if (ErrorPending()) return false;
        // Dimension 2 groups by period, the others by cross-section. With 10 cross-sections and 5
        // periods, dimension 2 needs 5 variances, 5 weights and a covariance of order 5, while
        // dimensions 0 and 1 need 10.
        const int groups = dim == 2 ? periods : crossSections;
        if (!ReadVectorValues(file, detail[0], crossSections, values) || !ToRealVector(values, crossThetas)) return false;
        if (!ReadVectorValues(file, detail[1], periods, values) || !ToRealVector(values, periodThetas)) return false;
        if (!ReadVectorValues(file, detail[2], groups, values) || !ToRealVector(values, groupVariances)) return false;
        if (!ReadVectorValues(file, detail[3], groups, values) || !ToRealVector(values, weights)) return false;
        std::unique_ptr<object> built = ReadTyped(file, detail[4], kRecordSym);
        if (ErrorPending()) return false;
        if (built) {
            auto* stored = dynamic_cast<TriangularMatrix*>(built.get());
            if (!stored || stored->Order() != groups) {
                Damaged("- the SUR covariance of an effects record does not match the panel's counts");
                return false;
            }
            if (!surCovariance.Allocate(groups)) return false;
            for (int j = 0; j < groups; ++j)
                for (int i = j; i < groups; ++i) *surCovariance.At(i, j) = *stored->At(i, j);
        }
    }
    // Set last, so a read that fails earlier does not announce a status whose parts were never
    // completed.
    status = state;
    dimension = dim;
    return !ErrorPending();
}

// --- TsCxEqEstimates ----------------------------------------------------------------------------

TsCxEqEstimates::TsCxEqEstimates(int length) : effects(static_cast<size_t>(std::max(0, length)), NA) {
    // A new object starts with a 1 by 1 zero matrix. The pointer is tested because the allocation
    // can fail, and writing the element would then go through null.
    instrumentWeighting.Allocate(1);
    if (instrumentWeighting.data) *instrumentWeighting.At(0, 0) = 0.0;
}

// Copies in depth, so the copy shares no label text, matrix or spec with the original. Null parts
// stay null. A new member has to be added here, or Clone will lose it without notice.
TsCxEqEstimates::TsCxEqEstimates(const TsCxEqEstimates& other)
    : EffectsEstimatesBase(other),
      effects(other.effects),
      crossSections(other.crossSections),
      periods(other.periods),
      crossLabels(other.crossLabels ? std::make_unique<std::string>(*other.crossLabels) : nullptr),
      periodLabels(other.periodLabels ? std::make_unique<std::string>(*other.periodLabels) : nullptr),
      instrumentWeighting(other.instrumentWeighting.Clone()),
      crossSpec(other.crossSpec ? std::make_unique<FixedEffectSpec>(*other.crossSpec) : nullptr),
      periodSpec(other.periodSpec ? std::make_unique<FixedEffectSpec>(*other.periodSpec) : nullptr) {
    // The weights are copied field by field, with Clone for the parts that hold their own storage;
    // a field added to the components needs a line here too.
    weights.status = other.weights.status;
    weights.dimension = other.weights.dimension;
    for (int i = 0; i < 3; ++i) {
        weights.components[i] = other.weights.components[i];
        weights.theta[i] = other.weights.theta[i];
    }
    weights.crossThetas = other.weights.crossThetas.Clone();
    weights.periodThetas = other.weights.periodThetas.Clone();
    weights.weights = other.weights.weights.Clone();
    weights.groupVariances = other.weights.groupVariances.Clone();
    weights.surCovariance = other.weights.surCovariance.Clone();
}

std::unique_ptr<EffectsEstimatesBase> TsCxEqEstimates::Clone() const {
    return std::make_unique<TsCxEqEstimates>(*this);
}

// The title is derived anew from the equation's option text and is not stored with the estimates.
// An error from parsing is cleared, so a title is still returned.
std::string TsCxEqEstimates::MethodTitle(const Equation& equation) const {
    PanelEqTran options(equation.coarseMethod);
    options.ParseOptions(&equation.options);
    TsCxEstimatorSettings settings;
    settings.weightType = options.GetWeightType();
    const std::string title = PanelMethodTitle(equation.coarseMethod, settings);
    ClearError();
    return title;
}

std::vector<EffectsSpecRow> TsCxEqEstimates::EffectsSpecRows(const Equation& equation) const {
    if (ErrorPending()) return {};
    PanelEqTran options(equation.coarseMethod);
    options.ParseOptions(&equation.options);
    // Options that no longer parse leave the output without the block.
    if (ErrorPending()) {
        ClearError();
        return {};
    }
    // The components are variances in the order cross-section, period, idiosyncratic.
    const double* components = weights.components;
    const double sum = components[0] + components[1] + components[2];
    // Gives the standard deviation and the share of the total variance. Components 4, 1 and 5 sum
    // to 10, so the cross-section row shows sd 2 and rho 0.4. A missing or negative component
    // leaves sd as NA, and a sum that is missing or not positive leaves rho as NA.
    auto randomRow = [&](const char* text, double component) {
        EffectsSpecRow row{text, true, NA, NA};
        if (!IsMissing(component) && component >= 0) row.sd = std::sqrt(component);
        if (!IsMissing(component) && !IsMissing(sum) && sum > 0) row.rho = component / sum;
        return row;
    };
    std::vector<EffectsSpecRow> rows;
    switch (options.crossEffect) {
        case kCrossFixed: rows.push_back({"Cross-section fixed (dummy variables)"}); break;
        case kCrossFirstDifference: rows.push_back({"Cross-section fixed (first differences)"}); break;
        case kCrossOrthogonal: rows.push_back({"Cross-section fixed (orthogonal deviations)"}); break;
        case kCrossRandom: rows.push_back(randomRow("Cross-section random", components[0])); break;
        default: break;
    }
    if (options.periodEffect == kPeriodFixed) rows.push_back({"Period fixed (dummy variables)"});
    else if (options.periodEffect == kPeriodRandom) rows.push_back(randomRow("Period random", components[1]));
    // Added once, even when both effects are random, because the idiosyncratic part is common to
    // them.
    if (options.crossEffect == kCrossRandom || options.periodEffect == kPeriodRandom)
        rows.push_back(randomRow("Idiosyncratic random", components[2]));
    return rows;
}

// Error kErrorNoSuchEffects when the chosen dimension has no spec, as after reading a file too old
// to carry specs. The table is built for the page active at the time of the call.
viewObject* TsCxEqEstimates::MakeEffectsTable(bool period) const {
    if (ErrorPending()) return nullptr;
    const FixedEffectSpec* spec = period ? periodSpec.get() : crossSpec.get();
    if (!spec) {
        SetError(kErrorNoSuchEffects);
        return nullptr;
    }
    return spec->MakeTable(period, ActivePageOf(GetCurrentWorkfile()));
}

// True when something was dropped. The limit applies to the detail and the instrument weighting
// together, at 8 bytes for each matrix element, and both go at once; a total exactly at the limit
// is kept.
bool TsCxEqEstimates::TrimWeights() {
    const int64_t bytes = weights.DetailBytes() + 8 * instrumentWeighting.ElementCount();
    if (bytes <= kKeptWeightBytes) return false;
    weights.DropDetail();
    instrumentWeighting = PackedSymMatrix();
    return true;
}

bool TsCxEqEstimates::AddFixedEffects(workfile& page, series& target, const sample* range,
                                      double defaultValue) const {
    if (ErrorPending()) return false;
    // ApplyByName adds to what the target holds, so the range has to start from zero. Observations
    // outside the range keep their values.
    for (int t = 0; t < target.Count(); ++t)
        if (!range || range->IsIncluded(t)) target.SetValue(t, 0.0);
    int firstError = 0;
    vstring firstSubject, firstDetail;
    for (const FixedEffectSpec* spec : {crossSpec.get(), periodSpec.get()}) {
        if (!spec) continue;
        // With both factors 1 the effect is added to the running sum: a cross-section effect of
        // 2.5 and a period effect of -0.5 leave 2.0. An observation without an entry gets the
        // default value from each spec in turn.
        spec->ApplyByName(page, target, range, defaultValue, 1.0, 1.0);
        if (ErrorPending()) {
            // ApplyByName refuses to run while an error is pending, so the error is saved and
            // cleared to let the second spec still contribute. Only the first one is reported at
            // the end, and the target may then hold one of the two effects.
            if (!firstError) {
                firstError = ErrorCode();
                firstSubject = CurrentError().subject;
                firstDetail = CurrentError().detail;
            }
            ClearError();
        }
    }
    if (firstError) SetErrorWithText(firstError, firstSubject, firstDetail);
    return firstError == 0;
}

int TsCxEqEstimates::Write(diskBuffer* stream, void* /*context*/) {
    if (ErrorPending() || !stream || !stream->File()) return 0;
    // The fixed 138 bytes are two counts (8), two label references (36), the weights' shorts and
    // two references (40), the instrument weighting (18) and two spec references (36). Status 0
    // adds five references of 18, giving 228.
    const int detail = weights.status == 0 ? 5 * 18 : 0;
    diskBuffer record(stream->File(), kRecordEffectsEstimates, 138 + detail);
    record.AppendInt(crossSections);
    record.AppendInt(periods);
    AppendLabelText(record, crossLabels);
    AppendLabelText(record, periodLabels);
    weights.Write(record);
    AppendSymmetric(record, instrumentWeighting);
    record.AppendObjectRecord(crossSpec.get());
    record.AppendObjectRecord(periodSpec.get());
    std::vector<unsigned char> bulk(effects.size() * 8);
    // The effects go into the bulk as little-endian doubles without a count; the reader finds
    // their number from the bulk length.
    for (size_t i = 0; i < effects.size(); ++i) PutDoubleLE(&bulk[i * 8], effects[i]);
    return record.Flush(&stream->written, bulk.data(), static_cast<int64_t>(bulk.size()));
}

object* ReadEffectsEstimatesRecord(workIOFile* file, const RecordHeader& header) {
    if (ErrorPending()) return nullptr;
    diskBuffer record(header, file);
    auto estimates = std::make_unique<TsCxEqEstimates>(0);
    estimates->crossSections = record.ReadInt();
    estimates->periods = record.ReadInt();
    const RecordHeader crossText = record.ReadRecordHeader();
    const RecordHeader periodText = record.ReadRecordHeader();
    if (ErrorPending()) return nullptr;
    // Checked before the weights are read, because these counts become the expected vector lengths
    // there, and a negative one would switch the length check off.
    if (estimates->crossSections < 0 || estimates->periods < 0) {
        Damaged("- the panel counts of an effects record are damaged");
        return nullptr;
    }
    estimates->crossLabels = ReadLabelText(file, crossText);
    estimates->periodLabels = ReadLabelText(file, periodText);
    if (!estimates->weights.Read(record, estimates->crossSections, estimates->periods)) return nullptr;
    std::unique_ptr<object> built = ReadTyped(file, record.ReadRecordHeader(), kRecordSym);
    if (ErrorPending()) return nullptr;
    // Removes the 1 by 1 matrix of the constructor, so a record with an empty reference gives an
    // empty weighting.
    estimates->instrumentWeighting = PackedSymMatrix();
    if (auto* stored = dynamic_cast<TriangularMatrix*>(built.get())) {
        const int order = stored->Order();
        if (!estimates->instrumentWeighting.Allocate(order)) return nullptr;
        for (int j = 0; j < order; ++j)
            for (int i = j; i < order; ++i) *estimates->instrumentWeighting.At(i, j) = *stored->At(i, j);
    }
    // In an older file the spec references are not read at all, and both specs stay null. The
    // cross-section spec comes first, as in Write.
    if (file->GetVersion() >= kSpecsVersion) {
        for (std::unique_ptr<FixedEffectSpec>* spec : {&estimates->crossSpec, &estimates->periodSpec}) {
            std::unique_ptr<object> read = ReadTyped(file, record.ReadRecordHeader(), kRecordFixedEffectSpec);
            if (ErrorPending()) return nullptr;
            if (auto* typed = dynamic_cast<FixedEffectSpec*>(read.get())) {
                // Released only once the cast has succeeded, so exactly one pointer owns the spec
                // at any time.
                read.release();
                spec->reset(typed);
            }
        }
    }
    // The bulk must be whole doubles: 40 bytes are 5 effects, 42 are refused.
    if (header.bulk < 0 || header.bulk % 8 != 0) {
        Damaged("- the effects of an effects record are damaged");
        return nullptr;
    }
    std::vector<unsigned char> bulk;
    if (!LoadRecordBytes(file, header, header.PrefixLength(), header.bulk, &bulk)) return nullptr;
    estimates->effects.resize(bulk.size() / 8);
    for (size_t i = 0; i < estimates->effects.size(); ++i) estimates->effects[i] = GetDoubleLE(&bulk[i * 8]);
    return estimates.release();
}

// An effects record refers to spec records, and these to identifier records, so loading one in
// full depends on all three readers being registered.
void RegisterEffectsEstimatesRecords() {
    RegisterRecordTypeReader(kRecordEffectsEstimates, ReadEffectsEstimatesRecord);
    RegisterRecordTypeReader(kRecordANVector, ReadANVectorRecord);
    RegisterRecordTypeReader(kRecordFixedEffectSpec, ReadFixedEffectSpecRecord);
}
