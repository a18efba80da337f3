// Shared libraries that only some commands need (printing, the data
// services, ODBC, foreign file formats, SQLite, the drawing libraries),
// opened by their sonames on first use instead of at program start, where
// binding a hundred libraries would cost more than the whole start-up.
//
// Each such library's functions are defined by us under the library's own
// names (the files in libraries/): the first call of one opens the library,
// finds the function, keeps its address and calls it; later calls go
// straight through the kept address. Callers include the library's header
// and call it as if it were linked.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <tuple>

namespace platform {

class LoadedLibrary {
public:
    constexpr explicit LoadedLibrary(const char* soname) : soname_(soname) {}
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    const char* Soname() const { return soname_; }

    // Opens the library once (later calls answer at once); false, with the
    // loader's reason in *why when why is not null, when it cannot be opened.
    bool Load(std::string* why = nullptr);

    // The address of a function of the library, opening the library first.
    // A library or function that is missing is a broken installation, not an
    // input error: the program says which library and why, and ends with
    // status 1 (the caller could not go on without it).
    void* Symbol(const char* name);

private:
    const char* soname_;
    std::once_flag opened_;
    void* handle_ = nullptr;
    std::string error_;
};

// The libraries opened on first use, one each.
LoadedLibrary& CairoLibrary();
LoadedLibrary& PangoLibrary();
LoadedLibrary& PangoCairoLibrary();
LoadedLibrary& GObjectLibrary();
LoadedLibrary& GLibLibrary();
LoadedLibrary& FontconfigLibrary();
LoadedLibrary& CupsLibrary();
LoadedLibrary& CurlLibrary();
LoadedLibrary& SqliteLibrary();
LoadedLibrary& OdbcLibrary();
LoadedLibrary& ReadStatLibrary();
LoadedLibrary& XlsxWriterLibrary();
LoadedLibrary& ZipLibrary();
LoadedLibrary& Xml2Library();
LoadedLibrary& GsfLibrary();
LoadedLibrary& PngLibrary();
LoadedLibrary& JpegLibrary();
LoadedLibrary& GifLibrary();
LoadedLibrary& OpenBlasLibrary();

// The pieces the stubs of libraries/ are written with: the result and
// parameter types of a declared function, taken from its own declaration so
// that a stub cannot disagree with the library's header.
template <typename Function>
struct FunctionParts;
template <typename Result, typename... Parameters>
struct FunctionParts<Result(Parameters...)> {
    using ResultType = Result;
    template <std::size_t index>
    using Parameter = std::tuple_element_t<index, std::tuple<Parameters...>>;
    static constexpr bool kNoexcept = false;
};
template <typename Result, typename... Parameters>
struct FunctionParts<Result(Parameters...) noexcept> : FunctionParts<Result(Parameters...)> {
    static constexpr bool kNoexcept = true;
};

}  // namespace platform

// The address of the library's function of that name, found once.
#define OSTREL_LOADED_FUNCTION(library, name)                                                                \
    ([]() {                                                                                                  \
        static decltype(&name) const found = reinterpret_cast<decltype(&name)>((library).Symbol(#name)); \
        return found;                                                                                        \
    }())
#define OSTREL_STUB_RESULT(name) ::platform::FunctionParts<decltype(name)>::ResultType
#define OSTREL_STUB_PARAMETER(name, index) ::platform::FunctionParts<decltype(name)>::template Parameter<index>
#define OSTREL_STUB_NOEXCEPT(name) noexcept(::platform::FunctionParts<decltype(name)>::kNoexcept)
