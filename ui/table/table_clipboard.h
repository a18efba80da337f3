// The dialogs of the table pane's clipboard commands: "Copy Precision"
// (templates "TAB_COPYFORMAT" and "TAB_COPYFMT_HDR") and "Paste Special"
// ("TAB_PASTESPECIAL", the three in templates/table_clipboard.dlg), over
// small records of their choices.
#pragma once

class TBaseWindow;

struct CopyOptions {
    int formatted = 1;
    int unformatted = 0;
    int includeHeaders = 0;
};

struct PasteOptions {
    // The clipboard reader's delimiter mode (ClipboardTable::SetDelimiters).
    int delimiterMode = 3;
    int transpose = 0;
};

// 1 on OK with the record holding the choice; 0 otherwise. With
// headerChoice the header template is used and its check box offered.
int RunCopyDialog(TBaseWindow* owner, bool headerChoice, CopyOptions& options);
int RunPasteSpecialDialog(TBaseWindow* owner, PasteOptions& options);
