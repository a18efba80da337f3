// The dialogs of the spool window: spool properties, member properties,
// display modes, the member name (also the duplicate-name question of
// moves) and the text dialogs of comments and appended names.
#pragma once

#include <string>

#include "ui/kit/dialog.h"

class SpoolViewObject;

// Control ids.
enum SpoolDialogControl {
    kSpoolAttrBorders = 6603,
    kSpoolAttrNames = 6612,
    kSpoolAttrDisplayNames = 6613,
    kSpoolAttrComments = 6611,
    kSpoolAttrTitles = 6614,
    kSpoolAttrFont = 6609,
    kSpoolAttrSpacing = 6621,
    kSpoolAttrMargins = 6610,
    kSpoolAttrVerticalMargin = 6619,
    kSpoolAttrHorizontalMargin = 6620,
    kSpoolAttrVerticalLabel = 6632,
    kSpoolAttrHorizontalLabel = 6633,
    kObjectAttrWidth = 6605,
    kObjectAttrHeight = 6604,
    kObjectAttrAspect = 6607,
    kObjectAttrHorizIndent = 6606,
    kObjectAttrVertIndent = 6608,
    kObjectAttrFixedNote = 6615,
    kDisplayGraphMode = 6625,
    kDisplayGraphWidth = 6624,
    kDisplayGraphLabel = 6626,
    kDisplayTableMode = 6622,
    kDisplayTableWidth = 6628,
    kDisplayTableLabel = 6627,
    kDisplayReset = 6629,
    kNamePrompt = 6631,
    kNameObject = 6632,
    kNameDisplay = 6623,
    kCommentEdit = 6406,
};

// "SPOOL_ATTR": the six flags, the font, spacing and margins. OK stores
// the flags first, then a spacing of 0 to 5 inches (else error 1564) and
// margins of 0 to 5 (else 1570); after an error the dialog stays open.
class SpoolAttrDialog : public TDialog {
public:
    SpoolAttrDialog(TBaseWindow* owner, SpoolViewObject* spool);
    int OnInitDialog() override;
    bool OnCommand(int id) override;
    void OnControlChanged(const DialogControl& control) override;
    void OnOK() override;

private:
    void FollowChecks();
    SpoolViewObject* spool_;
};

// The member properties record (inches as texts) and its dialog.
struct ViewObjectRecord {
    std::string horizontalIndent;
    std::string verticalIndent;
    std::string height;
    std::string width;
    std::string aspect;
    bool fixedWidth = false;
};
class ViewObjectDialog : public TDialog {
public:
    ViewObjectDialog(TBaseWindow* owner, ViewObjectRecord* record);
    int OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    void OnControlChanged(const DialogControl& control) override;

private:
    ViewObjectRecord* record_;
    double aspect_ = 1;
};

// The display modes record: modes 1-3 for graphs, 1-2 for tables and
// texts, widths in tenths of an inch.
struct DisplayModeRecord {
    int graphMode = 3;
    int tableMode = 2;
    double graphLimit = 80;
    double tableLimit = 80;
    double fixedGraphWidth = 80;
    int reset = 0;
};
class DisplayModeDialog : public TDialog {
public:
    DisplayModeDialog(TBaseWindow* owner, DisplayModeRecord* record);
    int OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    void OnControlChanged(const DialogControl& control) override;

private:
    void ShowWidths();
    DisplayModeRecord* record_;
};

// "SPOOL_NAME" and "SPOOL_DUPLICATENAME": prompt, object name and display
// name (63 characters each); OK upper-cases the object name.
class SpoolNameDialog : public TDialog {
public:
    SpoolNameDialog(const char* templateName, std::string* name, std::string* displayName, const std::string& prompt,
                    TBaseWindow* owner);
    int OnInitDialog() override;
    bool DoDataExchange(bool save) override;

private:
    std::string* name_;
    std::string* displayName_;
    std::string prompt_;
};

// A dialog whose edit 6406 exchanges a text: at most limit characters, or
// any length for a limit of 0 (the comment dialog edits the whole remark).
class CellCommentDialog : public TDialog {
public:
    CellCommentDialog(TBaseWindow* owner, std::string* text, const char* templateName, int limit);
    bool DoDataExchange(bool save) override;

private:
    std::string* text_;
    int limit_;
};

// The font chooser on the spool's label font (its height in points); OK
// stores the choice in the spool. 1 on OK.
int ChooseSpoolLabelFont(TBaseWindow* owner, SpoolViewObject* spool);
