// The hook through which a likelihood object reaches the text edited in its
// window (filled by the interface library's likelihood window).
#pragma once

#include <string>

class MLEobject;

// EditedText: 1 with the text when the object's window holds edits not yet
// committed, else 0. BringToTop: the object's window in front. Discard:
// the edits dropped, the window shows its current view again. Committed:
// the editor's changes taken (its modified mark cleared).
struct LoglEditorAccess {
    int (*EditedText)(MLEobject* object, std::string* text) = nullptr;
    void (*BringToTop)(MLEobject* object) = nullptr;
    void (*Discard)(MLEobject* object) = nullptr;
    void (*Committed)(MLEobject* object) = nullptr;
};
void RegisterLoglEditorAccess(const LoglEditorAccess& access);
const LoglEditorAccess& GetLoglEditorAccess();
