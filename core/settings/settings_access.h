// The hook through which the settings store reaches the shell above the core,
// which holds parts of the user's settings: the window framework (fonts,
// print settings, the main frame and the status bar) and the default cell
// format of tables. It is registered at start-up; without it the store
// keeps its own values and does nothing further.
#pragma once

class vstring;

// A font as the settings keep it.
struct FontRecord {
    char face[64] = "Arial";
    int height = 9;      // points; a negative value is pixels
    int weight = 400;
    int italic = 0;
};

enum AppFontKind { kFontEditor = 0, kFontWorkfile, kFontTable, kFontMessageBox, kFontPrinter };

struct FrameRect {
    int x = 0, y = 0, width = 0, height = 0;
};

struct ShellSettingsAccess {
    // Makes the global font of a kind from its record (the editor font is
    // applied to the command window as well).
    void (*CreateAppFont)(int kind, const FontRecord& font) = nullptr;
    // The system's message font; 0 when the system cannot say.
    int (*SystemMessageFont)(FontRecord* font) = nullptr;
    // Vertical pixels per inch of the screen.
    int (*PixelsPerInch)() = nullptr;
    // The print settings load their keys.
    void (*LoadPrintSettings)() = nullptr;
    // The main frame: whether it exists, its state and placement, the work
    // area of the screen, and the work area of the monitor nearest a
    // rectangle (0 when monitors cannot be queried).
    int (*FrameExists)() = nullptr;
    int (*FrameIsMaximized)() = nullptr;
    int (*FrameIsMinimized)() = nullptr;
    void (*GetFrameRect)(FrameRect* rect) = nullptr;
    void (*PlaceFrame)(const FrameRect& rect, int maximized, int edVirt) = nullptr;
    int (*GetFrameEdVirt)() = nullptr;
    void (*GetWorkArea)(FrameRect* area) = nullptr;
    int (*GetNearestMonitorWorkArea)(const FrameRect& rect, FrameRect* area) = nullptr;
    void (*RepaintMainFrame)() = nullptr;
    // The global default cell format of tables: its first display format
    // word and its two justification bytes (high, low).
    int (*GetNumberFormat)() = nullptr;
    void (*SetNumberFormat)(int word) = nullptr;
    void (*GetJustification)(int* high, int* low) = nullptr;
    void (*SetJustification)(int high, int low) = nullptr;
};
void RegisterShellSettingsAccess(const ShellSettingsAccess& access);
const ShellSettingsAccess& GetShellSettingsAccess();

// The calls of the hook that the settings and the options dialogs both make;
// without a shell they do nothing.
inline void MakeAppFont(int kind, const FontRecord& font) {
    if (auto make = GetShellSettingsAccess().CreateAppFont) make(kind, font);
}
inline void SetTableNumberFormat(int word) {
    if (auto set = GetShellSettingsAccess().SetNumberFormat) set(word);
}
inline void SetTableJustification(int high, int low) {
    if (auto set = GetShellSettingsAccess().SetJustification) set(high, low);
}
