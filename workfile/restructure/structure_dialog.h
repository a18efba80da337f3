// The structure dialog of PAGESTRUCT without arguments: its data record
// (filled from the page, read back as a regular frequency or as
// identifiers), the loop that runs it until the restructuring succeeds or
// the user cancels, and the hook through which the window kit above this
// layer runs the dialog itself.
#pragma once

#include <string>

class workfile;

// The choices of the structure dialog. Text fields keep the dialog's
// lengths (128 characters for series lists, 16 for dates and counts).
struct WFStructDialogData {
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

struct StructureDialogAccess {
    // Runs the dialog over the record: 1 on OK (the record holds the
    // choices), 0 on Cancel.
    int (*Run)(WFStructDialogData* data) = nullptr;
};
void RegisterStructureDialog(const StructureDialogAccess& access);
const StructureDialogAccess& GetStructureDialog();

// The dialog loop of PAGESTRUCT: runs the dialog over the current page and
// applies the choices; an error is shown and the dialog reopens as the
// user left it. 1 once a choice was applied, 0 on Cancel (or with no
// dialog to run: error 80, as in a program).
int EditStructureDialog();
