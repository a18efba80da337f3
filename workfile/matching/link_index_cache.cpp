// Link indices kept for a workbook's pages while their keys are unchanged.
#include "workfile/matching/link_index_cache.h"

#include <algorithm>

#include "core/lists/object_list.h"
#include "core/text/current_error.h"
#include "data/series/alpha_series.h"
#include "data/series/series.h"
#include "workfile/pages/wf_structure.h"
#include "workfile/pages/workbook.h"

namespace {

// The page's identifiers outermost first, the date identifier left out,
// and the date identifier itself (null when none).
struct PageIdentifiers {
    std::vector<series*> keys;
    series* date = nullptr;
    bool onlyDate = false;  // the date is the page's one identifier
};

PageIdentifiers IdentifiersOf(const workfile& page) {
    PageIdentifiers found;
    const WFStructure* structure = page.structure;
    if (!structure || !structure->hasIds || !structure->ids) return found;
    const WFIrregular& ids = *structure->ids;
    // The outermost dimension has the highest number, hence the walk downwards: with three
    // dimensions and the date at 0, the keys are idSeries[2] and then idSeries[1].
    for (int d = ids.dimCount - 1; d >= 0; --d) {
        if (d == ids.dateDim) continue;
        found.keys.push_back(ids.idSeries[d]);
    }
    if (ids.dateDim >= 0) found.date = ids.idSeries[ids.dateDim];
    found.onlyDate = found.date && ids.dimCount == 1;
    return found;
}

bool HasStructure(const workfile& page) { return page.structure && page.structure->hasIds && page.structure->ids; }

// A series still belongs to the page: one of its objects or identifiers.
bool StillOnPage(workfile* page, series* key) {
    if (page->objects && page->objects->FindObject(key)) return true;
    const WFStructure* structure = page->structure;
    if (!structure || !structure->ids) return false;
    for (int d = 0; d < structure->ids->dimCount; ++d)
        if (structure->ids->idSeries[d] == key) return true;
    return false;
}

// One more key by the values (numbers) or texts of a series of the page.
bool AddSeriesKey(KeyIndex& index, series* key, int count) {
    // A key must have one value per observation, as the index orders that many rows.
    if (!key || key->Count() != count) {
        SetErrorWithChars(kErrorTypeMismatch, "", " (a key series that does not fit its page)");
        return false;
    }
    // Texts are tested for first, because they are indexed by their bytes and width and not
    // through Data().
    if (auto* alpha = dynamic_cast<seriesAlpha*>(key))
        return index.AddTextKey(alpha->ElementBytes(0), alpha->Width(), false, kTieOrderObservation);
    if (!key->Data()) {
        SetErrorWithChars(kErrorTypeMismatch, "", " (a key series that keeps no values)");
        return false;
    }
    return index.AddNumericKey(key->Data(), false, kTieOrderObservation);
}

}  // namespace

LinkIndexCache::LinkIndexCache(workbook* owner, int capacity) : owner_(owner), capacity_(capacity) {
    entries_.reserve(static_cast<size_t>(std::max(capacity, 0)) + 1);
}

// Entries leave through RemoveAt so that their references are given back, which needs the workbook
// and its pages to be still there.
LinkIndexCache::~LinkIndexCache() {
    while (!entries_.empty()) RemoveAt(entries_.size() - 1);
}

// Cached entries hold no null keys, since AddSeriesKey refuses them, so a matching pointer can be
// followed for its stamp.
bool LinkIndexCache::Unchanged(const Entry& entry, int slot, series* key) {
    return slot < entry.keyCount && entry.keys[slot] == key &&
           !IsNewerStamp(key->GetModificationStamp(), entry.stamps[slot]);
}

// Null can mean that the page's own order serves or that an error is pending. A returned index
// belongs to the cache and lasts until its entry is pushed out or purged.
const KeyIndex* LinkIndexCache::GetKeyIndex(workfile* page, series* const* keys, int count, bool withDate,
                                            bool allowNone) {
    if (ErrorPending() || !page) return nullptr;
    if (count < 0 || count + (withDate ? 1 : 0) > kMaxSortKeys) {
        SetError(kErrorTooManySortKeys);
        return nullptr;
    }
    const int n = page->ObservationCount();
    const int wanted = count + (withDate ? 1 : 0);
    const PageIdentifiers identifiers = IdentifiersOf(*page);
    const bool structured = HasStructure(*page);

    // The page's own order serves: its identifiers in order, then its date.
    if (allowNone) {
        if (!structured && wanted == 0) return nullptr;
        if (structured) {
            int matched = 0;
            // A leading part of the identifiers is enough, but the date counts only after all of
            // them. On a page by region, firm and date, region alone needs no index, nor do all
            // three, while region and date do.
            const int comparable = std::min(count, static_cast<int>(identifiers.keys.size()));
            while (matched < comparable && keys[matched] == identifiers.keys[static_cast<size_t>(matched)]) ++matched;
            if (matched == comparable && withDate && identifiers.date &&
                comparable == static_cast<int>(identifiers.keys.size()))
                ++matched;
            if (matched >= 1 && matched == wanted) return nullptr;
        }
    }

    // The cached entry of the page with the longest run of unchanged leading keys.
    Entry* best = nullptr;
    int bestRun = 0;
    size_t bestPosition = 0;
    for (size_t position = 0; position < entries_.size(); ++position) {
        Entry& entry = *entries_[position];
        if (entry.page != page) continue;
        int run = 0;
        const int comparable = std::min(count, entry.keyCount);
        while (run < comparable && Unchanged(entry, run, keys[run])) ++run;
        // The date can be reused only behind exactly the same keys: in an index by A, B and date
        // it ranks after B, so it does not serve a request for A and date.
        if (run == count && withDate && entry.withDate && entry.keyCount == count) ++run;
        // Equal runs keep the entry nearer the front, which was used more recently.
        if (run > bestRun) {
            best = &entry;
            bestRun = run;
            bestPosition = position;
        }
    }
    // The key count matters too: an index by A and B meets a request for A with a run of 1, but
    // has 2 keys, so a copy of it is shortened below instead.
    if (best && bestRun == wanted && best->index.KeyCount() == wanted) {
        // Moving the pointer to the front leaves the entry itself in place, so an index handed out
        // earlier stays valid.
        std::unique_ptr<Entry> reused = std::move(entries_[bestPosition]);
        entries_.erase(entries_.begin() + static_cast<long>(bestPosition));
        entries_.insert(entries_.begin(), std::move(reused));
        return &entries_.front()->index;
    }

    auto made = std::make_unique<Entry>();
    made->page = page;
    made->keyCount = count;
    made->withDate = withDate;
    for (int k = 0; k < count; ++k) {
        made->keys[k] = keys[k];
        if (keys[k]) made->stamps[k] = keys[k]->GetModificationStamp();
    }
    KeyIndex& index = made->index;
    int have = 0;
    if (best && bestRun > 0) {
        // This is a copy, so the cached entry keeps its own keys. From A, B and date, a request
        // for A, B and C keeps 2 keys, drops the date and adds C.
        index = best->index;
        // A prefix of keys only: the date of the cached index is not one of them.
        have = std::min(bestRun, count);
        if (index.KeyCount() > have) index.DropKeys(have);
    } else if (!index.Init(n, 0)) {
        return nullptr;
    }
    for (int k = have; k < count; ++k)
        if (!AddSeriesKey(index, keys[k], n)) return nullptr;
    if (withDate) {
        // Observation order stands for the date unless the page has a date identifier beside
        // others; there dates can repeat across groups, so the values themselves are needed.
        const bool byObservation = !structured || identifiers.onlyDate || !identifiers.date;
        if (byObservation ? !index.AddObsOrderKey() : !AddSeriesKey(index, identifiers.date, n)) return nullptr;
    }
    if (ErrorPending()) return nullptr;
    AddFront(std::move(made));
    return entries_.empty() ? nullptr : &entries_.front()->index;
}

void LinkIndexCache::AddFront(std::unique_ptr<Entry> entry) {
    if (capacity_ < 1) return;
    // This condition must agree with the one in ReleaseKeys. References are taken before the
    // push-out below, so that a key shared with the departing entry does not lose its last one in
    // between.
    if (owner_)
        for (int k = 0; k < entry->keyCount; ++k)
            if (entry->keys[k]) entry->keys[k]->TakeReference();
    if (static_cast<int>(entries_.size()) >= capacity_) RemoveAt(entries_.size() - 1);
    entries_.insert(entries_.begin(), std::move(entry));
}

void LinkIndexCache::ReleaseKeys(Entry& entry) {
    if (!owner_ || !entry.page) return;
    // A page that left the workbook no longer vouches for its series.
    bool inWorkbook = false;
    // Pages are compared by pointer, and the entry's page is followed only after it has been
    // recognised.
    for (int p = 0; p < owner_->PageCount() && !inWorkbook; ++p) inWorkbook = owner_->PageAt(p) == entry.page;
    if (!inWorkbook && entry.page != owner_) return;
    for (int k = 0; k < entry.keyCount; ++k) {
        series* key = entry.keys[k];
        // The series is looked up on its page before it is touched, as it may have been deleted
        // since.
        if (key && StillOnPage(entry.page, key)) key->DropReference();
        entry.keys[k] = nullptr;
    }
}

void LinkIndexCache::RemoveAt(size_t position) {
    if (position >= entries_.size()) {
        SetError(kErrorInternal);
        return;
    }
    // An entry pushed out gives its references back too: they would
    // otherwise pin the series for as long as the workbook lives.
    ReleaseKeys(*entries_[position]);
    entries_.erase(entries_.begin() + static_cast<long>(position));
}

// The references are given back if the page is still in the workbook; after it has left, just the
// entries go.
void LinkIndexCache::PurgePage(workfile* page) {
    for (size_t position = entries_.size(); position-- > 0;)
        if (entries_[position]->page == page) RemoveAt(position);
}

void LinkIndexCache::PurgeSeries(series* key) {
    // Walking backwards keeps the positions still to be visited valid when a removal shifts the
    // entries behind it.
    for (size_t position = entries_.size(); position-- > 0;) {
        const Entry& entry = *entries_[position];
        // One matching key removes the whole entry, and the entry reference must not be used after
        // that.
        if (std::find(entry.keys, entry.keys + entry.keyCount, key) != entry.keys + entry.keyCount) RemoveAt(position);
    }
}
