// The records of the binary views' dialogs, run through the dialog host:
// the cutoff dialog of the expectation-prediction table
// ("EQ_BINARYPREDICT") and the options dialog of the goodness-of-fit test
// ("EQ_BINARYCHISQUARE"). Without the window kit (and in a program) the
// typed options or the defaults hold.
#pragma once

#include <string>

#include "core/objects/dialog_host.h"

// The success cutoff as typed; OK writes the edited text.
struct CutoffRecord : DialogRecord {
    std::string text;
};

// The goodness-of-fit options, also the record of its dialog.
struct GoodnessOfFitRecord : DialogRecord {
    int byRisk = 1;          // group by predicted risk (Hosmer-Lemeshow)
    int bySeries = 0;        // group by a series or expression
    std::string seriesText;  // 255 characters at most
    int quantiles = 1;       // cells by quantiles
    int distinct = 0;        // cells by distinct values
    int randomize = 1;       // randomize ties to balance cell sizes
    std::string groupsText = "10";     // number of quantile cells, 7 characters
    std::string maxCellsText = "100";  // maximum number of cells, 7 characters
};

// The status text of a record that cannot run ("Invalid number of groups",
// "Please enter valid series name"), empty when it can.
std::string GoodnessOfFitProblem(const GoodnessOfFitRecord& record);
