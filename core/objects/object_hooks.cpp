// The registrations of the hooks through which the object base reaches the
// program, window and model layers above it (the page's is current_page.cpp).
#include "core/objects/program_objects_access.h"
#include "core/objects/model_maker_access.h"
#include "core/objects/chosen_view.h"
#include "core/text/program_executor_access.h"
#include "core/objects/view_object.h"
#include "core/text/current_error.h"

#include <chrono>

namespace {

// Holds the registered hook tables and two counters, shared by the whole program, and sends status
// text and progress through them. Registering replaces the whole table, and a status or progress
// hook that is null is passed over. StatusLineSilence objects hold the text back for as long as
// one of them lives.
ObjectWindowAccess objectWindowAccess;
ModelMakerAccess modelMakerAccess;
// Counters rather than flags, so that scopes can nest: two scopes count 1, 2, and when the inner
// one ends the count is 1 and the outer still holds.
int chosenViews = 0;
int statusSilences = 0;

}  // namespace

void RegisterObjectWindowAccess(const ObjectWindowAccess& access) { objectWindowAccess = access; }
const ObjectWindowAccess& GetObjectWindowAccess() { return objectWindowAccess; }
void RegisterModelMakerAccess(const ModelMakerAccess& access) { modelMakerAccess = access; }
const ModelMakerAccess& GetModelMakerAccess() { return modelMakerAccess; }

ChosenViewScope::ChosenViewScope() { ++chosenViews; }
ChosenViewScope::~ChosenViewScope() { --chosenViews; }
bool IsViewChosen() { return chosenViews > 0; }

StatusLineSilence::StatusLineSilence() { ++statusSilences; }
StatusLineSilence::~StatusLineSilence() { --statusSilences; }

// Does not ask IsStatusOutputOn; ShowStatusText adds that test.
void WriteStatusLine(const char* text) {
    if (statusSilences == 0 && objectWindowAccess.SetStatusMessage) objectWindowAccess.SetStatusMessage(text);
}

void ShowStatusText(const char* text) {
    if (IsStatusOutputOn()) WriteStatusLine(text);
}

void ShowPassingStatusText(const char* text) {
    if (!IsStatusOutputOn() || statusSilences != 0) return;
    // Without a hook for passing messages, the text goes to the ordinary status line.
    if (objectWindowAccess.SetPassingStatusMessage) objectWindowAccess.SetPassingStatusMessage(text);
    else if (objectWindowAccess.SetStatusMessage) objectWindowAccess.SetStatusMessage(text);
}

long long WorkProgressClock() {
    // The steady clock does not jump when the system time is changed. Its starting point is
    // arbitrary, so only differences between two readings mean anything.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void ReportWorkProgress(double i, double n, long long& now, long long& last, const char* prefix, const char* suffix,
                        bool showRemaining) {
    if (ErrorPending()) return;
    if (statusSilences == 0 && objectWindowAccess.ReportProgress) {
        objectWindowAccess.ReportProgress(i, n, now, last, prefix, suffix, showRemaining);
        return;
    }
    // Without a progress display, or while silenced, messages are still pumped, at most about
    // twice a second. The caller must hand in the same last each time: with last at 1000, a
    // reading of 1500 returns and 1501 pumps.
    now = WorkProgressClock();
    if ((now - last) * 0.001 <= 0.5) return;
    last = now;
    PumpMessages();
}
