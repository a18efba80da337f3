// The records of the vendor data services' dialogs (the Haver dialog and
// the three dialogs of the Conference Board service), which the commands
// run through the dialog host over plain forms; the commands keep the
// rules of what a dialog's answer changes. Without the window kit the
// dialogs are "not available yet".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/objects/dialog_host.h"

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

// The records of the four dialogs over their forms; OK leaves the answer
// in the form, Cancel leaves the form as it was shown.
struct HaverDialogRecord : DialogRecord {
    HaverDialogForm form;
};
struct CbocConfigRecord : DialogRecord {
    CbocConfigForm form;
};
struct CbocCredentialsRecord : DialogRecord {
    CbocCredentialsForm form;
};
struct CbocFetchRecord : DialogRecord {
    CbocFetchForm form;
};
