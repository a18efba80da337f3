// The interactive save of a graph: the save dialog's record filled from the graph, then the writer of the chosen type on a copy.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/files/paths.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/text_case.h"
#include "graph/export/export_settings.h"
#include "graph/graph.h"

// Runs the save dialog on a record filled with the graph's page-fit size and the stored defaults,
// then writes a copy of the graph in the chosen type. The sizes go to the dialog as text in the
// current unit and are read back from text into inches. Where the user changed the proportions,
// the difference becomes a stretch factor for the writers that take one. Nothing is cloned or
// written until the dialog has returned OK and any overwrite is confirmed. Errors travel through
// the pending error, as nothing is returned.
void Graph::SaveAsDialog() {
    if (ErrorPending()) return;
    if (!HasDialog("GR_FileSave")) {
        SetErrorWithChars(kErrorNotAvailableYet, "The graph save dialog", "");
        return;
    }
    double w0 = 0, h0 = 0;
    GetPageFitSize(&w0, &h0);
    GraphSaveDialogRecord record;
    record.widthInches = w0;
    record.heightInches = h0;
    GraphSaveSettings& settings = record.settings;
    settings.Init();
    const double toUnit = InchesToUnit(settings.units, settings.dpi);
    settings.widthText = FormatSizeInUnit(w0 * toUnit, settings.units);
    settings.heightText = FormatSizeInUnit(h0 * toUnit, settings.units);
    // The default name is the graph's, in lower case; the folder is the
    // working directory as it is spelled.
    const std::string objectName = LowerAscii(GetNameChars());
    if (!objectName.empty()) {
        vstring path(objectName.c_str());
        path.CompleteFileName(settings.fileType == kGraphFileJpeg ? ".jpeg" : GraphFileExtension(settings.fileType));
        settings.fileName = path.c_str();
    }
    if (RunDialog("GR_FileSave", record) != kDialogOk || ErrorPending()) return;

    int dpi = settings.dpi;
    // Sizes in pixels are screen pixels whatever dpi was chosen, so both the conversion and the
    // bitmap use the screen's value: 400 pixels at 96 dpi become about 4.17 inches and 400 pixels
    // again in the image.
    if (settings.units == kUnitPixels) dpi = settings.dpi = ScreenDotsPerInch();
    const double factor = UnitToInches(settings.units, dpi);
    // Text that is not a number reads as 0, for which the writers substitute their own size.
    const double width = std::strtod(settings.widthText.c_str(), nullptr) * factor;
    const double height = std::strtod(settings.heightText.c_str(), nullptr) * factor;
    double stretchX = 1, stretchY = 1;
    const double rx = w0 > 0 ? width / w0 : 1, ry = h0 > 0 ? height / h0 : 1;
    // The axis that grew more gets the stretch. A graph of 4 by 3 inches saved at 8 by 3 has
    // ratios 2 and 1, so stretchX is 8 / (4 * 1) = 2. Ratios closer than 0.01 count as equal,
    // which absorbs the rounding of the displayed sizes.
    if (std::abs(ry - rx) >= 0.01) {
        if (ry < rx) stretchX = width / (w0 * ry);
        else stretchY = height / (h0 * rx);
    }
    vstring path(settings.fileName.c_str());
    path.StripExtension();
    path.CompleteFileName(GraphFileExtension(settings.fileType));
    if (ErrorPending() || !ConfirmOverwrite(path)) return;
    std::unique_ptr<GraphObject> copy(CloneInto(nullptr));
    Graph* drawn = GraphObject::CastToGraph(copy.get());
    if (ErrorPending() || !drawn) return;
    const std::string file = path.c_str();
    switch (settings.fileType) {
    // The Windows metafile and bitmap writers take no stretch: they lay the graph out anew at the
    // requested size.
    case kGraphFileWmf: drawn->WriteWindowsMetafile(file.c_str(), settings.useColour, 0, width, height); break;
    case kGraphFileEmf:
        drawn->WriteEnhancedMetafile(file.c_str(), settings.useColour, 0, width, height, stretchX, stretchY);
        break;
    case kGraphFileEps:
        drawn->WriteEncapsulatedPostScript(file.c_str(), settings.useColour, settings.orientation, settings.boundingBox,
                                           width, height, stretchX, stretchY);
        break;
    default: drawn->WriteBitmapImage(file.c_str(), settings.fileType, settings.useColour, width, height, dpi); break;
    }
}
