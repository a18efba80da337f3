// The hook through which the estimation objects reach their windows in the
// interface library, which registers it whole with the windows of the
// estimated objects: the text edited in the window of a state-space,
// likelihood or system object, and the busy cursor of an equation
// estimated by hand.
#pragma once

#include <string>

class nobject;

// EditedText: 1 with the text when the object's window holds edits not yet
// committed, else 0. BringToTop: the object's window in front. Discard:
// the edits dropped, the window shows its current view again. Committed:
// the editor's changes taken (its modified mark cleared).
struct EstimationWindowAccess {
    int (*EditedText)(nobject* object, std::string* text) = nullptr;
    void (*BringToTop)(nobject* object) = nullptr;
    void (*Discard)(nobject* object) = nullptr;
    void (*Committed)(nobject* object) = nullptr;
    // Pushes and pops the busy cursor around the estimation; default none.
    void (*BeginBusy)() = nullptr;
    void (*EndBusy)() = nullptr;
};
void RegisterEstimationWindowAccess(const EstimationWindowAccess& access);
const EstimationWindowAccess& GetEstimationWindowAccess();

// The commit of an estimated object's edited text: asked first, outside a
// program, with the question given (Yes: clearEstimates runs and the text
// is taken; No: the edits are dropped; Cancel: they stay in the editor).
// 1 committed (or nothing to commit), 0 refused. setText takes the text.
int CommitEditedText(nobject* object, bool estimated, const char* question, void (*clearEstimates)(nobject*),
                     void (*setText)(nobject*, const std::string&));
