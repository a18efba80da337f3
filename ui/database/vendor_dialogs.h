// The dialogs of the vendor data services over their forms: "IO_Haver",
// and the Conference Board service's "FtpConfigDlg", "FtpPasswordDlg" and
// "FtpFetchDlg".
#pragma once

#include "database/foreign/vendor_dialog_records.h"
#include "ui/kit/dialog.h"

// Control ids.
constexpr int kHaverImport = 975;
constexpr int kHaverLabel = 976;
constexpr int kHaverDatabase = 977;
constexpr int kHaverNames = 978;
constexpr int kCbocKeepFile = 1300;
constexpr int kCbocMerge = 1301;
constexpr int kCbocNames = 1302;
constexpr int kCbocOutputFile = 1303;
constexpr int kCbocStartYear = 1305;
constexpr int kCbocEndYear = 1306;
constexpr int kCbocHost = 1310;
constexpr int kCbocFtpUser = 1311;
constexpr int kCbocUser = 1312;
constexpr int kCbocPassword = 1313;
constexpr int kCbocProject = 1314;
constexpr int kCbocDatabase = 1315;
constexpr int kCbocInputPath = 1316;
constexpr int kCbocDataPath = 1317;
constexpr int kCbocDisplayLog = 1319;
constexpr int kCbocStatusFile = 1320;
constexpr int kCbocPollingDelay = 1321;
constexpr int kCbocPasswordButton = 998;
constexpr int kCbocConfigureButton = 999;

class HaverDialog : public TDialog {
public:
    explicit HaverDialog(HaverDialogForm* form) : TDialog(nullptr, "IO_Haver"), form_(form) {}
    bool DoDataExchange(bool save) override;
    void OnControlChanged(const DialogControl& control) override;

private:
    HaverDialogForm* form_;
};

class FtpConfigDialog : public TDialog {
public:
    explicit FtpConfigDialog(CbocConfigForm* form) : TDialog(nullptr, "FtpConfigDlg"), form_(form) {}
    bool DoDataExchange(bool save) override;

private:
    CbocConfigForm* form_;
};

class FtpPasswordDialog : public TDialog {
public:
    explicit FtpPasswordDialog(CbocCredentialsForm* form) : TDialog(nullptr, "FtpPasswordDlg"), form_(form) {}
    bool DoDataExchange(bool save) override;

private:
    CbocCredentialsForm* form_;
};

// The fetch dialog; picking a database takes effect at once, and the two
// buttons run the password and configuration dialogs.
class FtpFetchDialog : public TDialog {
public:
    explicit FtpFetchDialog(CbocFetchForm* form) : TDialog(nullptr, "FtpFetchDlg"), form_(form) {}
    bool DoDataExchange(bool save) override;
    bool OnCommand(int id) override;
    void OnControlChanged(const DialogControl& control) override;

private:
    CbocFetchForm* form_;
};

// The runners of the vendor services' dialogs.
void RegisterVendorDialogsWithTheKit();
