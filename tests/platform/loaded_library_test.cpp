// Libraries opened on first use: a stub loads its library at its first call
// and not before, a missing library or function is reported by name, and a
// found function is the library's own.
#include <dlfcn.h>
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/loaded_library.h"

namespace {

// Each test runs in a process of its own, so nothing else of this program
// has opened giflib before.
TEST(LoadedLibrary, AStubOpensItsLibraryAtItsFirstCallAndNotBefore) {
    EXPECT_EQ(dlopen("libgif.so.7", RTLD_LAZY | RTLD_NOLOAD), nullptr);
    const GifColorType colours[2] = {{0, 0, 0}, {255, 255, 255}};
    ColorMapObject* map = GifMakeMapObject(2, colours);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->ColorCount, 2);
    EXPECT_EQ(map->Colors[1].Blue, 255);
    GifFreeMapObject(map);
    void* opened = dlopen("libgif.so.7", RTLD_LAZY | RTLD_NOLOAD);
    EXPECT_NE(opened, nullptr);
    if (opened) dlclose(opened);
}

TEST(LoadedLibrary, AFunctionFoundIsTheLibrarysOwn) {
    platform::LoadedLibrary library("libc.so.6");
    std::string why = "untouched";
    EXPECT_TRUE(library.Load(&why));
    EXPECT_EQ(why, "untouched");
    // The library's own function, not the first of that name in the process
    // (a sanitizer build puts its own strlen first).
    void* libc = dlopen("libc.so.6", RTLD_LAZY | RTLD_NOLOAD);
    ASSERT_NE(libc, nullptr);
    EXPECT_EQ(library.Symbol("strlen"), dlsym(libc, "strlen"));
    dlclose(libc);
}

TEST(LoadedLibrary, AMissingLibraryIsRefusedWithTheLoadersReasonEachTime) {
    platform::LoadedLibrary library("libostrel-no-such-library.so.1");
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string why;
        EXPECT_FALSE(library.Load(&why));
        EXPECT_NE(why.find("libostrel-no-such-library.so.1"), std::string::npos) << why;
    }
}

struct MissingCase {
    const char* soname;
    const char* function;
    const char* message;
};

const MissingCase kMissing[] = {
    {"libostrel-no-such-library.so.1", "anything",
     "the library libostrel-no-such-library.so.1 is needed here and cannot be loaded"},
    {"libc.so.6", "ostrel_no_such_function", "the library libc.so.6 has no function ostrel_no_such_function"},
};

TEST(LoadedLibraryDeathTest, AMissingLibraryOrFunctionEndsTheProgramNamingIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const MissingCase& row : kMissing) {
        platform::LoadedLibrary library(row.soname);
        EXPECT_EXIT(library.Symbol(row.function), testing::ExitedWithCode(1), row.message) << row.soname;
    }
}

}  // namespace
