// The store and fetch dialog, through which interactive FETCH and the store
// of an untitled object choose a database, the registry's search or
// individual files; the database commands run it through the dialog host,
// as they do the group storage options asked on each group store or fetch
// when the mode word says so.
#pragma once

#include <string>

#include "database/database_dialog_records.h"
#include "ui/kit/dialog.h"

// Controls of "DB_Fetch", "DB_Store" and "DB_StoreSingle".
constexpr int kStoreFetchLinkCheck = 1259;
constexpr int kStoreFetchNamesEdit = 1260;
constexpr int kStoreFetchDatabaseEdit = 1261;
constexpr int kStoreFetchBrowse = 1262;
constexpr int kStoreFetchWhereCombo = 1263;
constexpr int kStoreFetchWhereLabel = 1264;
constexpr int kStoreFetchNamesGroup = 1265;

// Controls of "DB_BadFetchName".
constexpr int kFetchNameEdit = 1810;
constexpr int kFetchNameMessage = 1811;
constexpr int kFetchNameAliasCheck = 1812;

// The dialog over the data that RunStoreFetchDialog keeps between its
// showings: the database text, the folder of individual files, the names
// and the link box; database selected when a database (or the search) is
// chosen rather than files.
struct StoreFetchDialogData {
    std::string database;
    std::string path;
    std::string names;
    int link = 0;
    bool databaseSelected = false;
    bool search = false;
};

class StoreFetchDialog : public TDialog {
public:
    // The names edit of a store of an untitled object proposes a free
    // name of the object's type in the current page.
    StoreFetchDialog(bool store, StoreFetchDialogData* data, nobject* object, bool single);

    int OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    bool OnCommand(int id) override;
    void OnControlChanged(const DialogControl& control) override;
    // Combo 1263: what the label and edit 1261 show for the choice.
    void OnStoreInChanged();

    const std::string& StoreCaption() const { return storeCaption_; }

private:
    bool store_;
    StoreFetchDialogData* data_;
    std::string storeCaption_;
};

// The loop around the dialog over the request: see StoreFetchDialogRequest.
int RunStoreFetchDialog(StoreFetchDialogRequest* request);
// "DB_BadFetchName" over the message and the proposed name (its first 24
// characters, the edit taking 25): see FetchNameRecord.
int AskFetchName(FetchNameRecord& record);
