// The settings store: typed access to the settings file and the start-up
// load of paths and options.
#include "core/settings/program_settings.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/files/io_specification.h"
#include "core/files/paths.h"
#include "core/numbers/number_parse.h"
#include "core/settings/registry_values.h"
#include "core/settings/text_settings.h"
#include "core/text/current_error.h"
#include "core/text/error_display.h"
#include "core/text/program_executor_access.h"
#include "core/text/temp_strings.h"
#include "platform/folders.h"
#include "platform/profile_file.h"

namespace {

// Integer options read at start-up, with the section they live in and their
// default.
struct IntegerOption {
    int key;
    int section;
    int defaultValue;
};
// These defaults serve twice: the constructor installs them and ReadInt falls back on them, so an
// unloaded store and one with no stored options agree. Two of them are adjusted after reading and
// already meet the limits of ReadOptionsOfStep9: 257 is 0x101, and 4000000 lies between 2000000
// and 15000000.
constexpr IntegerOption kStep9Options[] = {
    {kKeyDateFormat, kSectionOptions, 0},         {kKeyFreqInDateFormat, kSectionOptions, 1},
    {kKeyFrequencyConversion, kSectionOptions, 257}, {kKeyMATMaxObs, kSectionOptions, 4000000},
    {kKeyIntelOpCode, kSectionOptions, 1},        {kKeyAutoLabel, kSectionOptions, 1},
    {kKeyAutoSerReportErr, kSectionOptions, 1},   {kKeyVerbosePrograms, kSectionOptions, 1},
    {kKeyV4ProgramCompat, kSectionOptions, 0},    {kKeyMaxErrorBfHalt, kSectionOptions, 1},
    {kKeyBackupWF, kSectionOptions, 1},           {kKeyBackupDB, kSectionOptions, 1},
    {kKeyBackupPRG, kSectionOptions, 1},          {kKeyAutoUpdate, kSectionOptions, 1},
    {kKeyDownloadConnectSeconds, kSectionOptions, 30}, {kKeyDownloadStallSeconds, kSectionOptions, 60},
    {kKeyDownloadMaxMegabytes, kSectionOptions, 2048}, {kKeyDownloadTotalSeconds, kSectionOptions, 600},
};
constexpr IntegerOption kEstimationOptions[] = {
    {kKeyMaxIterations, kSectionOptions, 500},
    {kKeyEstimationOptions, kSectionOptions, 0},
    {kKeyAlphaTruncate, kSectionOptions, 80},
};
constexpr IntegerOption kTableOptions[] = {
    {kKeySeriesTable, kSectionOptions, 0},        {kKeyGroupTable, kSectionOptions, 1},
    {kKeyDenseTable, kSectionOptions, 0},         {kKeyDBStorageOptions, kSectionOptions, 238},
    {kKeyWFStorageOptions, kSectionOptions, 8},
};
constexpr IntegerOption kGraphExportOptions[] = {
    {kKeyGraphSaveType, kSectionOptions, 1},  {kKeyMetafileKern, kSectionOptions, 1},
    {kKeyGraphSaveColor, kSectionOptions, 1}, {kKeyGraphSaveDlg, kSectionOptions, 1},
    {kKeyGraphSaveBBox, kSectionOptions, 1},  {kKeyGraphSaveUnits, kSectionOptions, 0},
};

constexpr int kBuiltInNumberFormat = 25;
// Packed as high * 16 + low, here 2 * 16 + 1 = 33; LoadAtStartup takes it apart the same way.
constexpr int kBuiltInJustification = 33;  // high 2, low 1

// The section an option key is kept in when it is set by number.
int SectionOfKey(int key) {
    // The range tests rely on the numeric order of the keys, so a key inserted between two bounds
    // joins that section without any change here.
    if ((key >= kKeyPrinter && key <= kKeyPrivateDriver) || (key >= kKeyPFH && key <= kKeyPrinterFont) ||
        key == kKeyGraphPosition || key == kKeyColorGraph || key == kKeyVersion ||
        (key >= kKeyPrinterResolution && key <= kKeyVPrinterRes) || key == kKeyTextScale ||
        key == kKeyTextScalePercent || (key >= kKeySpoolApplyMode && key <= kKeySpoolIncludeComments))
        return kSectionPrinters;
    if (key >= kKeyX6 && key <= kKeyPath) return kSectionPosition;
    if ((key >= kKeyF0 && key <= kKeyF9) || key == kKeyDBSpec) return kSectionHistory;
    // SetOption writes to the section chosen here, while the start-up tables name the section to
    // read from. The two must agree for an option, or its saved value is not found at the next
    // start.
    return kSectionOptions;
}

// Decimal text with an optional sign; false when no digit starts it.
bool ParseDecimal(const std::string& text, int* value) {
    size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos) return false;
    const char* chars = text.c_str() + start;
    const char* digits = chars + ((*chars == '-' || *chars == '+') ? 1 : 0);
    // strtol answers 0 for text without digits, so this test is what tells "abc" from "0". What
    // follows the digits is ignored: "12abc" gives 12.
    if (*digits < '0' || *digits > '9') return false;
    errno = 0;
    long n = std::strtol(chars, nullptr, 10);
    // A long may be wider than an int, so strtol's own overflow and the int range are both tested;
    // 3000000000 is refused either way and *value stays untouched. The lower bound is written as a
    // subtraction because 2147483648 does not fit a 32-bit long.
    if (errno == ERANGE || n > 2147483647L || n < -2147483647L - 1) return false;
    *value = static_cast<int>(n);
    return true;
}

// A whole text that is one number (blanks around it allowed).
bool IsNumericText(const std::string& text, double* value) {
    const char* chars = text.c_str();
    while (*chars == ' ' || *chars == '\t') ++chars;
    const char* afterSign = chars + ((*chars == '-' || *chars == '+') ? 1 : 0);
    // Asking for a digit or a point after the sign refuses words, among them the "none" that
    // ReadVString gives for a missing key.
    if (!((*afterSign >= '0' && *afterSign <= '9') || *afterSign == '.')) return false;
    char* end = nullptr;
    double x = ConvertDecimalText(chars, &end);
    if (end == chars) return false;
    while (*end == ' ' || *end == '\t') ++end;
    // Stricter than ParseDecimal: anything but blanks after the number refuses the whole text, so
    // "0.001 x" is not numeric.
    if (*end) return false;
    *value = x;
    return true;
}

std::string Text(const vstring& text) { return std::string(text.c_str(), text.Length()); }

std::string DirectoryOfRegistryValue(const char* name) {
    vstring value;
    if (!ReadProductRegistryValue(name, value)) return std::string();
    // Trailing separators go, but one character is kept so that "/" itself survives.
    std::string path = Text(value);
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    // A registered folder counts only when it exists. The empty answer, the same as for a missing
    // value, sends LoadAtStartup to its fallback for that directory.
    return platform::IsExistingDirectory(path) ? path : std::string();
}

ProgramSettings& TheStore() {
    static ProgramSettings store;
    return store;
}

// A new store's first settings word already says lower case; text takes it
// only once StartSettingsStore has run, and still after a test resets the
// store.
bool storeStarted = false;

}  // namespace

ProgramSettings& GetProgramSettings() { return TheStore(); }
// Assigns over the one object instead of replacing it, so references to the store and the
// addresses given out by WarnOption, OneUnOption and UntitledWindowSlot stay valid while their
// contents go back to the constructor's values.
void ResetProgramSettings() { TheStore() = ProgramSettings(); }

bool LowerCaseDisplay() { return storeStarted && GetProgramSettings().SettingsWord(0) != 0; }
bool EuropeanDates() { return GetProgramSettings().Option(kKeyDateFormat) == 1; }

void StartSettingsStore() {
    // Raised before the load, so during it LowerCaseDisplay already answers by settingsWords_[0],
    // which is 1 in a new store until LoadConfirmOptions reads the stored option.
    storeStarted = true;
    GetProgramSettings().LoadAtStartup();
}

// Makes Option answer sensibly before any file is read; keys not named here stay 0 from the
// member's initializer. The settings directory stays empty, which keeps WriteString from touching
// the disk until it is set.
ProgramSettings::ProgramSettings() {
    for (const IntegerOption& option : kStep9Options) options_[option.key] = option.defaultValue;
    for (const IntegerOption& option : kEstimationOptions) options_[option.key] = option.defaultValue;
    for (const IntegerOption& option : kTableOptions) options_[option.key] = option.defaultValue;
    for (const IntegerOption& option : kGraphExportOptions) options_[option.key] = option.defaultValue;
    options_[kKeyTableNumbFormat] = kBuiltInNumberFormat;
    options_[kKeyTableJustification] = kBuiltInJustification;
    options_[kKeyProgramColoring] = 1;
    options_[kKeyMax] = 1;
    options_[kKeyEdVirt] = 72;
    options_[kKeyW6] = 620;
    options_[kKeyH6] = 460;
    // Above the 3,000 that ComputeFramePlacement accepts as a saved X, so this value stands for a
    // frame whose place was never saved.
    options_[kKeyX6] = 6000;
    options_[kKeyY6] = 6000;
    webFavorites_.AssignFromChars("none");
    workingDirectory_.AssignFromChars("/");
    std::strcpy(fonts_[kFontPrinter].face, "Arial");
    fonts_[kFontPrinter].height = 10;
}

// --- typed access ------------------------------------------------------------------

vstring& ProgramSettings::SettingsFilePath() const {
    // The answer is a temporary string, so a caller that needs it beyond the next few calls takes
    // a copy, as WriteString does.
    vstring& path = NextTempString();
    path.Assign(settingsDirectory_);
    path.AppendChars("/Ostrel32.ini");
    return path;
}

int ProgramSettings::ReadString(int section, int key, char* buffer, int size) const {
    return platform::GetPrivateProfileString(SettingsSectionName(section), SettingsKeyName(key), "none", buffer,
                                             size, SettingsFilePath().c_str());
}

void ProgramSettings::ReadVString(int section, int key, vstring& text) const {
    char buffer[512];
    ReadString(section, key, buffer, sizeof buffer);
    text.AssignFromChars(buffer);
}

int ProgramSettings::ReadInt(int section, int key, int defaultValue) const {
    bool found = false;
    std::string value = platform::ReadProfileValue(SettingsSectionName(section), SettingsKeyName(key), "",
                                                   SettingsFilePath().c_str(), &found);
    int n = defaultValue;
    // A value that is present but not a number, or does not fit an int, gives the default just as
    // a missing key does.
    if (found && ParseDecimal(value, &n)) return n;
    return defaultValue;
}

void ProgramSettings::WriteString(int section, int key, const char* chars) {
    if (settingsDirectory_.IsEmpty()) return;
    // The result is not looked at, because a folder that could not be made shows up as a failed
    // write below.
    platform::CreateDirectories(Text(settingsDirectory_));
    // Copied because SettingsFilePath answers a temporary, and the path is needed a second time as
    // the error's detail after the write has run.
    const vstring path(SettingsFilePath());
    if (!platform::WritePrivateProfileString(SettingsSectionName(section), SettingsKeyName(key), chars ? chars : "",
                                             path.c_str()) &&
        !ErrorPending())
        SetErrorWithChars(kErrorFileWrite, "", path.c_str());
}

void ProgramSettings::WriteVString(int section, int key, const vstring& text) {
    WriteString(section, key, text.c_str());
}

void ProgramSettings::WriteInt(int section, int key, int n) {
    WriteString(section, key, IntToString(n).c_str());
}

void ProgramSettings::SetOption(int key, int value) {
    // The key indexes the array directly and must lie in 0 .. kKeyCount - 1. The value is stored
    // before it is written, so it holds for this run even when the write fails.
    options_[key] = value;
    // LowerCaseDisplay reads the settings word and not the option, so both have to change
    // together. Any nonzero value becomes 1.
    if (key == kKeyWFLowerCase) settingsWords_[0] = value != 0 ? 1 : 0;
    WriteInt(SectionOfKey(key), key, value);
}

// --- start-up ---------------------------------------------------------------------

void ProgramSettings::ReadOptionsOfStep9() {
    for (const IntegerOption& option : kStep9Options)
        options_[option.key] = ReadInt(option.section, option.key, option.defaultValue);
    int& conversion = options_[kKeyFrequencyConversion];
    // At least one of bits 8 to 11 must be set. A stored 3 becomes 0x103 = 259, while 257 (0x101)
    // passes unchanged.
    if ((conversion & 0xF00) == 0) conversion |= 0x100;
    int& maxObs = options_[kKeyMATMaxObs];
    // The references change options_ in place: a stored 500000 is used as 2000000 and 20000000 as
    // 15000000, while the settings file keeps the number it had.
    if (maxObs < 2000000) maxObs = 2000000;
    if (maxObs > 15000000) maxObs = 15000000;
    vstring favorites;
    ReadVString(kSectionOptions, kKeyWebFavorites, favorites);
    // A missing key reads as "none" and leaves the member as it was, which in a new store is the
    // constructor's "none".
    if (!favorites.EqualsChars("none")) webFavorites_.Assign(favorites);
}

// The order of the steps matters. The program directory comes first because later fallbacks use
// it, and the settings directory must be final before the first ReadInt or ReadVString, since
// SettingsFilePath is built from it. Directories that cannot be found are replaced step by step,
// so a failure here does not stop the load.
void ProgramSettings::LoadAtStartup() {
    // 1. The program directory.
    std::string program = platform::GetModuleFileName();
    size_t slash = program.find_last_of('/');
    // "/opt/app/program" gives "/opt/app"; a name without a slash gives an empty directory.
    programDirectory_.AssignFromChars(slash == std::string::npos ? "" : program.substr(0, slash).c_str());

    // 2. to 5. The directories from the registry, with their fallbacks.
    databaseSettingsDirectory_.AssignFromChars(DirectoryOfRegistryValue("DBIniPath").c_str());
    std::string settings = DirectoryOfRegistryValue("IniPath");
    if (settings.empty()) {
        settings = platform::DefaultSettingsDirectory();
        // A default folder that cannot be made is given up here, so that step 6 puts the program
        // directory in its place.
        if (!platform::CreateDirectories(settings)) settings.clear();
    }
    settingsDirectory_.AssignFromChars(settings.c_str());
    std::string help = DirectoryOfRegistryValue("HelpPath");
    if (help.empty()) help = Text(programDirectory_) + "/Help Files";
    helpDirectory_.AssignFromChars(help.c_str());
    std::string temp = DirectoryOfRegistryValue("TempPath");
    if (temp.empty()) temp = platform::GetTempPath();
    tempDirectory_.AssignFromChars(temp.c_str());

    // 6. Fallbacks.
    if (settingsDirectory_.IsEmpty()) settingsDirectory_.Assign(programDirectory_);
    if (tempDirectory_.IsEmpty()) tempDirectory_.Assign(programDirectory_);
    // Has to follow the settings directory's own fallback, which may have filled that directory
    // just now.
    if (databaseSettingsDirectory_.IsEmpty()) databaseSettingsDirectory_.Assign(settingsDirectory_);

    // 7. The first line of "WORKDIR.ini" overrides the temporary directory.
    if (!ErrorPending()) {
        vstring workdirPath(settingsDirectory_);
        workdirPath.AppendChars("/WORKDIR.ini");
        FileSpecification file;
        if (platform::IsExistingDirectory(Text(settingsDirectory_)) && FileExists(workdirPath) &&
            file.OpenReadAs(workdirPath, false)) {
            vstring line;
            line.ReadLine(file, false);
            std::string first = Text(line);
            while (first.size() > 1 && (first.back() == '/' || first.back() == '\\')) first.pop_back();
            // An empty first line or a single character, "/" included, leaves the temporary
            // directory chosen above.
            if (first.size() > 1) tempDirectory_.AssignFromChars(first.c_str());
        }
        file.Close();
        // The block is entered with no error pending, so this drops just what looking for and
        // reading the optional file raised, and hides no earlier error.
        ClearError();
    }

    // 8., the database registry's alias file, waits for the registry.

    // 9. Options.
    ReadOptionsOfStep9();

    // 10. The working directory.
    vstring path;
    ReadVString(kSectionPosition, kKeyPath, path);
    if (path.EqualsChars("none")) {
        std::string documents;
        path.AssignFromChars(platform::GetShellFolderPath(platform::kFolderDocuments, &documents) ? documents.c_str()
                                                                                                  : "/");
    }
    // Passing false keeps start-up from writing the path back, which would turn a mere default
    // into a stored choice, and from redrawing the status bar.
    SetWorkingDirectory(path, false);

    // 11. Recent files. 12., the default database, waits for a database
    // registry to read its entry.
    LoadRecentFiles();

    // 13. Estimation options.
    for (const IntegerOption& option : kEstimationOptions)
        options_[option.key] = ReadInt(option.section, option.key, option.defaultValue);
    vstring convergence;
    ReadVString(kSectionOptions, kKeyConvergence, convergence);
    double value = 0;
    if (IsNumericText(Text(convergence), &value)) {
        // Written as a negated comparison because each ordered comparison with NaN is false. The
        // result stays within 1e-24 .. 0.2: a stored 0 becomes 1e-24 and a stored 5 becomes 0.2.
        if (!(value > 1e-24)) value = 1e-24;  // NaN too
        if (value >= 0.2) value = 0.2;
        convergence_ = value;
    } else {
        convergence_ = 0.0001;
    }

    // 14. to 17. Fonts.
    LoadFonts();

    // 18. Print settings.
    if (GetShellSettingsAccess().LoadPrintSettings) GetShellSettingsAccess().LoadPrintSettings();

    // 19. Table options and the default cell format.
    for (const IntegerOption& option : kTableOptions)
        options_[option.key] = ReadInt(option.section, option.key, option.defaultValue);
    // The functions in this table may be unset, hence the test before each call. What the shell
    // answers is just the default for ReadInt; a stored option wins over it, and the built-in
    // value applies when there is neither.
    const ShellSettingsAccess& cells = GetShellSettingsAccess();
    int numberFormat = cells.GetNumberFormat ? cells.GetNumberFormat() : kBuiltInNumberFormat;
    numberFormat = ReadInt(kSectionOptions, kKeyTableNumbFormat, numberFormat);
    options_[kKeyTableNumbFormat] = numberFormat;
    SetTableNumberFormat(numberFormat);
    int high = kBuiltInJustification / 16, low = kBuiltInJustification % 16;
    if (cells.GetJustification) cells.GetJustification(&high, &low);
    // The low part must stay in 0 .. 15 for the packing to be reversible. A stored 18 comes apart
    // below as high 1 and low 2.
    int justification = ReadInt(kSectionOptions, kKeyTableJustification, high * 16 + low);
    options_[kKeyTableJustification] = justification;
    SetTableJustification(justification / 16, justification & 15);

    // 20. Graph defaults and confirmation options.
    LoadGraphDefaults();
    LoadConfirmOptions();

    // 21. The main frame.
    PlaceFrame();

    // 22.
    options_[kKeyProgramColoring] = ReadInt(kSectionOptions, kKeyProgramColoring, 1);
}

void ProgramSettings::LoadConfirmOptions() {
    // The three arrays run in parallel and share their index with warn_ and oneUn_, so a new
    // window kind needs the same position in all of them and a larger count in the loops here and
    // in SaveConfirmOptions.
    static const int kWarnKeys[6] = {kKeyWarnWorkFile, kKeyWarnMatrix, kKeyWarnList,
                                     kKeyWarnGraph,    kKeyWarnEquation, kKeyWarnEdit};
    static const int kOneUnKeys[6] = {kKeyOneUnWorkfile, kKeyOneUnMatrix,   kKeyOneUnList,
                                      kKeyOneUnGraph,    kKeyOneUnEquation, kKeyOneUnEdit};
    static const int kOneUnDefaults[6] = {1, 0, 1, 0, 1, 1};
    // The workfile warning is always on after loading.
    warn_[0] = 1;
    // Starts at 1 so that a stored workfile value cannot replace the 1 set above.
    for (int kind = 1; kind < 6; ++kind) warn_[kind] = ReadInt(kSectionOptions, kWarnKeys[kind], 1);
    for (int kind = 0; kind < 6; ++kind) oneUn_[kind] = ReadInt(kSectionOptions, kOneUnKeys[kind], kOneUnDefaults[kind]);
    wfLowerCase_ = ReadInt(kSectionOptions, kKeyWFLowerCase, 1);
    commandFocus_ = ReadInt(kSectionOptions, kKeyCommandFocus6, 1);
    notCommandFocus_ = !commandFocus_;
    // Copied into options_ as well, because Option and SaveConfirmOptions take these two from
    // there.
    options_[kKeyWFLowerCase] = wfLowerCase_;
    options_[kKeyCommandFocus6] = commandFocus_;
    // Names show in lower case as the stored option says (on when none is
    // stored), so that a user who turned it off keeps upper case.
    settingsWords_[0] = wfLowerCase_ != 0 ? 1 : 0;
    settingsWords_[1] = 0;
    settingsWords_[2] = 0;
}

void ProgramSettings::SaveConfirmOptions() {
    // Each key is the first one plus kind, so the six Warn keys must be numbered consecutively in
    // the order of kWarnKeys. The next loop asks the same of the OneUn keys.
    for (int kind = 0; kind < 6; ++kind) WriteInt(kSectionOptions, kKeyWarnWorkFile + kind, warn_[kind]);
    for (int kind = 0; kind < 6; ++kind) WriteInt(kSectionOptions, kKeyOneUnWorkfile + kind, oneUn_[kind]);
    // Taken from options_ because SetOption puts changes there and leaves wfLowerCase_ alone.
    WriteInt(kSectionOptions, kKeyWFLowerCase, options_[kKeyWFLowerCase]);
    WriteInt(kSectionOptions, kKeyCommandFocus6, options_[kKeyCommandFocus6]);
}

void ProgramSettings::SetWorkingDirectory(const vstring& path, bool save) {
    // Paths keep the case they were written in. A path that is not absolute
    // cannot be a working directory: the root stands in for it.
    std::string text = Text(path);
    for (char& c : text) if (c == '\\') c = '/';
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    if (text.empty() || text[0] != '/') {
        workingDirectory_.AssignFromChars("/");
        // Returns ahead of the save, so the path in the settings file is kept even when save is
        // true.
        return;
    }
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    workingDirectory_.AssignFromChars(text.c_str());
    if (!save) return;
    // Writes the cleaned member and not the argument, so the next start reads the same path that
    // is in use now.
    WriteVString(kSectionPosition, kKeyPath, workingDirectory_);
    if (IsStatusOutputOn()) RedrawStatusBar(false);
}
