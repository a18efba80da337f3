// Hooks through which the file utilities reach the window framework, which
// sits above the core: the yes/no message box of the overwrite question and
// the shared open and save file dialog. Without a registered framework the
// question answers yes and the dialog is cancelled.
#pragma once

// Command codes of the callers that pick any file (READ, WRITE): an open
// or a save dialog over all files.
constexpr int kFilePromptOpenAnyFile = 1;
constexpr int kFilePromptSaveAnyFile = 2;
// A graph saved to a file: a save dialog over the picture formats, the
// start format (0 to 6: wmf, emf, eps, bmp, gif, jpg, png) listed first.
constexpr int kFilePromptSaveGraph = 3;
// A table saved to a file: a save dialog over CSV, text, RTF and HTML; the
// start format is the table's file type (4 CSV, 1 text, 2 RTF, 3 HTML).
constexpr int kFilePromptSaveTable = 4;
// A file read by the seasonal adjustment (the X12 model file): an open
// dialog over all files.
constexpr int kFilePromptOpenSeasonalFile = 5;

struct FilePromptAccess {
    // Shows a message box of the template ("MSG_QUESTION_YN") and gives the
    // button pressed: 6 yes, 7 no, 2 cancel.
    int (*ShowMsgDialog)(const char* templateName, const char* text, int flags) = nullptr;
    // The file dialog of the open and save commands: the chosen path into
    // path (at most size - 1 characters; empty when cancelled), the format
    // it starts at, and out the kind of choice (0 a file, 1 ODBC, 2 a
    // Brenholt Macintosh workfile). Gives 1 when a choice was made.
    int (*PromptForFileName)(int commandCode, const char* defaultName, int startFormat, char* path,
                             int size, int* choiceKind) = nullptr;
};
void RegisterFilePromptAccess(const FilePromptAccess& access);
const FilePromptAccess& GetFilePromptAccess();

// The calls of the hook. Without a front end no dialog shows: the message
// gives answerWithoutDialog (the answer that lets its caller go on) and the
// file dialog 0, no choice made.
inline int ShowPromptDialog(const char* templateName, const char* text, int flags, int answerWithoutDialog) {
    auto show = GetFilePromptAccess().ShowMsgDialog;
    return show ? show(templateName, text, flags) : answerWithoutDialog;
}
inline int PromptForFile(int commandCode, const char* defaultName, int startFormat, char* path, int size,
                         int* choiceKind) {
    auto prompt = GetFilePromptAccess().PromptForFileName;
    return prompt ? prompt(commandCode, defaultName, startFormat, path, size, choiceKind) : 0;
}
