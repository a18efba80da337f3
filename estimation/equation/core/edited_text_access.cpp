// The hook to the windows of the estimated objects, and the commit of text
// edited in the window of a state-space, likelihood or system object with
// the question asked before edits discard the estimates.
#include "estimation/equation/core/edited_text_access.h"

#include "core/objects/program_objects_access.h"
#include "workfile/restructure/structure_questions.h"

namespace {

EstimationWindowAccess& WindowAccess() {
    static EstimationWindowAccess access;
    return access;
}

}  // namespace

void RegisterEstimationWindowAccess(const EstimationWindowAccess& access) { WindowAccess() = access; }
const EstimationWindowAccess& GetEstimationWindowAccess() { return WindowAccess(); }

int CommitEditedText(nobject* object, bool estimated, const char* question, void (*clearEstimates)(nobject*),
                     void (*setText)(nobject*, const std::string&)) {
    const EstimationWindowAccess& access = GetEstimationWindowAccess();
    std::string edited;
    if (!access.EditedText || !access.EditedText(object, &edited)) return 1;
    if (estimated && !IsProgramRunning()) {
        if (access.BringToTop) access.BringToTop(object);
        const int answer = AskYesNoCancel(question, 6);
        if (answer == 7) {
            if (access.Discard) access.Discard(object);
            return 0;
        }
        if (answer != 6) return 0;
        clearEstimates(object);
    }
    // While a program runs the edits are taken and the estimates stay.
    setText(object, edited);
    if (access.Committed) access.Committed(object);
    return 1;
}
