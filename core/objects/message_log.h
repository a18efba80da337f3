// MessageLog, the text object into which a model writes the progress and
// messages of its work, shown in the model's window or in one of its own.
#pragma once

#include "core/objects/text_object.h"

class vstring;

// The windows a message log shows itself in; the window framework and the
// model layer register their own. Without them no window opens and the log
// only collects its lines.
struct MessageLogWindowAccess {
    // The open window of a model, or null when it has none.
    void* (*ModelWindow)(void* model) = nullptr;
    // Opens a new window on a text object; gives the window and its editor.
    void* (*OpenTextWindow)(TextObject* text, void** editorOut) = nullptr;
    // Shows the log in the model's window; gives that window's editor.
    void* (*ShowInModelWindow)(void* model, TextObject* log) = nullptr;
    // Empties an editor.
    void (*ClearEditor)(void* editor) = nullptr;
    // Repaints a window the log opened for itself.
    void (*RefreshWindow)(void* window) = nullptr;
    // Brings a model's window to the top.
    void (*BringToTop)(void* window) = nullptr;
    // Shows the model's own view again in its window.
    void (*RestoreModelView)(void* model) = nullptr;
};
void RegisterMessageLogWindowAccess(const MessageLogWindowAccess& access);

class MessageLog : public TextObject {
public:
    static constexpr int kDefaultMaximumLine = 128;

    // A log of a model (or of none); `shown` and `ownWindow` say where
    // Begin shows it.
    MessageLog(void* model, bool shown, bool ownWindow);

    // Starts a run: opens or reuses a window when asked to show (not while
    // an error is pending), empties the text and enables the log.
    void Begin(bool show);
    // Appends a line (cut to the maximum with " ..." appended; -1 means the
    // log's maximum), also into the attached editor. A pending error is set
    // aside meanwhile. Nothing while the log is not enabled.
    void AddMessage(const vstring& text, int maximum = -1);
    // The first line of a sample's description.
    void AddSampleLine(const vstring& sampleDescription);
    // The date and time header.
    void AddDateTimeLine();
    // Ends the run: the block is trimmed to the text and the windows
    // refreshed; the editor is forgotten.
    void End();

    bool Enabled() const { return enabled_; }
    void* Model() const { return model_; }

private:
    void* model_ = nullptr;
    bool enabled_ = false;
    int maximumLine_ = kDefaultMaximumLine;
    void* ownWindow_ = nullptr;
    bool ownWindowSwitch_ = false;
    bool shownInModelWindow_ = false;
};
