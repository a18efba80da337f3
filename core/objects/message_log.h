// MessageLog, the text object into which a model writes the progress and
// messages of its work. It only collects its lines: no window shows it yet.
#pragma once

#include "core/objects/text_object.h"

class vstring;

class MessageLog : public TextObject {
public:
    static constexpr int kDefaultMaximumLine = 128;

    // A log of a model (or of none); `shown` and `ownWindow` say where a
    // window would show it.
    MessageLog(void* model, bool shown, bool ownWindow);

    // Starts a run: empties the text and enables the log (`show` asks for a
    // window, which there is none of yet).
    void Begin(bool show);
    // Appends a line (cut to the maximum with " ..." appended; -1 means the
    // log's maximum). A pending error is set aside meanwhile. Nothing while
    // the log is not enabled.
    void AddMessage(const vstring& text, int maximum = -1);
    // The first line of a sample's description.
    void AddSampleLine(const vstring& sampleDescription);
    // The date and time header.
    void AddDateTimeLine();
    // Ends the run: the block is trimmed to the text.
    void End();

    bool Enabled() const { return enabled_; }
    void* Model() const { return model_; }

private:
    void* model_ = nullptr;
    bool enabled_ = false;
    int maximumLine_ = kDefaultMaximumLine;
};
