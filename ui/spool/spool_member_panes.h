// The panes of spool members that have no pane class of their own yet: a
// plain text pane (its lines at the pane's zoom) and the pane of a graph,
// which holds the graph and its zoom.
#pragma once

#include <string>
#include <vector>

#include "ui/canvas.h"
#include "ui/sub_window.h"

class TextObject;

class SpoolTextPane : public TSubWindow {
public:
    // The text is not owned. lineHeight: pixels of a line at zoom 1.
    SpoolTextPane(TBaseWindow* owner, TextObject* text, int lineHeight);
    int GetContentKind() override { return kPaneText; }
    bool IsTextPane() override { return true; }
    // The lines of the text (CR LF or LF ends a line).
    const std::vector<std::string>& Lines() const { return lines_; }
    // The height of the text at the pane's zoom.
    int TextHeight();
    void Paint(Canvas& canvas);

private:
    std::vector<std::string> lines_;
    int lineHeight_;
};

class SpoolGraphPane : public TSubWindow {
public:
    SpoolGraphPane(TBaseWindow* owner, viewObject* graph) : TSubWindow(owner, graph) {}
    int GetContentKind() override { return kPaneGraph; }
};
