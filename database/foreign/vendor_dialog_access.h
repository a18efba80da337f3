// The dialogs of the vendor data services (the Haver dialog and the three
// dialogs of the Conference Board service), which the window kit provides
// over plain forms; the commands keep the rules of what a dialog's answer
// changes. Without the hook the dialogs are "not available yet".
#pragma once

#include <functional>
#include <string>
#include <vector>

// "IO_Haver": the database, the names and the choice between importing and
// showing the description on the status line.
struct HaverDialogForm {
    bool import = true;
    std::string database, names;
};

// "FtpConfigDlg".
struct CbocConfigForm {
    std::string hostName, ftpUserName, inputPath, outputPath, statusFile, pollingDelay;
};

// "FtpPasswordDlg": the password field starts as asterisks standing for
// the kept password.
struct CbocCredentialsForm {
    std::string userName, project, password;
};

// "FtpFetchDlg": its two buttons run the other dialogs through the
// callbacks, which answer whether they were confirmed.
struct CbocFetchForm {
    std::string names, startYear, endYear, outputFile;
    std::vector<std::string> databases;
    int chosen = 0;
    bool keepFiles = true, displayLog = false, mergeData = true;
    std::function<bool()> askCredentials, configure;
};

// Each returns 1 on OK (the form holds the answer), 2 on Cancel.
struct VendorDialogAccess {
    int (*AskHaver)(HaverDialogForm* form) = nullptr;
    int (*ConfigureCboc)(CbocConfigForm* form) = nullptr;
    int (*AskCbocCredentials)(CbocCredentialsForm* form) = nullptr;
    int (*AskCbocRequest)(CbocFetchForm* form) = nullptr;
};
void RegisterVendorDialogAccess(const VendorDialogAccess& access);
const VendorDialogAccess& GetVendorDialogAccess();
