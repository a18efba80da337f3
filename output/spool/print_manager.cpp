// The print job on cairo's PDF surface.
#include "output/spool/print_manager.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "output/output_front_end_access.h"
#include "platform/text_encoding.h"

namespace {

// The shell's printers, when registered.
const OutputFrontEndAccess& Printers() { return GetOutputFrontEndAccess(); }

}  // namespace

// An open job is completed rather than dropped, so its last page is written and its file
// delivered.
PrintManager::~PrintManager() {
    if (InJob()) EndJob();
}

int PrintManager::StartJob(const std::string& path, int landscape) {
    // One manager draws one job at a time; a job still open is finished and delivered before its
    // surface and paths are replaced.
    if (InJob()) EndJob();
    // PDF surfaces measure in points, 72 to the inch, so the page is 8.5 by 11 inches, turned for
    // landscape.
    pageWidth_ = landscape ? 792 : 612;
    pageHeight_ = landscape ? 612 : 792;
    requestedPath_ = path;
    // The front end may name another file to draw into, with the requested path kept for the
    // delivery in EndJob. Without a front end the document is drawn straight into the requested
    // path. An empty name ends the start before any surface exists.
    drawnPath_ = Printers().BeginDocument ? Printers().BeginDocument(path) : path;
    if (drawnPath_.empty()) return 0;
    surface_ = cairo_pdf_surface_create(drawnPath_.c_str(), pageWidth_, pageHeight_);
    // Cairo reports a failed creation through the status of a surface object, not through a null
    // pointer, and that object has to be destroyed too. The delivery call with 0 then lets the
    // front end remove the drawn file.
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
        if (Printers().EndDocument) Printers().EndDocument(drawnPath_, requestedPath_, 0);
        return 0;
    }
    context_ = cairo_create(surface_);
    cairo_select_font_face(context_, "Liberation Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(context_, 9);
    cairo_set_source_rgb(context_, 0, 0, 0);
    cairo_set_line_width(context_, 0.5);
    // The first page is open as soon as the surface exists, so the count starts at 1 and NewPage
    // adds the later ones.
    pages_ = 1;
    currentX = PageLeft();
    currentY = PageTop();
    endY = PageTop();
    freshPage = 1;
    lineHeight = 12;
    memberScale = 1;
    return 1;
}

void PrintManager::EndJob() {
    if (!InJob()) return;
    // The last page is emitted only by this call. Finishing the surface then writes the rest of
    // the file, so the status is read after that, when write errors are known, and before the
    // surface is destroyed. Delivery comes last because the file must be complete by then.
    cairo_show_page(context_);
    cairo_destroy(context_);
    context_ = nullptr;
    cairo_surface_finish(surface_);
    const bool complete = cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
    if (Printers().EndDocument) Printers().EndDocument(drawnPath_, requestedPath_, complete ? 1 : 0);
    currentX = currentY = endY = 0;
    freshPage = 1;
    spoolScale = 1;
    memberScale = 1;
}

void PrintManager::NewPage() {
    if (!InJob()) return;
    // Font, colour and clip belong to the context and carry over to the new page; only the
    // position fields start again.
    cairo_show_page(context_);
    ++pages_;
    currentX = PageLeft();
    currentY = PageTop();
    freshPage = 1;
}

void PrintManager::WriteText(int x, int y, const std::string& text) {
    if (!InJob()) return;
    // Cairo places text by its baseline, while y is the top of the line, so the font size of 9 is
    // added. The text must already be UTF-8.
    cairo_move_to(context_, x, y + 9);
    cairo_show_text(context_, text.c_str());
}

void PrintManager::WriteText(int x, int y, const std::string& text, double scale) {
    if (!InJob()) return;
    const double size = 9 * (scale > 0 ? scale : 1);
    cairo_set_font_size(context_, size);
    cairo_move_to(context_, x, y + size);
    cairo_show_text(context_, text.c_str());
    // The overload without a scale relies on size 9 being set, so it is put back after each scaled
    // text.
    cairo_set_font_size(context_, 9);
}

// The job's font is Liberation Mono at 9 points, whose every character
// advances 1229/2048 of the size.
int PrintManager::TextExtent(int characters, double scale) {
    // Rounded up, so that a text is never measured narrower than it is: 6 characters take 32.4
    // points and count as 33, and 10 take 54.01 and count as 55.
    return static_cast<int>(std::ceil(characters * 9.0 * (scale > 0 ? scale : 1) * 1229 / 2048));
}

std::vector<std::string> PrintManager::LayoutTextLines(const std::string& text, int width, double scale) {
    // The characters a line may hold, estimated from six characters and
    // then shortened until they fit.
    const int estimate = width * 6 / std::max(1, TextExtent(6, scale)) + 2;
    std::vector<std::string> lines;
    size_t position = 0;
    while (position < text.size()) {
        size_t end = text.find_first_of("\r\n", position);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(position, end - position);
        // The loop runs at least once, so an empty source line still gives an empty printed line.
        // At width 468 and scale 1 the estimate is 468 * 6 / 33 + 2 = 87 characters; these measure
        // 470, so the count drops to 86, which measures 465.
        do {
            int count = std::min(estimate, static_cast<int>(line.size()));
            while (count > 1 && TextExtent(count, scale) > width) --count;
            lines.push_back(line.substr(0, static_cast<size_t>(count)));
            line.erase(0, static_cast<size_t>(count));
        } while (!line.empty());
        position = end;
        // CR LF, a lone CR and a lone LF each count as one line end. A line end that closes the
        // text adds no empty line after it.
        if (position < text.size() && text[position] == '\r') ++position;
        if (position < text.size() && text[position] == '\n') ++position;
    }
    return lines;
}

void PrintManager::PrintTextLines(const std::string& text) {
    const double scale = memberScale > 0 ? memberScale : 1;
    const int line = std::max(1, static_cast<int>(lineHeight * scale));
    // NewPage moves currentX to the page margin, so the starting column is kept here and used for
    // the lines on later pages as well.
    const int left = currentX;
    int y = currentY;
    for (const std::string& printed : LayoutTextLines(text, PageRight() - left, scale)) {
        // The test is made before a line is drawn, so a line that would cross the bottom edge goes
        // whole to the next page.
        if (y + line > PageBottom()) {
            NewPage();
            y = currentY;
        }
        // Lines are split while each character is still one byte. Converting first would make the
        // counts wrong and could cut a character in two.
        WriteText(left, y, platform::Windows1252ToUtf8(printed), scale);
        freshPage = 0;
        y += line;
    }
    currentX = left;
    currentY = y;
    endY = y;
}

// Takes a corner and a size in points and uses the context's current line width and colour. The
// overload with five numbers takes the four edges in device pixels instead.
void PrintManager::DrawBox(int x, int y, int width, int height) {
    if (!InJob()) return;
    cairo_rectangle(context_, x, y, width, height);
    cairo_stroke(context_);
}

void PrintManager::DrawPicture(int x, int y, int width, int height, const std::vector<uint32_t>& pixels,
                               int pictureWidth, int pictureHeight) {
    if (!InJob() || pictureWidth <= 0 || pictureHeight <= 0 || width <= 0 || height <= 0) return;
    // The copy below trusts the picture's size, so a vector that does not hold exactly that many
    // pixels is refused before any of it is read.
    if (pixels.size() != static_cast<size_t>(pictureWidth) * static_cast<size_t>(pictureHeight)) return;
    // Cairo's RGB24 pixel is the same 32-bit word with the top byte unused.
    // The surface owns its rows, so the page may keep it after this call.
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, pictureWidth, pictureHeight);
    if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(picture);
        return;
    }
    // Cairo requires a flush before its pixel memory is touched directly and a dirty mark
    // afterwards, or it may work from stale data. Rows are copied one by one because the stride
    // may be wider than the pixels of a row.
    cairo_surface_flush(picture);
    unsigned char* rows = cairo_image_surface_get_data(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    for (int row = 0; row < pictureHeight; ++row)
        std::memcpy(rows + static_cast<size_t>(row) * static_cast<size_t>(stride),
                    pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(pictureWidth),
                    sizeof(uint32_t) * static_cast<size_t>(pictureWidth));
    cairo_surface_mark_dirty(picture);
    cairo_save(context_);
    cairo_translate(context_, x, y);
    // Once moved to the target corner, one user unit becomes one picture pixel: a picture 400
    // pixels wide in a box of 200 is scaled by 0.5. The save and restore around this keep the
    // scale away from later drawing.
    cairo_scale(context_, static_cast<double>(width) / pictureWidth, static_cast<double>(height) / pictureHeight);
    cairo_set_source_surface(context_, picture, 0, 0);
    cairo_paint(context_);
    cairo_restore(context_);
    cairo_surface_destroy(picture);
}

// --- the printer device of table layouts ----------------------------------------------------

namespace {

// Measuring works without a job on a context of its own, made on first use
// and kept for the run.
cairo_t* MeasureContext() {
    static cairo_t* context = [] {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        cairo_t* made = cairo_create(surface);
        // The context holds its own reference to the surface, so dropping this one does not free
        // it.
        cairo_surface_destroy(surface);
        return made;
    }();
    return context;
}

void ApplyFont(cairo_t* context, const LogFont& font, double points) {
    // An empty face name falls back to Sans. Cairo's simple font selection knows only normal and
    // bold, so weights from 600 up become bold and the others normal. A size that is not positive
    // becomes 1.
    cairo_select_font_face(context, font.faceName[0] ? font.faceName : "Sans",
                           font.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           font.weight >= 600 ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(context, points > 0 ? points : 1);
}

}  // namespace

// Starts the plain job and then sets the measures that table layouts need. The text size settings
// are read here through GetScale, so they have to be set before the job starts.
int PrintManager::StartJob(const std::string& path, int landscape, const std::string& title, const LogFont& font) {
    if (!StartJob(path, landscape)) return 0;
    printerOutput = 1;
    jobTitle = title;
    if (!title.empty())
        cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, platform::Windows1252ToUtf8(title).c_str());
    const double scale = GetScale();
    int lineHeight = 0, charWidth = 0;
    MeasurePrintFont(font, 1.0, &lineHeight, &charWidth);
    printCharWidth = charWidth;
    printCharHeight = lineHeight;
    // A 32nd of an inch in device pixels, rounded to the nearest: (600 + 16) / 32 gives 19 at 600
    // dpi. The gaps follow the text scale, but printCharHeight and printCharWidth above stay at
    // full size.
    const int perPoint = (printerDpi + 16) / 32;
    horizontalGap = static_cast<int>(std::lround(perPoint * scale));
    verticalGap = horizontalGap;
    const int scaledLine = static_cast<int>(std::lround(scale * printCharHeight));
    // Puts the pair of rules about the middle of a text line. A scaled line of 100 pixels and a
    // gap of 19 give (100 - 19) / 2 - 1 = 39, so the rules fall at 39 and 58.
    ruleOffset = (scaledLine - verticalGap) / 2 - 1;
    int digit = 0, height = 0, text = 0;
    // Measuring above left the font selected at full size, so it is selected again at the print
    // scale, for the page and for measuring. The three results are not needed.
    SelectPrintFont(font, scale, &digit, &height, &text);
    return 1;
}

// The page edges are kept in points, while table layouts work in device pixels; this gives them
// the edges in their own unit.
void PrintManager::GetPrintableRect(int* left, int* top, int* right, int* bottom) const {
    *left = DeviceFromUnits(PageLeft());
    *top = DeviceFromUnits(PageTop());
    *right = DeviceFromUnits(PageRight());
    *bottom = DeviceFromUnits(PageBottom());
}

double PrintManager::GetScale() const {
    if (textSize != 1) return 1;
    // A percent the page cannot hold (or no number) prints at full size;
    // the layout's pixel arithmetic stays within the page that way.
    const double percent = std::atof(customPercent.c_str());
    return percent > 0 && percent <= 1000 ? percent / 100 : 1;
}

int PrintManager::LinesPerPage(int used) const {
    int left = 0, top = 0, right = 0, bottom = 0;
    GetPrintableRect(&left, &top, &right, &bottom);
    const int line = std::max(1, printCharHeight);
    // A last line that misses by up to a quarter of its height still counts: with lines of 100
    // pixels, 980 pixels hold 10 lines and 970 hold 9. The minimum of 1 above prevents a division
    // by zero before a font has been measured.
    return (bottom - top - used + line / 4) / line;
}

void PrintManager::SelectPrintFont(const LogFont& font, double scale, int* digitWidth, int* lineHeight,
                                   int* textHeight) {
    const double points = font.height * scale;
    // The font goes to the measuring context and, during a job, to the page as well, so that
    // TextWidth and TextOut agree. It stays selected until the next call.
    ApplyFont(MeasureContext(), font, points);
    if (InJob()) ApplyFont(context_, font, points);
    cairo_font_extents_t extents;
    cairo_font_extents(MeasureContext(), &extents);
    const double toDevice = printerDpi / 72.0;
    const int height = static_cast<int>(std::ceil((extents.ascent + extents.descent) * toDevice));
    // A font may report a line height below ascent plus descent; the leading is then 0 instead of
    // pulling lines together.
    const int leading = std::max(0, static_cast<int>(std::lround((extents.height - extents.ascent - extents.descent) * toDevice)));
    if (textHeight) *textHeight = height;
    if (lineHeight) *lineHeight = height + leading;
    // The average digit width rounded up: 601 pixels for ten digits give 61. TextWidth measures
    // with the font selected above, so this has to come after it.
    if (digitWidth) *digitWidth = (TextWidth("0123456789") + 9) / 10;
}

void PrintManager::MeasurePrintFont(const LogFont& font, double scale, int* lineHeight, int* charWidth) {
    int digit = 0;
    SelectPrintFont(font, scale, &digit, lineHeight, nullptr);
    // Multiplying by 2 / 17 divides by 8.5 and truncates: 500 pixels give 58. The wider of this
    // and the digit width is the answer. The call leaves the font selected at the given scale.
    const int coefficient = TextWidth("Coefficien") * 2 / 17;
    *charWidth = std::max(coefficient, digit);
}

void PrintManager::TextOut(int x, int y, const std::string& text) {
    if (!InJob() || text.empty()) return;
    cairo_font_extents_t extents;
    cairo_font_extents(context_, &extents);
    const double toUnits = 72.0 / printerDpi;
    // Positions come in device pixels with y at the top of the line; they are turned into points
    // and lowered by the ascent to reach the baseline.
    cairo_move_to(context_, x * toUnits, y * toUnits + extents.ascent);
    cairo_show_text(context_, platform::Windows1252ToUtf8(text).c_str());
}

int PrintManager::TextWidth(const std::string& text) {
    if (text.empty()) return 0;
    cairo_text_extents_t extents;
    cairo_text_extents(MeasureContext(), platform::Windows1252ToUtf8(text).c_str(), &extents);
    // The advance is used, not the inked width, so trailing spaces count. An advance of 36 points
    // is 300 pixels at 600 dpi.
    return static_cast<int>(std::lround(extents.x_advance * printerDpi / 72.0));
}

void PrintManager::SetTextColour(uint32_t colour) {
    if (!InJob()) return;
    // Red is in the lowest byte here, so 0x0000FF is red, whereas the pixels of DrawPicture keep
    // red in the third byte. The colour holds until the next change.
    cairo_set_source_rgb(context_, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                         ((colour >> 16) & 0xFF) / 255.0);
}

void PrintManager::DrawLine(int x1, int y1, int x2, int y2) {
    if (!InJob()) return;
    const double toUnits = 72.0 / printerDpi;
    cairo_save(context_);
    cairo_set_source_rgb(context_, 0, 0, 0);
    // The line is one device pixel wide. Colour and width are set inside the save and restore, so
    // the text colour survives the rule.
    cairo_set_line_width(context_, toUnits);
    cairo_move_to(context_, x1 * toUnits, y1 * toUnits);
    cairo_line_to(context_, x2 * toUnits, y2 * toUnits);
    cairo_stroke(context_);
    cairo_restore(context_);
}

void PrintManager::DrawDoubleRule(int x1, int x2, int y) {
    DrawLine(x1, y + ruleOffset, x2, y + ruleOffset);
    DrawLine(x1, y + ruleOffset + verticalGap, x2, y + ruleOffset + verticalGap);
}

void PrintManager::DrawBox(int left, int top, int right, int bottom, int headerRuleY) {
    if (!InJob()) return;
    auto rectangle = [this](int l, int t, int r, int b) {
        DrawLine(l, t, r, t);
        DrawLine(r, t, r, b);
        DrawLine(r, b, l, b);
        DrawLine(l, b, l, t);
    };
    // Two frames are drawn outside the given edges. With a rule offset of 39 and a gap of 19, a
    // top of 100 puts the inner line at 61 and the outer one at 42. A headerRuleY of 0 means no
    // rule under the header.
    rectangle(left, top - ruleOffset, right, bottom + ruleOffset);
    rectangle(left - horizontalGap, top - ruleOffset - verticalGap, right + horizontalGap,
              bottom + ruleOffset + verticalGap);
    if (headerRuleY) DrawDoubleRule(left, right, headerRuleY);
}

void PrintManager::FillRect(int left, int top, int right, int bottom, uint32_t colour) {
    if (!InJob()) return;
    const double toUnits = 72.0 / printerDpi;
    cairo_save(context_);
    cairo_set_source_rgb(context_, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                         ((colour >> 16) & 0xFF) / 255.0);
    cairo_rectangle(context_, left * toUnits, top * toUnits, (right - left) * toUnits, (bottom - top) * toUnits);
    cairo_fill(context_);
    cairo_restore(context_);
}

void PrintManager::FillGreyRect(int left, int top, int right, int bottom) { FillRect(left, top, right, bottom, 0x808080); }

void PrintManager::FillBlackEllipse(int left, int top, int right, int bottom) {
    // An empty or reversed box would give a scale of zero or below, and a zero scale puts the
    // cairo context into a lasting error state.
    if (!InJob() || right <= left || bottom <= top) return;
    const double toUnits = 72.0 / printerDpi;
    cairo_save(context_);
    cairo_set_source_rgb(context_, 0, 0, 0);
    cairo_translate(context_, (left + right) / 2.0 * toUnits, (top + bottom) / 2.0 * toUnits);
    cairo_scale(context_, (right - left) / 2.0 * toUnits, (bottom - top) / 2.0 * toUnits);
    cairo_arc(context_, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(context_);
    cairo_fill(context_);
}

void PrintManager::ClipTo(int left, int top, int right, int bottom) {
    if (!InJob()) return;
    const double toUnits = 72.0 / printerDpi;
    // A cairo clip can only shrink the one in force, so the old clip is removed first and each
    // call replaces the last.
    cairo_reset_clip(context_);
    cairo_rectangle(context_, left * toUnits, top * toUnits, (right - left) * toUnits, (bottom - top) * toUnits);
    cairo_clip(context_);
}

void PrintManager::ResetClip() {
    if (InJob()) cairo_reset_clip(context_);
}

// "50" gives 0.5 and a null text gives 1, but a text without a number gives 0. Unlike GetScale,
// this applies no limits.
double PrintManager::ScaleFromPercentText(const char* text) { return text ? std::atof(text) * 0.01 : 1; }

PrintManager& ThePrintManager() {
    // Made on first use and destroyed at normal exit, when the destructor finishes a job that is
    // still open.
    static PrintManager manager;
    return manager;
}
