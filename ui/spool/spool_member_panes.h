// The panes of spool members that have no pane class of their own yet: a
// plain text pane (its lines at the pane's zoom) and the pane of a graph,
// which draws the graph at the member's size.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "graph/pane/graph_pane.h"
#include "ui/kit/canvas.h"
#include "ui/kit/sub_window.h"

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

// A graph member: the graph pane of the graph library draws it, on the
// calling thread, into the pane's rectangle (so at the member's scale).
class SpoolGraphPane : public TSubWindow {
public:
    SpoolGraphPane(TBaseWindow* owner, viewObject* graph);
    ~SpoolGraphPane() override;
    int GetContentKind() override { return kPaneGraph; }
    // Draws the graph at the pane's size and keeps the picture; false when
    // the member is no graph or the pane is too small to draw in (the
    // picture is then empty).
    bool Render();
    const PaneFrame& Picture() const { return picture_; }

private:
    std::unique_ptr<GraphPane> drawing_;
    int drawnWidth_ = 0, drawnHeight_ = 0;
    PaneFrame picture_;
};
