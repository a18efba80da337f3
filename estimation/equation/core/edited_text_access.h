// The hook through which a state-space, likelihood or system object
// reaches the text edited in its window (filled by the interface library's
// windows of these objects).
#pragma once

#include <string>

class nobject;

// EditedText: 1 with the text when the object's window holds edits not yet
// committed, else 0. BringToTop: the object's window in front. Discard:
// the edits dropped, the window shows its current view again. Committed:
// the editor's changes taken (its modified mark cleared).
struct EditedTextAccess {
    int (*EditedText)(nobject* object, std::string* text) = nullptr;
    void (*BringToTop)(nobject* object) = nullptr;
    void (*Discard)(nobject* object) = nullptr;
    void (*Committed)(nobject* object) = nullptr;
};
void RegisterEditedTextAccess(const EditedTextAccess& access);
const EditedTextAccess& GetEditedTextAccess();

// The commit of an estimated object's edited text: asked first, outside a
// program, with the question given (Yes: clearEstimates runs and the text
// is taken; No: the edits are dropped; Cancel: they stay in the editor).
// 1 committed (or nothing to commit), 0 refused. setText takes the text.
int CommitEditedText(nobject* object, bool estimated, const char* question, void (*clearEstimates)(nobject*),
                     void (*setText)(nobject*, const std::string&));
