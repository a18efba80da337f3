// The application-wide resources that windows and dialogs borrow: the
// metrics measured from the dialog font and the type lists of the workfile
// file dialog. The application object (OstrelApp) makes them at start-up
// and releases them at exit; the kit only reads them.
#pragma once

#include <string>
#include <vector>

// Measured once from the dialog font on the screen.
struct AppMetrics {
    std::string dialogFace = "Tahoma";
    bool fallbackFace = false;
    // Width of "0123456789" / 10 (integer division).
    int digitWidth = 6;
    // Height of "0"; the row height of bars and lists is this + 6.
    int charHeight = 13;
    int rowHeight = 19;
    // The digit width (+1 with the fallback face), at least 6.
    int buttonMargin = 6;
};

struct AppResources {
    AppMetrics metrics;
    // The entry codes of the workfile open and save type lists, ended by 0;
    // empty until the application made them.
    std::vector<int> openTypeCodes;
    std::vector<int> saveTypeCodes;
};

AppResources& TheAppResources();
