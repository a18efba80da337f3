// Profile files: reading with the first-match and case rules, and writes
// that change one key and keep the rest of the file.
#include "platform/profile_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/scoped_home.h"

namespace {

// The repeats are deliberate: warnmatrix stands twice in one section and the section name twice in
// different case, so a read or write that took the last match instead of the first would show. The
// blanks around the equals sign, the quotes and the CR LF line ends are each checked by a test
// below.
const char kSample[] =
    "; settings written by hand\r\n"
    "[Options]\r\n"
    "WarnMatrix = 0 \r\n"
    "Max Iterations=250\r\n"
    "Web Favorites=\"http://example.org\"\r\n"
    "warnmatrix=7\r\n"
    "\r\n"
    "[options]\r\n"
    "Convergence=1e-5\r\n"
    "[Position]\r\n"
    "Path=/data/work\r\n";

TEST(ProfileFile, ReadsFirstMatchWithoutCase) {
    ScopedHome home;
    std::string path = home.Path("a.ini");
    ScopedHome::WriteFile(path, kSample);
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"OPTIONS", "warnMATRIX", "0"},          // first key of the first section wins
        {"Options", "Max Iterations", "250"},
        {"Options", "Web Favorites", "http://example.org"},  // quotes dropped
        {"Options", "Convergence", "fallback"},  // only in the second [options]
        {"position", "PATH", "/data/work"},
        {"Missing", "Path", "fallback"},
        {"Options", "Missing", "fallback"},
    };
    for (const Case& c : cases) {
        char buffer[64];
        // The default is passed with two trailing blanks while the table expects "fallback"
        // without them, so the rows that find nothing also check that a default loses its trailing
        // blanks.
        platform::GetPrivateProfileString(c.section, c.key, "fallback  ", buffer, sizeof buffer, path.c_str());
        EXPECT_STREQ(c.expected, buffer) << c.section << "/" << c.key;
    }
    // The defaults 1 and 9 differ from the stored 250, so each result shows whether it came from
    // the file or from the default.
    EXPECT_EQ(250, platform::GetPrivateProfileInt("Options", "Max Iterations", 1, path.c_str()));
    EXPECT_EQ(9, platform::GetPrivateProfileInt("Options", "Nothing", 9, path.c_str()));
    // Four bytes hold three characters and the terminating null: "/data/work" is cut to "/da", and
    // the result is 3, the characters copied, not the 10 of the whole value.
    char small[4];
    EXPECT_EQ(3, platform::GetPrivateProfileString("Position", "Path", "", small, sizeof small, path.c_str()));
    EXPECT_STREQ("/da", small);
}

TEST(ProfileFile, WriteChangesOneLineAndKeepsTheRest) {
    ScopedHome home;
    std::string path = home.Path("a.ini");
    ScopedHome::WriteFile(path, kSample);
    // Section and key are found without regard to case, but the line is rewritten in the caller's
    // spelling and without the blanks around the equals sign.
    ASSERT_TRUE(platform::WritePrivateProfileString("options", "WARNMATRIX", "1", path.c_str()));
    std::string expected = kSample;
    // 15 is the length of "WarnMatrix = 0 " with its trailing blank, so the CR LF after it stays.
    // The later warnmatrix=7 must come through unchanged, since only the first match is written.
    expected.replace(expected.find("WarnMatrix = 0 "), 15, "WARNMATRIX=1");
    EXPECT_EQ(expected, ScopedHome::ReadFile(path));

    // A new key goes after the last line of the first matching section, a
    // new section at the end, both with the file's own line ends.
    ASSERT_TRUE(platform::WritePrivateProfileString("Options", "Alpha Truncate", "60", path.c_str()));
    ASSERT_TRUE(platform::WritePrivateProfileString("History", "F0", "/w/a.wf1", path.c_str()));
    // 14 is the length of "warnmatrix=7" with its CR LF, so the new key is expected directly below
    // that line and above the blank one that ends the section. The search minds case and so passes
    // over the WARNMATRIX=1 written before.
    expected.replace(expected.find("warnmatrix=7\r\n") + 14, 0, "Alpha Truncate=60\r\n");
    expected += "[History]\r\nF0=/w/a.wf1\r\n";
    EXPECT_EQ(expected, ScopedHome::ReadFile(path));
}

TEST(ProfileFile, WriteCreatesMissingFile) {
    ScopedHome home;
    std::string path = home.Path("new.ini");
    ASSERT_TRUE(platform::WritePrivateProfileString("Position", "Max", "1", path.c_str()));
    ASSERT_TRUE(platform::WritePrivateProfileString("Position", "EdVirt", "72", path.c_str()));
    // A new file has no line ends to follow and gets plain LF. The second write must find the
    // section that the first one made, not add another [Position].
    EXPECT_EQ("[Position]\nMax=1\nEdVirt=72\n", ScopedHome::ReadFile(path));
    // A missing file is created, a missing folder is not: the write fails.
    EXPECT_FALSE(platform::WritePrivateProfileString("S", "K", "v", home.Path("no/such/dir/x.ini").c_str()));
}

// Tests run as root, for whom permissions do not stop a write: the failures
// come from the shape of the path instead.
TEST(ProfileFile, FailedWritesSayFalseAndLeaveNothingBehind) {
    ScopedHome home;
    ScopedHome::WriteFile(home.Path("plain"), "not a folder\n");
    // A folder under the file's own name stands in the way of the write, even for root.
    std::filesystem::create_directories(home.Path("folder.ini"));
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"folder part is a file", home.Path("plain/x.ini")},
        {"folder in place of the file", home.Path("folder.ini")},
        {"missing folder", home.Path("no/such/dir/x.ini")},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(platform::WritePrivateProfileString("S", "K", "v", c.path.c_str())) << c.name;
        EXPECT_FALSE(std::filesystem::exists(c.path + ".new~")) << c.name;
    }
    // What stood in the way must survive the failed writes: the folder is still a folder and the
    // plain file keeps its text.
    EXPECT_TRUE(std::filesystem::is_directory(home.Path("folder.ini")));
    EXPECT_EQ("not a folder\n", ScopedHome::ReadFile(home.Path("plain")));
}

TEST(ProfileFile, WriteThroughASymbolicLinkKeepsTheLink) {
    ScopedHome home;
    const std::string target = home.Path("real/settings.ini");
    ScopedHome::WriteFile(target, "[A]\nx=1\n");
    std::filesystem::create_directories(home.Path("links"));
    const struct {
        const char* name;
        std::string link;
        // The link's text as stored. A relative one is resolved from the folder of the link, so
        // "../real/settings.ini" leads from links to the target, and "abs.ini" names the link made
        // by the first row, which therefore has to come first.
        std::string pointsTo;
    } cases[] = {
        {"absolute link", home.Path("links/abs.ini"), target},
        {"relative link", home.Path("links/rel.ini"), "../real/settings.ini"},
        {"link to a link", home.Path("links/twice.ini"), "abs.ini"},
    };
    // Counts up so that the rows write 2, 3 and 4: a write that missed the target would leave the
    // previous row's number there and fail the comparison.
    int value = 1;
    for (const auto& c : cases) {
        std::filesystem::create_symlink(c.pointsTo, c.link);
        const std::string text = std::to_string(++value);
        ASSERT_TRUE(platform::WritePrivateProfileString("A", "x", text.c_str(), c.link.c_str())) << c.name;
        // Two checks, as a link can be lost in two ways: replaced by a plain file, or made anew
        // with another text, such as an absolute path for a relative one.
        EXPECT_TRUE(std::filesystem::is_symlink(c.link)) << c.name;
        EXPECT_EQ(c.pointsTo, std::filesystem::read_symlink(c.link).string()) << c.name;
        EXPECT_EQ("[A]\nx=" + text + "\n", ScopedHome::ReadFile(target)) << c.name;
    }
    // A dangling link names the file that the write creates.
    std::filesystem::create_symlink("made.ini", home.Path("links/dangling.ini"));
    ASSERT_TRUE(platform::WritePrivateProfileString("B", "y", "1", home.Path("links/dangling.ini").c_str()));
    EXPECT_TRUE(std::filesystem::is_symlink(home.Path("links/dangling.ini")));
    // The file appears beside the link, in links, because the link's relative text is resolved
    // from there.
    EXPECT_EQ("[B]\ny=1\n", ScopedHome::ReadFile(home.Path("links/made.ini")));
    // A loop of links is refused rather than replaced.
    std::filesystem::create_symlink("loop2.ini", home.Path("links/loop1.ini"));
    std::filesystem::create_symlink("loop1.ini", home.Path("links/loop2.ini"));
    EXPECT_FALSE(platform::WritePrivateProfileString("C", "z", "1", home.Path("links/loop1.ini").c_str()));
    EXPECT_TRUE(std::filesystem::is_symlink(home.Path("links/loop1.ini")));
}

TEST(ProfileFile, LastLineWithoutLineEnd) {
    ScopedHome home;
    std::string path = home.Path("a.ini");
    // The last line has no line end, so the write has to add one before the new key; otherwise the
    // two would run together as "x=1y=2".
    ScopedHome::WriteFile(path, "[A]\nx=1");
    ASSERT_TRUE(platform::WritePrivateProfileString("A", "y", "2", path.c_str()));
    EXPECT_EQ("[A]\nx=1\ny=2\n", ScopedHome::ReadFile(path));
}

}  // namespace
