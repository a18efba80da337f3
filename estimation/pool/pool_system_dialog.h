// The "Make System" dialog of a pool's MAKESYSTEM: the texts it edits, as
// plain strings, so that the pool's option record and the system maker's
// settings record (both named for the same thing) never meet in one file.
#pragma once

#include <string>

struct PoolSystemDialogTexts {
    std::string dependent;
    std::string commonRegressors;
    std::string crossSectionRegressors;
    std::string commonInstruments;
    std::string crossSectionInstruments;
    std::string coefName;
    int fixedEffects = 0;
    int expandArInstruments = 0;
};

// Runs the system maker's dialog in its pool form over the texts: 1 on OK
// (the texts edited), 0 on Cancel, -1 when no dialog can be shown (none
// registered, or a program running). A text longer than the dialog's
// field is error 14 with the text "The list is too long" and gives 0.
int RunPoolSystemDialog(PoolSystemDialogTexts& texts);
