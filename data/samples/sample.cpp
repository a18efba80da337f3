// The sample object: construction on a page, copying, the mask setters and
// the bounds that every mask operation ends with.
#include "data/samples/sample.h"

#include <cmath>
#include <cstring>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "data/dates/date_picture.h"
#include "data/dates/date_settings.h"
#include "core/text/error_codes.h"
#include "numerics/random/rnd_gen.h"

namespace {

// The date base of the page: its structure's frequency and calendar, or an
// undated base starting at 1 without a page.
basedate PageDateBase(viewObject* page) {
    basedate base;
    if (const SampleStructure* structure = PageStructureOf(page)) {
        base.frequency = structure->frequency;
        base.calendar = structure->calendar;
    } else {
        vsample undated;
        base.frequency = undated.frequency;
        base.calendar = undated.calendar;
    }
    return base;
}

}  // namespace

// --- construction --------------------------------------------------------------------

sample::sample(viewObject* page, int observationCount, const basedate* source) : nobject(0) {
    // A given source leaves a null page null, so the sample can get a structure of its own built
    // from that source, while a negative count is still filled from the current page.
    if (!source && !page) page = GetCurrentPage();
    if (observationCount < 0) {
        const SampleStructure* structure = PageStructureOf(page ? page : GetCurrentPage());
        observationCount = structure ? structure->count : 0;
    }
    basedate base = source ? *source : PageDateBase(page);
    frequency = base.frequency;
    calendar = base.calendar;
    count = observationCount;
    // Frequency, calendar and count must be set before Attach, which builds a structure from them
    // when the page has none and sizes the mask by count.
    Attach(page);
    SetAll();
}

sample::sample(viewObject* page, int newFrequency, const char* startText, int observationCount) : nobject(0) {
    InitCalendar(newFrequency, startText, DateFormatSetting());
    count = observationCount;
    Attach(page);
    SetAll();
}

sample::sample(viewObject* page, int newFrequency, const DateValue& startDate, int observationCount) : nobject(0) {
    SetFromUnitAndDate(FrequencyToDateUnit(newFrequency), startDate);
    count = observationCount;
    Attach(page);
    SetAll();
}

sample::sample(const vsample& range) : nobject(0) {
    // HasMask is what makes the cast valid: sample answers true, and another range class that did
    // so too would be read as a sample here.
    if (range.HasMask()) {
        const sample& other = static_cast<const sample&>(range);
        frequency = other.frequency;
        calendar = other.calendar;
        count = other.count;
        Attach(other.page_);
        Copy(other);
        return;
    }
    frequency = range.frequency;
    calendar = range.calendar;
    count = range.count;
    Attach(GetCurrentPage());
    SetRange(range.first, range.last);
    SetStoredText("@ALL");
}

sample::sample(const sample& other) : nobject(0), vsample(other) {
    count = other.count;
    Attach(other.page_);
    Copy(other);
}

sample::sample(viewObject* page, const char* text) : nobject(0) {
    basedate base = PageDateBase(page);
    frequency = base.frequency;
    calendar = base.calendar;
    const SampleStructure* structure = PageStructureOf(page);
    count = structure ? structure->count : 0;
    Attach(page);
    SetAll();
    if (!text || !*text || std::strcmp(text, "@ALL") == 0) return;
    viewObject* previous = GetCurrentPage();
    // The text is parsed against the current page, so the sample's own page takes its place for
    // the call and the previous one is put back afterwards.
    if (page && page != previous) SetCurrentPage(page);
    SetFromText(text, 0, true);
    if (page && page != previous) SetCurrentPage(previous);
}

sample::~sample() {
    DropExpandedText();
    delete ownStructure_;
    if (GetCurrentPage() && Header()) DropDependencies();
}

void sample::Attach(viewObject* page) {
    page_ = page;
    const SampleStructure* structure = PageStructureOf(page);
    if (!structure) structure = ownStructure_ = new SampleStructure(frequency, calendar, count);
    SetStructure(structure);
    // One spare byte after the mask, never part of the sample.
    AllocateMask(count + 1);
}

// identifiers_ mirrors the structure for IsValidLag, so structure_ must be changed only through
// here, or lags would be checked by the wrong rule.
void sample::SetStructure(const SampleStructure* structure) {
    structure_ = structure;
    identifiers_ = structure->HasIdentifiers();
}

void sample::AllocateMask(int bytes) {
    if (count < 0) count = 0;
    void* block = ResizeData(static_cast<size_t>(bytes < 1 ? 1 : bytes));
    mask_ = block ? static_cast<unsigned char*>(ClassData()) : nullptr;
    if (!mask_) {
        // Without a block the sample covers nothing (error 4 is pending).
        static unsigned char none = 0;
        mask_ = &none;
        count = 0;
    }
}

int sample::GetTypeCode() const { return kTypeSample; }

int sample::ResizeToRange(series*, const sample&) {
    if (ErrorPending()) return 0;
    const SampleStructure* structure = PageStructureOf(page_);
    if (!structure) return 1;
    frequency = structure->frequency;
    calendar = structure->calendar;
    count = structure->count;
    AllocateMask(count + 1);
    SetStructure(structure);
    DropExpandedText();
    // Filled directly rather than through SetAll, which would replace the stored text with @ALL.
    if (count > 0) std::memset(mask_, 1, static_cast<size_t>(count));
    UpdateBounds();
    return ErrorPending() ? 0 : 1;
}

vstring& sample::EvaluateMember(const vstring& memberName) {
    if (std::strcmp(memberName.c_str(), "@OBS") == 0) return IntToString(included);
    SetErrorWithChars(kErrorNotAMember, memberName.c_str(), GetNameChars());
    vstring& empty = NextTempString();
    empty = "";
    return empty;
}

void sample::DropExpandedText() {
    delete expandedText_;
    expandedText_ = nullptr;
}

void sample::SetStoredText(const char* chars) {
    text.AssignFromChars(chars);
    text.ResetCursor();
}

bool sample::IsPageCurrentSample() const { return page_ && PageCurrentSample(page_) == this; }

// --- copying and comparing ---------------------------------------------------------------

void sample::Copy(const sample& source) {
    if (ErrorPending() || &source == this) return;
    if (count != source.count) {
        count = source.count;
        AllocateMask(count);
    }
    frequency = source.frequency;
    calendar = source.calendar;
    page_ = source.page_;
    delete ownStructure_;
    ownStructure_ = nullptr;
    // A structure the source owns is cloned because each sample deletes the one it owns; a page's
    // structure is shared by pointer and must outlive the sample.
    if (source.ownStructure_) SetStructure(ownStructure_ = source.ownStructure_->Clone());
    else SetStructure(source.structure_);
    count = source.count;
    first = source.first;
    last = source.last;
    included = source.included;
    gaps = source.gaps;
    if (count > 0) std::memcpy(mask_, source.mask_, static_cast<size_t>(count));
    SetStoredText(source.text.c_str());
    DropExpandedText();
    MarkModified();
}

// Equal means the same frequency, count, first period and included observations; text, page and
// the layout of cross-sections are not compared. With an NA first period a sample does not even
// equal itself.
bool sample::Equals(const sample& other) const {
    if (frequency != other.frequency || count != other.count) return false;
    double mine = GetPeriodStart(0).ToNumber(), theirs = other.GetPeriodStart(0).ToNumber();
    if (IsNA(mine) || IsNA(theirs) || mine != theirs) return false;
    int from = first < other.first ? first : other.first;
    int to = last > other.last ? last : other.last;
    if (from < 0) from = 0;
    if (to > count - 1) to = count - 1;
    for (int i = from; i <= to; ++i)
        if ((mask_[i] != 0) != (other.mask_[i] != 0)) return false;
    return true;
}

// --- setting the mask ------------------------------------------------------------------------

void sample::SetAll() {
    SetAllTo(true);
    SetStoredText("@ALL");
}

// Clearing gives first = last = 0, not the reversed bounds of SetNone, so a loop from first to
// last still visits observation 0 and must test the mask. The text is left to the caller.
void sample::SetAllTo(bool flag) {
    if (count > 0) std::memset(mask_, flag ? 1 : 0, static_cast<size_t>(count));
    first = 0;
    last = flag ? count - 1 : 0;
    included = flag ? count : 0;
    gaps = 0;
    DropExpandedText();
    MarkModified();
}

vstring& sample::EarliestLatestText(bool latest) const {
    DateValue date = latest ? structure_->LatestLastDate() : structure_->EarliestFirstDate();
    if (structure_->HasDatedIdentifiers() || frequency != kFrequencyUndated) return FormatPageDate(date);
    vstring& out = NextTempString();
    out = IntToString(UndatedStart() + (latest ? count - 1 : 0));
    return out;
}

// An empty sample has last one below first, and position is raised to at least 1 so that last is
// never negative: position 7 gives 7 and 6, position -1 gives 1 and 0.
void sample::SetNone(int position) {
    if (count > 0) std::memset(mask_, 0, static_cast<size_t>(count));
    if (position < 1) position = 1;
    first = position;
    last = position - 1;
    included = gaps = 0;
    DropExpandedText();
    vstring earliest(EarliestLatestText(false));
    earliest.AppendChar(' ');
    earliest.Append(EarliestLatestText(false));
    SetStoredText(earliest.c_str());
    MarkModified();
}

// The bounds are clamped to the page: -3 to 4 of 10 observations includes 0 to 4. An empty range,
// such as 12 to 15 of 10, goes to SetNone, which also rewrites the text; otherwise the text stays
// as it was.
void sample::SetRange(int a, int b) {
    DropExpandedText();
    if (a < 0) a = 0;
    if (b > count - 1) b = count - 1;
    if (b < a) {
        SetNone(b);
        return;
    }
    std::memset(mask_, 0, static_cast<size_t>(a));
    std::memset(mask_ + a, 1, static_cast<size_t>(b - a + 1));
    std::memset(mask_ + b + 1, 0, static_cast<size_t>(count - 1 - b));
    UpdateBounds();
    MarkModified();
}

// Closes the holes between the bounds. With several cross-sections the bounds are found in the
// mask of each section, and first and last are not read; otherwise the caller sets first and last
// beforehand, as AlignArchForecastSamples does.
void sample::FillFromBounds() {
    if (structure_->HasIdentifiers() && structure_->CrossSectionCount() > 1) {
        for (int section = 0; section < structure_->CrossSectionCount(); ++section) {
            int a, b, from, to;
            if (!structure_->GetCrossSectionRange(section, &a, &b)) continue;
            from = a;
            to = b;
            // Must be read before the loop rewrites the section. With nothing included it gives to
            // = a - 1, so the section stays empty.
            GetBounds(section, &from, &to);
            for (int i = a; i <= b; ++i) mask_[i] = i >= from && i <= to ? 1 : 0;
        }
    } else if (count > 0) {
        // The bounds are clamped to the page: the byte at count is not part
        // of the sample and is never written.
        int from = first < 0 ? 0 : first;
        int to = last > count - 1 ? count - 1 : last;
        for (int i = 0; i < count; ++i) mask_[i] = i >= from && i <= to ? 1 : 0;
    }
    UpdateBounds();
    MarkModified();
}

// Widens first and last without including anything. Each moved end counts as a gap, so that
// LongestRun does not take the range for one unbroken run; the next UpdateBounds undoes the
// widening.
void sample::ExtendBounds(int a, int b) {
    UpdateBounds();
    if (count <= 0) return;
    if (a >= 0 && a < first) {
        first = a;
        ++gaps;
    }
    // The end may move only as far as the last observation of the page.
    if (b > count - 1) b = count - 1;
    if (last < b) {
        last = b;
        ++gaps;
    }
}

void sample::SetFromObsIndices(const std::vector<int>& indices) {
    vstring previous(text);
    if (count > 0) std::memset(mask_, 0, static_cast<size_t>(count));
    first = last = included = gaps = 0;
    SetStoredText("");
    DropExpandedText();
    for (int index : indices) {
        if (index < 0 || index >= count) {
            SetError(kErrorRange);
            MarkModified();
            return;
        }
        mask_[index] = 1;
    }
    UpdateBounds();
    SetStoredText(previous.c_str());
    MarkModified();
}

void sample::SetFromObsIndicesWithRangeText(const std::vector<int>& indices) {
    SetFromObsIndices(indices);
    vstring range(EarliestLatestText(false));
    range.AppendChar(' ');
    range.Append(EarliestLatestText(true));
    SetStoredText(range.c_str());
}

void sample::CombineMasks(const std::vector<const sample*>& samples, bool unite) {
    if (ErrorPending()) return;
    // This sample may be one of the operands: it is read as it was.
    std::vector<unsigned char> own;
    for (const sample* other : samples)
        if (other == this && own.empty()) own.assign(mask_, mask_ + count);
    // The starting value decides the case without operands: a union of none includes nothing, an
    // intersection of none everything.
    if (count > 0) std::memset(mask_, unite ? 0 : 1, static_cast<size_t>(count));
    for (const sample* other : samples) {
        if (!other) continue;
        const unsigned char* bytes = other == this ? own.data() : other->mask_;
        // An operand with fewer observations has no say about the rest: with 10 here and 6 there,
        // it leaves observations 6 to 9 as they are.
        int n = other->count < count ? other->count : count;
        if (unite) {
            for (int i = 0; i < n; ++i) mask_[i] |= bytes[i];
        } else {
            // The operator works on bits, so mask bytes must be 0 or 1; a 2 would be lost against
            // a 1.
            for (int i = 0; i < n; ++i) mask_[i] &= bytes[i];
        }
    }
    UpdateBounds();
    MarkModified();
}

void sample::UnionOfMasks(const std::vector<const sample*>& samples) { CombineMasks(samples, true); }

void sample::IntersectionOfMasks(const std::vector<const sample*>& samples) { CombineMasks(samples, false); }

void sample::CopySectionTo(sample& target, int section) const {
    target.SetNone(0);
    int a, b;
    if (section >= 0 && section < structure_->CrossSectionCount() && structure_->GetCrossSectionRange(section, &a, &b)) {
        for (int i = a; i <= b && i < target.count; ++i) target.mask_[i] = mask_[i];
        target.first = a;
        target.last = b;
    }
    target.UpdateBounds();
}

void sample::RandomSubsample(bool byCount, double x) {
    if (IsNA(x) || !(x > 0)) {
        SetNone(0);
        UpdateBounds();
        SetError(kErrorRandomSubsample);
        return;
    }
    if (byCount) {
        if (x >= included) return;
        // left counts the included observations not yet decided. Wanting 2 of 5, the first is kept
        // with probability 2/5; if it is, the next with 1/4, otherwise with 2/4. Once the number
        // wanted equals left the ratio is 1 and the rest are kept.
        double left = included;
        bool closed = false;
        for (int i = first; i <= last; ++i) {
            if (!mask_[i]) continue;
            if (closed) {
                mask_[i] = 0;
                continue;
            }
            // Selection sampling: keep with probability (wanted) / (left).
            if (CurrentRndGen().Uniform() > x / left) {
                mask_[i] = 0;
            } else {
                x -= 1;
                // A remaining fraction does not buy another observation: 2.5 closes after two are
                // kept, and no random numbers are drawn from then on.
                if (x < 1) closed = true;
            }
            left -= 1;
        }
    } else {
        if (x >= 1) return;
        // Each observation is drawn on its own, so the number kept varies: 0.1 of 200 gives about
        // 20.
        for (int i = first; i <= last; ++i)
            if (mask_[i] && CurrentRndGen().Uniform() > x) mask_[i] = 0;
    }
    UpdateBounds();
    MarkModified();
}

// Code that writes mask bytes directly must call this afterwards, since it derives first, last,
// included and gaps from the mask. first stops at the last observation and last may fall below it:
// 5 observations, none included, give 4 and 3.
void sample::UpdateBounds() {
    DropExpandedText();
    first = 0;
    last = count - 1;
    if (count > 0 && !mask_[0])
        while (first < count - 1 && !mask_[first]) ++first;
    if (count > 0 && !mask_[count - 1])
        while (last >= first && !mask_[last]) --last;
    // Without observations, or with a single excluded one, last would be -1; both bounds move up
    // to 1 and 0, the form SetNone uses.
    if (last < 0) {
        ++first;
        ++last;
    }
    // gaps counts the runs after the first: the mask 0 1 1 0 1 has first 1, last 4, included 3 and
    // gaps 1.
    int set = 0, runs = 0;
    for (int i = first; i <= last && i < count; ++i) {
        if (mask_[i]) {
            ++set;
            if (i > first && !mask_[i - 1]) ++runs;
        }
    }
    included = set;
    gaps = runs;
}

// --- queries ------------------------------------------------------------------------------------

bool sample::GetBounds(int section, int* firstObs, int* lastObs) const {
    int a, b;
    // False means there is no such section, and the outputs are untouched. A section with nothing
    // included returns true with lastObs one below firstObs.
    if (!structure_->GetCrossSectionRange(section, &a, &b)) return false;
    while (b >= a && !mask_[b]) --b;
    while (a < b && !mask_[a]) ++a;
    *firstObs = a;
    *lastObs = b;
    return true;
}

int sample::MaxIncludedPerSection() const {
    if (!structure_->HasIdentifiers() || structure_->CrossSectionCount() <= 1) return included;
    int best = 0, run = 0;
    for (int i = 0; i < count; ++i) {
        // The count goes on across holes and restarts at each new cross-section: sections 1 0 1 1
        // and 0 1 0 0 give 3.
        if (!structure_->IsSameCrossSection(i, -1)) run = 0;
        if (mask_[i]) ++run;
        if (run > best) best = run;
    }
    return best;
}

int sample::LongestRun() const {
    // Only the mask is looked at, so neighbouring observations of two cross-sections count as one
    // run.
    if (gaps == 0) return included;
    int best = 0, run = 0;
    for (int i = first; i <= last; ++i) {
        run = mask_[i] ? run + 1 : 0;
        if (run > best) best = run;
    }
    return best;
}

vstring& sample::FormatPageDate(const DateValue& date) const {
    vstring& out = NextTempString();
    char buffer[33];
    int written = 0;
    // A missing date or a failed format gives an empty text.
    if (date.IsMissing() || !FormatDate(date, DisplayPicture(structure_->frequency, DateFormatSetting()), buffer, 32,
                                        &written, &structure_->calendar, FrequencyLettersSetting()))
        written = 0;
    out.AssignFromBytes(buffer, written);
    return out;
}
