// How page creation reaches the creation dialog, which lives in the window
// kit above this layer: the record the dialog edits and the hook that runs
// it. Without a registration no dialog can be shown and a command that
// needs one fails as in a program.
#pragma once

#include <string>

// The choices of a new workfile or page.
struct PageCreationRecord {
    int kind = 1;            // 0 undated, 1 dated regular, 2 dated balanced panel
    int frequencyIndex = 0;  // the dialog's list: see FrequencyOfCreationIndex
    std::string start;       // up to 15 characters each
    std::string end;
    std::string count;          // observations of an undated page
    std::string crossSections;  // of a panel
    std::string workfileName;   // up to 255 characters
    std::string pageName;       // up to 31 characters
    int pageMode = 0;           // 1: the page goes into an existing workfile
};

// The dialog's frequency list: 0 annual, 1 semiannual, 2 quarterly, 3
// monthly, 4 weekly, 5 daily of five days, 6 daily of seven days, 7
// undated; kFrequencyNone outside it. The index of a frequency code (7 for
// one not in the list).
int FrequencyOfCreationIndex(int index);
int CreationIndexOfFrequency(int frequencyCode);

struct PageCreationDialogAccess {
    // Runs the dialog over the record: 1 on OK (the record holds the
    // choices), 0 on Cancel.
    int (*Run)(PageCreationRecord* record) = nullptr;
};
void RegisterPageCreationDialog(const PageCreationDialogAccess& access);
const PageCreationDialogAccess& GetPageCreationDialog();
