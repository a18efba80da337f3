// The Options menu's dialogs of program-wide settings: file locations,
// windows and fonts, dates and frequency conversion, programs, estimation,
// the alphanumeric length and the advanced system settings. Each writes
// what it changed to the settings at once on OK.
#pragma once

#include <string>

#include "ui/kit/dialog.h"

// File locations ("GLOBAL_PATHS"): the data, settings, database settings,
// temporary, help and program folders.
class PathDialog : public TDialog {
public:
    // The six paths in the order data, settings, database, temporary, help,
    // program; the dialog edits them.
    explicit PathDialog(std::string* paths);
    bool DoDataExchange(bool save) override;

private:
    std::string* paths_;
};

class WinOptionDialog : public TDialog {
public:
    WinOptionDialog();
    bool DoDataExchange(bool save) override;
    bool OnCommand(int id) override;
    void OnControlChanged(const DialogControl& control) override;
};

class FreqConvDialog : public TDialog {
public:
    FreqConvDialog();
    bool DoDataExchange(bool save) override;
    void OnControlChanged(const DialogControl& control) override;
};

class ProgOptionDialog : public TDialog {
public:
    ProgOptionDialog();
    bool DoDataExchange(bool save) override;
    void OnControlChanged(const DialogControl& control) override;
};

class EstOptionsDialog : public TDialog {
public:
    EstOptionsDialog();
    bool DoDataExchange(bool save) override;
    void OnControlChanged(const DialogControl& control) override;
};

class AdvSysOptionsDialog : public TDialog {
public:
    AdvSysOptionsDialog();
    bool DoDataExchange(bool save) override;
    bool OnCommand(int id) override;

private:
    int reserveAtOpening_ = 0;
};

// The database storage defaults ("GLOBAL_DB_OPTIONS") over a storage word:
// how a group is stored (one object, separate objects, the series only or
// the definition only) and fetched (both, the series, the definition),
// whether each group store or fetch asks, and the precision of stored
// series. OK rebuilds the word from the choices; the bit the dialog does
// not show (compression) stays as it was.
class DBStorageOptionsDialog : public TDialog {
public:
    DBStorageOptionsDialog(int* word, const char* templateName);
    bool DoDataExchange(bool save) override;
    void OnControlChanged(const DialogControl& control) override;

private:
    int* word_;
};
// 1 on OK with the word updated, 0 otherwise (the word left).
int RunDBStorageOptionsDialog(int* word, const char* templateName);

// The dialog runs of the menu: each 1 on OK, 0 on Cancel.
int EditPaths();
int EditWindowOptions();
int EditFrequencyConversion();
int EditProgramOptions();
int EditEstimationOptions();
int EditAlphaTruncation();
int EditAdvancedSystemOptions();
// "Database Storage Defaults": the dialog on the "DB Storage Options" word,
// written on OK.
int EditDatabaseStorageDefaults();

// A font of the settings (editor, workfile, table or message box) through
// the font chooser; 1 when one was chosen and written.
int ChooseSettingsFont(int kind);

// The leading number of a text, as the dialogs read their edits: false
// when no digit (after blanks and a sign) starts it.
bool LeadingNumber(const std::string& text, double* value);

