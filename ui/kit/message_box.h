// Message boxes and one-line edit dialogs: one dialog class over a small
// set of templates shows every question, warning and error, sizing itself
// to its text; another prompts for one line of text.
#pragma once

#include <string>

#include "ui/kit/dialog.h"

class vstring;

// Control ids shared by the message templates.
constexpr int kMessageTextId = 101;
constexpr int kMessageIconId = 102;
constexpr int kMessageFrameId = 103;
// The edit of one-line dialogs.
constexpr int kOneEditId = 340;
// The text limit of one-line dialogs, in characters with the NUL.
constexpr int kOneEditTextLimit = 1400;

// Shows a text and ends with the id of the button pressed (6, 160, 7, 165
// and 161 end with their ids; OK and Cancel as usual).
class QuestionDialog : public TDialog {
public:
    QuestionDialog(TBaseWindow* owner, const char* templateName, const char* text);
    int OnInitDialog() override;
    bool OnCommand(int id) override;
    const std::string& Text() const { return text_; }
    std::string NoticeText() const override { return text_; }

protected:
    std::string text_;
};

// A question dialog that sizes itself to its text: lines measured in the
// message font, long lines wrapped at blanks or operators, dialog, text,
// frame, icon and buttons laid out to fit.
class MsgDialog : public QuestionDialog {
public:
    MsgDialog(TBaseWindow* owner, const char* templateName, const char* text, TBaseWindow* placeOver, int framed);
    int OnInitDialog() override;

    // What the layout found (for the desktop front end and tests).
    int LineCount() const { return lineCount_; }
    int TextWidth() const { return textWidth_; }
    int LineSpacing() const { return lineSpacing_; }
    bool AutoSized() const { return autoSized_; }

private:
    TBaseWindow* placeOver_;
    int framed_;
    int lineCount_ = 0;
    int textWidth_ = 0;
    int lineSpacing_ = 0;
    bool autoSized_ = false;
};

// The wrapping of a message to a width in a font: line feeds are put in at
// blanks, before operators (after ")" and "."), or inside a word when
// nothing else fits. At most 20 lines are produced; the rest stays as it
// is. lineCount and widest receive n and T.
std::string WrapMessageText(const std::string& text, int wrapWidth, const UiFont& font, const DeviceMetrics& metrics,
                            int* lineCount, int* widest);

// Shows a message box owned by the command window over the main frame and
// returns the button (2 when an error was pending, -1 without template).
int ShowMsgDialog(const char* templateName, const char* text, int repaintAfter, int framed);
int ShowMsgDialogFor(TBaseWindow* owner, const char* templateName, const char* text, int repaintAfter, int framed);

// The message box of last resort, for "Out of memory": the text is written
// to the standard error stream as it stands (Windows-1252 turned into UTF-8
// byte by byte), with no dialog object, no copy of the text and no layout,
// since each of those takes memory of the general heap, which has just run
// out. The owner is not used.
void ShowOutOfMemoryBox(void* owner, const char* text);

// Shows the pending error, if there is one, over the command window and
// clears it: what a dialog does with a failure it goes on after.
void ShowPendingError();

// A one-line edit: the edit 340 exchanges its text with the shared edit
// buffer, limited to textLimit characters with the NUL.
class OneEdit : public TDialog {
public:
    // Clears the shared buffer and copies the initial text in, raw or in the
    // user's display case.
    OneEdit(TBaseWindow* owner, const char* templateName, int textLimit, const char* initialText, int keepRaw);
    bool DoDataExchange(bool save) override;

protected:
    int textLimit_;
};

// A one-line edit with a message in control 101, whose Yes, Yes to All and
// No buttons save the edit text before ending with their ids.
class OneEditMsg : public OneEdit {
public:
    OneEditMsg(TBaseWindow* owner, const char* templateName, int textLimit, const char* initialText, int keepRaw,
               const char* message);
    int OnInitDialog() override;
    bool OnCommand(int id) override;

private:
    std::string message_;
};

// Runs a one-line edit (limit 1400) and returns the button. On OK or Yes the
// text receives the entry, upper-cased outside double quotes unless keepRaw;
// with emptyMeansCancel an empty entry gives 2.
int ShowOneEditDialog(const char* templateName, vstring& text, int keepRaw, TBaseWindow* owner,
                      int emptyMeansCancel);
// The "LagSpec" dialog: 1 and the value when OK was pressed on a non-empty
// text; 0 otherwise (value unchanged).
int PromptLagSpec(int& value, TBaseWindow* owner);
