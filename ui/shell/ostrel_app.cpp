// The application object's start-up, idle quit and shutdown, and the
// command built for a file named on the command line.
#include "ui/shell/ostrel_app.h"
#include "platform/help_library.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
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
#include "ui/desktop/document_types.h"
#include "ui/desktop/drop_target.h"
#include "ui/shell/class_descriptors.h"
#include "ui/kit/file_dialog.h"
#include "ui/shell/ostrel_frame.h"
#include "ui/kit/shared_edit_buffer.h"
#include "ui/kit/shell_utilities.h"
#include "ui/kit/status_bar.h"

namespace {

// The splash bitmap's size.
constexpr int kSplashWidth = 400;
constexpr int kSplashHeight = 250;

bool PathExists(const std::string& path) {
    struct stat status;
    return !path.empty() && ::stat(path.c_str(), &status) == 0;
}

// Removes one pair of enclosing double quotes.
std::string Dequote(const std::string& text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
    return text;
}

std::string TrimLeft(const std::string& text) {
    size_t at = text.find_first_not_of(" \t");
    return at == std::string::npos ? std::string() : text.substr(at);
}

void Wait(bool really, int milliseconds) {
    if (really) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace

OstrelApp& TheOstrelApp() {
    static OstrelApp app;
    return app;
}

void OstrelApp::Reset() {
    ReleaseResources();
    *this = OstrelApp{};
}

// --- command line ----------------------------------------------------------------------

bool ParseCommandLine(const std::string& commandLine, CommandLineCommand* command) {
    *command = CommandLineCommand{};
    const std::string text = Dequote(Dequote(commandLine));
    std::string file;
    std::string arguments;
    const bool wholeNamesFile = PathExists(text);
    if (wholeNamesFile) {
        file = text;
    } else {
        // The first word, a quoted one kept whole.
        size_t end = 0;
        if (!text.empty() && text[0] == '"') {
            end = text.find('"', 1);
            end = end == std::string::npos ? text.size() : end + 1;
        } else {
            end = text.find_first_of(" \t");
            if (end == std::string::npos) end = text.size();
        }
        file = Dequote(text.substr(0, end));
        arguments = TrimLeft(text.substr(end));
    }
    if (file.find('"') != std::string::npos) {
        SetErrorWithChars(kErrorPathHoldsQuote, file.c_str(), "");
        return false;
    }
    const size_t slash = file.find_last_of('/');
    const size_t dot = file.find_last_of('.');
    std::string extension;
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) extension = file.substr(dot);
    for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string quoted = "\"" + file + "\"";
    command->path = file;
    command->run = extension == ".PRG" || (extension.empty() && !wholeNamesFile);
    if (command->run) {
        command->arguments = arguments;
        command->text = "RUN " + quoted + (arguments.empty() ? "" : " " + arguments);
    } else {
        command->text = "OPEN(HISTORY) " + quoted;
    }
    return true;
}

std::string CommandLineToCommand(const std::string& commandLine) {
    CommandLineCommand command;
    if (!ParseCommandLine(commandLine, &command)) return std::string();
    return command.text;
}

// --- start-up --------------------------------------------------------------------------

int OstrelApp::InitInstance(const AppStartInfo& info) {
    const bool minimisedNoActivate = info.showState == kStartMinimisedNoActivate;
    if (!minimisedNoActivate) {
        const int left = (ScreenMetrics().Metric(SystemMetric::kScreenWidth) - kSplashWidth) / 2;
        const int top = (ScreenMetrics().Metric(SystemMetric::kScreenHeight) - kSplashHeight) / 2;
        splash_ = SplashWindow{};
        splash_.rect = MakeRect(left, top, kSplashWidth, kSplashHeight);
        splashShown_ = true;
        splashChanged_ = info.splashChanged;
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
        if (command.empty()) ShowError();
        else ExecuteCommand(vstring(command.c_str()), nullptr, true);
    }
    // The front end's splash view is its own after start-up.
    splashChanged_ = nullptr;
    return 1;
}

int OstrelApp::InitApplicationResources() {
    AppMetrics metrics;
    metrics.fallbackFace = fontFaceQuery_ && !fontFaceQuery_("Tahoma");
    metrics.dialogFace = metrics.fallbackFace ? "Helv" : "Tahoma";
    FontDescription description;
    description.faceName = metrics.dialogFace;
    description.height = 8;
    description.weight = 400;
    InvalidateFontMetricsCache();
    const UiFont font = ScreenMetrics().MakeFont(description);
    metrics.digitWidth = ScreenMetrics().TextWidth(font, "0123456789", 10) / 10;
    metrics.charHeight = ScreenMetrics().TextHeight(font);
    metrics.rowHeight = metrics.charHeight + 6;
    metrics.buttonMargin = std::max(6, metrics.digitWidth + (metrics.fallbackFace ? 1 : 0));
    metrics_ = metrics;

    StartRandomGenerators();
    openTypeCodes_.clear();
    saveTypeCodes_.clear();
    BuildWorkfileTypeFilter(true, &openTypeCodes_);
    BuildWorkfileTypeFilter(false, &saveTypeCodes_);
    MakeClassDescriptors();
    resourcesMade_ = true;
    return 1;
}

void OstrelApp::CloseSplashWindow() {
    const bool shown = splashShown_;
    splashShown_ = false;
    if (shown && splashChanged_) splashChanged_(nullptr);
}

// --- idle and quit ---------------------------------------------------------------------

int OstrelApp::OnIdle(int) {
    if (const int kind = QuitRequestKind()) PerformQuit(kind == 2);
    return 0;
}

bool OstrelApp::IsIdleMessage(unsigned message) {
    if (message == 0x111 || message == 0x102 || (message >= 0x201 && message <= 0x20A)) return false;
    return true;
}

void OstrelApp::PerformQuit(bool quiet) {
    CommandProcessor& processor = TheCommandProcessor();
    const int wasRunning = processor.programRunning;
    // A program's EXIT closes as a running program does: without questions.
    if (quiet) processor.programRunning = 1;
    TOstrelFrame& frame = TheOstrelFrame();
    if (frame.exists && !frame.QueryClose()) {
        processor.programRunning = wasRunning;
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
    ReleaseObjectListFont();
    if (!resourcesMade_) return;
    resourcesMade_ = false;
    ReleaseClassDescriptors();
    openTypeCodes_.clear();
    saveTypeCodes_.clear();
    ClearSharedEditBuffer();
    WWHelp_Shutdown();
}

int OstrelApp::ExitInstance() {
    ReleaseResources();
    return 0;
}
