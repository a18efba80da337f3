// The terminal shell's side of the hooks that the settings store and the
// object layer keep for the window framework: there is no main frame to
// place, the screen is taken at 96 pixels per inch, the table cell default
// lives here, and the object filter dialog is registered.
#include "core/objects/object_filter.h"
#include "core/settings/settings_access.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "ui/kit/dialog_runners.h"
#include "ui/shell/object_filter_dialog.h"
#include "ui/shell/ui_startup.h"

namespace {

// The shell has no main frame: nothing is placed, saved or repainted, and
// the fonts are the settings' own records.
void CreateAppFont(int, const FontRecord&) {}
int SystemMessageFont(FontRecord*) { return 0; }
int PixelsPerInch() { return 96; }
void LoadPrintSettings() {}
int FrameExists() { return 0; }
int FrameIsMaximized() { return 0; }
int FrameIsMinimized() { return 0; }
void GetFrameRect(FrameRect* rect) { *rect = FrameRect(); }
void PlaceFrame(const FrameRect&, int, int) {}
int GetFrameEdVirt() { return 72; }
void GetWorkArea(FrameRect* area) { *area = {0, 0, 1024, 768}; }
int GetNearestMonitorWorkArea(const FrameRect&, FrameRect*) { return 0; }
void RepaintMainFrame() {}

// The default cell format of new tables: nine fixed characters, justified
// high 2 and low 1, until the settings store reads the saved one.
int defaultNumberFormat = 25;
int defaultJustificationHigh = 2;
int defaultJustificationLow = 1;

int GetNumberFormat() { return defaultNumberFormat; }
void SetNumberFormat(int word) { defaultNumberFormat = word; }
void GetJustification(int* high, int* low) {
    *high = defaultJustificationHigh;
    *low = defaultJustificationLow;
}
void SetJustification(int high, int low) {
    defaultJustificationHigh = high;
    defaultJustificationLow = low;
}

}  // namespace

void RegisterShellHooks() {
    ShellSettingsAccess shell;
    shell.CreateAppFont = CreateAppFont;
    shell.SystemMessageFont = SystemMessageFont;
    shell.PixelsPerInch = PixelsPerInch;
    shell.LoadPrintSettings = LoadPrintSettings;
    shell.FrameExists = FrameExists;
    shell.FrameIsMaximized = FrameIsMaximized;
    shell.FrameIsMinimized = FrameIsMinimized;
    shell.GetFrameRect = GetFrameRect;
    shell.PlaceFrame = PlaceFrame;
    shell.GetFrameEdVirt = GetFrameEdVirt;
    shell.GetWorkArea = GetWorkArea;
    shell.GetNearestMonitorWorkArea = GetNearestMonitorWorkArea;
    shell.RepaintMainFrame = RepaintMainFrame;
    shell.GetNumberFormat = GetNumberFormat;
    shell.SetNumberFormat = SetNumberFormat;
    shell.GetJustification = GetJustification;
    shell.SetJustification = SetJustification;
    RegisterShellSettingsAccess(shell);

    RegisterDialogRunner("OBJ_FILTER", TypedRunner<ObjectFilterRecord, RunObjectFilterDialog>);
}

