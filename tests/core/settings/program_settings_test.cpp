// The settings store: start-up load with its defaults and clamps, typed
// access, recent files, the working directory and the default database.
#include "core/settings/program_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/settings/registry_values.h"
#include "core/text/current_error.h"
#include "platform/folders.h"
#include "support/scoped_home.h"
#include "support/scoped_hook.h"

namespace {

// The store and the pending error outlive a single test, so both are reset before and after each
// one. GoogleTest builds a new fixture object per test, so home_ exists before SetUp runs and is
// destroyed only after TearDown.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        ResetProgramSettings();
    }
    void TearDown() override {
        ResetProgramSettings();
        ClearError();
    }
    // Writes raw text under the name the store loads from. A test must call this before
    // LoadAtStartup for the contents to count.
    void WriteSettingsFile(const std::string& contents) {
        ScopedHome::WriteFile(home_.Settings() + "/Ostrel32.ini", contents);
    }
    // Returns the raw file text, so a test can check section order, key order and spelling without
    // going through the store's own reader.
    std::string SettingsFile() { return ScopedHome::ReadFile(home_.Settings() + "/Ostrel32.ini"); }
    ProgramSettings& Store() { return GetProgramSettings(); }

    ScopedHome home_;
};

// With neither source present, the settings directory is still created during the load, but no
// settings file appears in it.
TEST_F(SettingsTest, DefaultsWithoutRegistryOrSettingsFile) {
    Store().LoadAtStartup();
    EXPECT_STREQ(home_.Settings().c_str(), Store().SettingsDirectory().c_str());
    EXPECT_TRUE(std::filesystem::is_directory(home_.Settings()));
    // The expected directory is worked out from the running test program, so the check holds
    // wherever the build places it.
    std::string program = platform::GetModuleFileName();
    std::string programDirectory = program.substr(0, program.find_last_of('/'));
    EXPECT_STREQ(programDirectory.c_str(), Store().ProgramDirectory().c_str());
    EXPECT_STREQ((programDirectory + "/Help Files").c_str(), Store().HelpDirectory().c_str());
    EXPECT_STREQ((home_.Root() + "/tmp").c_str(), Store().TempDirectory().c_str());
    EXPECT_STREQ(home_.Settings().c_str(), Store().DatabaseSettingsDirectory().c_str());
    EXPECT_STREQ(home_.Home().c_str(), Store().WorkingDirectory().c_str());

    struct Default {
        int key;
        int value;
    } defaults[] = {
        {kKeyDateFormat, 0},        {kKeyFreqInDateFormat, 1},   {kKeyFrequencyConversion, 257},
        {kKeyMATMaxObs, 4000000},   {kKeyAutoLabel, 1},          {kKeyMaxErrorBfHalt, 1},
        {kKeyV4ProgramCompat, 0},   {kKeyMaxIterations, 500},    {kKeyAlphaTruncate, 80},
        {kKeyGroupTable, 1},        {kKeySeriesTable, 0},        {kKeyDBStorageOptions, 238},
        {kKeyWFStorageOptions, 8},  {kKeyTableNumbFormat, 25},   {kKeyTableJustification, 33},
        {kKeyGraphSaveType, 1},     {kKeyGraphSaveUnits, 0},     {kKeyProgramColoring, 1},
        {kKeyWFLowerCase, 1},       {kKeyCommandFocus6, 1},
    };
    // The key name is added to the message because a bare pair of numbers would not tell which row
    // failed.
    for (const Default& d : defaults) EXPECT_EQ(d.value, Store().Option(d.key)) << SettingsKeyName(d.key);
    EXPECT_EQ(0.0001, Store().Convergence());
    EXPECT_STREQ("none", Store().WebFavorites().c_str());
    EXPECT_EQ(0, Store().OneUn(1));
    EXPECT_EQ(1, Store().Warn(2));
    EXPECT_STREQ("none", Store().GetDefaultDatabase().c_str());
    // Loading writes nothing.
    EXPECT_FALSE(std::filesystem::exists(home_.Settings() + "/Ostrel32.ini"));
}

// Three outcomes are kept apart: a number out of range moves to the nearest limit, text that is no
// number gives the default, and some values are corrected by a rule of their own.
TEST_F(SettingsTest, ValuesReadFromTheFileAreClampedAndCorrected) {
    WriteSettingsFile(
        "[Options]\n"
        "MAT Max Obs=1000\n"
        "FrequencyConversion=1\n"
        "WarnWorkFile=0\n"
        "WarnGraph=0\n"
        "Max Iterations=abc\n"
        "Alpha Truncate= 120\n"
        "Convergence=1e-30\n"
        "Web Favorites=http://example.org\n"
        "OneUnMatrix=1\n"
        "[Position]\n"
        "Path=/data/Work/\n");
    Store().LoadAtStartup();
    // 1000 lies below the floor, so it is raised to 2000000 and not replaced by the default
    // 4000000.
    EXPECT_EQ(2000000, Store().Option(kKeyMATMaxObs));
    // The stored 1 comes back as 257, which is 1 + 256.
    EXPECT_EQ(257, Store().Option(kKeyFrequencyConversion));
    EXPECT_EQ(1, Store().Warn(0));  // the workfile warning is always on
    EXPECT_EQ(0, Store().Warn(3));
    EXPECT_EQ(1, Store().OneUn(1));
    EXPECT_EQ(500, Store().Option(kKeyMaxIterations));  // not a number: the default
    // The blank after the equals sign in the file does not spoil the number.
    EXPECT_EQ(120, Store().Option(kKeyAlphaTruncate));
    // 1e-30 is below the lower limit and is raised to 1e-24.
    EXPECT_EQ(1e-24, Store().Convergence());
    EXPECT_STREQ("http://example.org", Store().WebFavorites().c_str());
    // The trailing slash is dropped on load, as SetWorkingDirectory does for a path given at run
    // time.
    EXPECT_STREQ("/data/Work", Store().WorkingDirectory().c_str());

    struct Case {
        const char* maxObs;
        int maxObsValue;
        const char* conversion;
        int conversionValue;
        const char* convergence;
        double convergenceValue;
    } cases[] = {
        {"20000000", 15000000, "513", 513, "0.5", 0.2},
        {"3000000", 3000000, "4096", 4352, "1e-6", 1e-6},
        {"x", 4000000, "256", 256, "none", 0.0001},
        {"-5", 2000000, "0", 256, "0.001x", 0.0001},
    };
    // The rows cover both ends of each range. For the observation limit, 20000000 falls to
    // 15000000 and -5 rises to 2000000, while "x" gives the default. For the conversion, 0 becomes
    // 256 and 4096 becomes 4352, but 513 stays as it is. For the convergence, 0.5 falls to 0.2,
    // and "0.001x" is refused as a whole instead of being read as 0.001.
    for (const Case& c : cases) {
        WriteSettingsFile(std::string("[Options]\nMAT Max Obs=") + c.maxObs + "\nFrequencyConversion=" + c.conversion +
                          "\nConvergence=" + c.convergence + "\n");
        // Without the reset, values loaded for the previous row could stand in for those of this
        // one.
        ResetProgramSettings();
        Store().LoadAtStartup();
        EXPECT_EQ(c.maxObsValue, Store().Option(kKeyMATMaxObs)) << c.maxObs;
        EXPECT_EQ(c.conversionValue, Store().Option(kKeyFrequencyConversion)) << c.conversion;
        // The comparison is exact, so the text read from the file must give the same double as the
        // literal in the table.
        EXPECT_EQ(c.convergenceValue, Store().Convergence()) << c.convergence;
    }
}

// The registry picks the settings directory, and that directory in turn holds WORKDIR.ini, whose
// first line picks the temp directory. The registry values must therefore be written before the
// load.
TEST_F(SettingsTest, DirectoriesFromTheRegistryAndWorkdirFile) {
    std::string elsewhere = home_.Path("elsewhere");
    std::filesystem::create_directories(elsewhere);
    // An assertion is used here because the checks below mean nothing if the registry value was
    // not stored.
    ASSERT_TRUE(WriteProductRegistryValue("IniPath", elsewhere.c_str()));
    // This directory is never created, so the load must fall back to Help Files under the program
    // directory.
    ASSERT_TRUE(WriteProductRegistryValue("HelpPath", home_.Path("no-such-dir").c_str()));
    // Only the first line counts, and both of its trailing slashes go while the letter case stays:
    // "/scratch/Area//" becomes "/scratch/Area".
    ScopedHome::WriteFile(elsewhere + "/WORKDIR.ini", "/scratch/Area//\nsecond line\n");
    Store().LoadAtStartup();
    EXPECT_STREQ(elsewhere.c_str(), Store().SettingsDirectory().c_str());
    EXPECT_STREQ((Store().ProgramDirectory().c_str() + std::string("/Help Files")).c_str(),
                 Store().HelpDirectory().c_str());
    EXPECT_STREQ("/scratch/Area", Store().TempDirectory().c_str());
    EXPECT_STREQ((elsewhere + "/Ostrel32.ini").c_str(), Store().SettingsFilePath().c_str());

    // A first line with no usable path, or an empty file, leaves the temp directory at its
    // default. A lone "/" would be cut to nothing by the slash rule, so it counts as no path.
    const char* unchanged[] = {"/\n", "\n", ""};
    for (const char* line : unchanged) {
        ScopedHome::WriteFile(elsewhere + "/WORKDIR.ini", line);
        ResetProgramSettings();
        Store().LoadAtStartup();
        EXPECT_STREQ((home_.Root() + "/tmp").c_str(), Store().TempDirectory().c_str()) << "[" << line << "]";
        // An unusable line is passed over silently; start-up must not leave an error pending
        // because of it.
        EXPECT_FALSE(ErrorPending());
    }
}

TEST_F(SettingsTest, TypedAccessWritesKeyByKey) {
    Store().LoadAtStartup();
    char buffer[32];
    // Nothing has been stored for this key, so the buffer receives the text "none" and is not left
    // unset.
    Store().ReadString(kSectionOptions, kKeyPrinter, buffer, sizeof buffer);
    EXPECT_STREQ("none", buffer);
    Store().WriteInt(kSectionOptions, kKeyMaxErrorBfHalt, 25);
    Store().WriteVString(kSectionPrinters, kKeyPrinter, vstring("Laser 5"));
    Store().WriteString(kSectionPrinters, kKeyPort, "");
    // Comparing the whole file shows three rules: sections and keys stand in the order they were
    // first written, an empty value still gets its line, and defaults known from the load are not
    // written along with the changed keys.
    EXPECT_EQ("[Options]\nMax Error bf Halt=25\n[Printers]\nPrinter=Laser 5\nPort=\n", SettingsFile());
    // The last argument is the fallback for a missing key. It differs from the stored 25, so a
    // read that missed the entry would show.
    EXPECT_EQ(25, Store().ReadInt(kSectionOptions, kKeyMaxErrorBfHalt, 1));
    vstring printer;
    Store().ReadVString(kSectionPrinters, kKeyPrinter, printer);
    EXPECT_STREQ("Laser 5", printer.c_str());
    Store().SetOption(kKeyAutoLabel, 0);
    // SetOption changes the file as well as the value in memory: with the fallback at 1, a 0 can
    // only come from a stored entry.
    EXPECT_EQ(0, Store().ReadInt(kSectionOptions, kKeyAutoLabel, 1));
}

TEST_F(SettingsTest, AFailedWriteRaisesError48WithThePath) {
    Store().LoadAtStartup();
    // A folder in place of the file: root can write anywhere, but cannot
    // rename a file over a folder.
    const std::string path = home_.Settings() + "/Ostrel32.ini";
    std::filesystem::create_directories(path);
    Store().WriteInt(kSectionOptions, kKeyMaxErrorBfHalt, 25);
    // The write call is not asked for a result; its failure is seen through the pending error,
    // which callers have to check.
    EXPECT_EQ(ErrorCode(), kErrorFileWrite);
    EXPECT_EQ(std::string(GetErrorMessage().c_str()), "Error writing file " + path);
    // A pending error is not replaced by a later failed write.
    SetError(kErrorNearSingular);
    // The folder still blocks the file, so this write fails as well, but the error raised first
    // must stay the one reported.
    Store().SetOption(kKeyAutoLabel, 0);
    EXPECT_EQ(ErrorCode(), kErrorNearSingular);
    ClearError();
    // The folder is empty, so a plain remove is enough. The next write must then succeed, which
    // shows that a failure does not block the store for good.
    std::filesystem::remove(path);
    Store().WriteInt(kSectionOptions, kKeyMaxErrorBfHalt, 25);
    EXPECT_FALSE(ErrorPending());
    // Only the key written last is in the file. The option set while the folder was in the way is
    // not written later.
    EXPECT_EQ("[Options]\nMax Error bf Halt=25\n", SettingsFile());
}

TEST_F(SettingsTest, RecentFilesKeepOrderAndOneEntryPerFile) {
    Store().LoadAtStartup();
    // Eleven files go into ten slots, so the last addition pushes out the oldest.
    for (int index = 0; index < 11; ++index) {
        std::string name = "/w/File" + std::to_string(index) + ".wf1";
        Store().AddRecentFile(vstring(name.c_str()), true);
    }
    // Index 0 is the newest entry and index 9 the oldest.
    EXPECT_STREQ("/w/File10.wf1", Store().RecentFile(0).c_str());
    EXPECT_STREQ("/w/File1.wf1", Store().RecentFile(9).c_str());  // File0 dropped
    Store().AddRecentFile(vstring("\"/w/File5.wf1\""), true);    // again: moves to the head
    const char* expected[] = {"/w/File5.wf1", "/w/File10.wf1", "/w/File9.wf1", "/w/File8.wf1", "/w/File7.wf1",
                              "/w/File6.wf1", "/w/File4.wf1",  "/w/File3.wf1", "/w/File2.wf1", "/w/File1.wf1"};
    // File5 leaves its old slot when it moves to the head, so the newer files shift down by one,
    // File4 and the older ones keep their places, and File1 is not pushed out. The outer quotes
    // are removed before names are compared; otherwise the quoted name would become a second
    // entry.
    for (int index = 0; index < kRecentFileCount; ++index)
        EXPECT_STREQ(expected[index], Store().RecentFile(index).c_str()) << index;
    Store().AddRecentFile(vstring("/w/notes.csv"), true);  // not a recorded type
    Store().AddRecentFile(vstring("/w/noextension"), true);
    // Neither the unrecorded type nor the name without an extension may disturb the head of the
    // list.
    EXPECT_STREQ("/w/File5.wf1", Store().RecentFile(0).c_str());

    // The file holds the same order, and a new store reads it back.
    ResetProgramSettings();
    // The expected array is used again after this load, so the order in the file has to match the
    // order in memory, slot for slot.
    Store().LoadAtStartup();
    for (int index = 0; index < kRecentFileCount; ++index)
        EXPECT_STREQ(expected[index], Store().RecentFile(index).c_str()) << index;
    // FirstRecentFile and NextRecentFile share a position in the store: the first call starts at
    // the head and later ones move on. They return names in quotes, while RecentFile returns them
    // bare.
    EXPECT_STREQ("\"/w/File5.wf1\"", Store().FirstRecentFile().c_str());
    EXPECT_STREQ("\"/w/File10.wf1\"", Store().NextRecentFile().c_str());
    // Two entries have been read above, so starting at 2 uses up the remaining eight, and the call
    // after the loop runs past the end.
    for (int index = 2; index < kRecentFileCount; ++index) Store().NextRecentFile();
    EXPECT_STREQ("", Store().NextRecentFile().c_str());

    // The tenth entry comes back when a duplicate is removed.
    Store().AddRecentFile(vstring("/w/File10.wf1"), true);
    // File10 moves from slot 1 to the head and File5 takes slot 1. Slots 2 to 9 are unchanged, so
    // File1 must still be last.
    EXPECT_STREQ("/w/File1.wf1", Store().RecentFile(9).c_str());
    // Nothing is recorded while an error is pending.
    SetError(kErrorFileOpen);
    Store().AddRecentFile(vstring("/w/late.wf1"), false);
    ClearError();
    // The call made under the pending error is dropped, not postponed: clearing the error does not
    // bring the late file in.
    EXPECT_STREQ("/w/File10.wf1", Store().RecentFile(0).c_str());
}

TEST_F(SettingsTest, WorkingDirectory) {
    Store().LoadAtStartup();
    struct Case {
        const char* path;
        const char* expected;
    } cases[] = {
        {"/Data/Proj/", "/Data/Proj"},
        {"/Data/Proj  ", "/Data/Proj"},
        {"\\srv\\Share\\", "/srv/Share"},
        {"/", "/"},
        {"relative/dir", "/"},
        {"", "/"},
    };
    // Trailing slashes and blanks are cut and backslashes become slashes, but the root "/" is
    // kept. A path that does not start at the root is replaced by "/" and not joined to the
    // current directory, so "relative/dir" does not become "/relative/dir". Letter case is kept.
    for (const Case& c : cases) {
        Store().SetWorkingDirectory(vstring(c.path), false);
        EXPECT_STREQ(c.expected, Store().WorkingDirectory().c_str()) << c.path;
    }
    // With false as the second argument the change lasts for the run only, so the whole loop
    // leaves no file behind.
    EXPECT_FALSE(std::filesystem::exists(home_.Settings() + "/Ostrel32.ini"));
    Store().SetWorkingDirectory(vstring("/Data/Saved/"), true);
    // The cleaned path is what gets saved, without the trailing slash it was given with.
    EXPECT_EQ("[Position]\nPath=/Data/Saved\n", SettingsFile());
}

// No database registry exists to write the default database: it is kept for
// the run, its password too, and neither reaches the file; an entry left in
// the file is not taken up.
TEST_F(SettingsTest, DefaultDatabasePasswordNeverReachesTheFile) {
    Store().LoadAtStartup();

    DBRegistryEntry entry;
    entry.alias.AssignFromChars("Macro");
    entry.path.AssignFromChars("/db/macro.odb");
    entry.userName.AssignFromChars("ann");
    entry.password.AssignFromChars("s3cret");
    Store().SetDefaultDatabase(entry);
    // The alias comes back in lower case, so code that compares it must not expect the spelling it
    // was set with.
    EXPECT_STREQ("macro", Store().GetDefaultDatabase().c_str());
    EXPECT_STREQ("s3cret", Store().GetDefaultDatabaseEntry().password.c_str());
    // The whole text is searched, not one key, so the password would be found under whatever
    // section or name it was written.
    EXPECT_EQ(SettingsFile().find("s3cret"), std::string::npos);
    EXPECT_EQ(SettingsFile().find("DB Spec"), std::string::npos);

    WriteSettingsFile("[History]\nDB Spec=Old|/db/old.odb||bob|hunter2\n");
    // The reset matters here: the entry set above is still held in memory and would hide what the
    // load makes of the file.
    ResetProgramSettings();
    Store().LoadAtStartup();
    EXPECT_STREQ("none", Store().GetDefaultDatabase().c_str());
    EXPECT_TRUE(Store().GetDefaultDatabaseEntry().password.IsEmpty());
    // The old entry is skipped without an error, so a file that still has one does not disturb
    // start-up.
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(SettingsTest, PredefinedTemplatesAreNotAvailableYetAndNoFileIsWritten) {
    Store().LoadAtStartup();
    Store().WritePredefinedTemplates();
    EXPECT_EQ(ErrorCode(), kErrorNotAvailableYet);
    // The subject of the error names the feature, which tells this case from other calls that
    // raise the same code.
    EXPECT_STREQ(CurrentError().subject.c_str(), "Graph templates");
    EXPECT_FALSE(std::filesystem::exists(home_.Settings() + "/ModernT.in6"));
    ClearError();
}

// The placement is computed from its input alone, so no fixture, home directory or loaded store is
// needed.
TEST(FramePlacement, FromSavedKeysAndWorkArea) {
    struct Case {
        int x, y, width, height;
        bool monitors;
        FrameRect expected;
    } cases[] = {
        {50, 40, 100, 80, false, {50, 40, 120, 90}},
        {6000, 6000, 620, 460, false, {10, 5, 800, 640}},   // no saved position; work area 1280 x 1000
        {-20, -5, 700, 500, false, {0, 0, 700, 500}},
        {-20, -5, 700, 500, true, {-20, -5, 700, 500}},
    };
    // A saved size of 100 x 80 is raised to 120 x 90. Negative positions depend on
    // monitorsQueryable: when monitors can be queried, -20 and -5 are kept, since a second screen
    // may lie to the left or above; otherwise they are pulled to 0.
    for (const Case& c : cases) {
        FramePlacementInput input;
        input.savedX = c.x;
        input.savedY = c.y;
        input.savedWidth = c.width;
        input.savedHeight = c.height;
        input.workArea = {0, 0, 1280, 1000};
        input.monitorsQueryable = c.monitors;
        FrameRect rect = ComputeFramePlacement(input);
        EXPECT_EQ(c.expected.x, rect.x);
        EXPECT_EQ(c.expected.y, rect.y);
        EXPECT_EQ(c.expected.width, rect.width);
        EXPECT_EQ(c.expected.height, rect.height);
    }
    FramePlacementInput small;
    // Only the work area is set, so the saved fields keep the defaults of FramePlacementInput. The
    // result, 620 x 460, is larger than the 600 x 400 area: this size is not cut down to fit.
    small.workArea = {0, 0, 600, 400};
    FrameRect rect = ComputeFramePlacement(small);
    EXPECT_EQ(620, rect.width);
    EXPECT_EQ(460, rect.height);

    // The right edge would be 900 + 500 = 1400, past 1280, so x moves back to 1280 - 500 = 780. In
    // the same way 700 + 400 passes 1000 and y becomes 600. The size is kept when moving is
    // enough.
    FrameRect inside = KeepInsideWorkArea({900, 700, 500, 400}, {0, 0, 1280, 1000});
    EXPECT_EQ(780, inside.x);
    EXPECT_EQ(600, inside.y);
    // Moving can't help when the frame is wider than the area, so x goes to the left edge and the
    // width is cut from 2000 to 1280.
    FrameRect clipped = KeepInsideWorkArea({-50, 10, 2000, 300}, {0, 0, 1280, 1000});
    EXPECT_EQ(0, clipped.x);
    EXPECT_EQ(1280, clipped.width);
}

// These names are the words written to the settings file, so changing one would cut users off from
// the values saved under it.
TEST(SettingsKeys, NamesInTheirFixedOrder) {
    struct Case {
        int key;
        const char* name;
    } cases[] = {
        {kKeyPrinter, "Printer"}, {kKeyWarnWorkFile, "WarnWorkFile"}, {kKeyPath, "Path"},
        {kKeyBackupPRG, "Backup PRG"}, {kKeyF0, "F0"}, {kKeyF9, "F9"}, {kKeyDBSpec, "DB Spec"},
        {kKeyMaxErrorBfHalt, "Max Error bf Halt"}, {kKeyProgramColoring, "Program Coloring"},
        {kKeyMATMaxObs, "MAT Max Obs"}, {kKeyAutoSerReportErr, "AutoSer Report Err"},
        {kKeyDownloadTotalSeconds, "Download Total Seconds"},
    };
    for (const Case& c : cases) EXPECT_STREQ(c.name, SettingsKeyName(c.key)) << c.key;
    for (int key = 0; key < kKeyCount; ++key) {
        // Keys must run without a gap from 0 to kKeyCount - 1. A null name ends the test here,
        // before it is used in the comparisons below.
        ASSERT_NE(nullptr, SettingsKeyName(key)) << key;
        // Comparing with the lower keys only still covers every pair once. Two keys with one name
        // would overwrite each other within a section.
        for (int other = 0; other < key; ++other) EXPECT_STRNE(SettingsKeyName(other), SettingsKeyName(key));
    }
    // The first index past the end answers null, so a caller can use that to stop a loop over the
    // keys.
    EXPECT_EQ(nullptr, SettingsKeyName(kKeyCount));
    EXPECT_STREQ("Macintosh", SettingsSectionName(kSectionMacintosh));
}

}  // namespace
