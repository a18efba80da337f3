// Object commands (DO, the executor's DO_ road for name.word lines) and
// the view commands that are rewritten into object commands. SHOW, PRINT
// and FREEZE of the output layer run their objects through the same road
// in their own modes.
#pragma once

#include <memory>

#include "core/text/current_error.h"

class CommandProcessor;
class nobject;
class viewObject;

enum ObjectCommandMode { kObjectCommandRun = 0, kObjectCommandShow = 1, kObjectCommandPrint = 2, kObjectCommandFreeze = 3 };

// What an object command found and made.
struct ObjectCommandResult {
    ObjectCommandResult();
    ~ObjectCommandResult();
    ObjectCommandResult(const ObjectCommandResult&) = delete;
    ObjectCommandResult& operator=(const ObjectCommandResult&) = delete;

    // The error of a view shown in spite of it (a test's table cut short
    // by a failing step), raised when the result goes, after the view was
    // shown, printed or frozen. Declared first so that it is raised last.
    DeferredError heldError;
    nobject* object = nullptr;
    // The view to show (null: the object on its current view); in freeze
    // mode the frozen object, which the caller takes.
    viewObject* view = nullptr;
    int viewCode = 0;
    int previousCode = 0;
    // Made for this command from a list (a group of several series); it
    // goes with the result unless a window takes it.
    std::unique_ptr<nobject> temporary;
    // The untitled series of an expression or a lag (LOG(X), X(-1)), held by
    // one reference of the result: it is deleted when nothing else
    // references it once the result is disposed of, and passes to a window
    // that shows it.
    nobject* autoSeries = nullptr;

    // A window took the object: the temporary goes with the window, and the
    // untitled series belongs to the window alone (the page's cache of
    // automatic series forgets it and the result's reference goes), so
    // that closing the window frees it.
    void GiveToWindow();
};

// A view that a procedure returns with an error pending is dropped, unless
// the procedure marks it, before returning it, as holding what was computed
// before the failing step: then it is shown (or printed, or frozen) first
// and the error reported after it.
void KeepViewWithPendingError(const viewObject* view);

// Splits name.word(options), finds or makes the target (a named object, a
// group member G(2), DefaultEq, DefaultGroup, a temporary group of a list
// or the automatic series of an expression) and runs the procedure or
// notes the view. In print and freeze mode (and when printing is asked for
// by the option "P", PON or the redirected output) the view is built; it is
// printed, or frozen into result->view. 1 when a procedure ran (or a label
// was given text).
int ApplyObjectCommand(CommandProcessor& processor, int mode, ObjectCommandResult* result);
// Shows the result in the object's window, opening it when needed; the
// window takes the view and a temporary object.
void ShowViewResult(ObjectCommandResult& result);
// Whether the object has a window, where DO and the DO_ road show what a
// procedure of the object leaves.
bool ObjectHasWindow(nobject* object);
// A result nobody shows: the view that is not the object goes, an
// automatic series nothing else references is deleted, otherwise the object
// is back on the view it showed before.
void DisposeViewResult(ObjectCommandResult& result);

// Puts the implementations into the command processor's slots.
void RegisterObjectRouting();
