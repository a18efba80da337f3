// The dialogs of the general commands: the one-line inputs "SeriesList"
// and "Series", the sort dialog "WF_Sort", the copy dialog "OBJ_COPY", the
// sample dialogs "Sample" and "SampleOb", the generate dialog "Genr", the
// new-object dialog "OBJ_NEW" and the matrix dialog "OBJ_NEWMATRIX",
// which the command layer runs through the dialog host.
#pragma once

#include <string>

#include "ui/kit/dialog.h"

class workbook;

class SortDialog : public TDialog {
public:
    // keys and descending stay the caller's; OK writes the controls back.
    SortDialog(TBaseWindow* owner, std::string* keys, int* descending);
    bool DoDataExchange(bool save) override;

private:
    std::string* keys_;
    int* descending_;
};

class ObCopyDialog : public TDialog {
public:
    ObCopyDialog(TBaseWindow* owner, std::string* source, std::string* destination);
    bool DoDataExchange(bool save) override;

private:
    std::string* source_;
    std::string* destination_;
};

// Registers the runners of these dialogs and of the workfile's dialogs and
// sheets with the kit (StartUi).
void RegisterCommandDialogsWithTheKit();

// Closes every window of a workfile that goes, before it goes, but the
// command window (the core's ObjectWindowAccess).
void CloseWorkbookWindows(workbook* book);
