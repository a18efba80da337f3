// What a model needs of its window and of the other windows of the kit
// above this library, none of it a dialog: the edits of the source pane,
// a view shown in the model's window, the window of an object the model
// made, and the selection of the workfile window. The kit's model window
// registers it whole at start-up; without it a model has no window and
// nothing is shown.
#pragma once

#include <string>

class Model;
class nobject;

struct ModelWindowAccess {
    // The edits of the model's source pane, when it has one: taken into the
    // model and compiled, or with ask (and a compiled model, no program
    // running) first the question whether to; No drops them. 0 when the
    // user cancels, else 1.
    int (*CommitSourceEdits)(Model& model, bool ask) = nullptr;
    // Shows the view of the code in the model's open window (nothing
    // without one).
    void (*ShowViewInWindow)(Model& model, int viewCode) = nullptr;
    // Opens the window of an object the model made (an untitled group or
    // graph, or a series of the page).
    void (*OpenObjectWindow)(nobject* object) = nullptr;
    // Clears the selection of the current workfile's window, selects the
    // page objects of the blank-separated names and redraws the window.
    void (*SelectInWorkfileWindow)(const std::string& names) = nullptr;
};
void RegisterModelWindowAccess(const ModelWindowAccess& access);
const ModelWindowAccess& GetModelWindowAccess();
