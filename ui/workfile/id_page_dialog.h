// The dialog of a page made from identifier series ("WF_INDEX_CREATE"):
// the method, the identifier series and their pages, the date range of a
// cross with periods, the sample and where the new page goes.
#pragma once

#include "ui/kit/dialog.h"

struct IdPageSpec;

class WFIndexCreateDialog : public TDialog {
public:
    WFIndexCreateDialog(TBaseWindow* owner, IdPageSpec* spec);
    int OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    void OnControlChanged(const DialogControl& control) override;

private:
    // Relabels the fields for the chosen method and shows those it reads.
    void Layout(int method);

    IdPageSpec* spec_;
    bool pageMode_;
};

// Runs the dialog over the request; 1 on OK with the request filled.
int RunIdPageDialog(IdPageSpec& spec);
