// Object commands (DO, the executor's DO_ road for name.word lines) and
// the view commands that are rewritten into object commands.
#pragma once

class nobject;
class viewObject;
class TBaseWindow;

// What object commands ask of the window framework above this layer: to
// show an object's window on a view (opening it when needed; the window
// takes the view) and to say whether an object has a window. Without a
// registration nothing opens and an object has a window when its header
// names one.
struct ObjectRoutingWindowAccess {
    TBaseWindow* (*ShowObjectWindow)(nobject* object, viewObject* view, int option) = nullptr;
    TBaseWindow* (*WindowOf)(nobject* object) = nullptr;
};
void RegisterObjectRoutingWindowAccess(const ObjectRoutingWindowAccess& access);

// Puts the implementations into the command processor's slots.
void RegisterObjectRouting();
