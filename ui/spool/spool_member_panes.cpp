// The text and graph panes of spool members.
#include "ui/spool/spool_member_panes.h"

#include <cmath>

#include "core/objects/text_object.h"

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
    if (!current.empty()) lines_.push_back(current);
}

int SpoolTextPane::TextHeight() {
    return static_cast<int>(std::trunc(static_cast<double>(lines_.size()) * lineHeight_ * GetZoom()));
}

void SpoolTextPane::Paint(Canvas& canvas) {
    const UiRect clip = MakeRect(0, 0, Rect().Width(), Rect().Height());
    const int step = static_cast<int>(std::trunc(lineHeight_ * GetZoom()));
    for (size_t i = 0; i < lines_.size(); ++i)
        canvas.Text(0, static_cast<int>(i) * step, lines_[i], CanvasRgb(0, 0, 0), clip);
}
