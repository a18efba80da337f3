// The current error, message composition and display, the program error
// log, the saved and deferred error scopes, math errors and the user break.
#include "core/text/current_error.h"

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/numbers/na.h"
#include "core/text/error_codes.h"
#include "core/text/error_display.h"
#include "core/text/program_executor_access.h"
#include "core/text/temp_strings.h"
#include "platform/event_queue.h"
#include "platform/text_encoding.h"

namespace {

ErrorDisplay errorDisplay;
ProgramExecutorAccess programState;

// The always-shown codes: shown in a message box even while a program's
// errors go to the log.
constexpr int kAlwaysShownCodes[] = {1,   4,   20,  150, 153, 154, 155, 157, 198, 199,
                                     200, 210, 212, 213, 219, 220, 221, 401, 414, 500};

struct ErrorLogState {
    int limit = 1;
    int count = 0;
    int shownMarker = 0;
};
ErrorLogState errorLog;

struct BreakState {
    bool pumping = false;
    int holdCount = 0;
    bool deferredBreak = false;
};
BreakState breakState;

bool IsInternalErrorCode(int code) { return code == 200 || (code >= 500 && code <= 599); }

// Sets a code unless the channel is frozen by code 9191.
bool MayChangeCode() { return CurrentError().code != kErrorFreeze; }

// The out-of-memory message, composed as GetErrorMessage composes others
// but in a fixed buffer (cut at its end), so that reporting that memory ran
// out needs none.
class FixedMessage {
public:
    void Append(const char* chars) {
        while (chars && *chars && length_ + 1 < sizeof text_) text_[length_++] = *chars++;
        text_[length_] = 0;
    }
    void Append(const vstring& text) { Append(text.c_str()); }
    const char* Text() const { return text_; }

private:
    char text_[1024] = {};
    size_t length_ = 0;
};

void ShowOutOfMemory(void* owner, const CurrentErrorRecord& error) {
    static FixedMessage message;
    message = FixedMessage();
    if (!error.subject.IsEmpty()) {
        message.Append(error.subject);
        message.Append(" ");
    }
    message.Append(ErrorEntryText(kErrorOutOfMemory));
    if (!error.detail.IsEmpty()) {
        message.Append(" ");
        message.Append(error.detail);
    }
    if (!error.context.IsEmpty()) {
        message.Append(" in \"");
        message.Append(error.context);
        message.Append("\"");
    }
    if (errorDisplay.ShowOutOfMemoryMessage) {
        errorDisplay.ShowOutOfMemoryMessage(owner, message.Text());
    } else {
        std::fputs(message.Text(), stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
    }
}

}  // namespace

namespace {
// Set only inside a ThreadErrorScope; constant-initialised, so reading it
// costs one thread-relative load.
thread_local CurrentErrorRecord* threadRecord = nullptr;
// The process's record once made: readers test this pointer instead of the
// record's guard, which costs a call and a stack frame on every error test.
std::atomic<CurrentErrorRecord*> processRecord{nullptr};
}  // namespace

CurrentErrorRecord& CurrentError() {
    if (threadRecord) return *threadRecord;
    if (CurrentErrorRecord* made = processRecord.load(std::memory_order_acquire)) return *made;
    static CurrentErrorRecord record;
    processRecord.store(&record, std::memory_order_release);
    return record;
}

ThreadErrorScope::ThreadErrorScope() : outer_(threadRecord) { threadRecord = &record_; }
ThreadErrorScope::~ThreadErrorScope() { threadRecord = outer_; }

void RegisterErrorDisplay(const ErrorDisplay& display) { errorDisplay = display; }
const ErrorDisplay& GetErrorDisplay() { return errorDisplay; }
void RegisterProgramExecutorAccess(const ProgramExecutorAccess& access) { programState = access; }
const ProgramExecutorAccess& GetProgramExecutorAccess() { return programState; }

// --- setting and clearing ------------------------------------------------------------

void SetError(int code) {
    if (!MayChangeCode()) return;
    CurrentErrorRecord& error = CurrentError();
    error.code = code;
    error.subject.Clear();
    error.detail.Clear();
}

void SetErrorWithText(int code, const vstring& subject, const vstring& detail) {
    if (!MayChangeCode()) return;
    CurrentErrorRecord& error = CurrentError();
    error.code = code;
    error.subject.Assign(subject);
    error.detail.Assign(detail);
}

void SetErrorWithChars(int code, const char* subject, const char* detail) {
    if (!MayChangeCode()) return;
    CurrentErrorRecord& error = CurrentError();
    error.code = code;
    error.subject.AssignFromChars(subject);
    error.detail.AssignFromChars(detail);
}

void SetTooManyArmaTermsError(int limit) {
    const std::string detail = "(at most " + std::to_string(limit) + ")";
    SetErrorWithChars(kErrorTooManyArmaTerms, "", detail.c_str());
}

void ClearError() {
    CurrentErrorRecord& error = CurrentError();
    error.code = 0;
    error.subject.Clear();
    error.detail.Clear();
    error.context.Clear();
}

void ClearErrorExceptBreak() {
    int code = CurrentError().code;
    if (code != 0 && code != kErrorUserBreak) ClearError();
}

void SetErrorFromNA(double x) {
    if (ErrorPending()) return;
    uint64_t bits = DoubleBits(x);
    int code = static_cast<int>((bits >> 29) & 0x3FFFFF);
    SetError(code);
}

void AppendErrorText(const char* chars) {
    if (!ErrorPending() || !chars) return;
    vstring& detail = CurrentError().detail;
    if (!detail.IsEmpty()) detail.AppendChar(' ');
    detail.AppendChars(chars);
}

void AppendErrorDetail(const vstring& text) { AppendErrorText(text.c_str()); }

void AppendErrorDetailIn(const vstring& name) {
    vstring text("in \"");
    text.Append(name);
    text.AppendChar('"');
    AppendErrorText(text.c_str());
}

// --- composing and showing -------------------------------------------------------------

namespace {
constexpr int kMaxShownContext = 4000;
}  // namespace

vstring& GetErrorMessage() {
    const CurrentErrorRecord& error = CurrentError();
    vstring& text = NextTempString();
    text.Clear();
    if (error.code == 0 || error.code == kErrorSilent) return text;

    // Internal errors put their number in front of the detail; the stored
    // detail is left as it is, so composing twice gives the same text.
    vstring detail(error.detail);
    if (IsInternalErrorCode(error.code)) {
        vstring numbered(IntToString(error.code));
        if (!detail.IsEmpty()) {
            numbered.AppendChar(' ');
            numbered.Append(detail);
        }
        detail.Swap(numbered);
    }

    text.AssignFromChars(ErrorEntryText(error.code));
    if (!error.subject.IsEmpty()) {
        // A message carried whole by the subject (an entry without text)
        // takes no blank after it.
        vstring composed(error.subject);
        if (!text.IsEmpty()) composed.AppendChar(' ');
        composed.Append(text);
        text.Swap(composed);
    }
    if (!detail.IsEmpty()) {
        text.AppendChar(' ');
        text.Append(detail);
    }
    if (!error.context.IsEmpty()) {
        // A command line can be millions of characters long (a long text
        // in quotes); the message shows as much of it as a typed line
        // holds, so that the reason stays readable.
        text.AppendChars(" in \"");
        if (error.context.Length() > kMaxShownContext) {
            vstring shown;
            shown.AssignFromBytes(error.context.c_str(), kMaxShownContext);
            text.Append(shown);
            text.AppendChars("...");
        } else {
            text.Append(error.context);
        }
        text.AppendChar('"');
    }
    if (text.IsEmpty()) {
        text.AssignFromChars("Error ");
        text.Append(IntToString(error.code));
    }
    return text;
}

void TakeErrorMessage(vstring& out) {
    if (!ErrorPending()) return;
    out.Assign(GetErrorMessage());
    ClearError();
}

void ShowError(void* owner) {
    CurrentErrorRecord& error = CurrentError();
    const int entryCode = error.code;
    if (entryCode == 0) return;
    if (entryCode == kErrorOutOfMemory) {
        // An always-shown code, reported without asking for the line's
        // description or redrawing the status bar (both take memory); the
        // log, which would keep a copy of the line, only counts it.
        ++errorLog.count;
        SoundBeep();
        ShowOutOfMemory(owner, error);
        errorLog.shownMarker = entryCode;
        HaltRunningProgram(entryCode);
        ClearError();
        return;
    }
    if (entryCode != kErrorSilent) {
        if (IsProgramRunning() && error.context.IsEmpty() && programState.CurrentLineDescription) {
            const char* line = programState.CurrentLineDescription();
            if (line) error.context.AssignFromChars(line);
        }
        const char* marker = programState.EncryptedProgramMarker ? programState.EncryptedProgramMarker() : nullptr;
        vstring message;
        if (marker && *marker && error.context.EqualsChars(marker)) {
            message.AssignFromChars("Error ");
            message.Append(IntToString(entryCode));
            message.AppendChars(" in encrypted program");
        } else {
            message.Assign(GetErrorMessage());
        }
        error.code = 0;
        ErrorLog::Append(message, false);
        if (ErrorLog::ShouldShowError(entryCode)) {
            SoundBeep();
            const char* templateName = message.Length() <= 120 ? "MSG_ERROR" : "MSG_ERROR_BIG";
            if (!ShowMessageBox(owner, templateName, message.c_str())) {
                std::fprintf(stderr, "%s\n", message.c_str());
                std::fflush(stderr);
            }
            if (IsStatusOutputOn()) RedrawStatusBar(true);
        }
    }
    if (ErrorLog::ShouldShowError(entryCode)) {
        errorLog.shownMarker = entryCode;
        HaltRunningProgram(entryCode);
    }
    ClearError();
}

vstring& GetWindowsErrorText(bool askUnknown) {
    vstring& text = NextTempString();
    int code = errno;
    const char* system = code ? std::strerror(code) : nullptr;
    if (system && *system) text.AssignFromChars(system);
    else if (askUnknown) text.AssignFromChars("unknown Windows error");
    else text.Clear();
    return text;
}

void ClearStatusText() {
    if (IsStatusOutputOn()) RedrawStatusBar(true);
}

// --- scopes ------------------------------------------------------------------------

SavedError::SavedError() {
    CurrentErrorRecord& error = CurrentError();
    if (error.code == 0) return;
    code_ = error.code;
    subject_.Assign(error.subject);
    detail_.Assign(error.detail);
    context_.Assign(error.context);
    ClearError();
}

SavedError::~SavedError() {
    if (code_ == 0) return;
    CurrentErrorRecord& error = CurrentError();
    error.code = code_;
    error.subject.Assign(subject_);
    error.detail.Assign(detail_);
    error.context.Assign(context_);
}

void DeferredError::Capture() {
    CurrentErrorRecord& error = CurrentError();
    if (error.code == 0) return;
    if (code_ == 0) {
        code_ = error.code;
        subject_.Assign(error.subject);
        detail_.Assign(error.detail);
    } else if (code_ != error.code) {
        subject_.Clear();
        detail_.Clear();
        code_ = kErrorOverflowOrIllegalCall;
    } else if (code_ == 68 && !error.subject.Equals(subject_)) {
        subject_.AssignFromChars("More than one");
    }
    error.code = 0;
}

void DeferredError::Raise() {
    if (code_ == 0) return;
    SetErrorWithText(code_, subject_, detail_);
    code_ = 0;
    subject_.Clear();
    detail_.Clear();
}

DeferredError::~DeferredError() { Raise(); }

// --- the program error log -----------------------------------------------------------

int ErrorLog::ShouldShowError(int code) {
    if (!IsProgramRunning() || errorLog.shownMarker != 0 || errorLog.count >= errorLog.limit) return 1;
    for (int always : kAlwaysShownCodes)
        if (always == code) return 1;
    return 0;
}

void ErrorLog::Append(const vstring& message, bool dontCount) {
    if (!dontCount) ++errorLog.count;
    if (IsProgramRunning() && errorLog.limit != 1 && errorDisplay.AppendToErrorLog) {
        vstring line(message);
        line.AppendChars("\r\n");
        errorDisplay.AppendToErrorLog(line.c_str());
    }
}

void ShowWarning(const vstring& text) {
    vstring line("Warning: ");
    line.Append(text);
    if (errorDisplay.AppendToErrorLog) {
        line.AppendChars("\r\n");
        errorDisplay.AppendToErrorLog(line.c_str());
    } else {
        std::fprintf(stderr, "%s\n", platform::Windows1252ToUtf8(line.c_str()).c_str());
    }
}

void ErrorLog::Reset() {
    errorLog.count = 0;
    errorLog.shownMarker = 0;
}

void ErrorLog::SetLimit(int limit) { errorLog.limit = limit; }
int ErrorLog::Limit() { return errorLog.limit; }
int ErrorLog::Count() { return errorLog.count; }

// --- math errors --------------------------------------------------------------------

double HandleMathError(int kind, const char* functionName, double x, double y) {
    double result = NA;
    if (IsMissing(x) || IsMissing(y)) return result;
    if (kind == kMathUnderflow) return 0.0;
    if (!ErrorPending()) SetMathError(kind, functionName, x, y);
    return result;
}

void SetMathError(int kind, const char* functionName, double x, double y) {
    CurrentErrorRecord& error = CurrentError();
    if (!MayChangeCode()) return;
    if (kind == kMathOverflow) {
        SetError(kErrorMathOverflow);
        return;
    }
    if (kind == kMathDomain || kind == kMathSingularity) {
        SetError(kErrorIllegalFunctionCall);
        const char* name = functionName ? functionName : "";
        if (x <= 0) {
            if (std::strcmp(name, "log") == 0) {
                error.code = kErrorLogNonPositive;
                return;
            }
            if (std::strcmp(name, "sqrt") == 0) {
                error.code = kErrorSqrtOfNegative;
                return;
            }
            if (std::strcmp(name, "pow") == 0 && y != std::floor(y)) {
                error.code = kErrorNegativeToNonInteger;
                return;
            }
        }
        vstring subject;
        subject.AssignUpper(name);
        if (subject.IsEmpty()) return;
        static const char* const kShownNames[][2] = {
            {"POW", "^"}, {"SQRT", "SQR"}, {"ASIN", "ARCSIN"}, {"ACOS", "ARCCOS"}, {"ATAN", "ARCTAN"}};
        for (const auto& shown : kShownNames)
            if (subject.EqualsChars(shown[0])) subject.AssignFromChars(shown[1]);
        error.code = kErrorFunctionArgumentRange;
        error.subject.Assign(subject);
        return;
    }
    SetError(kErrorLossOfPrecision);
}

// --- the user break -------------------------------------------------------------------

namespace {

void RaiseOrDeferBreak() {
    if (ErrorPending()) return;
    if (breakState.holdCount > 0) breakState.deferredBreak = true;
    else SetError(kErrorUserBreak);
}

}  // namespace

int FilterBreakMessage(unsigned message, unsigned long wParam) {
    using namespace platform;
    if (message == kMsgMouseMove || message == kMsgNonClientMouseMove) return 1;
    if (message >= 0x116 && message <= 0x7FFF && message != 0x2A3 && message != 0x202) return 1;
    if (message == kMsgCommand || message == 0xA3 || message == 0x20) return 1;
    if (message == kMsgNonClientLeftButtonDown) {
        return (wParam == kHitMenu || wParam == kHitSystemMenu || wParam == kHitClose) ? 1 : 0;
    }
    if (message >= 0x100 && message <= 0x109) {
        bool breakKey = message == kMsgKeyDown && (wParam == kKeyF1 || wParam == kKeyEscape);
        if (breakKey) RaiseOrDeferBreak();
        return 1;
    }
    return 0;
}

int PumpMessages() {
    breakState.pumping = true;
    platform::Event event;
    while (platform::TakeEvent(&event)) {
        if (!FilterBreakMessage(event.message, event.wParam)) platform::DispatchEvent(event);
    }
    breakState.pumping = false;
    return ErrorCode();
}

bool IsPumpingMessages() { return breakState.pumping; }

void RaiseUserBreak() { RaiseOrDeferBreak(); }

HoldBreaks::HoldBreaks() { ++breakState.holdCount; }

HoldBreaks::~HoldBreaks() {
    if (--breakState.holdCount == 0 && breakState.deferredBreak) {
        if (!ErrorPending()) SetError(kErrorUserBreak);
        breakState.deferredBreak = false;
    }
}

int HoldBreaks::HoldCount() { return breakState.holdCount; }
