// The transfer record of the Hodrick-Prescott filter dialog and the hook
// through which the window kit shows it.
#pragma once

#include <string>

struct HPFilterDialogRecord {
    std::string trendName;   // 24 characters at most
    std::string cycleName;   // 24
    std::string lambdaText;  // 32
    std::string powerText;   // 32
    int periodsPerYear = 4;  // of the page, for the power rule
};

// The dialog, which the window kit provides: 1 on OK with the record
// changed, 0 otherwise. Unregistered, no dialog is shown.
struct HPFilterDialogAccess {
    int (*RunHPFilterDialog)(HPFilterDialogRecord& record) = nullptr;
};
void RegisterHPFilterDialogAccess(const HPFilterDialogAccess& access);
const HPFilterDialogAccess& GetHPFilterDialogAccess();
