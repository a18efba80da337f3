// The vendor data services' dialogs and their templates.
#include "ui/database/vendor_dialogs.h"

#include <initializer_list>
#include <utility>

#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"

namespace {

// Controls stacked from the top, the buttons along the bottom.
class Layout {
public:
    Layout(const char* name, const char* caption, int width, int height) {
        t_.name = name;
        t_.caption = caption;
        t_.clientWidth = width;
        t_.clientHeight = height;
    }
    Layout& Add(int id, ControlKind kind, const char* text, int width, int height = 16, int limit = 0) {
        DialogControl control = MakeControl(id, kind, text, MakeRect(10, y_, width, height));
        control.textLimit = limit;
        t_.controls.push_back(control);
        y_ += height + 6;
        return *this;
    }
    Layout& Buttons(std::initializer_list<std::pair<int, const char*>> buttons) {
        int x = 10;
        for (const auto& [id, text] : buttons) {
            t_.controls.push_back(MakeControl(id, id == kIdOk ? ControlKind::kDefaultButton : ControlKind::kButton,
                                              text, MakeRect(x, t_.clientHeight - 31, 90, 23)));
            x += 96;
        }
        return *this;
    }
    void Register() { RegisterDialogTemplate(t_); }

private:
    DialogTemplate t_;
    int y_ = 8;
};

void RegisterTemplates() {
    Layout("IO_Haver", "Haver Database", 380, 170)
        .Add(kHaverDatabase, ControlKind::kEdit, "Haver &database name", 360, 16, 511)
        .Add(kHaverNames, ControlKind::kEdit, "Haver &series name(s)", 360, 16, 511)
        .Add(kHaverImport, ControlKind::kRadioButton, "&Import to workfile", 300)
        .Add(kHaverLabel, ControlKind::kRadioButton, "Dis&play description on status line", 300)
        .Buttons({{kIdOk, "OK"}, {kIdCancel, "Cancel"}})
        .Register();
    Layout("FtpConfigDlg", "Configure CBOC options", 380, 220)
        .Add(kCbocHost, ControlKind::kEdit, "&Host name:", 360, 16, 255)
        .Add(kCbocFtpUser, ControlKind::kEdit, "&FTP username:", 360, 16, 255)
        .Add(kCbocInputPath, ControlKind::kEdit, "CBOC I&nput path:", 360, 16, 255)
        .Add(kCbocDataPath, ControlKind::kEdit, "CBOC D&ata path:", 360, 16, 255)
        .Add(kCbocStatusFile, ControlKind::kEdit, "&Status file:", 360, 16, 255)
        .Add(kCbocPollingDelay, ControlKind::kEdit, "Directory polling &Delay in seconds:", 60, 16, 3)
        .Buttons({{kIdOk, "OK"}, {kIdCancel, "Cancel"}})
        .Register();
    // The password edit masks what is typed when the front end draws it.
    Layout("FtpPasswordDlg", "CBOC User Identification", 320, 140)
        .Add(kCbocUser, ControlKind::kEdit, "&Username:", 300, 16, 255)
        .Add(kCbocProject, ControlKind::kEdit, "Project &ID:", 300, 16, 255)
        .Add(kCbocPassword, ControlKind::kEdit, "&Password:", 300, 16, 255)
        .Buttons({{kIdOk, "OK"}, {kIdCancel, "Cancel"}})
        .Register();
    Layout("FtpFetchDlg", "Fetch from CBOC", 420, 300)
        .Add(kCbocNames, ControlKind::kEdit, "Series &names:", 400, 48, 255)
        .Add(kCbocStartYear, ControlKind::kEdit, "&Start year (or all):", 100, 16, 11)
        .Add(kCbocEndYear, ControlKind::kEdit, "&End year (or all):", 100, 16, 11)
        .Add(kCbocDatabase, ControlKind::kComboBox, "CBOC &Database:", 200)
        .Add(kCbocOutputFile, ControlKind::kEdit, "&TSD output file:", 400, 16, 255)
        .Add(kCbocKeepFile, ControlKind::kCheckBox, "&Keep TSD Output file", 250)
        .Add(kCbocDisplayLog, ControlKind::kCheckBox, "&Display Log file", 250)
        .Add(kCbocMerge, ControlKind::kCheckBox, "&Merge data into current workfile", 250)
        .Buttons({{kIdOk, "&OK"}, {kIdCancel, "&Cancel"}, {kCbocPasswordButton, "ID - Password"},
                  {kCbocConfigureButton, "CBOC Configure"}})
        .Register();
}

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
    RegisterTemplates();
    RegisterDialogRunner("IO_Haver", TypedRunner<HaverDialogRecord, AskHaver>);
    RegisterDialogRunner("FtpConfigDlg", TypedRunner<CbocConfigRecord, ConfigureCboc>);
    RegisterDialogRunner("FtpPasswordDlg", TypedRunner<CbocCredentialsRecord, AskCbocCredentials>);
    RegisterDialogRunner("FtpFetchDlg", TypedRunner<CbocFetchRecord, AskCbocRequest>);
}
