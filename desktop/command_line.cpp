// The desktop's command road and the plain command strip.
#include "desktop/command_line.h"

#include <QApplication>
#include <QCursor>

#include <algorithm>

#include "command/command_processor.h"
#include "command/program/program_executor.h"
#include "core/text/vstring.h"
#include "desktop/event_pump.h"
#include "ui/busy_cursor.h"
#include "ui/dialog.h"
#include "ui/ostrel_frame.h"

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

// --- plain strip ----------------------------------------------------------------------

void PlainCommandStrip::SetTextAndCaret(const std::string& text, int caret) {
    text_ = text;
    caret_ = std::clamp(caret, 0, static_cast<int>(text_.size()));
}

void PlainCommandStrip::Append(const std::string& text) {
    if (!text_.empty() && text_.back() != '\n') text_ += '\n';
    text_ += text;
    caret_ = static_cast<int>(text_.size());
}

void PlainCommandStrip::Enter() {
    const size_t caret = static_cast<size_t>(caret_);
    const size_t start = caret == 0 ? 0 : text_.rfind('\n', caret - 1);
    const size_t lineStart = start == std::string::npos || caret == 0 ? 0 : start + 1;
    size_t lineEnd = text_.find('\n', caret);
    const bool lastLine = lineEnd == std::string::npos;
    if (lastLine) lineEnd = text_.size();
    const std::string line = text_.substr(lineStart, lineEnd - lineStart);
    // A line from higher up is copied to the bottom before it runs.
    if (!lastLine && !line.empty()) {
        if (!text_.empty() && text_.back() != '\n') text_ += '\n';
        text_ += line;
    }
    if (!text_.empty() && text_.back() != '\n') text_ += '\n';
    caret_ = static_cast<int>(text_.size());
    if (!line.empty()) ExecuteDesktopCommandLine(line);
}
