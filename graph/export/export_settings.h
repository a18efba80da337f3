// The records of the graph save and metafile copy dialogs and the unit arithmetic they share with SAVE.
#pragma once

#include <string>

#include "core/objects/dialog_host.h"

class Graph;

// File types of graph export, in the order of the save dialog's list.
enum GraphFileType {
    kGraphFileWmf = 0,
    kGraphFileEmf = 1,
    kGraphFileEps = 2,
    kGraphFileBmp = 3,
    kGraphFileGif = 4,
    kGraphFileJpeg = 5,
    kGraphFilePng = 6,
};

// Size units: 0 inches, 1 centimetres, 2 points, 3 picas, 4 pixels.
enum GraphSizeUnit { kUnitInches = 0, kUnitCm = 1, kUnitPoints = 2, kUnitPicas = 3, kUnitPixels = 4 };

// The "Metafile Kern" setting: whether long texts of metafiles and
// PostScript are placed one character at a time.
int MetafileKernSetting();

// Whether the type is drawn into pixels (BMP, GIF, JPEG, PNG).
inline bool IsBitmapFileType(int type) { return type >= kGraphFileBmp && type <= kGraphFilePng; }
// ".wmf", ".emf", ".eps", ".bmp", ".gif", ".jpg", ".png"; "" for others.
const char* GraphFileExtension(int type);
// The type of an extension with its dot, any case (".jpeg" too); -1 for none.
int GraphFileTypeOfExtension(const std::string& extension);
// Inches per unit (pixels: 1/dpi), and units per inch (pixels: dpi).
double UnitToInches(int unit, int dpi);
double InchesToUnit(int unit, int dpi);
// A size in the unit's display form: one decimal for inches and
// centimetres, none for points, picas and pixels.
std::string FormatSizeInUnit(double value, int unit);
// The screen's logical pixels per inch.
int ScreenDotsPerInch();

// The save dialog's record, filled by Init from the export defaults of the
// settings store.
struct GraphSaveSettings {
    int fileType = kGraphFileEmf;
    std::string fileName;  // at most 2047 characters
    int useColour = 1;
    int boundingBox = 1;
    int orientation = 0;  // 0 portrait, 1 landscape
    std::string widthText, heightText;
    std::string widthPercent, heightPercent;
    int units = kUnitInches;
    int lockAspect = 1;
    int dpi = 96;

    void Init();
};

// The metafile copy dialog's record ("Graph Save Color", "Graph Save Type",
// "Graph Save Dlg" of section Options, each 1 when absent).
struct MetafileCopySettings {
    int useColour = 1;
    int emf = 1;
    int wmf = 0;
    int showDialog = 1;

    void Load();
    // Writes showDialog to "Graph Save Dlg", so that later copies follow it.
    void StoreShowDialog() const;
};

// The records of the save dialog ("GR_FileSave") and the metafile copy
// dialog ("GR_CopyMeta"), run through the dialog host; OK leaves the
// choices in the settings. Without the window kit the save dialog cannot
// open ("not available yet") and a copy uses the stored choices.
struct GraphSaveDialogRecord : DialogRecord {
    GraphSaveSettings settings;
    // The graph's size, at which the dialog opens in the settings' units.
    double widthInches = 0;
    double heightInches = 0;
};
struct MetafileCopyDialogRecord : DialogRecord {
    MetafileCopySettings settings;
};
