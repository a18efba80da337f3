// ProgramSettings, the one settings store: where the program's files live
// (program, settings, database settings, help, temporary and working
// directories), the options of "Ostrel32.ini" by section and key number, the
// ten recent files and the default database. Every change is written to the
// settings file at once, key by key; nothing is saved at exit.
#pragma once

#include "core/settings/db_registry_entry.h"
#include "core/settings/settings_access.h"
#include "core/settings/settings_keys.h"
#include "core/text/vstring.h"

constexpr int kRecentFileCount = 10;
constexpr int kPredefinedTemplateCount = 8;

// Where the main frame goes, from the saved keys and the work area of the
// screen: the saved place and size (at least 120 by 90) when X is at most
// 3,000, else (10, 5) with the work area's size less (10, 5), clamped to
// 620 .. 800 by 460 .. 640. Negative positions become 0 unless monitors can
// be queried.
struct FramePlacementInput {
    int savedX = 6000, savedY = 6000, savedWidth = 620, savedHeight = 460;
    FrameRect workArea;
    bool monitorsQueryable = false;
};
FrameRect ComputeFramePlacement(const FramePlacementInput& input);
// The rectangle kept inside a monitor's work area: no larger than it, moved
// left and up so that it ends inside it, and not before its left and top
// edges.
FrameRect KeepInsideWorkArea(FrameRect rect, const FrameRect& area);

class ProgramSettings {
public:
    ProgramSettings();

    // --- typed access (the file is "Ostrel32.ini" in the settings directory)
    // "none" when the key is missing. ReadVString keeps at most 511
    // characters.
    int ReadString(int section, int key, char* buffer, int size) const;
    void ReadVString(int section, int key, vstring& text) const;
    // Decimal text; a missing or non-numeric value gives the default.
    int ReadInt(int section, int key, int defaultValue) const;
    // An empty text writes an empty value. The settings directory is made
    // when missing. A write that fails (a folder that cannot be made or
    // written, a folder in place of the file) raises error 48 with the
    // file's path as detail, unless an error is already pending; the write
    // is tried either way. Nothing is written before the store is loaded
    // (no settings directory yet).
    void WriteString(int section, int key, const char* chars);
    void WriteVString(int section, int key, const vstring& text);
    void WriteInt(int section, int key, int n);
    // The settings file's path.
    vstring& SettingsFilePath() const;

    // --- store operations --------------------------------------------------------
    void LoadAtStartup();
    void LoadConfirmOptions();
    void SaveConfirmOptions();
    void SetWorkingDirectory(const vstring& path, bool save);
    void AddRecentFile(const vstring& fileName, bool checkType);
    void LoadRecentFiles();
    // The entries one by one, each in double quotes; after the tenth, empty.
    vstring& FirstRecentFile();
    vstring& NextRecentFile();
    const vstring& RecentFile(int index) const { return recentFiles_[index]; }
    // The default database's name in lower case, or "none".
    vstring& GetDefaultDatabase() const;
    const DBRegistryEntry& GetDefaultDatabaseEntry() const { return defaultDatabase_; }
    void SetDefaultDatabase(const DBRegistryEntry& entry);
    // Puts an opened database into the recent files: its file name, or for
    // server formats the name the database registry knows it by (nothing
    // when it knows none).
    void RecordOpenedDatabase(const vstring& fileName, bool serverFormat, const vstring& registryName);
    void SaveFramePosition();
    void LoadGraphDefaults();
    void WritePredefinedTemplates();

    // --- paths -------------------------------------------------------------------------
    const vstring& ProgramDirectory() const { return programDirectory_; }
    const vstring& SettingsDirectory() const { return settingsDirectory_; }
    const vstring& DatabaseSettingsDirectory() const { return databaseSettingsDirectory_; }
    const vstring& HelpDirectory() const { return helpDirectory_; }
    const vstring& TempDirectory() const { return tempDirectory_; }
    const vstring& WorkingDirectory() const { return workingDirectory_; }
    // What the file-locations dialog changes; the dialog saves each value
    // where it is kept (the registry key).
    void SetTempDirectory(const vstring& path) { tempDirectory_.Assign(path); }
    void SetHelpDirectory(const vstring& path) { helpDirectory_.Assign(path); }
    void SetSettingsDirectory(const vstring& path) { settingsDirectory_.Assign(path); }
    void SetDatabaseSettingsDirectory(const vstring& path) { databaseSettingsDirectory_.Assign(path); }

    // --- option values ----------------------------------------------------------------
    // The integer value of an option key as read at start-up or last set.
    int Option(int key) const { return options_[key]; }
    // Sets an integer option and writes it to its section at once.
    void SetOption(int key, int value);
    double Convergence() const { return convergence_; }
    void SetConvergence(double value) { convergence_ = value; }
    const vstring& WebFavorites() const { return webFavorites_; }
    const FontRecord& Font(int kind) const { return fonts_[kind]; }
    void SetFont(int kind, const FontRecord& font) { fonts_[kind] = font; }
    // Confirmation options: Warn and OneUn of the six window kinds
    // (workfile, matrix, list, graph, equation, edit).
    int Warn(int kind) const { return warn_[kind]; }
    int OneUn(int kind) const { return oneUn_[kind]; }
    void SetConfirmOption(int kind, int warn, int oneUn) {
        warn_[kind] = warn;
        oneUn_[kind] = oneUn;
    }
    // Where the object class descriptors point: the two options of a
    // window kind, and one untitled-window slot per descriptor (the window
    // layer's pointer, null for none). The addresses stay for the run.
    int* WarnOption(int kind) { return &warn_[kind]; }
    int* OneUnOption(int kind) { return &oneUn_[kind]; }
    static constexpr int kUntitledWindowSlots = 32;
    void** UntitledWindowSlot(int index) { return &untitledWindows_[index]; }
    // The lower-case flag that vstring::ApplyCaseSetting reads (the stored
    // "WF LowerCase" option, which SetOption keeps it in step with), and the two
    // settings words beside it.
    int SettingsWord(int index) const { return settingsWords_[index]; }
    static const char* PredefinedTemplateName(int index);

private:
    void ReadOptionsOfStep9();
    void LoadFonts();
    void PlaceFrame();

    vstring programDirectory_, settingsDirectory_, databaseSettingsDirectory_, helpDirectory_;
    vstring tempDirectory_, workingDirectory_;
    int options_[kKeyCount] = {};
    double convergence_ = 0.0001;
    vstring webFavorites_;
    int warn_[6] = {1, 1, 1, 1, 1, 1};
    int oneUn_[6] = {1, 0, 1, 0, 1, 1};
    void* untitledWindows_[kUntitledWindowSlots] = {};
    int wfLowerCase_ = 1, commandFocus_ = 1, notCommandFocus_ = 0;
    int settingsWords_[3] = {1, 0, 0};
    vstring recentFiles_[kRecentFileCount];
    int recentCursor_ = 0;
    DBRegistryEntry defaultDatabase_;
    FontRecord fonts_[5];
};

// The process's one store.
ProgramSettings& GetProgramSettings();
// Makes the store new again (as before LoadAtStartup).
void ResetProgramSettings();
// Loads the store at start-up; from then on text shows in the store's case
// (text_settings.h).
void StartSettingsStore();
