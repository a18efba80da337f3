// The unit arithmetic, file types and records of the graph save and metafile copy dialogs.
#include "graph/export/export_settings.h"

#include <cctype>
#include <cstdio>

#include "core/settings/program_settings.h"

namespace {

// Indexed by the GraphFileType values, so the order must match that enum: type 3 picks ".bmp". A
// type added at the end also moves kGraphFilePng as the upper bound of both lookups.
const char* const kExtensions[] = {".wmf", ".emf", ".eps", ".bmp", ".gif", ".jpg", ".png"};

}  // namespace

const char* GraphFileExtension(int type) { return type >= 0 && type <= kGraphFilePng ? kExtensions[type] : ""; }

int GraphFileTypeOfExtension(const std::string& extension) {
    std::string lower;
    // The cast to unsigned char matters where char is signed: tolower has undefined behaviour for
    // negative values other than EOF.
    for (char c : extension) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == ".jpeg") return kGraphFileJpeg;
    for (int type = 0; type <= kGraphFilePng; ++type)
        if (lower == kExtensions[type]) return type;
    return -1;
}

double UnitToInches(int unit, int dpi) {
    switch (unit) {
    case kUnitCm: return 0.3937;
    case kUnitPoints: return 0.013889;
    case kUnitPicas: return 0.083333;
    // A dpi of zero or less falls back to the screen's, so a pixel is then 1/96 inch and the
    // division never meets zero.
    case kUnitPixels: return dpi > 0 ? 1.0 / dpi : 1.0 / ScreenDotsPerInch();
    default: return 1;
    }
}

double InchesToUnit(int unit, int dpi) {
    switch (unit) {
    case kUnitCm: return 2.54;
    case kUnitPoints: return 72;
    case kUnitPicas: return 12;
    case kUnitPixels: return dpi > 0 ? dpi : ScreenDotsPerInch();
    default: return 1;
    }
}

std::string FormatSizeInUnit(double value, int unit) {
    char text[64];
    // The minimum width of 3 pads short numbers on the left: 72 points give " 72", while 7.5
    // inches give "7.5". The save dialog's strtod skips such leading blanks when it reads the text
    // back.
    std::snprintf(text, sizeof text, unit == kUnitInches || unit == kUnitCm ? "%3.1f" : "%3.0f", value);
    return text;
}

int MetafileKernSetting() { return GetProgramSettings().Option(kKeyMetafileKern) ? 1 : 0; }

// The headless build's screen, the one its measuring contexts stand for.
int ScreenDotsPerInch() { return 96; }

void GraphSaveSettings::Init() {
    *this = GraphSaveSettings{};
    const ProgramSettings& store = GetProgramSettings();
    const int type = store.Option(kKeyGraphSaveType);
    // A stored type outside the enum, such as 9, becomes EMF instead of reaching the extension
    // table.
    fileType = type >= kGraphFileWmf && type <= kGraphFilePng ? type : kGraphFileEmf;
    const int unit = store.Option(kKeyGraphSaveUnits);
    units = unit >= kUnitInches && unit <= kUnitPixels ? unit : kUnitInches;
    useColour = store.Option(kKeyGraphSaveColor) ? 1 : 0;
    boundingBox = store.Option(kKeyGraphSaveBBox) ? 1 : 0;
    widthPercent = heightPercent = "100";
    lockAspect = 1;
    dpi = ScreenDotsPerInch();
}

void MetafileCopySettings::Load() {
    const ProgramSettings& store = GetProgramSettings();
    useColour = store.Option(kKeyGraphSaveColor) ? 1 : 0;
    // Any stored type above 0 counts as EMF here, even a bitmap type such as 6; a stored 0 gives
    // the Windows metafile. The two flags are kept as opposites.
    emf = store.Option(kKeyGraphSaveType) > 0 ? 1 : 0;
    wmf = emf ? 0 : 1;
    showDialog = store.Option(kKeyGraphSaveDlg) ? 1 : 0;
}

void MetafileCopySettings::StoreShowDialog() const { GetProgramSettings().SetOption(kKeyGraphSaveDlg, showDialog ? 1 : 0); }
