// The marks the pane draws over a rendered graph: the highlight of the selected object and the rectangle of a drag.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi_types.h"

using platform::Rect;

class Graph;
class GraphObject;

// The object's rectangle in window pixels of the pane that shows `root`: a
// single graph's frame rectangle as it was laid out; any other object (and
// a multiple graph) from its absolute position and size times the root's
// scales, rounded. `grow` adds 6 pixels on every side (the area a
// highlight covers).
Rect PaneDeviceRect(const Graph& root, const GraphObject& object, bool grow);

// The highlight around the rectangle, drawn into a frame's pixels (row by
// row, width x height, red, green and blue in the low 24 bits and the top
// byte opaque; parts outside are clipped): a
// black line one pixel outside it, a blue line two pixels wide (red 64,
// green 64, blue 255) from two pixels outside to three past the right and
// bottom, and a black line four pixels outside.
void DrawPaneHighlight(std::vector<uint32_t>& pixels, int width, int height, const Rect& around);

// The rectangle a drag moves: filled with the pane's background and
// outlined in black.
void DrawPaneDragRect(std::vector<uint32_t>& pixels, int width, int height, const Rect& rect);

// The pane's background (the window's own colour behind a graph).
inline constexpr uint32_t kPaneBackground = 0xFFFFFF;
inline constexpr uint32_t kHighlightBlue = 0x4040FF;
