// The modeless Find and Replace dialogs of an edit client: the text to find
// (preset from the selection), whole word, match case and, in Find, the
// direction; Find Next, Replace and Replace All search the client as the
// user presses them, and the dialog stays open until it is closed.
#pragma once

#include <string>

#include "ui/kit/dialog.h"
#include "ui/text/edit_client.h"

// The controls of both dialogs (the Find dialog has no replacement edit and
// no Replace buttons, the Replace dialog no direction).
enum FindReplaceControl {
    kFindNextButton = kIdOk,
    kFindCloseButton = kIdCancel,
    kReplaceButton = 1024,
    kReplaceAllButton = 1025,
    kWholeWordBox = 1040,
    kMatchCaseBox = 1041,
    kSearchUpRadio = 1056,
    kSearchDownRadio = 1057,
    kFindWhatEdit = 1152,
    kReplaceWithEdit = 1153,
};

class CFindReplaceDialog : public TDialog {
public:
    // The dialog searches this client, which owns it; replace picks the
    // Replace dialog.
    CFindReplaceDialog(TEditClient& client, bool replace, const FindRequest& preset);

    int OnInitDialog() override;
    // Find Next, Replace and Replace All search the client; Cancel closes
    // the dialog (the client lets go of it).
    bool OnCommand(int id) override;
    void OnControlChanged(const DialogControl& control) override;

    bool IsReplace() const { return replace_; }
    // The choices as the controls now hold them.
    FindRequest Request() const;
    std::string Replacement() const;
    // Whether the last search the dialog ran found a match.
    bool LastFound() const { return lastFound_; }

private:
    // The search buttons work only with something to find.
    void EnableSearchButtons();

    TEditClient& client_;
    bool replace_;
    FindRequest preset_;
    bool lastFound_ = false;
};
