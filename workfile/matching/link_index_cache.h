// The cache of link indices of a workbook: sorted observation indexes of a
// page by key series (and the date), reused while the keys have not
// changed, so that a link evaluated again and the two pages of a match do
// not sort a page again. At most four entries, the newest first; an entry
// goes when it is pushed out, when its page goes, or when one of its key
// series is deleted.
#pragma once

#include <memory>
#include <vector>

#include "core/objects/modification_stamp.h"
#include "data/keys/key_index.h"

class series;
class workbook;
class workfile;

class LinkIndexCache {
public:
    // owner: the workbook whose pages the cache serves; while there is one
    // the cache holds a reference on every key series of its entries.
    explicit LinkIndexCache(workbook* owner, int capacity = 4);
    ~LinkIndexCache();
    LinkIndexCache(const LinkIndexCache&) = delete;
    LinkIndexCache& operator=(const LinkIndexCache&) = delete;

    // The index of the page's observations by the key series (outermost
    // first) and, with withDate, by the date innermost; equal keys keep
    // observation order. With allowNone, null (and no error) when the page's
    // own identifier order serves: no keys on a page without identifiers, or
    // keys that are the page's identifiers. The index belongs to the cache.
    // Null with the error on failure (a key of another length, a ninth key).
    const KeyIndex* GetKeyIndex(workfile* page, series* const* keys, int count, bool withDate, bool allowNone);

    // Every index made for the page goes.
    void PurgePage(workfile* page);
    // Every index that has the series among its keys goes (the series is
    // being deleted).
    void PurgeSeries(series* key);
    int EntryCount() const { return static_cast<int>(entries_.size()); }

private:
    struct Entry {
        workfile* page = nullptr;
        int keyCount = 0;
        bool withDate = false;
        series* keys[kMaxSortKeys] = {};
        ModificationStamp stamps[kMaxSortKeys] = {};
        KeyIndex index;
    };
    // The key in the slot is the series, and the series has not changed
    // since the entry was made.
    static bool Unchanged(const Entry& entry, int slot, series* key);
    void AddFront(std::unique_ptr<Entry> entry);
    // Drops the references the cache holds on the entry's keys that are
    // still series of its page.
    void ReleaseKeys(Entry& entry);
    void RemoveAt(size_t position);

    workbook* owner_;
    int capacity_;
    std::vector<std::unique_ptr<Entry>> entries_;
};
