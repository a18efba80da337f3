// OXDropTarget, the main frame's target of files dropped from the desktop:
// a drop becomes one OPEN or RUN command per file, run from the message
// loop by a one-shot timer once the drop itself has returned.
#pragma once

#include <string>
#include <vector>

class OleDataObject;
// The kit's main frame; the drop target only keeps its address.
class ShellFrame;

// The timer that runs a drop's commands.
inline constexpr unsigned long kDropTimerId = 1000;

// Drop effects answered to the source.
enum DropEffect { kDropEffectNone = 0, kDropEffectCopy = 1 };

class OXDropTarget {
public:
    // 1 once registered for the window (remembered).
    int Register(ShellFrame* frame);
    void Revoke();
    ShellFrame* Window() const { return window_; }

    // A drag is taken (copy) only while no long computation pumps
    // messages, no earlier drop waits for its commands, and the data
    // offers file names.
    int DragEnter(const OleDataObject& data);
    int DragOver() const { return effect_; }
    void DragLeave();
    // The commands of the dropped files are kept and the timer started;
    // the effect answered (none for a drop that was not taken).
    int Drop(const OleDataObject& data);
    bool DragInProgress() const { return dragging_; }

private:
    ShellFrame* window_ = nullptr;
    bool dragging_ = false;
    bool offersFileName_ = false;
    int effect_ = kDropEffectNone;
};

OXDropTarget& TheDropTarget();

// The commands the last drop left to run, in drop order.
const std::vector<std::string>& PendingDropCommands();
// What the timer does: the commands run through the command processor,
// errors shown, and the pending list is emptied.
void RunPendingDropCommands();
