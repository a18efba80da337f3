// Laying tables, texts and graphs out on the job's pages.
#include "ui/print/print_views.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/objects/nobject.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/text_object.h"
#include "core/text/current_error.h"
#include "graph/device/graph_device.h"
#include "graph/graph.h"
#include "output/filters/pdf_writer.h"
#include "output/spool/spool_object.h"
#include "output/spool/print_manager.h"
#include "output/table/table.h"
#include "ui/print/print_settings.h"
#include "ui/print/printer_job.h"

namespace {

// Tabs become blanks to the next multiple of 8, as the text output has them.
std::string ExpandTabs(const std::string& line) {
    std::string out;
    for (char c : line) {
        if (c == '\t') out.append(8 - out.size() % 8, ' ');
        else out += c;
    }
    return out;
}

}  // namespace

int PrintTextPages(const std::string& title, const std::vector<std::string>& lines, bool framed) {
    PrinterJob& job = ThePrinterJob();
    if (!job.StartFixedPitchJob(title)) return 0;
    const platform::Rect area = job.GetPrintableRect(0);
    const int perPage = std::max(1, job.LinesPerPage(0));
    // A line wider than the page goes on over as many printed lines as it
    // needs, none of its characters lost: as many characters as six of
    // them suggest, fewer while they do not fit.
    const int estimate = area.Width() * 6 / std::max(1, job.TextWidth("abciij")) + 2;
    std::vector<std::string> printed;
    printed.reserve(lines.size());
    for (const std::string& line : lines) {
        std::string rest = ExpandTabs(line);
        do {
            size_t count = std::min(rest.size(), static_cast<size_t>(std::max(1, estimate)));
            while (count > 1 && job.TextWidth(rest.substr(0, count)) > area.Width()) --count;
            printed.push_back(rest.substr(0, count));
            rest.erase(0, count);
        } while (!rest.empty());
    }
    size_t next = 0;
    do {
        if (next > 0) job.NewPage();
        const size_t end = std::min(printed.size(), next + static_cast<size_t>(perPage));
        int y = area.top;
        int widest = 0;
        for (size_t i = next; i < end; ++i) {
            const std::string& text = printed[i];
            job.TextOut(area.left, y, text);
            widest = std::max(widest, job.TextWidth(text));
            y += job.lineHeight;
        }
        if (framed && end > next)
            job.DrawFramedBox(area.left - job.horizontalGap, area.top, area.left + widest + job.horizontalGap, y, 0);
        next = end;
        if (!job.AbortProcedure() || ErrorPending()) break;
    } while (next < printed.size());
    job.EndJob(1);
    return ErrorPending() ? 0 : 1;
}

int PrintGraphPage(Graph& graph, const std::string& title) {
    PrinterJob& job = ThePrinterJob();
    if (!job.StartJob(kPrintKindGraph, &title, 1, nullptr)) return 0;
    const PrintOptions& options = ThePrintOptions();
    // The graph's layout sizes and places it by these settings: the scale
    // modes are the sizing's modes, the positions its placements.
    GraphPrintSizing& sizing = ThePrintManager().graphSizing;
    const GraphPrintSizing saved = sizing;
    sizing.sizeSettingOn = 1;
    sizing.sizeMode = std::clamp(options.graphScaleMode, 0, 4);
    sizing.percentText = options.graphScalePercent;
    sizing.verticalPlacement = options.graphPosition == 0 ? 0 : options.graphPosition == 2 ? 2 : 1;
    GraphPrintPage page;
    const platform::Rect area = job.GetPrintableRect(options.graphScaleMode == kGraphScalePage);
    page.printable = Rect{area.left, area.top, area.right, area.bottom};
    page.pageLeft = area.left;
    page.currentTop = area.top;
    page.colour = options.colorGraphs ? 1 : 0;
    page.context = &job;
    page.newPage = [](void* context) { static_cast<PrinterJob*>(context)->NewPage(); };
    graph.PrintToDevice(job.Context(), &page);
    sizing = saved;
    job.AbortProcedure();
    job.EndJob(1);
    return ErrorPending() ? 0 : 1;
}

int PrintViewOnPrinter(nobject* object, viewObject* view, int orientation) {
    if (!view) return 0;
    const std::string title = object && object->HasName() ? object->GetNameChars() : "";
    ThePrintOptions().orientationRequest = 0;
    if (auto* graph = dynamic_cast<Graph*>(view)) {
        LoadPrintSettings();
        ThePrintOptions().orientationRequest = orientation;
        PrintGraphPage(*graph, title);
    } else if (auto* table = dynamic_cast<Table*>(view)) {
        // A table keeps its own page layout (bands of columns, the header
        // row on every page, its rules and colours).
        DocumentPlace place;
        if (!PlaceDocument(kPrintKindText, title, orientation, &place)) return 1;
        // Its box and text size are those of the print settings.
        const PrintOptions& options = ThePrintOptions();
        PrintManager& layout = ThePrintManager();
        layout.boxAroundTables = options.borderBox;
        layout.textSize = options.textScaling ? 1 : 0;
        layout.customPercent = options.textScalePercent;
        table->Print(place.path.c_str(), place.landscape ? 1 : 0);
        if (!ErrorPending())
            ShowStatusText((place.toFile ? "Printed to " + place.path : "Printed on " + place.printerName).c_str());
        return 1;
    } else if (auto* text = dynamic_cast<TextObject*>(view)) {
        LoadPrintSettings();
        ThePrintOptions().orientationRequest = orientation;
        PrintTextPages(title, SplitTextLines(text->Text()), false);
    } else {
        // A spool prints its own way, by the print settings' spool options.
        if (dynamic_cast<SpoolViewObject*>(view)) {
            LoadPrintSettings();
            ApplySpoolPrintOptions();
        }
        return 0;
    }
    const std::string& where = ThePrinterJob().DeliveredPath();
    if (!ErrorPending())
        ShowStatusText((where.empty() ? "Printed on " + ThePrinterJob().Printer().name : "Printed to " + where).c_str());
    return 1;
}
