// The SAVE, METAFILE and PS procedures of graphs: their options, file names, sizes and the copy each writes.
#include <cctype>
#include <cmath>
#include <memory>
#include <string>

#include "command/option_lists.h"
#include "core/files/paths.h"
#include "core/objects/option_list.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/specification_services.h"
#include "core/text/text_case.h"
#include "graph/export/export_settings.h"
#include "graph/graph.h"

namespace {

// The settings of one SAVE, with their defaults.
struct SaveRequest {
    int type = kGraphFileEmf;
    // Negative means not given: Positive() refuses it, and ExecuteSaveProc then works the size out
    // from the page fit.
    double width = -1, height = -1;
    int unit = kUnitInches;
    int colour = 1;
    int boundingBox = 1;
    int landscape = 0;
    int dpi = ScreenDotsPerInch();
};

// `value` must already be upper case. An unknown or empty word keeps the current type, so T=PNG
// followed by T=XYZ still writes a PNG.
int TypeOfWord(const std::string& value, int current) {
    if (value == "WMF") return kGraphFileWmf;
    if (value == "EMF" || value == "META" || value == "METAFILE") return kGraphFileEmf;
    if (value == "EPS" || value == "PS" || value == "POSTSCRIPT") return kGraphFileEps;
    if (value == "BMP") return kGraphFileBmp;
    if (value == "GIF") return kGraphFileGif;
    if (value == "JPEG" || value == "JPG") return kGraphFileJpeg;
    if (value == "PNG") return kGraphFilePng;
    return current;
}

// As with the type, an unknown unit leaves the earlier one standing.
int UnitOfWord(const std::string& value, int current) {
    if (value == "IN" || value == "INCH" || value == "INCHES") return kUnitInches;
    if (value == "CM") return kUnitCm;
    if (value == "PT" || value == "PTS" || value == "POINT" || value == "POINTS") return kUnitPoints;
    if (value == "PICA" || value == "PICAS") return kUnitPicas;
    if (value == "PIXELS") return kUnitPixels;
    return current;
}

// Reads the options in order up to the first empty one, while no error is
// pending. Each is known by its first letter after a sign ("-" is off).
void ReadSaveOptions(const OptionList& options, SaveRequest* request) {
    // Later options overwrite earlier ones. The error test in the condition stops the loop after a
    // failed expression, and the caller then writes nothing.
    for (int i = 0; i < options.count && i < OptionList::kMaxOptions && !ErrorPending(); ++i) {
        std::string option = options.items[i].c_str();
        if (option.empty()) break;
        bool on = true;
        if (option[0] == '+' || option[0] == '-') {
            on = option[0] != '-';
            option.erase(0, 1);
        }
        // A sign with nothing after it is skipped, whereas an entry that is empty from the start
        // ends the list.
        if (option.empty()) continue;
        const size_t equals = option.find('=');
        const std::string value = equals == std::string::npos ? "" : UpperAscii(TrimmedBlanks(option.substr(equals + 1), kSpacesAndTabs));
        // Only the first letter counts, so W=5 and WIDTH=5 are the same. The sign matters just for
        // C, B, L and P.
        switch (std::toupper(static_cast<unsigned char>(option[0]))) {
        case 'T': request->type = TypeOfWord(value, request->type); break;
        case 'W': request->width = EvaluateExpressionAsNumber(value.c_str()); break;
        case 'H': request->height = EvaluateExpressionAsNumber(value.c_str()); break;
        case 'U': request->unit = UnitOfWord(value, request->unit); break;
        case 'C': request->colour = on; break;
        case 'B': request->boundingBox = on; break;
        case 'L': request->landscape = on; break;
        // P and L set the same field in opposite senses: -P means landscape, and the last one
        // written wins.
        case 'P': request->landscape = !on; break;
        case 'D': {
            const double d = EvaluateExpressionAsNumber(value.c_str());
            // This leaves the switch before the range test, so that the expression's own error is
            // not replaced by the one for dots per inch.
            if (ErrorPending()) break;
            const double truncated = std::trunc(d);
            // The fraction is dropped before the test: 9999.7 passes as 9999 and 0.9 fails as 0.
            // The negated form also refuses NaN, which must not reach the cast.
            if (!(truncated >= 1 && truncated <= 9999)) SetError(kErrorInvalidDotsPerInch);
            else request->dpi = static_cast<int>(truncated);
            break;
        }
        default: break;
        }
    }
}

bool Positive(double value) { return std::isfinite(value) && value > 0; }

// The file name of the procedure's first word (or whole argument text),
// quotes removed, as typed.
vstring FileNameOf(const vstring& arguments, bool firstWordOnly) {
    // SAVE takes the whole text, so its name may hold blanks without quotes; METAFILE and PS take
    // the first word. An empty result is returned as it is, and the callers raise the error.
    vstring name;
    if (firstWordOnly) {
        command reader(arguments);
        name = reader.NextWord();
    } else {
        name = arguments.Trimmed();
    }
    name.Unquote();
    return name;
}

// The graph is copied without a parent and the copy written; the caller's
// graph is never laid out for the file.
template <class Write>
void WriteCopy(Graph* graph, Write write) {
    // The copy is owned here and deleted on return, so `write` must not keep its pointer. With an
    // error pending `write` is not called.
    std::unique_ptr<GraphObject> copy(graph->CloneInto(nullptr));
    Graph* drawn = GraphObject::CastToGraph(copy.get());
    if (ErrorPending() || !drawn) return;
    write(drawn);
}

}  // namespace

// Name, options, unit and overwriting are settled before the graph is copied, so a refusal at any
// of these steps leaves without writing.
void Graph::ExecuteSaveProc(const vstring& arguments, const OptionList& options) {
    vstring name = FileNameOf(arguments, false);
    if (name.IsEmpty()) {
        SetError(kErrorNoFileName);
        return;
    }
    if (ErrorPending()) return;
    SaveRequest request;
    ReadSaveOptions(options, &request);
    if (ErrorPending()) return;
    // This waits until all options are read, because T and U may come in either order. Pixel sizes
    // are converted, and the bitmap written, at the screen's resolution, which overrides a D
    // option.
    if (request.unit == kUnitPixels) {
        if (!IsBitmapFileType(request.type)) {
            SetError(kErrorPixelsUnitForType);
            return;
        }
        request.dpi = ScreenDotsPerInch();
    }
    // The type comes from T alone: a written extension is replaced. Only
    // the extension is ours; the rest of the name keeps the case it was typed in.
    name.StripExtension();
    // The name is completed before ConfirmOverwrite, so that the question concerns the very file
    // that will be written.
    name.CompleteFileName(GraphFileExtension(request.type));
    if (ErrorPending()) return;
    if (!ConfirmOverwrite(name)) return;

    const double factor = UnitToInches(request.unit, request.dpi);
    // Both sizes are in inches from here on. A size that was not given stays negative after the
    // conversion, so Positive() can still tell it apart.
    double w = request.width * factor, h = request.height * factor;
    double fitWidth = 0, fitHeight = 0;
    GetPageFitSize(&fitWidth, &fitHeight);
    double stretchX = 1, stretchY = 1;
    const bool widthGiven = Positive(w), heightGiven = Positive(h);
    // A zero for either side discards the other one too: W=5 with H=0 gives the page fit size.
    if (w == 0 || h == 0 || (!widthGiven && !heightGiven)) {
        w = fitWidth;
        h = fitHeight;
    } else if (widthGiven && !heightGiven) {
        // One given side keeps the proportions of the page fit: with a fit of 6 by 4, W=3 gives a
        // height of 2.
        h = w * fitHeight / fitWidth;
    } else if (heightGiven && !widthGiven) {
        w = h * fitWidth / fitHeight;
    } else {
        // With both sides given, the smaller ratio is the common scale and the other direction is
        // stretched to fill. For a fit of 6 by 4 and a request of 12 by 4, rw is 2 and rh is 1, so
        // stretchX = 12 / (1 * 6) = 2 and stretchY stays 1. Equal ratios leave both at 1.
        const double rw = w / fitWidth, rh = h / fitHeight;
        if (rh < rw) stretchX = w / (rh * fitWidth);
        else stretchY = h / (rw * fitHeight);
    }
    const std::string path = name.c_str();
    WriteCopy(this, [&](Graph* copy) {
        // The stretch factors reach only the EMF and EPS writers; the others get just the width
        // and height. The default case takes the bitmap types, the only ones that use the dots per
        // inch.
        switch (request.type) {
        case kGraphFileWmf: copy->WriteWindowsMetafile(path.c_str(), request.colour, 0, w, h); break;
        case kGraphFileEmf: copy->WriteEnhancedMetafile(path.c_str(), request.colour, 0, w, h, stretchX, stretchY); break;
        case kGraphFileEps:
            copy->WriteEncapsulatedPostScript(path.c_str(), request.colour, request.landscape, request.boundingBox, w, h,
                                              stretchX, stretchY);
            break;
        default: copy->WriteBitmapImage(path.c_str(), request.type, request.colour, w, h, request.dpi); break;
        }
    });
    NotifyChanged(0);
    Relayout();
}

// Unlike SAVE, this reads no size, and colour depends on C being listed instead of starting
// switched on. O alone chooses between the two metafile formats, for the extension and the writer
// alike, so both must follow `oldStyle`.
void Graph::ExecuteMetafileProc(const vstring& arguments, const OptionList& options) {
    vstring name = FileNameOf(arguments, true);
    if (name.IsEmpty()) {
        SetError(kErrorNoFileName);
        return;
    }
    const int colour = IsOptionInList("C", options.items, options.count);
    const bool oldStyle = IsOptionInList("O", options.items, options.count) != 0;
    name.StripExtension();
    name.CompleteFilePath(oldStyle ? ".wmf" : ".emf");
    if (ErrorPending() || !ConfirmOverwrite(name)) return;
    const std::string path = name.c_str();
    WriteCopy(this, [&](Graph* copy) {
        if (oldStyle) copy->WriteWindowsMetafile(path.c_str(), colour, 0, -1, -1);
        else copy->WriteEnhancedMetafile(path.c_str(), colour, 0, -1, -1, 1, 1);
    });
}

void Graph::ExecutePostScriptProc(const vstring& arguments, const OptionList& options) {
    vstring name = FileNameOf(arguments, true);
    if (name.IsEmpty()) {
        SetError(kErrorNoFileName);
        return;
    }
    const int colour = IsOptionInList("C", options.items, options.count);
    name.StripExtension();
    name.CompleteFilePath(".eps");
    if (ErrorPending() || !ConfirmOverwrite(name)) return;
    const std::string path = name.c_str();
    // The fixed arguments are landscape off, bounding box on, no size given and no stretch; the
    // first two match the defaults of SAVE.
    WriteCopy(this, [&](Graph* copy) { copy->WriteEncapsulatedPostScript(path.c_str(), colour, 0, 1, -1, -1, 1, 1); });
}
