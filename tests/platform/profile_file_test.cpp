// Profile files: reading with the first-match and case rules, and writes
// that change one key and keep the rest of the file.
#include "platform/profile_file.h"

#include <gtest/gtest.h>

#include "support/scoped_home.h"

namespace {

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
        platform::GetPrivateProfileString(c.section, c.key, "fallback  ", buffer, sizeof buffer, path.c_str());
        EXPECT_STREQ(c.expected, buffer) << c.section << "/" << c.key;
    }
    EXPECT_EQ(250, platform::GetPrivateProfileInt("Options", "Max Iterations", 1, path.c_str()));
    EXPECT_EQ(9, platform::GetPrivateProfileInt("Options", "Nothing", 9, path.c_str()));
    char small[4];
    EXPECT_EQ(3, platform::GetPrivateProfileString("Position", "Path", "", small, sizeof small, path.c_str()));
    EXPECT_STREQ("/da", small);
}

TEST(ProfileFile, WriteChangesOneLineAndKeepsTheRest) {
    ScopedHome home;
    std::string path = home.Path("a.ini");
    ScopedHome::WriteFile(path, kSample);
    ASSERT_TRUE(platform::WritePrivateProfileString("options", "WARNMATRIX", "1", path.c_str()));
    std::string expected = kSample;
    expected.replace(expected.find("WarnMatrix = 0 "), 15, "WARNMATRIX=1");
    EXPECT_EQ(expected, ScopedHome::ReadFile(path));

    // A new key goes after the last line of the first matching section, a
    // new section at the end, both with the file's own line ends.
    ASSERT_TRUE(platform::WritePrivateProfileString("Options", "Alpha Truncate", "60", path.c_str()));
    ASSERT_TRUE(platform::WritePrivateProfileString("History", "F0", "/w/a.wf1", path.c_str()));
    expected.replace(expected.find("warnmatrix=7\r\n") + 14, 0, "Alpha Truncate=60\r\n");
    expected += "[History]\r\nF0=/w/a.wf1\r\n";
    EXPECT_EQ(expected, ScopedHome::ReadFile(path));
}

TEST(ProfileFile, WriteCreatesMissingFile) {
    ScopedHome home;
    std::string path = home.Path("new.ini");
    ASSERT_TRUE(platform::WritePrivateProfileString("Position", "Max", "1", path.c_str()));
    ASSERT_TRUE(platform::WritePrivateProfileString("Position", "EdVirt", "72", path.c_str()));
    EXPECT_EQ("[Position]\nMax=1\nEdVirt=72\n", ScopedHome::ReadFile(path));
    EXPECT_FALSE(platform::WritePrivateProfileString("S", "K", "v", home.Path("no/such/dir/x.ini").c_str()));
}

TEST(ProfileFile, LastLineWithoutLineEnd) {
    ScopedHome home;
    std::string path = home.Path("a.ini");
    ScopedHome::WriteFile(path, "[A]\nx=1");
    ASSERT_TRUE(platform::WritePrivateProfileString("A", "y", "2", path.c_str()));
    EXPECT_EQ("[A]\nx=1\ny=2\n", ScopedHome::ReadFile(path));
}

}  // namespace
