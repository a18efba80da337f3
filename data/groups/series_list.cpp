// Groups: construction, member checks, the member text, and the whole-group
// operations (redefinition, covariances, stacking, sorting).
#include "data/groups/series_list.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numeric>

#include "core/files/disk_buffer.h"
#include "core/files/record_types.h"
#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "data/groups/group_dependency.h"
#include "data/samples/sample.h"
#include "data/series/alpha_series.h"
#include "data/series/series.h"
#include "data/series/table_view_access.h"

// Keeps a group as a list of entries, each an object with a lag shift and the text it was written
// as, and computes over the members. The member text is the group's portable form: Write stores
// it, and ReadRecord and Redefine turn such text back into entries through AddItems. Covariances
// narrow a private copy of the sample to the observations the members share, and the pairwise
// versions build a two-member group for each pair and reuse the same computation. Failure travels
// as the pending error, so the steps test it before they hand on or replace anything.
series_list::series_list(int capacity) : var_list(kListKindSeries, capacity) {}

// Without conversion the entries are copied as they are. With it, a lagged member is replaced by a
// series of its own: X with shift -1 becomes a new series built from X and -1, entered with shift
// 0.
series_list::series_list(const var_list& source, bool convertLags) : var_list(kListKindSeries, source.Count()) {
    if (!convertLags) {
        CopyMembers(source);
        return;
    }
    for (int i = 0; i < source.Count() && !ErrorPending(); ++i) {
        const VarListEntry& member = source.Entry(i);
        if (member.shift == 0) {
            AddMember(member.object, 0, false, kAppendPosition, true, nullptr);
            continue;
        }
        // A lagged member that is not a series, or whose values are neither numeric nor text, is
        // left out, so the new group can hold fewer members than its source.
        if (!member.object->IsSeries()) continue;
        auto* original = static_cast<series*>(member.object);
        series* copy = nullptr;
        if (original->GetValueTypeCode() == kTypeSeries) {
            copy = new series(*original, member.shift);
        } else if (original->GetValueTypeCode() == kTypeAlpha) {
            copy = new seriesAlpha(*original, member.shift);
        } else {
            continue;
        }
        // The copy has not entered the list yet, so nothing else would release it.
        if (ErrorPending()) {
            delete copy;
            return;
        }
        copy->SetValueMapName(original->ValueMapName().c_str());
        // The copy is known by what was written ("X(-1)"), as views title it.
        copy->SetExpressionText(member.writtenText.c_str());
        // The third argument is true here because the object was just made for this group; the
        // unlagged members above already existed and pass false.
        AddMember(copy, 0, true, kAppendPosition, true, member.writtenText.c_str());
    }
}

// The saved error is declared first, so its destructor runs after both calls. Dependencies are
// dropped while the members are still held.
series_list::~series_list() {
    SavedError saved;
    DropDependencies();
    ReleaseMembers();
}

// The dependency is renewed only when the base class reports a rename and the group then has a
// name; the base result is returned either way.
int series_list::Rename(const char* name, int check, int state) {
    const int renamed = nobject::Rename(name, check, state);
    if (renamed && HasName()) RefreshDependency();
    return renamed;
}

// Only an out-of-memory error stops this; with another error pending the specification is still
// replaced. The old one is deleted before the new one is made, and a null page means the current
// page.
void series_list::MakeDependencySpec(const char*, int, viewObject* page) {
    if (ErrorCode() == kErrorOutOfMemory) return;
    DeleteDependencySpec();
    SetDependency(new groupDependencySpec(this, page ? page : GetCurrentPage()));
}

// --- the group record ------------------------------------------------------------------

namespace {

// A text is stored as its length in four bytes, lowest first, then its characters with no
// terminator: "X Y " becomes 4, 0, 0, 0 and four characters. ReadText depends on this layout.
void AppendText(std::vector<unsigned char>& record, const std::string& text) {
    const auto length = static_cast<uint32_t>(text.size());
    for (int shift = 0; shift < 32; shift += 8) record.push_back(static_cast<unsigned char>(length >> shift));
    record.insert(record.end(), text.begin(), text.end());
}

bool ReadText(diskBuffer* stream, std::string* text) {
    unsigned char bytes[4];
    if (!stream->ReadBytes(bytes, 4)) return false;
    // The top byte is made unsigned before the shift, since a byte of 128 or more moved up 24 bits
    // does not fit a signed int.
    const uint32_t length = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    if (static_cast<long>(length) > stream->Remaining()) {
        SetError(kErrorUnexpectedEnd);
        return false;
    }
    text->assign(length, '\0');
    // An empty text succeeds without another read.
    return length == 0 || stream->ReadBytes(text->data(), static_cast<int>(length));
}

}  // namespace

// The record holds two texts in a fixed order: the full member list, with unnamed formulas and
// repeated members kept, then the members' names, each once.
int series_list::Write(diskBuffer* stream, void*) {
    if (ErrorPending()) return 0;
    std::string names;
    for (int i = 0; i < Count(); ++i) {
        std::string name = Entry(i).object->GetNameText().c_str();
        // Blanks around both sides make this a whole-word search: GDP is not taken as present
        // because GDP1 is already in the list. Objects without a name are skipped.
        if (name.empty() || (" " + names).find(" " + name + " ") != std::string::npos) continue;
        names += name + " ";
    }
    std::vector<unsigned char> record;
    AppendText(record, GetMemberListText(true, false));
    AppendText(record, names);
    return stream->WriteRecord(kRecordGroup, record.data(), static_cast<int>(record.size()));
}

// Both texts are read, in the order Write stored them, but the group is rebuilt from the member
// list alone. A list that fails to parse gives null and the half-built group is deleted.
series_list* series_list::ReadRecord(diskBuffer* stream) {
    if (ErrorPending()) return nullptr;
    std::string members, names;
    if (!ReadText(stream, &members) || !ReadText(stream, &names)) return nullptr;
    auto* group = new series_list(30);
    group->AddItems(members.c_str(), false, true, kItemExpressions, false, group);
    if (ErrorPending()) {
        delete group;
        return nullptr;
    }
    return group;
}

// An empty group reports the page's observation count here instead of asking the base list.
int series_list::GetCols() { return Count() == 0 ? CurrentPageObservationCount() : var_list::GetCols(); }

// Here i is the member and j the observation, both from zero. The message counts from one and puts
// the observation first: i = 0, j = 4 is reported as "(5,1)". An error already pending is kept.
bool series_list::CheckIndex(int i, int j, bool report) {
    if (i >= 0 && i < Count() && j >= 0 && j < CurrentPageObservationCount()) return true;
    if (report && !ErrorPending()) {
        std::string subject = "(" + std::to_string(j + 1) + "," + std::to_string(i + 1) + ")";
        std::string detail = std::string("group ") + GetNameText().c_str();
        SetErrorWithChars(kErrorNotValidIndex, subject.c_str(), detail.c_str());
    }
    return false;
}

// Stops at the first member whose values are not numeric, so one error names one member. An empty
// group passes, and with report false the answer comes without an error being set.
int series_list::RequireNumericSeries(bool report, bool hint) {
    for (int i = 0; i < Count(); ++i) {
        nobject* member = Entry(i).object;
        if (member->GetValueTypeCode() == kTypeSeries) continue;
        if (report) {
            std::string detail;
            std::string name = member->GetNameText().c_str();
            if (!name.empty()) detail = "- " + name;
            bool text = member->GetValueTypeCode() == kTypeAlpha;
            if (text && hint) detail += "\r\n\r\n@EXPAND can convert to catagorical dummies";
            SetErrorWithChars(text ? kErrorAlphaInSpecification : kErrorAlphaOrLinkInSpecification, "",
                              detail.c_str());
        }
        return 0;
    }
    return 1;
}

namespace {

DisplayFormat* FormatWord(CellFormat& format, int part) {
    return part == 0 ? &format.part0 : part == 1 ? &format.part1 : &format.part2;
}

}  // namespace

// Returns a reference the caller can write through: to the entry's own format, or to the group's
// format when the index is out of range. The entry's format is created on first use.
CellFormat& series_list::GetElementFormat(int i) {
    if (i < 0 || i >= Count()) return cellFormat;
    VarListEntry& entry = entries_[static_cast<size_t>(i)];
    const CellFormat fresh;
    // Only types from kTypeAnyMatrix upwards are read as nvMatrix; other objects supply a default
    // format, which keeps the cast valid.
    CellFormat own = entry.object->GetTypeCode() >= kTypeAnyMatrix ? static_cast<nvMatrix*>(entry.object)->cellFormat : fresh;
    if (!entry.displayFormat) {
        entry.displayFormat = std::make_unique<CellFormat>(own);
        // The view settings start from the defaults, not from the member, and only the three
        // format words are followed later.
        entry.displayFormat->viewField = fresh.viewField;
        entry.displayFormat->viewByte = fresh.viewByte;
        for (int part = 0; part < 3; ++part) entry.followedWords[part] = FormatWord(own, part)->word;
        return *entry.displayFormat;
    }
    // A column whose format words are still those it took from its member
    // shows the member's format as it is now (a SETFORMAT of the series
    // reaches the group); a column the group formatted keeps its own.
    bool following = true;
    // All three words must still match. If the group changes one part of a column, later changes
    // to the member's other two parts stop arriving as well.
    for (int part = 0; part < 3; ++part)
        following = following && FormatWord(*entry.displayFormat, part)->word == entry.followedWords[part];
    if (following)
        for (int part = 0; part < 3; ++part) {
            // The remembered words move along with the shown ones; otherwise the next call would
            // mistake this update for a format set by the group.
            FormatWord(*entry.displayFormat, part)->word = FormatWord(own, part)->word;
            entry.followedWords[part] = FormatWord(own, part)->word;
        }
    return *entry.displayFormat;
}

namespace {

// A blank outside double quotes and parentheses.
bool HasOpenBlank(const std::string& text) {
    // "X + Y" has an open blank, while "LOG(X + 1)" does not, as its blanks lie at depth 1.
    // Parentheses inside quotes are not counted.
    int depth = 0;
    bool quoted = false;
    for (char c : text) {
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == ' ' && depth == 0) return true;
    }
    return false;
}

}  // namespace

// Every member written is followed by a blank, so a non-empty result ends in one, and callers
// append further words directly. Members X + Y and Z give "(X + Y) Z "; the parentheses keep the
// first from being read back as several items.
std::string series_list::GetMemberListText(bool includeUnnamedFormulas, bool noDuplicates) const {
    std::string text;
    for (int i = 0; i < Count(); ++i) {
        const VarListEntry& member = Entry(i);
        if (!includeUnnamedFormulas && member.object->IsUnnamedDerivedSeries()) continue;
        if (noDuplicates) {
            // Duplicates are judged by object and shift, not by spelling: X and X(-1) both stay,
            // and of two equal entries the first is kept.
            bool earlier = false;
            for (int k = 0; k < i && !earlier; ++k)
                earlier = Entry(k).object == member.object && Entry(k).shift == member.shift;
            if (earlier) continue;
        }
        if (HasOpenBlank(member.writtenText))
            text += "(" + member.writtenText + ")";
        else
            text += member.writtenText;
        text += ' ';
    }
    return text;
}

// Lags add up: a member with shift -1 taken over with an extra lag of -1 enters with shift -2.
int series_list::AddFromList(var_list& list, int i, int extraLag) {
    const VarListEntry& member = list.Entry(i);
    return AddMember(member.object, member.shift + extraLag, false, kAppendPosition, true,
                     member.writtenText.c_str());
}

// Stops at the first error, so fewer than n series may have been added.
void series_list::AddNewSeries(int n) {
    for (int k = 0; k < n && !ErrorPending(); ++k) AddMember(new series(kSeriesStored), 0, true, kAppendPosition, true, "");
}

// A page object of this name with another type is refused before the list is touched; a name not
// found is allowed through to AddItem.
int series_list::AddSeriesName(const char* name, bool mustAdd) {
    nobject* found = FindPageObject(name, 0);
    if (found && found->GetTypeCode() != kTypeSeries) {
        SetErrorWithChars(kErrorWrongTypeExists, name, "");
        return 0;
    }
    int before = Count();
    ListItemSettings settings;
    settings.create = true;
    settings.constant = false;
    settings.expressionMode = kItemNamesOnly;
    settings.ranges = false;
    int index = AddItem(name, settings);
    // An unchanged count is how a name that added no entry is noticed.
    if (mustAdd && !ErrorPending() && Count() == before) SetError(kErrorSameDestination);
    return index;
}

// The text is parsed into a separate group first, so a text with an error returns before the
// present members are replaced.
void series_list::Redefine(const char* text) {
    DropPointers();
    series_list replacement(30);
    replacement.AddItems(text, false, true, kItemExpressions, true, nullptr);
    if (ErrorPending()) return;
    if (GetReportSpec()) {
        // A member that stays keeps its rows of the table view; the records
        // move over from the first equal member that has one.
        replacement.SetReportSpec(GetReportSpec()->Copy());
        for (int i = 0; i < replacement.Count(); ++i) {
            VarListEntry& arriving = replacement.MutableEntry(i);
            for (int j = 0; j < Count() && !arriving.rowSpec; ++j) {
                VarListEntry& staying = MutableEntry(j);
                // The record is moved, not copied. When the same member appears twice, the second
                // arrival finds the first record gone and searches on for another equal member
                // that still has one.
                if (staying.object == arriving.object && staying.shift == arriving.shift && staying.rowSpec)
                    arriving.rowSpec = std::move(staying.rowSpec);
            }
            if (!arriving.rowSpec) arriving.rowSpec = GroupMemberRowSpec::CopyLabels(nullptr);
        }
    }
    for (int i = 0; i < replacement.Count(); ++i) {
        nobject* member = replacement.Entry(i).object;
        // A member whose own definition leads back to this group would close a circle of
        // dependencies, so this is tested before the members are taken over.
        if (member != this && member->DependsOn(this)) {
            SetError(kErrorGroupCircular);
            return;
        }
    }
    CopyMembers(replacement);
    MarkModified();
    // Comes after the members are replaced, so that dependents are recalculated from the new list.
    RecalculateDependents(-1, false);
}

// With a null or empty name the copy stays unnamed. It is returned even when storing it fails, so
// the pending error tells whether the name was taken.
series_list* series_list::CopyAs(const char* name) {
    auto* copy = new series_list(Count() + 1);
    copy->CopyMembers(*this);
    if (name && *name) copy->StoreUnderName(name, false, false, nullptr);
    return copy;
}

// --- covariances -----------------------------------------------------------------------------

namespace {

// Always a private copy, because the callers narrow it by excluding missing observations and must
// not alter the sample passed in.
std::unique_ptr<sample> SampleOrCurrent(const sample* over) {
    if (over) return std::make_unique<sample>(*over);
    return CurrentSampleCopy();
}

// The smaller index goes first, as only one triangle is stored: (3,1) is written to element (1,3).
// A position without an element is passed over.
void SetSymmetric(TriangularMatrix& matrix, int i, int j, double value) {
    if (double* element = matrix.ElementAt(std::min(i, j), std::max(i, j))) *element = value;
}

}  // namespace

// All elements use the same observations, those where no member is missing, so one gap in one
// member removes that observation for all. The caller owns the result; null means an error or a
// non-zero answer from PumpMessages.
TriangularMatrix* series_list::GetCovarianceMatrix(const sample* over, bool divideByN) {
    if (PumpMessages() != 0) return nullptr;
    auto* result = new TriangularMatrix(Count());
    result->Fill(NA);
    std::unique_ptr<sample> used = SampleOrCurrent(over);
    used->ExcludeMissing(*this, nullptr, 0);
    if (ErrorPending()) {
        delete result;
        return nullptr;
    }
    const int n = used->included;
    const int d = divideByN ? n : n - 1;
    // Too few observations give a matrix of NA, not an error. With one observation the n - 1
    // divisor is 0 and all stays NA, while dividing by n gives d = 1 and zeros.
    if (d < 1) return result;
    double** values = GetDataPointers(0);
    std::vector<double> means(static_cast<size_t>(Count()), 0.0), sums(static_cast<size_t>(Count()), 0.0);
    const unsigned char* mask = used->Mask();
    for (int i = 0; i < Count(); ++i) {
        double total = 0.0;
        for (int t = used->first; t <= used->last; ++t)
            if (mask[t]) total += values[i][t];
        means[static_cast<size_t>(i)] = total / n;
        // In exact arithmetic this sum is zero; what remains is the rounding error of the mean,
        // gathered over n observations.
        double deviations = 0.0;
        for (int t = used->first; t <= used->last; ++t)
            if (mask[t]) deviations += values[i][t] - means[static_cast<size_t>(i)];
        sums[static_cast<size_t>(i)] = deviations;
    }
    // The corrected two-pass formula: the second term removes the rounding
    // error left in the means.
    for (int i = 0; i < Count(); ++i)
        for (int j = i; j < Count(); ++j) {
            // For the values 1, 2, 3 the mean is 2, the products sum to 2 and the correction is 0,
            // so the variance is 2 / 2 = 1 with the n - 1 divisor.
            double products = 0.0;
            for (int t = used->first; t <= used->last; ++t)
                if (mask[t])
                    products += (values[i][t] - means[static_cast<size_t>(i)]) * (values[j][t] - means[static_cast<size_t>(j)]);
            SetSymmetric(*result, i, j,
                         (products - sums[static_cast<size_t>(i)] * sums[static_cast<size_t>(j)] / n) / d);
        }
    return result;
}

// Each pair of members over the observations where both are present.
TriangularMatrix* series_list::PairwiseMatrix(const sample* over, bool divideByN, bool correlation) {
    // Elements may rest on different observations, so unlike the common-sample matrix this one
    // need not be positive semidefinite.
    if (PumpMessages() != 0) return nullptr;
    auto* result = new TriangularMatrix(Count());
    result->Fill(NA);
    for (int i = 0; i < Count() && !ErrorPending(); ++i)
        for (int j = i; j < Count() && !ErrorPending(); ++j) {
            series_list pair(2);
            pair.AddMember(Entry(i).object, Entry(i).shift, false, kAppendPosition, true, nullptr);
            pair.AddMember(Entry(j).object, Entry(j).shift, false, kAppendPosition, true, nullptr);
            std::unique_ptr<TriangularMatrix> both(pair.GetCovarianceMatrix(over, divideByN));
            // Leaves only the inner loop. If no error is pending the next row is still tried, and
            // the cells passed over keep the NA they were filled with.
            if (!both) break;
            if (correlation) both.reset(CorrelationFromCovariance(*both));
            // The diagonal pairs a member with itself and reads the first variance; other pairs
            // read the covariance at (0,1).
            double* element = both->ElementAt(0, i == j ? 0 : 1);
            SetSymmetric(*result, i, j, element ? *element : NA);
        }
    if (ErrorPending()) {
        delete result;
        return nullptr;
    }
    return result;
}

TriangularMatrix* series_list::GetPairwiseCovariance(const sample* over, bool divideByN) {
    return PairwiseMatrix(over, divideByN, false);
}

// The divisor cancels in a correlation, so the choice between n and n - 1 does not change a value
// that can be computed.
TriangularMatrix* series_list::GetPairwiseCorrelation(const sample* over) { return PairwiseMatrix(over, false, true); }

TriangularMatrix* series_list::CorrelationFromCovariance(const TriangularMatrix& covariance) {
    // The const is cast away only to call ElementAt; the source is read and not written.
    auto& source = const_cast<TriangularMatrix&>(covariance);
    int n = source.GetRowCount();
    auto* result = new TriangularMatrix(n);
    for (int i = 0; i < n; ++i)
        for (int j = i; j < n; ++j) {
            double cij = *source.ElementAt(i, j);
            double cii = *source.ElementAt(i, i);
            double cjj = *source.ElementAt(j, j);
            // A missing input or a variance that is not positive gives NA, which avoids dividing
            // by zero. A covariance of 3 with variances 4 and 9 gives 3 / 6 = 0.5, and a valid
            // diagonal gives 1.
            double value = IsMissing(cij) || IsMissing(cii) || IsMissing(cjj) || cii <= 0 || cjj <= 0
                               ? NA
                               : cij / std::sqrt(cii * cjj);
            SetSymmetric(*result, i, j, value);
        }
    return result;
}

// --- stacking and sorting ------------------------------------------------------------------------

Vector* series_list::StackValues(const sample& over, bool includeMissing, std::vector<int>* counts,
                                 std::vector<std::string>* names) {
    // Members are stacked one after another in group order. X = (1, NA) and Y = (3, 4) give 1, 3,
    // 4 with counts 1 and 2; with missing values included they give 1, NA, 3, 4 with counts 2 and
    // 2.
    if (ErrorPending()) return nullptr;
    // Widened before multiplying so that a large sample times many members cannot overflow an int.
    // No observations or no members is an error.
    if (static_cast<long long>(over.included) * Count() == 0) {
        SetError(kErrorInsufficientObservations);
        return nullptr;
    }
    std::vector<double> stacked;
    if (counts) counts->assign(static_cast<size_t>(Count()), 0);
    if (names) names->clear();
    const unsigned char* mask = over.Mask();
    for (int i = 0; i < Count(); ++i) {
        if (names) names->push_back(Entry(i).writtenText);
        // The bounds are clamped to the sample's own count, which keeps the index inside the mask.
        for (int t = std::max(over.first, 0); t <= std::min(over.last, over.count - 1); ++t) {
            if (!mask[t]) continue;
            double* x = ElementAt(i, t);
            double value = x ? *x : NA;
            if (IsMissing(value) && !includeMissing) continue;
            stacked.push_back(value);
            if (counts) ++(*counts)[static_cast<size_t>(i)];
        }
    }
    // Reached when every value in the sample is missing and missing values are left out. The
    // counts and names have been filled by then.
    if (stacked.empty()) {
        SetError(kErrorInsufficientObservations);
        return nullptr;
    }
    return MakeColumnVector(stacked);
}

// Fills order with member positions and leaves the members where they are. When it returns false,
// order is the plain sequence 0, 1, 2 and so on.
bool series_list::SortMembers(std::vector<int>* order, int keyWidth) {
    order->resize(static_cast<size_t>(Count()));
    std::iota(order->begin(), order->end(), 0);
    std::vector<std::string> keys;
    size_t longest = 0;
    for (int i = 0; i < Count(); ++i) {
        std::string key = Entry(i).object->GetNameText().c_str();
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which accented letters can be in a plain char.
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        longest = std::max(longest, key.size());
        keys.push_back(std::move(key));
    }
    // A negative width asks for whole names. If no member has a name this gives 1, which the next
    // step turns into 0, so nothing is sorted; a passed width of 1 ends the same way.
    if (keyWidth < 0) keyWidth = static_cast<int>(longest) + 1;
    if (keyWidth == 1) keyWidth = 0;
    if (keyWidth <= 0 || ErrorCode() == kErrorUserBreak) return false;
    for (std::string& key : keys) key = key.substr(0, static_cast<size_t>(keyWidth));
    // Names alike in their first keyWidth characters keep their group order: with width 3, GDP_B
    // before GDP_A stays so.
    std::stable_sort(order->begin(), order->end(),
                     [&keys](int a, int b) { return keys[static_cast<size_t>(a)] < keys[static_cast<size_t>(b)]; });
    return true;
}

void series_list::SelectMembers(std::vector<unsigned char>* selection, const char* include, const char* exclude,
                                bool numericOption, bool textOption, bool linkOption, int linkFlags, int scheme,
                                int mode) {
    // Existing bytes are kept and only added ones start at 0, so a later call can build on an
    // earlier selection.
    selection->resize(static_cast<size_t>(Count()), 0);
    const vstring includePatterns(include ? include : "");
    const vstring excludePatterns(exclude ? exclude : "");
    for (int i = 0; i < Count() && !ErrorPending(); ++i) {
        nobject* member = Entry(i).object;
        series* values = member->IsSeries() ? static_cast<series*>(member)->GetSeries() : nullptr;
        if (!values) continue;
        const bool text = values->GetValueTypeCode() == kTypeAlpha;
        const bool link = member->GetTypeCode() == kTypeLink;
        bool takesPart = false;
        if (scheme == 0) {
            takesPart = text ? textOption : numericOption;
        } else if (link) {
            // Under scheme 1 a single option decides for links. Under the other non-zero schemes
            // bit 0 of linkFlags admits numeric links and bit 1 text links, so 3 admits both.
            // Scheme 0 treats a link like any other series.
            takesPart = scheme == 1 ? linkOption : (text ? (linkFlags & 2) != 0 : (linkFlags & 1) != 0);
        } else {
            takesPart = text ? textOption : numericOption;
        }
        // A member that takes no part keeps the byte it had, selected or not.
        if (!takesPart) continue;
        unsigned char& byte = (*selection)[static_cast<size_t>(i)];
        // The earlier choice is passed in, so the result can depend on it as well as on the two
        // patterns and the mode.
        byte = vstring(values->GetNameText()).CombinePatternMatch(byte != 0, includePatterns, excludePatterns, mode)
                   ? 1
                   : 0;
    }
}

// Gives null for an object that is not a group, and for null itself. The text belongs to the
// calling thread and is overwritten by its next call, so a caller that needs it longer must copy
// it.
const char* GroupMemberListText(nobject* group) {
    const auto* list = dynamic_cast<const series_list*>(group);
    if (!list) return nullptr;
    thread_local std::string text;
    text = list->GetMemberListText(true, false);
    // Removes the blank that GetMemberListText leaves after the last member.
    if (!text.empty() && text.back() == ' ') text.pop_back();
    return text.c_str();
}

