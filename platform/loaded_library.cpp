// Opening the libraries of loaded_library.h on first use.
#include "platform/loaded_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace platform {

// Load and Symbol share the one handle kept in the object. call_once lets a single thread run
// dlopen while others wait, and its outcome is final: after a failure, later calls repeat error_
// without trying again. Both fields are written only inside that step, so they can be read after
// it without a lock. The handle is not closed, so addresses given by Symbol stay good.
bool LoadedLibrary::Load(std::string* why) {
    std::call_once(opened_, [this] {
        // Lazy binding: a library's own functions are bound as they are
        // first called, as they would have been had it been linked.
        handle_ = dlopen(soname_, RTLD_LAZY | RTLD_LOCAL);
        if (!handle_) {
            // dlerror can give null, which must not be assigned to a std::string.
            const char* reason = dlerror();
            error_ = reason ? reason : "it cannot be opened";
        }
    });
    if (!handle_ && why) *why = error_;
    return handle_ != nullptr;
}

void* LoadedLibrary::Symbol(const char* name) {
    std::string why;
    if (!Load(&why)) {
        // _Exit does not flush stdio buffers, so pending output would be lost without this.
        std::fflush(stdout);
        std::fprintf(stderr, "ostrel: the library %s is needed here and cannot be loaded (%s); install it and start again\n",
                     soname_, why.c_str());
        std::_Exit(1);
    }
    // Drops any older loader error, so that the dlerror after a failed dlsym speaks of this
    // lookup.
    dlerror();
    void* address = dlsym(handle_, name);
    if (!address) {
        const char* reason = dlerror();
        std::fflush(stdout);
        std::fprintf(stderr, "ostrel: the library %s has no function %s (%s); it is older than the one ostrel was built with\n",
                     soname_, name, reason ? reason : "not found");
        std::_Exit(1);
    }
    return address;
}

// Each accessor builds its object on its first call and returns the same one afterwards. Building
// it only stores the soname; the library is opened by Load or Symbol.
#define OSTREL_LIBRARY(function, soname)     \
    LoadedLibrary& function() {              \
        static LoadedLibrary library(soname); \
        return library;                      \
    }
OSTREL_LIBRARY(CairoLibrary, "libcairo.so.2")
OSTREL_LIBRARY(PangoLibrary, "libpango-1.0.so.0")
OSTREL_LIBRARY(PangoCairoLibrary, "libpangocairo-1.0.so.0")
OSTREL_LIBRARY(GObjectLibrary, "libgobject-2.0.so.0")
OSTREL_LIBRARY(GLibLibrary, "libglib-2.0.so.0")
OSTREL_LIBRARY(FontconfigLibrary, "libfontconfig.so.1")
OSTREL_LIBRARY(CupsLibrary, "libcups.so.2")
OSTREL_LIBRARY(CurlLibrary, "libcurl.so.4")
OSTREL_LIBRARY(SqliteLibrary, "libsqlite3.so.0")
OSTREL_LIBRARY(OdbcLibrary, "libodbc.so.2")
OSTREL_LIBRARY(ReadStatLibrary, "libreadstat.so.1")
OSTREL_LIBRARY(XlsxWriterLibrary, "libxlsxwriter.so.4")
OSTREL_LIBRARY(ZipLibrary, "libzip.so.4")
OSTREL_LIBRARY(Xml2Library, "libxml2.so.2")
OSTREL_LIBRARY(GsfLibrary, "libgsf-1.so.114")
OSTREL_LIBRARY(PngLibrary, "libpng16.so.16")
OSTREL_LIBRARY(JpegLibrary, "libjpeg.so.62")
OSTREL_LIBRARY(GifLibrary, "libgif.so.7")
OSTREL_LIBRARY(OpenBlasLibrary, "libopenblas.so.0")
#undef OSTREL_LIBRARY

}  // namespace platform
