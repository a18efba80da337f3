// Paths: qualifying, names and extensions, backups and the number texts.
#include "core/files/paths.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "support/scoped_home.h"

namespace {

// Clearing matters more than usual here, because QualifyPath does nothing while an error is
// pending. A code left over from one test would make the next one see unchanged paths.
class PathsTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

TEST_F(PathsTest, QualifiesAgainstADirectory) {
    // Each ".." takes one folder off the directory, so "../data.wf1" in /WORK/PROJ gives
    // /WORK/data.wf1, with or without a slash at the directory's end. Going up as far as the root
    // is allowed: "../../x" in /a/b gives /x. Surrounding quotes are dropped, while a URL, and a
    // name with an empty directory, come back unchanged.
    struct Case {
        const char* path;
        const char* directory;
        const char* expected;
    } cases[] = {
        {"../data.wf1", "/WORK/PROJ", "/WORK/data.wf1"},
        {"..\\data.wf1", "/WORK/PROJ/", "/WORK/data.wf1"},
        {"../../x", "/a/b", "/x"},
        {"/data.wf1", "/WORK", "/data.wf1"},                  // absolute
        {"sub\\Model.PRG", "/Work", "/Work/sub/Model.PRG"},   // "\" is a separator, case kept
        {"\"my data.wf1\"", "/w/", "/w/my data.wf1"},
        {"http://example.org/x.csv", "/w", "http://example.org/x.csv"},
        {"plain.wf1", "", "plain.wf1"},
    };
    for (const Case& c : cases) {
        vstring path(c.path);
        path.QualifyPath(c.directory);
        EXPECT_STREQ(c.expected, path.c_str()) << c.path << " in " << c.directory;
        EXPECT_FALSE(ErrorPending()) << c.path;
    }
}

TEST_F(PathsTest, TooManyParentReferencesIsAnIllegalPath) {
    // Three parent steps against the single folder of /A lead above the root. The path keeps its
    // text, and the error's detail repeats it.
    vstring path("../../../x");
    path.QualifyPath("/A");
    EXPECT_EQ(kErrorIllegalPath, ErrorCode());
    EXPECT_STREQ("../../../x", CurrentError().detail.c_str());
    EXPECT_STREQ("../../../x", path.c_str());
    // Nothing happens while the error is pending.
    vstring other("y.wf1");
    other.QualifyPath("/w");
    EXPECT_STREQ("y.wf1", other.c_str());
}

TEST_F(PathsTest, NamesAndExtensions) {
    // The rows show that the functions differ. ".html" is reported as an extension but is not
    // taken off the name, and ".backup" is not even reported. Quotes stay when a part is stripped
    // but are missing from the base name and the directory. A database prefix such as db:: is
    // dropped from the names and does not count as a directory.
    struct Case {
        const char* path;
        const char* extension;
        const char* baseName;
        const char* directory;
        const char* withoutDirectory;
        const char* withoutExtension;
    } cases[] = {
        {"report.html", ".html", "report.html", "", "report.html", "report.html"},
        {"/w/report.txt", ".txt", "report", "/w/", "report.txt", "/w/report"},
        {"/w/data.backup", "", "data.backup", "/w/", "data.backup", "/w/data.backup"},
        {"/my.dir/readme", "", "readme", "/my.dir/", "readme", "/my.dir/readme"},  // the folder's dot is not an extension
        {"c:\\w\\a.wf1", ".wf1", "a", "c:\\w\\", "a.wf1", "c:\\w\\a"},
        {"db::series.x", ".x", "series", "", "series.x", "series"},
        {"\"/w/a b.prg\"", ".prg", "a b", "/w/", "\"a b.prg\"", "\"/w/a b\""},
    };
    for (const Case& c : cases) {
        vstring path(c.path);
        EXPECT_STREQ(c.extension, PathExtension(path).c_str()) << c.path;
        EXPECT_STREQ(c.directory, PathDirectory(path).c_str()) << c.path;
        // Each call below works on its own copy, so that a change made by one cannot reach the
        // next check.
        vstring base(c.path);
        EXPECT_STREQ(c.baseName, base.TakeBaseName().c_str()) << c.path;
        vstring stripped(c.path);
        EXPECT_STREQ(c.withoutDirectory, stripped.StripDirectory().c_str()) << c.path;
        vstring noExtension(c.path);
        EXPECT_STREQ(c.withoutExtension, noExtension.StripExtension().c_str()) << c.path;
    }
}

TEST_F(PathsTest, EnsureExtensionAndSplits) {
    // A different extension is not replaced: .wf1 goes after .csv.
    vstring sales("sales.csv");
    EXPECT_STREQ("sales.csv.wf1", sales.EnsureExtensionChars(".wf1").c_str());
    // The comparison ignores case, so .WF1 counts as .wf1 and keeps its capitals.
    vstring upper("SALES.WF1");
    EXPECT_STREQ("SALES.WF1", upper.EnsureExtensionChars(".wf1").c_str());
    vstring none("x");
    EXPECT_STREQ("x", none.EnsureExtensionChars("").c_str());
    // An extension longer than four characters is there too: not added again.
    vstring sas("/d/data.SAS7BDAT");
    EXPECT_STREQ("/d/data.SAS7BDAT", sas.EnsureExtensionChars(".sas7bdat").c_str());
    vstring bare("/d/data");
    EXPECT_STREQ("/d/data.sas7bdat", bare.EnsureExtensionChars(".sas7bdat").c_str());
    // CompleteFileName does two steps in one, adding the extension and then the directory.
    vstring complete("m");
    EXPECT_STREQ("/p/m.prg", complete.CompleteFileName(".prg", "/p").c_str());

    struct Split {
        const char* path;
        const char* file;
        const char* directory;
    } splits[] = {{"/w/sub/a.wf1", "a.wf1", "/w/sub"}, {"a.wf1", "a.wf1", ""}, {"/a.wf1", "a.wf1", "/"}};
    for (const Split& s : splits) {
        vstring file, directory;
        vstring(s.path).SplitPath(file, directory);
        EXPECT_STREQ(s.file, file.c_str()) << s.path;
        EXPECT_STREQ(s.directory, directory.c_str()) << s.path;
    }
    vstring name, prefix;
    vstring("fred::gdp").SplitAtDoubleColon(name, prefix);
    EXPECT_STREQ("gdp", name.c_str());
    EXPECT_STREQ("fred", prefix.c_str());
    // The two results still hold "gdp" and "fred" from the call before, so the empty prefix shows
    // that it is cleared when there is no double colon.
    vstring("gdp").SplitAtDoubleColon(name, prefix);
    EXPECT_STREQ("gdp", name.c_str());
    EXPECT_STREQ("", prefix.c_str());
}

TEST_F(PathsTest, BackupNamesComeFromTheFileName) {
    // The tilde takes the place of the extension's first letter, so .prg becomes .~rg and .wf1
    // becomes .~f1. Without an extension, or with a bare dot at the end, the name ends in ".~". A
    // dot in a folder's name does not count.
    struct Case {
        const char* path;
        const char* backup;
    } cases[] = {
        {"model.prg", "model.~rg"},
        {"/w/data.wf1", "/w/data.~f1"},
        {"model", "model.~"},
        {"model.", "model.~"},
        {"/my.folder/model", "/my.folder/model.~"},
        {"/my.folder/model.txt", "/my.folder/model.~xt"},
    };
    for (const Case& c : cases) EXPECT_STREQ(c.backup, BackupFileName(vstring(c.path)).c_str()) << c.path;
}

TEST_F(PathsTest, MakesAndRestoresBackups) {
    ScopedHome home;
    vstring file(home.Path("a.wf1").c_str());
    vstring backup(home.Path("a.~f1").c_str());
    EXPECT_FALSE(MakeBackupFile(file));  // nothing to back up
    // An older backup is already there, and the new one has to replace it.
    ScopedHome::WriteFile(home.Path("a.~f1"), "older backup");
    ScopedHome::WriteFile(home.Path("a.wf1"), "current");
    EXPECT_TRUE(FileExists(file));
    ASSERT_TRUE(MakeBackupFile(file));
    // The backup is a move and not a copy: the file is gone from its own name until it is written
    // again.
    EXPECT_FALSE(FileExists(file));
    EXPECT_EQ("current", ScopedHome::ReadFile(home.Path("a.~f1")));
    // Stands for a save that broke off. The restore has to put the backup over this remainder, and
    // since it moves the file, no backup is left afterwards.
    ScopedHome::WriteFile(home.Path("a.wf1"), "half written");
    ASSERT_TRUE(RestoreBackupFile(file));
    EXPECT_EQ("current", ScopedHome::ReadFile(home.Path("a.wf1")));
    EXPECT_FALSE(FileExists(backup));
    EXPECT_FALSE(FileExists(vstring(home.Root().c_str())));  // a directory is no file
    EXPECT_TRUE(IsDirectory(vstring(home.Root().c_str())));
}

TEST_F(PathsTest, ParsesNumbersOrNA) {
    // A number may have blanks before it and a comma after it: " -2.5," gives -2.5. The letters
    // "na" in either case are enough for NA, which is why BANANA is accepted, while "inf" is
    // refused although the C library would read it.
    struct Case {
        const char* text;
        int result;
        double value;  // NA when the result is NA
    } cases[] = {
        {"1e3", 1, 1000.0}, {" -2.5,", 1, -2.5}, {"na", 1, NA}, {"BANANA", 1, NA},
        {"abc", 0, 7.0},    {"inf", 0, 7.0},      {"nan", 1, NA},
    };
    for (const Case& c : cases) {
        // The start value 7.0 is what the refused rows expect, so they show that a failed parse
        // leaves the output alone.
        double value = 7.0;
        EXPECT_EQ(c.result, ParseDoubleOrNA(c.text, &value)) << c.text;
        // A NaN compares unequal even to itself, so the bits are compared instead. This also
        // requires the exact NA pattern and not just some NaN, which is the point of the "nan"
        // row.
        if (std::isnan(c.value)) EXPECT_EQ(DoubleBits(NA), DoubleBits(value)) << c.text;
        else EXPECT_EQ(c.value, value) << c.text;
    }
    EXPECT_STREQ("-42", LongToString(-42).c_str());
}

}  // namespace
