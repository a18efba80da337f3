// The print job on cairo's PDF surface.
#include "output/spool/print_manager.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdlib>

namespace {

PrinterAccess& Printers() {
    static PrinterAccess access;
    return access;
}

}  // namespace

void RegisterPrinterAccess(const PrinterAccess& access) { Printers() = access; }
const PrinterAccess& GetPrinterAccess() { return Printers(); }

PrintManager::~PrintManager() {
    if (InJob()) EndJob();
}

int PrintManager::StartJob(const std::string& path, int landscape) {
    if (InJob()) EndJob();
    pageWidth_ = landscape ? 792 : 612;
    pageHeight_ = landscape ? 612 : 792;
    requestedPath_ = path;
    drawnPath_ = Printers().BeginDocument ? Printers().BeginDocument(path) : path;
    if (drawnPath_.empty()) return 0;
    surface_ = cairo_pdf_surface_create(drawnPath_.c_str(), pageWidth_, pageHeight_);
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
    pages_ = 1;
    currentX = PageLeft();
    currentY = PageTop();
    endY = PageTop();
    freshPage = 1;
    lineHeight = 12;
    return 1;
}

void PrintManager::EndJob() {
    if (!InJob()) return;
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
}

void PrintManager::NewPage() {
    if (!InJob()) return;
    cairo_show_page(context_);
    ++pages_;
    currentX = PageLeft();
    currentY = PageTop();
    freshPage = 1;
}

void PrintManager::WriteText(int x, int y, const std::string& text) {
    if (!InJob()) return;
    cairo_move_to(context_, x, y + 9);
    cairo_show_text(context_, text.c_str());
}

void PrintManager::DrawBox(int x, int y, int width, int height) {
    if (!InJob()) return;
    cairo_rectangle(context_, x, y, width, height);
    cairo_stroke(context_);
}

double PrintManager::ScaleFromPercentText(const char* text) { return text ? std::atof(text) * 0.01 : 1; }

PrintManager& ThePrintManager() {
    static PrintManager manager;
    return manager;
}
