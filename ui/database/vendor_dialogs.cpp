// The vendor data services' dialogs (their templates are
// templates/vendor_dialogs.dlg).
#include "ui/database/vendor_dialogs.h"

#include "ui/kit/dialog_runners.h"

namespace {

void ExchangeBool(TDialog& dialog, bool save, int id, bool& value) {
    int check = value ? 1 : 0;
    ExchangeCheck(dialog, save, id, check);
    value = check != 0;
}

int Ended(int code) { return code == kIdOk ? kDialogOk : kDialogCancel; }

int AskHaver(HaverDialogRecord& record) { return Ended(RunModalDialog(new HaverDialog(&record.form), 1)); }
int ConfigureCboc(CbocConfigRecord& record) { return Ended(RunModalDialog(new FtpConfigDialog(&record.form), 1)); }
int AskCbocCredentials(CbocCredentialsRecord& record) {
    return Ended(RunModalDialog(new FtpPasswordDialog(&record.form), 1));
}
int AskCbocRequest(CbocFetchRecord& record) { return Ended(RunModalDialog(new FtpFetchDialog(&record.form), 1)); }

}  // namespace

bool HaverDialog::DoDataExchange(bool save) {
    ExchangeEditString(*this, save, kHaverDatabase, form_->database, 511);
    ExchangeEditString(*this, save, kHaverNames, form_->names, 511);
    if (!save) {
        SetControlValue(kHaverImport, form_->import ? 1 : 0);
        SetControlValue(kHaverLabel, form_->import ? 0 : 1);
    } else {
        form_->import = Control(kHaverImport).value != 0;
    }
    return true;
}

void HaverDialog::OnControlChanged(const DialogControl& control) {
    // The two choices exclude each other.
    if (control.value != 1) return;
    if (control.id == kHaverImport) SetControlValue(kHaverLabel, 0);
    if (control.id == kHaverLabel) SetControlValue(kHaverImport, 0);
}

bool FtpConfigDialog::DoDataExchange(bool save) {
    ExchangeEditString(*this, save, kCbocHost, form_->hostName, 255);
    ExchangeEditString(*this, save, kCbocFtpUser, form_->ftpUserName, 255);
    ExchangeEditString(*this, save, kCbocInputPath, form_->inputPath, 255);
    ExchangeEditString(*this, save, kCbocDataPath, form_->outputPath, 255);
    ExchangeEditString(*this, save, kCbocStatusFile, form_->statusFile, 255);
    ExchangeEditString(*this, save, kCbocPollingDelay, form_->pollingDelay, 3);
    return true;
}

bool FtpPasswordDialog::DoDataExchange(bool save) {
    ExchangeEditString(*this, save, kCbocUser, form_->userName, 255);
    ExchangeEditString(*this, save, kCbocProject, form_->project, 255);
    ExchangeEditString(*this, save, kCbocPassword, form_->password, 255);
    return true;
}

bool FtpFetchDialog::DoDataExchange(bool save) {
    ExchangeEditString(*this, save, kCbocNames, form_->names, 255);
    ExchangeEditString(*this, save, kCbocStartYear, form_->startYear, 11);
    ExchangeEditString(*this, save, kCbocEndYear, form_->endYear, 11);
    ExchangeEditString(*this, save, kCbocOutputFile, form_->outputFile, 255);
    if (!save) {
        SetControlItems(kCbocDatabase, form_->databases);
        SetControlValue(kCbocDatabase, form_->chosen);
    }
    ExchangeBool(*this, save, kCbocKeepFile, form_->keepFiles);
    ExchangeBool(*this, save, kCbocDisplayLog, form_->displayLog);
    ExchangeBool(*this, save, kCbocMerge, form_->mergeData);
    return true;
}

bool FtpFetchDialog::OnCommand(int id) {
    if (id == kCbocPasswordButton) {
        if (form_->askCredentials) form_->askCredentials();
        return true;
    }
    if (id == kCbocConfigureButton) {
        if (form_->configure) form_->configure();
        return true;
    }
    return TDialog::OnCommand(id);
}

void FtpFetchDialog::OnControlChanged(const DialogControl& control) {
    if (control.id == kCbocDatabase && control.value >= 0) form_->chosen = control.value;
}

void RegisterVendorDialogsWithTheKit() {
    RegisterDialogRunner("IO_Haver", TypedRunner<HaverDialogRecord, AskHaver>);
    RegisterDialogRunner("FtpConfigDlg", TypedRunner<CbocConfigRecord, ConfigureCboc>);
    RegisterDialogRunner("FtpPasswordDlg", TypedRunner<CbocCredentialsRecord, AskCbocCredentials>);
    RegisterDialogRunner("FtpFetchDlg", TypedRunner<CbocFetchRecord, AskCbocRequest>);
}
