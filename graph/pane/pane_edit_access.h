// The hook through which the graph pane opens the edit dialog of a graph object; the dialogs live with the window kit.
#pragma once

class GraphObject;

// Runs the edit dialog of `object`: a graph's options sheet, a legend's or
// an axis' page of it, a text's or a line's own dialog. Answers 1 when the
// dialog changed something. Registered by the window kit; without it a
// pane's editing leaves "not available yet" pending.
struct GraphObjectEditAccess {
    int (*EditObject)(GraphObject* object) = nullptr;
};
void RegisterGraphObjectEditAccess(const GraphObjectEditAccess& access);
const GraphObjectEditAccess& GetGraphObjectEditAccess();
