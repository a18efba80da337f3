// The kit's start-up and its implementation of the error channel's display.
#include "ui/kit/window_kit.h"

#include "ui/kit/shell_settings.h"

#include "core/text/error_display.h"
#include "ui/kit/base_window.h"
#include "ui/kit/frontend.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"
#include "ui/kit/message_box.h"
#include "ui/kit/shell_services.h"
#include "ui/kit/shell_utilities.h"
#include "ui/templates/dialog_template_text.h"
#include "ui/kit/status_bar.h"
#include "ui/kit/sub_window.h"

namespace {

struct ErrorLogWindow {
    bool made = false;
    std::string text;
};
ErrorLogWindow errorLog;

void ShowMessageDialog(void* owner, const char* templateName, const char* text) {
    auto* window = static_cast<TBaseWindow*>(owner);
    if (window) ShowMsgDialogFor(window, templateName, text, 1, 0);
    else ShowMsgDialog(templateName, text, 1, 0);
}

void RefreshStatusBar(bool clearMessage) { TheStatusBar().Refresh(clearMessage); }

void AppendToErrorLog(const char* text) {
    errorLog.made = true;
    errorLog.text += text ? text : "";
    if (text) CurrentFrontend().ShowErrorLogLine(text);
}

void Beep() { ShellBeep(); }

}  // namespace

const std::string& ErrorLogText() { return errorLog.text; }
bool ErrorLogWindowMade() { return errorLog.made; }
void ClearErrorLogWindow() {
    errorLog.made = false;
    errorLog.text.clear();
}

void StartWindowKit(DialogMode mode) {
    // The kit is the error channel's whole display; it replaces the core's
    // terminal beep.
    ErrorDisplay display;
    display.ShowMessageDialog = ShowMessageDialog;
    display.ShowOutOfMemoryMessage = ShowOutOfMemoryBox;
    display.RefreshStatusBar = RefreshStatusBar;
    display.AppendToErrorLog = AppendToErrorLog;
    display.Beep = Beep;
    RegisterErrorDisplay(display);

    RegisterShellDialogTemplates();
    // The templates written as data files beside each part of the kit.
    RegisterEmbeddedDialogTemplates();
    // The libraries below ask for their dialogs through the host.
    RegisterKitDialogHost();
    RegisterObjectWindowServices();
    StartStatusBarService();
    InvalidateFontMetricsCache();

    if (mode == DialogMode::kTerminal) {
        static TerminalFrontend terminal(stdin, stdout);
        SetFrontend(&terminal);
    } else {
        SetFrontend(nullptr);
        DefaultScriptedFrontend().SetErrorLogStream(stderr);
    }
    TheStatusBar().SetMessage("Welcome to Ostrel");
}
