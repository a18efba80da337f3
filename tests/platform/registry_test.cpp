// Registry values over registry.ini, and the folders from the environment.
#include "platform/registry.h"

#include <gtest/gtest.h>

#include "platform/folders.h"
#include "support/scoped_home.h"

namespace {

// The root is spelled in full here; the tests also use the short form HKCU for the same key.
const char kKey[] = "HKEY_CURRENT_USER\\Software\\Halbrook Numeric Systems\\Ostrel";

TEST(Registry, WritesAndReadsStringValues) {
    ScopedHome home;
    EXPECT_EQ(home.Settings() + "/registry.ini", platform::RegistryFilePath());
    ASSERT_NE(0, platform::WriteRegistryString(kKey, "reserve_mem", "7", 1));
    char buffer[16];
    // The size goes in as the room in the buffer and comes back as the bytes of the value with its
    // terminating null: 2 for "7".
    unsigned long size = sizeof buffer;
    // The short root names the same key.
    ASSERT_NE(0, platform::ReadRegistryString("HKCU\\Software\\Halbrook Numeric Systems\\Ostrel",
                                              "RESERVE_MEM", buffer, &size));
    EXPECT_STREQ("7", buffer);
    EXPECT_EQ(2u, size);

    // One byte cannot hold "7" and its null: the read fails but sets the size to the 2 bytes
    // needed, so a caller can try again with enough room.
    unsigned long tooSmall = 1;
    EXPECT_EQ(0, platform::ReadRegistryString(kKey, "reserve_mem", buffer, &tooSmall));
    EXPECT_EQ(2u, tooSmall);
    // The first read left 2 in size. With the full room restored, the failure below comes from the
    // missing value and not from a short buffer.
    size = sizeof buffer;
    EXPECT_EQ(0, platform::ReadRegistryString(kKey, "IniPath", buffer, &size));
}

TEST(Registry, RefusesInvalidKeyPaths) {
    ScopedHome home;
    const char* invalid[] = {
        "HKEY_NOWHERE\\Software",
        "HKCU\\\\Software",
        "HKCU\\a\\b\\c\\d\\e\\f\\g\\h\\i",  // nine levels
        "",
    };
    for (const char* path : invalid) EXPECT_EQ(0, platform::WriteRegistryString(path, "x", "1", 1)) << path;
    // Eight levels below the root are accepted, which together with the nine refused above fixes
    // the limit from both sides.
    EXPECT_NE(0, platform::WriteRegistryString("HKLM\\a\\b\\c\\d\\e\\f\\g\\h", "x", "1", 1));
    // The depth is fine here; a single level of 128 characters is what gets the path refused.
    std::string longLevel(128, 'k');
    EXPECT_EQ(0, platform::WriteRegistryString(("HKCU\\" + longLevel).c_str(), "x", "1", 1));
}

TEST(Folders, ComeFromTheEnvironment) {
    ScopedHome home;
    std::string path;
    ASSERT_TRUE(platform::GetShellFolderPath(platform::kFolderApplicationData, &path));
    EXPECT_EQ(home.Config(), path);
    ::unsetenv("XDG_CONFIG_HOME");
    ASSERT_TRUE(platform::GetShellFolderPath(platform::kFolderApplicationData, &path));
    EXPECT_EQ(home.Home() + "/.config", path);
    ASSERT_TRUE(platform::GetShellFolderPath(platform::kFolderDocuments, &path));
    EXPECT_EQ(home.Home(), path);
    EXPECT_EQ(home.Root() + "/tmp", platform::GetTempPath());
    ::setenv("TMPDIR", "", 1);
    // An empty TMPDIR counts as not set, so the answer is /tmp and not an empty path.
    EXPECT_EQ("/tmp", platform::GetTempPath());
    EXPECT_FALSE(platform::GetModuleFileName().empty());
    EXPECT_TRUE(platform::CreateDirectories(home.Path("x/y/z")));
    // The folders on the way to the last one are made too.
    EXPECT_TRUE(platform::IsExistingDirectory(home.Path("x/y")));
}

}  // namespace
