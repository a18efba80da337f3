// The dialogs of value maps: the sort dialog of a map ("VALMAP_SORT") and
// the dialog that names what MAKEMAP makes of an alpha series
// ("SERIES_ALPHATONUM", caption "Alpha to Numeric"), over the records of
// data/valmaps/valmap_dialog_records.h.
#pragma once

#include "data/valmaps/valmap_dialog_records.h"
#include "ui/kit/dialog.h"

class ValMapSortDialog : public TDialog {
public:
    // The order stays the caller's; OK writes the choice into it.
    ValMapSortDialog(TBaseWindow* owner, int* order);
    bool DoDataExchange(bool save) override;
    void OnControlChanged(const DialogControl& control) override;

private:
    int* order_;
};

class AlphaToNumDialog : public TDialog {
public:
    AlphaToNumDialog(TBaseWindow* owner, MakeMapRequest* request);
    bool DoDataExchange(bool save) override;
    void OnControlChanged(const DialogControl& control) override;

private:
    MakeMapRequest* request_;
};

// The runners through which value maps run the dialogs (their templates
// are templates/valmap_dialogs.dlg).
void RegisterValMapDialogsWithTheKit();
