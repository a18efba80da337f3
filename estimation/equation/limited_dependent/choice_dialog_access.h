// What the binary views need of the window kit above this library: the
// cutoff dialog of the expectation-prediction table and the options dialog
// of the goodness-of-fit test. The kit registers them at its start-up;
// without them (and in a program) the typed options or the defaults hold.
#pragma once

#include <string>

// The goodness-of-fit options, also the data of its dialog.
struct GoodnessOfFitRecord {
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

struct ChoiceDialogAccess {
    // "Prediction evaluation" over the cutoff text: 1 when OK wrote the
    // typed text back, 0 on Cancel.
    int (*EditCutoff)(std::string& text) = nullptr;
    // "Goodness-of-Fit Test" over the record: 1 when OK wrote it back, 0 on
    // Cancel.
    int (*EditGoodnessOfFit)(GoodnessOfFitRecord& record) = nullptr;
};
void RegisterChoiceDialogAccess(const ChoiceDialogAccess& access);
const ChoiceDialogAccess& GetChoiceDialogAccess();
