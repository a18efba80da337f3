// The desktop's command road and the command window behind the strip.
#include "desktop/command_line.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "command/command_processor.h"
#include "command/program/program_executor.h"
#include "core/text/vstring.h"
#include "desktop/event_pump.h"
#include "ui/kit/busy_cursor.h"
#include "core/settings/program_settings.h"
#include "ui/kit/dialog.h"
#include "ui/shell/ostrel_frame.h"
#include "ui/text/text_window.h"

namespace {

int commandDepth = 0;

// The state of one running command, restored on every path.
class CommandScope {
public:
    CommandScope() {
        ++commandDepth;
        TheBusyCursor().Push();
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~CommandScope() {
        QApplication::restoreOverrideCursor();
        TheBusyCursor().Pop();
        --commandDepth;
    }
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;
};

}  // namespace

bool DesktopCommandRunning() { return commandDepth > 0; }

std::string DesktopCommandRefusal() {
    if (commandDepth > 0) return "a command is running";
    if (TheCommandProcessor().programRunning) return "a program is running";
    if (ModalDepth() > 0) return "a dialog is open";
    if (DataTransferBusyCount() > 0) return "data is being transferred";
    return "";
}

bool RunDesktopCommand(const std::function<void()>& work) {
    if (!DesktopCommandRefusal().empty()) return false;
    {
        CommandScope running;
        work();
    }
    DesktopCommandEnded();
    return true;
}

bool ExecuteDesktopCommandLine(const std::string& line) {
    return RunDesktopCommand([&line] { ExecuteCommandWindowLine(vstring(line.c_str())); });
}

// --- the command window behind the strip ------------------------------------------------

namespace {

QWidget* CommandStripWidget() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* strip = top->findChild<QWidget*>("command-strip")) return strip;
    return nullptr;
}

void FocusNow(QWidget* strip) {
    if (!strip || !strip->isVisible()) return;
    strip->window()->activateWindow();
    strip->setFocus(Qt::OtherFocusReason);
}

}  // namespace

void FocusCommandStrip() {
    QPointer<QWidget> strip = CommandStripWidget();
    FocusNow(strip);
    // A window the command opened is activated when its show is handled,
    // after this: the focus comes back once that is done.
    QTimer::singleShot(0, strip, [strip] { FocusNow(strip); });
}

namespace {

class DesktopCommandWindow : public CommandWindow {
public:
    void OnCommandLine(const std::string& line) override {
        RunDesktopCommand([this, &line] { CommandWindow::OnCommandLine(line); });
        if (GetProgramSettings().Option(kKeyCommandFocus6)) FocusCommandStrip();
    }
};

}  // namespace

CommandWindowStrip::CommandWindowStrip() : window_(new DesktopCommandWindow) { window_->CreateFrame(true); }

CommandWindowStrip::~CommandWindowStrip() { window_->DestroyAndUnregister(); }

TEditClient& CommandWindowStrip::Client() { return window_->Client(); }

void CommandWindowStrip::Resize(int width, int height) {
    // The splitter below the view drags it; the window's own strip at its
    // bottom shows the active mark, and the pane takes the rest.
    window_->Resize(width, height);
}

int CommandWindowStrip::StripHeight() const { return window_->StripHeight(); }

bool CommandWindowStrip::StripShowsActive() const { return window_->StripShowsActive(); }

bool CommandWindowStrip::UpdateActiveMark() {
    const int before = window_->StripRepaints();
    window_->UpdateActiveMark();
    return window_->StripRepaints() != before;
}
