// The workfile creation dialog ("WF_STRUCT_CREATE"): the kind of page, its
// frequency and range, or its observation count, or a balanced panel's
// cross-sections, and the workfile and page names, over the creation
// record of the workfile layer, which page creation reads back.
#pragma once

#include "ui/kit/dialog.h"
#include "workfile/pages/page_creation_dialog_records.h"

class WFCreateDialog : public TDialog {
public:
    // The record stays the caller's; OK writes the controls into it.
    WFCreateDialog(TBaseWindow* owner, PageCreationRecord* record);
    int OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    void OnControlChanged(const DialogControl& control) override;

private:
    // Shows the controls of the record's kind and hides the others.
    void Layout();

    PageCreationRecord* record_;
};

// The runner through which page creation runs the dialog.
void RegisterPageCreationDialogWithTheKit();
