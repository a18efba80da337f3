// Files dropped on the main frame.
#include "ui/integration/drop_target.h"

#include <climits>
#include <cstdlib>
#include <sstream>

#include "command/command_processor.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "platform/event_queue.h"
#include "ui/integration/command_line_file.h"
#include "ui/integration/ole_data_object.h"

namespace {

std::vector<std::string>& Pending() {
    static std::vector<std::string> commands;
    return commands;
}

// The long form of a path: absolute, with links and "." and ".." resolved
// when the file is there.
std::string LongPath(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

}  // namespace

OXDropTarget& TheDropTarget() {
    static OXDropTarget target;
    return target;
}

int OXDropTarget::Register(ShellFrame* window) {
    window_ = window;
    return window != nullptr;
}

void OXDropTarget::Revoke() {
    window_ = nullptr;
    DragLeave();
}

int OXDropTarget::DragEnter(const OleDataObject& data) {
    offersFileName_ = data.HasNamedFormat("FileName") != 0;
    effect_ = !IsPumpingMessages() && Pending().empty() && offersFileName_ ? kDropEffectCopy : kDropEffectNone;
    dragging_ = true;
    return effect_;
}

void OXDropTarget::DragLeave() {
    dragging_ = false;
    effect_ = kDropEffectNone;
}

int OXDropTarget::Drop(const OleDataObject& data) {
    const int effect = DragEnter(data);
    dragging_ = false;
    std::string names;
    if (effect != kDropEffectCopy || !data.GetNamedData("FileName", &names, nullptr)) {
        effect_ = kDropEffectNone;
        return kDropEffectNone;
    }
    std::istringstream in(names);
    std::string name;
    std::vector<std::string> commands;
    while (std::getline(in, name)) {
        if (name.empty()) continue;
        CommandLineCommand command;
        // The command line's rule: the long path in double quotes, RUN for a
        // program; a name that holds a double quote gives no command.
        if (!ParseCommandLine("\"" + LongPath(name) + "\"", &command)) {
            ClearError();
            continue;
        }
        commands.push_back(command.text);
    }
    effect_ = kDropEffectNone;
    if (commands.empty()) return kDropEffectNone;
    Pending() = commands;
    platform::PostEvent(platform::Event{platform::kMsgTimer, kDropTimerId, 0});
    return kDropEffectCopy;
}

const std::vector<std::string>& PendingDropCommands() { return Pending(); }

void RunPendingDropCommands() {
    const std::vector<std::string> commands = std::move(Pending());
    Pending().clear();
    for (const std::string& command : commands) ExecuteCommand(vstring(command.c_str()), nullptr, true);
}
