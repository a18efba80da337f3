// The breakpoint test dialogs: the Chow dialog ("EQ_TEST_CHOW_CONST",
// "EQ_TEST_CHOW_VARY") over the breakpoint record of the Chow breakpoint,
// factor breakpoint and Chow forecast tests, and the Quandt-Andrews dialog
// ("EQ_TEST_QUANDT_CONST", "EQ_TEST_QUANDT_VARY") over its record. Both
// only edit their records; the test validates and runs afterwards.
#pragma once

#include <string>

#include "estimation/equation/diagnostics/breakpoint_tests.h"
#include "ui/kit/dialog.h"

enum BreakpointDialogControl : int {
    kChowBreakpointEdit = 101,
    kChowPrompt = 103,
    kChowVaryingEdit = 104,
    kChowVaryingGroup = 107,
    kQuandtTrimmingCombo = 100,
    kQuandtVaryingEdit = 108,
    kQuandtLrEdit = 109,
    kQuandtWaldEdit = 111,
    kQuandtWaldLabel = 112,
    kQuandtLrLabel = 114,
    kQuandtVaryingLabel = 115,
    kQuandtVaryingGroup = 116,
};

class ChowDlg : public TDialog {
public:
    ChowDlg(TBaseWindow* owner, const char* templateName, BreakpointSpec& spec);
    int OnInitDialog() override;
    // Saving refuses (the dialog stays open) a text longer than its edit
    // holds: 255 characters of breakpoints, 1,023 of varying regressors.
    bool DoDataExchange(bool save) override;

private:
    BreakpointSpec& spec_;
};

class AndrewsDlg : public TDialog {
public:
    AndrewsDlg(TBaseWindow* owner, const char* templateName, QuandtSpec& spec);
    int OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    // Reads the controls and sets the trimming percentage from the chosen
    // entry.
    void OnOK() override;

private:
    std::string templateName_;
    QuandtSpec& spec_;
};

// The runners through which the tests run the dialogs.
void RegisterBreakpointDialogsWithTheKit();
