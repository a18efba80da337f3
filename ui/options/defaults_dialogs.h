// The defaults that new spreadsheets, tables and graphs take: the
// spreadsheet defaults dialog ("GLOBAL_SPREADSHEET", its template in
// templates/defaults_dialogs.dlg) over the spreadsheet words and the
// default number display and justification of tables, and the graphics
// defaults, edited through the graph options sheet on a preview graph and
// kept in "Graph60.ini" beside the settings.
#pragma once

#include "ui/kit/dialog.h"

class TableDefaultDialog : public TDialog {
public:
    TableDefaultDialog();
    bool DoDataExchange(bool save) override;
    void OnControlChanged(const DialogControl& control) override;

private:
    void UpdateDigitLabel();
};

// 1 on OK (the settings written), 0 on Cancel.
int EditSpreadsheetDefaults();
// The global workfile storage options, with the backup choice.
int EditWorkfileStorageDefaults();
// The graph options sheet on a preview of the default graph, opening at
// its page 2. On OK the defaults take what it chose, the graph export keys
// are written and the default graph is saved as "Graph60.ini" in the
// settings folder; Cancel leaves them. The pending error is shown.
int EditGraphicsDefaults();
// The six graph export keys as the settings hold them.
void WriteGraphExportSettings();
