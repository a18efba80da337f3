// The structure dialog of PAGESTRUCT without arguments ("WF_STRUCT_COMB"):
// its data record (filled from the page, read back as a regular frequency
// or as identifiers) and the loop that runs it through the dialog host
// until the restructuring succeeds or the user cancels.
#pragma once

#include <string>

#include "core/objects/dialog_host.h"

class workfile;

// The choices of the structure dialog. Text fields keep the dialog's
// lengths (128 characters for series lists, 16 for dates and counts).
struct WFStructDialogData : DialogRecord {
    // 0 unstructured, 1 regular, 2 dated by a date series, 3 dated panel,
    // 4 undated with identifiers, 5 undated panel.
    int type = 0;
    int initialType = 0;
    int frequencyIndex = 0;  // the creation dialog's frequency list; -1 refills the dates
    int initialFrequencyIndex = 0;
    int dateFrequencyIndex = 0;  // 0 detect, else 1 + index into the list
    int balanceBetween = 0, balanceStarts = 0, balanceEnds = 0;
    int undatedBalanceBetween = 0, undatedBalanceStarts = 0, undatedBalanceEnds = 0;
    int insertRegularGaps = 0;
    int insertGaps = 0;
    std::string dateSeries, panelDateSeries, crossSeries, idSeries;
    std::string startDate, endDate, idStart, idEnd, observations;
    workfile* page = nullptr;

    // From the page (the current page's active page when null).
    void FillFromPage(workfile* source);
    // Frequency code, start and end of type 1; error 1048 for an empty date.
    bool ReadRegular(int* frequency, std::string* start, std::string* end) const;
    // The identifier choices of types 2 to 5; errors 1045, 1046 and 1048.
    bool ReadIdentifiers(std::string* cross, std::string* date, int* frequency, std::string* start,
                         std::string* end, bool* gaps, bool* starts, bool* ends, bool* notRegular) const;
};

// The dialog loop of PAGESTRUCT: runs the dialog over the current page and
// applies the choices; an error is shown and the dialog reopens as the
// user left it. 1 once a choice was applied, 0 on Cancel (or with no
// dialog to run: error 80, as in a program).
int EditStructureDialog();
