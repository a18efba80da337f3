// The graphics file save dialog ("GR_FileSave") and the metafile copy dialog ("GR_CopyMeta") over the graph export records.
#pragma once

#include "graph/export/export_settings.h"
#include "ui/kit/dialog.h"

enum GraphSaveDialogControl : int {
    kSaveColourCheck = 3700,
    kSaveBoundingBoxCheck = 3701,
    kSaveLockAspectCheck = 3702,
    kSaveWidthEdit = 3703,
    kSaveHeightEdit = 3704,
    kSaveUnitsCombo = 3706,
    kSaveHeightPercentEdit = 3707,
    kSaveWidthPercentEdit = 3708,
    kSaveTypeCombo = 3709,
    kSaveResetButton = 3710,
    kSaveBrowseButton = 3711,
    kSaveFileNameEdit = 3712,
    kSavePortraitRadio = 3713,
    kSaveLandscapeRadio = 3714,
    kSaveUnitLabel = 3715,
    kSaveDpiLabel = 3716,
    kSaveDpiEdit = 3717,
};

enum CopyMetaDialogControl : int {
    kCopyToClipboardRadio = 575,
    kCopyColourCheck = 578,
    kCopyWmfRadio = 580,
    kCopyEmfRadio = 581,
    kCopyShowDialogCheck = 584,
};

// The dialog edits the caller's record; the graph's size at opening,
// given in inches, is the base of the size fields and their percentages.
class GrFileSaveDialog : public TDialog {
public:
    GrFileSaveDialog(TBaseWindow* owner, GraphSaveSettings& settings, double widthInches, double heightInches);

    int OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    bool OnCommand(int id) override;
    void OnControlChanged(const DialogControl& control) override;
    void OnOK() override;

    void OnTypeChange();
    void OnUnitsChange();
    void OnDpiChange();
    void OnReset();
    // The shared file dialog: the path chosen (its extension lower-cased)
    // becomes the file name and its extension the type; a path without
    // one takes the type's.
    void OnBrowse();
    // Rewrites the size fields for scale s of the base size: the edited
    // field k (0 width, 1 height, 2 width percent, 3 height percent) stays.
    void UpdateLinkedSizes(double s, int k, bool lock);

    double BaseWidth() const { return baseWidth_; }
    double BaseHeight() const { return baseHeight_; }

private:
    void FillUnitList();
    void ShowDpiControls();
    void EnableForType();

    GraphSaveSettings& settings_;
    GraphSaveSettings opened_;
    double dpiAtOpen_ = 96;
    double baseWidth_ = 0, baseHeight_ = 0;
    int units_ = 0;
};

class CopyMetaDialog : public TDialog {
public:
    CopyMetaDialog(TBaseWindow* owner, MetafileCopySettings& settings);
    bool DoDataExchange(bool save) override;
    void OnControlChanged(const DialogControl& control) override;

private:
    MetafileCopySettings& settings_;
};

// The hook through which graphs run the two dialogs (their templates are
// templates/graph_export_dialogs.dlg).
void RegisterGraphExportDialogsWithTheKit();
