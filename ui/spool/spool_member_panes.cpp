// The text and graph panes of spool members.
#include "ui/spool/spool_member_panes.h"

#include <cmath>

#include "core/objects/text_object.h"
#include "graph/graph.h"

// Turns a member's text or graph into something the spool can draw. The text pane splits its text
// into lines once, at construction, and Paint and TextHeight work from that list, so a later
// change of the text object does not show in it. The graph pane draws on request and keeps the
// resulting picture.
SpoolTextPane::SpoolTextPane(TBaseWindow* owner, TextObject* text, int lineHeight)
    : TSubWindow(owner, text), lineHeight_(lineHeight) {
    std::string current;
    for (const char* p = text ? text->Text() : nullptr; p && *p; ++p) {
        if (*p == '\r') continue;
        if (*p == '\n') {
            lines_.push_back(current);
            current.clear();
        } else {
            current.push_back(*p);
        }
    }
    // A last line without a line feed still counts, while a closing line feed adds no empty line:
    // "a\nb" and "a\nb\n" both give two lines.
    if (!current.empty()) lines_.push_back(current);
}

int SpoolTextPane::TextHeight() {
    return static_cast<int>(std::trunc(static_cast<double>(lines_.size()) * lineHeight_ * GetZoom()));
}

void SpoolTextPane::Paint(Canvas& canvas) {
    const UiRect clip = MakeRect(0, 0, Rect().Width(), Rect().Height());
    // Cut to whole pixels before multiplying, so lines stay evenly spaced: height 15 at zoom 1.25
    // steps by 18.
    const int step = static_cast<int>(std::trunc(lineHeight_ * GetZoom()));
    for (size_t i = 0; i < lines_.size(); ++i)
        canvas.Text(0, static_cast<int>(i) * step, lines_[i], CanvasRgb(0, 0, 0), clip);
}

SpoolGraphPane::SpoolGraphPane(TBaseWindow* owner, viewObject* graph) : TSubWindow(owner, graph) {}

SpoolGraphPane::~SpoolGraphPane() = default;

bool SpoolGraphPane::Render() {
    picture_ = PaneFrame{};
    auto* graph = dynamic_cast<Graph*>(View());
    const int width = Rect().Width(), height = Rect().Height();
    if (!graph || width < 4 || height < 4) return false;
    if (!drawing_) drawing_ = std::make_unique<GraphPane>(graph, width, height, 96);
    else if (width != drawnWidth_ || height != drawnHeight_) drawing_->Resize(width, height);
    drawnWidth_ = width;
    drawnHeight_ = height;
    drawing_->OnPaint(true);
    std::vector<PaneFrame> frames = drawing_->TakeFrames();
    if (frames.empty()) return false;
    // Only the newest frame is kept; earlier ones are dropped.
    picture_ = std::move(frames.back());
    return true;
}
