// The message log of models.
#include "core/objects/message_log.h"

#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "core/text/vstring.h"

MessageLog::MessageLog(void* model, bool, bool) : TextObject(0), model_(model), enabled_(false) {}

void MessageLog::Begin(bool) {
    SetText("");
    enabled_ = true;
}

void MessageLog::AddMessage(const vstring& text, int maximum) {
    if (!enabled_) return;
    SavedError saved;
    if (maximum < 0) maximum = maximumLine_;
    vstring line(text);
    if (line.Length() > maximum) {
        // The mark comes on top of the maximum: with 128, a 200-character text becomes 132
        // characters.
        line.Truncate(maximum);
        line.AppendChars(" ...");
    }
    AppendLine(line, true);
}

void MessageLog::AddSampleLine(const vstring& sampleDescription) {
    vstring first(sampleDescription);
    int lineEnd = first.FindChar('\r');
    int newline = first.FindChar('\n');
    // Positions count from 1 and 0 means not found, so the earlier line end wins. For "ab\r\ncd"
    // they are 3 and 4, and the text is cut to 2 characters.
    if (newline && (!lineEnd || newline < lineEnd)) lineEnd = newline;
    if (lineEnd) first.Truncate(lineEnd - 1);
    AddMessage(first);
}

void MessageLog::AddDateTimeLine() { AddMessage(FormatDateTimeHeader(0)); }

void MessageLog::End() {
    // A log that was never begun has no run to close.
    if (!enabled_) return;
    TerminateText();
}
