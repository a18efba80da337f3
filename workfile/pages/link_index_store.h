// The store of a workbook's link indices: the sorted observation indexes
// that links and matches between pages build over identifier series, kept
// while their key series do not change. The key-matching library provides
// it (registered at its start-up); without it a workbook keeps none.
#pragma once

class series;
class workbook;
class workfile;

class LinkIndexStore {
public:
    virtual ~LinkIndexStore() = default;
    // Every index made for the page goes.
    virtual void PurgePage(workfile* page) = 0;
    // Every index that has the series among its keys goes (the series is
    // being deleted).
    virtual void PurgeSeries(series* key) = 0;
};

struct LinkIndexStoreAccess {
    LinkIndexStore* (*Make)(workbook* owner) = nullptr;
};
void RegisterLinkIndexStoreAccess(const LinkIndexStoreAccess& access);
const LinkIndexStoreAccess& GetLinkIndexStoreAccess();
