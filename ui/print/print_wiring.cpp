// Printed views and the spool's print jobs through the chosen printer.
#include "ui/print/print_wiring.h"

#include <unistd.h>

#include <cstdio>

#include "core/settings/program_settings.h"
#include "core/text/current_error.h"
#include "output/output_front_end_access.h"
#include "output/spool/print_manager.h"
#include "output/table/table.h"
#include "core/objects/program_objects_access.h"
#include "ui/kit/dialog.h"
#include "ui/print/print_dialog.h"
#include "ui/print/print_settings.h"
#include "ui/print/print_views.h"
#include "ui/print/printer_job.h"

namespace {

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A document is drawn under a hidden name beside its destination, or in
// the temporary folder when it goes to the print system.
std::string BeginDocument(const std::string& path) {
    LoadPrintSettings();
    const bool toFile = IsPdfFilePrinter(ThePrintOptions().printer);
    std::string pattern = (toFile ? FolderOf(path) : std::string(GetProgramSettings().TempDirectory().c_str())) +
                          "/.ostrel-print-XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        SetErrorWithChars(kErrorFileOpen, "", path.c_str());
        return std::string();
    }
    close(fd);
    return pattern;
}

int EndDocument(const std::string& drawnPath, const std::string& path, int complete) {
    if (!complete) {
        std::remove(drawnPath.c_str());
        if (!ErrorPending()) SetErrorWithChars(kErrorFileWrite, "", path.c_str());
        return 0;
    }
    return DeliverDocument(ThePrintOptions().printer, drawnPath, path, path);
}

// A view on the printer. A table that a typed PRINT sends (outside
// programs, and not asked about by its window already) asks for its print
// options first, as its window's Print does: the whole table is printed,
// with or without its headers, and Cancel prints nothing.
int PrintTypedView(nobject* object, viewObject* view, int orientation) {
    if (!dynamic_cast<Table*>(view) || PrintOptionsAsked() || IsProgramRunning())
        return PrintViewOnPrinter(object, view, orientation);
    PrintManager& layout = ThePrintManager();
    layout.printRange = 0;
    layout.includeHeaders = 0;
    if (ShowPrintDialog(nullptr, "PRINTOPT_TEXT", false, true) != kIdOk) return 1;
    layout.includeHeaders = PrintHeadersChosen() ? 1 : 0;
    const int printed = PrintViewOnPrinter(object, view, orientation);
    layout.includeHeaders = 0;
    return printed;
}

}  // namespace

void FillPrinterServices(OutputFrontEndAccess& access) {
    access.PrintView = PrintTypedView;
    access.BeginDocument = BeginDocument;
    access.EndDocument = EndDocument;
}
