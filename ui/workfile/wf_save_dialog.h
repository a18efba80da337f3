// The workfile save-options dialog (WFSaveDialog): single or double
// precision, compression and whether to ask on each save, over a storage
// word. The per-save form ("WF_SAVEOPT", "Workfile Save") edits the word of
// one save; the global form ("GLOBAL_WF_SAVEOPT", "Workfile Save Options")
// edits the default of every save and also keeps the previous file as a
// backup or not ("Backup WF").
#pragma once

#include "ui/kit/dialog.h"

class WFSaveDialog : public TDialog {
public:
    WFSaveDialog(TBaseWindow* owner, int* storageWord, bool global);
    bool DoDataExchange(bool save) override;
    void OnControlChanged(const DialogControl& control) override;

private:
    int* word_;
    bool global_;
};

// Runs the dialog on the word: 1 on OK (the word edited), 0 on Cancel. When
// the prompt bit of the answer differs from the default's, the default
// takes it (its other bits kept) and the setting is written, so that
// turning the prompt off for one save turns it off for the next ones too.
int ShowWorkfileSaveOptions(int* storageWord, bool global);

// The runner through which a workfile save runs the dialog.
void RegisterSaveOptionsDialogWithTheKit();
