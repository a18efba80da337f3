// Measuring and drawing texts for a drawing context: the interface, and the Pango engine behind it.
#pragma once

#include <string>
#include <string_view>

#include "platform/gdi_types.h"

typedef struct _cairo cairo_t;

namespace platform {

struct TextSize {
    int32_t width = 0;
    int32_t height = 0;
};

// Texts are Windows-1252 bytes. Every size is in device pixels at `dpi`;
// engines round widths to whole pixels so that layout arithmetic is integer.
class TextEngine {
public:
    virtual ~TextEngine() = default;
    virtual TextMetrics Metrics(const FontSpec& font, int dpi) = 0;
    // The cell of the text, unrotated: its advance width and the font's height.
    virtual TextSize Extent(const FontSpec& font, int dpi, std::string_view text) = 0;
    // The bounding box of the text's cell rotated by the font's escapement,
    // relative to the cell's top-left corner (the drawing point).
    virtual Rect RotatedBounds(const FontSpec& font, int dpi, std::string_view text);
    // Draws the text in the context's current source, its cell's top-left
    // corner at (x, y), rotated about that corner by the font's escapement.
    virtual void Draw(cairo_t* cr, const FontSpec& font, int dpi, double x, double y, std::string_view text) = 0;
};

// The engine of the calling thread: Pango over the fonts that fontconfig
// finds ("Arial" resolves to a face with its metrics where one is
// installed). Made on first use; it lives until the thread ends.
TextEngine& PangoTextEngine();

// Why Pango was stopped, or empty while it works. GLib ends the process on
// a fatal error inside Pango (a thread it cannot make to match fonts on,
// memory it cannot get); here that error stops Pango instead, for the rest
// of the process: every Pango engine then measures texts with nominal
// metrics of their size (cells of 1.15 em, characters half an em wide) and
// draws none, and callers that draw texts report this as their error.
std::string TextEngineFailure();

// Whether the system has a font of the face, without regard to case: a
// family fontconfig lists, or one of the faces it stands in for with a
// face of the same metrics (Arial, Helvetica, Times New Roman, Times,
// Courier New, Courier).
bool FontFaceExists(const std::string& face);

}  // namespace platform
