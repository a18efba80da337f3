// Libraries opened on first use: a stub loads its library at its first call
// and not before, a missing library or function is reported by name, and a
// found function is the library's own.
#include <dlfcn.h>
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/loaded_library.h"

namespace {

bool GiflibIsOpen() {
    void* opened = dlopen("libgif.so.7", RTLD_LAZY | RTLD_NOLOAD);
    if (opened) dlclose(opened);
    return opened != nullptr;
}

// Makes a colour map through the stub and writes to standard error whether
// giflib was open before and after, then ends the process.
[[noreturn]] void ReportGiflibOpening() {
    const bool openBefore = GiflibIsOpen();
    const GifColorType colours[2] = {{0, 0, 0}, {255, 255, 255}};
    ColorMapObject* map = GifMakeMapObject(2, colours);
    if (!map) {
        std::fprintf(stderr, "no colour map\n");
        std::_Exit(1);
    }
    std::fprintf(stderr, "before %d, colours %d, blue %d, after %d\n", openBefore ? 1 : 0, map->ColorCount,
                 map->Colors[1].Blue, GiflibIsOpen() ? 1 : 0);
    GifFreeMapObject(map);
    std::_Exit(0);
}

// Once opened, giflib stays open for the life of the process, so the stub is
// watched in a fresh process, where nothing has opened giflib before: the
// threadsafe style runs the statement in a new run of this executable, not
// in a fork of this process.
TEST(LoadedLibrary, AStubOpensItsLibraryAtItsFirstCallAndNotBefore) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ReportGiflibOpening(), testing::ExitedWithCode(0), "before 0, colours 2, blue 255, after 1");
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
