// The workfile structure dialog ("WF_STRUCT_COMB") of PAGESTRUCT without
// arguments: the page's type of structure, its frequency and range or its
// identifier series and how observations are balanced, over the record of
// the restructuring layer, which applies the choices.
#pragma once

#include "ui/kit/dialog.h"
#include "workfile/restructure/structure_dialog.h"

class WFStructDialog : public TDialog {
public:
    // The record stays the caller's; OK writes the controls into it.
    WFStructDialog(TBaseWindow* owner, WFStructDialogData* data);
    int OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    void OnControlChanged(const DialogControl& control) override;

private:
    // Shows the controls of the record's type and hides the others; a
    // check of 6023 (dates on the regular calendar) checks and locks 6017.
    void Layout();
    void OnFrequencyChanged(int selection);
    // The captions of 6018 and 6019 by whether the bounds are relative.
    void UpdateBoundCaptions();

    WFStructDialogData* data_;
};

// The runner through which PAGESTRUCT runs the dialog.
void RegisterStructureDialogWithTheKit();
