// The recording canvas: every call kept as one operation, in order.
#include "ui/kit/canvas.h"

// Turns each drawing call into one CanvasOp appended to ops_, so that a caller can later ask what
// was painted and in which order. A drawing method fills in just the fields its kind uses, leaves
// the rest at their defaults and moves the operation into the list. Texts, OfKind and FindText
// search that list without changing it. Nothing is rendered, clipped or checked here.
void RecordingCanvas::FillRect(const UiRect& rect, CanvasColour colour) {
    CanvasOp op;
    op.kind = CanvasOpKind::kFill;
    op.rect = rect;
    op.colour = colour;
    ops_.push_back(std::move(op));
}

// The rect holds the two end points as given, so right may be less than left when a line runs
// backwards; its Width and Height are not sizes here.
void RecordingCanvas::Line(int x0, int y0, int x1, int y1, CanvasColour colour, int width) {
    CanvasOp op;
    op.kind = CanvasOpKind::kLine;
    op.rect = UiRect{x0, y0, x1, y1};
    op.colour = colour;
    op.width = width;
    ops_.push_back(std::move(op));
}

void RecordingCanvas::FrameRect(const UiRect& rect, CanvasColour colour, int width) {
    CanvasOp op;
    op.kind = CanvasOpKind::kFrame;
    op.rect = rect;
    op.colour = colour;
    op.width = width;
    ops_.push_back(std::move(op));
}

void RecordingCanvas::FillTriangle(CanvasPoint a, CanvasPoint b, CanvasPoint c, CanvasColour colour) {
    CanvasOp op;
    op.kind = CanvasOpKind::kTriangle;
    op.points = {a, b, c};
    op.colour = colour;
    ops_.push_back(std::move(op));
}

void RecordingCanvas::FillCircle(int x, int y, int radius, CanvasColour colour) {
    CanvasOp op;
    op.kind = CanvasOpKind::kCircle;
    op.x = x;
    op.y = y;
    op.width = radius;
    op.colour = colour;
    ops_.push_back(std::move(op));
}

// Text operations carry no font; the one in force is that of the last kFont operation before them
// in the list.
void RecordingCanvas::SetFont(const UiFont& font) {
    CanvasOp op;
    op.kind = CanvasOpKind::kFont;
    op.text = font.description.faceName;
    op.fontHeight = font.pixelHeight;
    ops_.push_back(std::move(op));
}

void RecordingCanvas::Text(int x, int y, const std::string& text, CanvasColour colour, const UiRect& clip) {
    CanvasOp op;
    op.kind = CanvasOpKind::kText;
    op.x = x;
    op.y = y;
    op.text = text;
    op.colour = colour;
    op.rect = clip;
    ops_.push_back(std::move(op));
}

void RecordingCanvas::XorFrame(const UiRect& rect, CanvasColour colour, int width) {
    CanvasOp op;
    op.kind = CanvasOpKind::kXorFrame;
    op.rect = rect;
    op.colour = colour;
    op.width = width;
    ops_.push_back(std::move(op));
}

std::vector<const CanvasOp*> RecordingCanvas::Texts() const { return OfKind(CanvasOpKind::kText); }

// The pointers lead into ops_ itself, so the next recorded call, which may reallocate the vector,
// or Clear leaves them dangling.
std::vector<const CanvasOp*> RecordingCanvas::OfKind(CanvasOpKind kind) const {
    std::vector<const CanvasOp*> found;
    for (const CanvasOp& op : ops_)
        if (op.kind == kind) found.push_back(&op);
    return found;
}

std::vector<const CanvasOp*> RecordingCanvas::OfKind(CanvasOpKind kind, CanvasColour colour) const {
    std::vector<const CanvasOp*> found;
    for (const CanvasOp& op : ops_)
        if (op.kind == kind && op.colour == colour) found.push_back(&op);
    return found;
}

int RecordingCanvas::FindText(const std::string& text) const {
    for (size_t i = 0; i < ops_.size(); ++i)
        if (ops_[i].kind == CanvasOpKind::kText && ops_[i].text == text) return static_cast<int>(i);
    return -1;
}
