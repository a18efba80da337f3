// The record of the workfile creation dialog ("WF_STRUCT_CREATE"), which
// page creation runs through the dialog host. Without the window kit no
// dialog can be shown and a command that needs one fails as in a program.
#pragma once

#include <string>

#include "core/objects/dialog_host.h"

// The choices of a new workfile or page; OK writes them.
struct PageCreationRecord : DialogRecord {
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
