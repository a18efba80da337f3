// The application object's start-up, idle quit and shutdown.
#include "ui/shell/ostrel_app.h"
#include "platform/help_library.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "command/command_processor.h"
#include "command/quit_request.h"
#include "core/settings/program_settings.h"
#include "core/settings/settings_keys.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/vstring.h"
#include "numerics/random/rnd_gen.h"
#include "ui/integration/command_line_file.h"
#include "ui/integration/document_types.h"
#include "ui/integration/drop_target.h"
#include "ui/kit/class_descriptors.h"
#include "ui/kit/file_dialog.h"
#include "ui/shell/ostrel_frame.h"
#include "ui/kit/shared_edit_buffer.h"
#include "ui/kit/shell_utilities.h"
#include "ui/kit/status_bar.h"

namespace {

// The splash bitmap's size.
constexpr int kSplashWidth = 400;
constexpr int kSplashHeight = 250;

void Wait(bool really, int milliseconds) {
    if (really) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace

OstrelApp& TheOstrelApp() {
    static OstrelApp app;
    return app;
}

// The release has to come first: assigning a fresh object clears resourcesMade_, and
// ReleaseResources would then return early and leave the class descriptors unreleased. The font
// query set through SetFontFaceQuery goes as well.
void OstrelApp::Reset() {
    ReleaseResources();
    *this = OstrelApp{};
    TheAppResources() = AppResources{};
}

// --- start-up --------------------------------------------------------------------------

int OstrelApp::InitInstance(const AppStartInfo& info) {
    const bool minimisedNoActivate = info.showState == kStartMinimisedNoActivate;
    if (!minimisedNoActivate) {
        // On a 1024 x 768 screen this puts the splash at (1024 - 400) / 2 = 312 and (768 - 250) /
        // 2 = 259.
        const int left = (ScreenMetrics().Metric(SystemMetric::kScreenWidth) - kSplashWidth) / 2;
        const int top = (ScreenMetrics().Metric(SystemMetric::kScreenHeight) - kSplashHeight) / 2;
        splash_ = SplashWindow{};
        splash_.rect = MakeRect(left, top, kSplashWidth, kSplashHeight);
        splashShown_ = true;
        splashChanged_ = info.splashChanged;
        // The callback receives a pointer to the member splash_, not to a local, so it stays
        // usable until the closing call with null.
        if (splashChanged_) splashChanged_(&splash_);
        Wait(info.desktop, 300);
    }
    ClearSharedEditBuffer();

    // The frame's creation: the status bar, then the resources.
    TOstrelFrame& frame = TheOstrelFrame();
    frame.exists = true;
    InitApplicationResources();
    if (info.desktop) {
        // Only a desktop start speaks for the desktop's associations.
        RegisterDocumentTypes(false);
        TheDropTarget().Register(&frame);
        ShowStatusMessage("Welcome to Ostrel");
    }

    const int maximise = GetProgramSettings().ReadInt(kSectionPosition, kKeyMax, 1);
    // Without a stored setting the default 1 maximises the frame. A minimised start overrides the
    // setting.
    frame.maximised = maximise != 0 && !minimisedNoActivate;
    frame.minimised = minimisedNoActivate;
    frame.RepaintMainFrame();
    if (ErrorCode() != 0) ShowError();

    if (splashShown_) {
        Wait(info.desktop, 500);
        CloseSplashWindow();
    }
    if (!info.commandLine.empty()) {
        const std::string command = CommandLineToCommand(info.commandLine);
        CloseSplashWindow();
        // An empty result for a non-empty command line counts as a failed translation, so the
        // error is shown and nothing is run.
        if (command.empty()) ShowError();
        else ExecuteCommand(vstring(command.c_str()), nullptr, true);
    }
    // The front end's splash view is its own after start-up.
    splashChanged_ = nullptr;
    return 1;
}

int OstrelApp::InitApplicationResources() {
    AppMetrics metrics;
    // With no query set the face counts as installed, and Tahoma is used.
    metrics.fallbackFace = fontFaceQuery_ && !fontFaceQuery_("Tahoma");
    metrics.dialogFace = metrics.fallbackFace ? "Helv" : "Tahoma";
    FontDescription description;
    description.faceName = metrics.dialogFace;
    description.height = 8;
    description.weight = 400;
    InvalidateFontMetricsCache();
    const UiFont font = ScreenMetrics().MakeFont(description);
    // Measuring all ten digits gives an average, rounded down: a text width of 57 pixels gives 5.
    metrics.digitWidth = ScreenMetrics().TextWidth(font, "0123456789", 10) / 10;
    metrics.charHeight = ScreenMetrics().TextHeight(font);
    metrics.rowHeight = metrics.charHeight + 6;
    // The extra pixel applies to the fallback face only, and 6 is the floor: a digit width of 6
    // gives 7 with Helv and 6 with Tahoma.
    metrics.buttonMargin = std::max(6, metrics.digitWidth + (metrics.fallbackFace ? 1 : 0));
    AppResources& resources = TheAppResources();
    resources.metrics = metrics;

    StartRandomGenerators();
    resources.openTypeCodes.clear();
    resources.saveTypeCodes.clear();
    BuildWorkfileTypeFilter(true, &resources.openTypeCodes);
    BuildWorkfileTypeFilter(false, &resources.saveTypeCodes);
    MakeClassDescriptors();
    // This flag is what lets ReleaseResources do its main work, so it is set only after everything
    // has been made.
    resourcesMade_ = true;
    return 1;
}

// The flag falls before the callback runs, so Splash() already gives null inside it. A repeated
// call, as InitInstance may make, notifies nobody.
void OstrelApp::CloseSplashWindow() {
    const bool shown = splashShown_;
    splashShown_ = false;
    if (shown && splashChanged_) splashChanged_(nullptr);
}

// --- idle and quit ---------------------------------------------------------------------

int OstrelApp::OnIdle(int) {
    // Kind 0 means no request and kind 2 quits quietly; any other kind lets QueryClose ask its
    // questions.
    if (const int kind = QuitRequestKind()) PerformQuit(kind == 2);
    return 0;
}

bool OstrelApp::IsIdleMessage(unsigned message) {
    // Both ends of the mouse range are included. 0x200, just below it, still counts as an idle
    // message.
    if (message == 0x111 || message == 0x102 || (message >= 0x201 && message <= 0x20A)) return false;
    return true;
}

// Quiet mode works by borrowing programRunning, which QueryClose reads to skip the question about
// changed workfiles. Both ways out put the earlier value back.
void OstrelApp::PerformQuit(bool quiet) {
    CommandProcessor& processor = TheCommandProcessor();
    const int wasRunning = processor.programRunning;
    // A program's EXIT closes as a running program does: without questions.
    if (quiet) processor.programRunning = 1;
    TOstrelFrame& frame = TheOstrelFrame();
    if (frame.exists && !frame.QueryClose()) {
        processor.programRunning = wasRunning;
        // Without this, the next OnIdle would find the same request and ask again.
        CancelQuitRequest();
        return;
    }
    processor.programRunning = wasRunning;
    if (frame.exists) {
        frame.Shutdown();
        frame.exists = false;
    }
    quitPosted_ = true;
}

// --- shutdown --------------------------------------------------------------------------

void OstrelApp::ReleaseResources() {
    // This stands before the guard, so it runs on every call, even if the resources were never
    // made.
    ReleaseObjectListFont();
    if (!resourcesMade_) return;
    resourcesMade_ = false;
    ReleaseClassDescriptors();
    TheAppResources().openTypeCodes.clear();
    TheAppResources().saveTypeCodes.clear();
    ClearSharedEditBuffer();
    WWHelp_Shutdown();
}

int OstrelApp::ExitInstance() {
    ReleaseResources();
    return 0;
}
