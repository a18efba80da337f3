// The error channel: the process-wide current error that every routine sets
// on failure and its callers test, the composition and display of messages,
// the scope objects that save or defer an error, math errors and the user
// break.
#pragma once

#include "core/text/error_codes.h"
#include "core/text/vstring.h"

// The process-wide current error. Code 0 means none is pending.
struct CurrentErrorRecord {
    int code = 0;
    vstring subject;  // put in front of the message
    vstring detail;   // put behind the message
    vstring context;  // put last as " in " and the quoted context
};
CurrentErrorRecord& CurrentError();

// Gives the calling thread an error record of its own for the life of the
// scope, so that work handed to a helper thread fails or succeeds there
// without touching the error of the thread that waits for it. Every other
// thread shares the process-wide record; code generated on a thread with a
// scope of its own holds that record's address and must run on that thread,
// inside the scope.
class ThreadErrorScope {
public:
    ThreadErrorScope();
    ~ThreadErrorScope();
    ThreadErrorScope(const ThreadErrorScope&) = delete;
    ThreadErrorScope& operator=(const ThreadErrorScope&) = delete;

private:
    CurrentErrorRecord record_;
    CurrentErrorRecord* outer_;
};

// The code of the pending error, 0 when none.
inline int ErrorCode() { return CurrentError().code; }
inline bool ErrorPending() { return CurrentError().code != 0; }

// The codes are the rows of error_codes.def (kErrorFreeze freezes the
// channel: further codes are ignored until it is cleared).

void SetError(int code);
void SetErrorWithText(int code, const vstring& subject, const vstring& detail);
void SetErrorWithChars(int code, const char* subject, const char* detail);
// Error 30 "Too many ARMA terms", its detail naming the limit that the
// specification passed ("(at most 24)").
void SetTooManyArmaTermsError(int limit);
void ClearError();
void ClearErrorExceptBreak();
// Takes the error code from the payload of a missing value (bits 29 to 50).
void SetErrorFromNA(double x);
void AppendErrorDetail(const vstring& text);
void AppendErrorText(const char* chars);
void AppendErrorDetailIn(const vstring& name);

// The composed message as a temporary; composing does not change the stored
// texts, so composing twice gives the same message.
vstring& GetErrorMessage();
// The message text of a code's string-table entry ("" when it has none).
const char* ErrorEntryText(int code);
// When an error is pending: out := the message, and the error is cleared.
void TakeErrorMessage(vstring& out);
// Shows the pending error (over the owner window, or the command window)
// and clears it.
void ShowError(void* owner = nullptr);
vstring& GetWindowsErrorText(bool askUnknown);
void ClearStatusText();
// Shows a warning: a message about work that went on (text that lost
// characters on its way in, a byte read as another) and leaves no error
// pending. It goes where a program's error log goes (standard error in a
// batch run, the terminal, the desktop's ERRORS.LOG window), whatever the
// log's limit, or to standard error without a window framework. The text
// is shown as "Warning: " and the text.
void ShowWarning(const vstring& text);

// Lets clean-up code run with no error pending and puts the error back.
class SavedError {
public:
    SavedError();
    ~SavedError();
    SavedError(const SavedError&) = delete;
    SavedError& operator=(const SavedError&) = delete;

private:
    int code_ = 0;
    vstring subject_, detail_, context_;
};

// Lets a loop go on after an error and report one error at the end.
class DeferredError {
public:
    DeferredError() = default;
    ~DeferredError();
    DeferredError(const DeferredError&) = delete;
    DeferredError& operator=(const DeferredError&) = delete;
    void Capture();
    void Raise();
    int Code() const { return code_; }

private:
    int code_ = 0;
    vstring subject_, detail_;
};

// Errors of a running program go to the ERRORS.LOG window until the limit.
class ErrorLog {
public:
    static int ShouldShowError(int code);
    static void Append(const vstring& message, bool dontCount);
    static void Reset();
    static void SetLimit(int limit);
    static int Limit();
    static int Count();
};

// Math errors of the C library's functions: the result becomes NA and, when
// no error is pending, a code is set (see SetMathError).
enum MathErrorKind {
    kMathDomain = 1,
    kMathSingularity = 2,
    kMathOverflow = 3,
    kMathUnderflow = 4,
    kMathTotalLoss = 5,
    kMathPartialLoss = 6
};
// The math-error hook: returns the value to use for the failed call.
double HandleMathError(int kind, const char* functionName, double x, double y);
void SetMathError(int kind, const char* functionName, double x, double y);

// The user break. PumpMessages returns the current code after handling the
// pending events; F1 or Esc (Ctrl-C in the terminal) raise error 1, or set
// the deferred flag while a hold is active.
int PumpMessages();
int FilterBreakMessage(unsigned message, unsigned long wParam);
bool IsPumpingMessages();

// Scope around work that must not be broken off (saving a workfile).
class HoldBreaks {
public:
    HoldBreaks();
    ~HoldBreaks();
    HoldBreaks(const HoldBreaks&) = delete;
    HoldBreaks& operator=(const HoldBreaks&) = delete;
    static int HoldCount();
};
// Raises the user break as F1 or Esc would (used by the terminal program's
// break handler through the platform event queue, and by tests).
void RaiseUserBreak();
