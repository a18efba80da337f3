// The message log of models.
#include "core/objects/message_log.h"

#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "core/text/vstring.h"

namespace {
MessageLogWindowAccess windows;
}  // namespace

void RegisterMessageLogWindowAccess(const MessageLogWindowAccess& access) { windows = access; }

MessageLog::MessageLog(void* model, bool shown, bool ownWindow)
    : TextObject(0), model_(model), enabled_(false), ownWindowSwitch_(ownWindow) {
    (void)shown;
}

void MessageLog::Begin(bool show) {
    SetEditor(nullptr);
    shownInModelWindow_ = false;
    if (show && !ErrorPending()) {
        void* modelWindow = (model_ && windows.ModelWindow) ? windows.ModelWindow(model_) : nullptr;
        void* editor = nullptr;
        if (ownWindowSwitch_ || !model_ || !modelWindow) {
            if (windows.OpenTextWindow) ownWindow_ = windows.OpenTextWindow(this, &editor);
        } else if (windows.ShowInModelWindow) {
            editor = windows.ShowInModelWindow(model_, this);
            shownInModelWindow_ = true;
        }
        if (editor && windows.ClearEditor) windows.ClearEditor(editor);
        SetEditor(editor);
    }
    SetText("");
    enabled_ = true;
}

void MessageLog::AddMessage(const vstring& text, int maximum) {
    if (!enabled_) return;
    SavedError saved;
    if (maximum < 0) maximum = maximumLine_;
    vstring line(text);
    if (line.Length() > maximum) {
        line.Truncate(maximum);
        line.AppendChars(" ...");
    }
    // The log keeps every line; an attached editor shows it as well.
    AppendLine(line, true);
    if (void* editor = Editor()) {
        const TextEditorAccess& access = GetTextEditorAccess();
        if (access.AppendText) {
            vstring shown(line);
            shown.AppendChars("\r\n");
            access.AppendText(editor, shown.c_str());
        }
    }
}

void MessageLog::AddSampleLine(const vstring& sampleDescription) {
    vstring first(sampleDescription);
    int lineEnd = first.FindChar('\r');
    int newline = first.FindChar('\n');
    if (newline && (!lineEnd || newline < lineEnd)) lineEnd = newline;
    if (lineEnd) first.Truncate(lineEnd - 1);
    AddMessage(first);
}

void MessageLog::AddDateTimeLine() { AddMessage(FormatDateTimeHeader(0)); }

void MessageLog::End() {
    if (!enabled_) return;
    TerminateText();
    if (ownWindow_) {
        if (windows.RefreshWindow) windows.RefreshWindow(ownWindow_);
        void* modelWindow = (model_ && windows.ModelWindow) ? windows.ModelWindow(model_) : nullptr;
        if (modelWindow && windows.BringToTop) windows.BringToTop(modelWindow);
    } else if (shownInModelWindow_ && !ownWindowSwitch_ && windows.RestoreModelView) {
        windows.RestoreModelView(model_);
    }
    SetEditor(nullptr);
}
