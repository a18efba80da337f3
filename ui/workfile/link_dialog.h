// The link and paste dialog: how a series pasted from another page arrives
// (its values copied or as a link; merged by date or by a match merge on
// identifier series with a contraction) and under which name, asked over a
// LinkSpecRecord. Four templates share the control numbers: "LINK_PASTE"
// (numeric series, all options), "LINK_PASTEALPHA" (alpha series, the
// contractions of texts), "LINK_PASTEFC" (frequency conversion only) and
// "LINK_PASTE_NAME" (the name only).
#pragma once

#include "ui/kit/dialog.h"
#include "ui/series/link_spec_record.h"

class TBaseWindow;

// The controls the dialog adds to those of the link page.
constexpr int kLinkPasteSeriesRadio = 3600;
constexpr int kLinkPasteGroup = 3619;
constexpr int kLinkPatternEdit = 3620;
constexpr int kLinkExpandedText = 3624;
constexpr int kLinkPasteLinkRadio = 3625;
// Its buttons besides OK (1): the dialog's end code is the button's number.
constexpr int kLinkOkToAllButton = 160;
constexpr int kLinkCancelButton = 7;
constexpr int kLinkCancelAllButton = 2;

class LinkDialog : public TDialog {
public:
    // A null parent: the default owner of dialogs.
    LinkDialog(LinkSpecRecord* record, const char* templateName, TBaseWindow* parent = nullptr);
    int OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    bool OnCommand(int id) override;
    void OnControlChanged(const DialogControl& control) override;

private:
    // Refills the contraction list when the source changed kind, shows the
    // controls of the chosen merge, enables what the pages allow and shows
    // the expanded name.
    void UpdateControls();
    void ReadRadios();
    // The template may lack a control ("LINK_PASTE_NAME" has the name only).
    void Show(int id, bool show);
    void Enable(int id, bool enable);

    LinkSpecRecord* record_;
    int listFilledForAlpha_ = -1;
};

// Runs the dialog on the record; the button's number (1, 160, 7 or 2).
int RunLinkDialog(LinkSpecRecord& record, const char* templateName, TBaseWindow* parent = nullptr);
// The pattern with "*" replaced by the source series name, cut to 31
// characters and lower-cased.
std::string ExpandLinkName(const std::string& pattern, const std::string& sourceSeries);
