// The library entries that tools/library_stubs.py cannot write: functions
// that take a variable argument list, whose arguments are passed on by what
// the function makes of them, and libxml2's freeing function, a variable.
#include "platform/loaded_library.h"

#include <curl/curl.h>
#include <fontconfig/fontconfig.h>
#include <libxml/globals.h>

#include <cstdarg>

// libcurl reads the one argument after the option as the option's number
// range says: a long, an object pointer, a function pointer, a file offset
// or a blob.
extern "C" CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...) {
    const auto setopt = OSTREL_LOADED_FUNCTION(::platform::CurlLibrary(), curl_easy_setopt);
    va_list arguments;
    // The option is an enumeration, which clang warns may be promoted; it is
    // an int in the calling convention, and libcurl's own definition of this
    // function starts its list the same way.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wvarargs"
#endif
    va_start(arguments, option);
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
    CURLcode result;
    if (option < CURLOPTTYPE_OBJECTPOINT)
        result = setopt(handle, option, va_arg(arguments, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
        result = setopt(handle, option, va_arg(arguments, void*));
    else if (option < CURLOPTTYPE_OFF_T)
        result = setopt(handle, option, va_arg(arguments, void (*)()));
    else if (option < CURLOPTTYPE_BLOB)
        result = setopt(handle, option, va_arg(arguments, curl_off_t));
    else
        result = setopt(handle, option, va_arg(arguments, void*));
    va_end(arguments);
    return result;
}

// The list of object names ends with a null pointer; fontconfig's own
// va_list form reads it.
extern "C" FcObjectSet* FcObjectSetBuild(const char* first, ...) {
    const auto build = OSTREL_LOADED_FUNCTION(::platform::FontconfigLibrary(), FcObjectSetVaBuild);
    va_list arguments;
    va_start(arguments, first);
    FcObjectSet* objects = build(first, arguments);
    va_end(arguments);
    return objects;
}

namespace {

// Frees through the function that libxml2's own variable holds, read when
// the first block is freed (libxml2 made that block, so it is loaded).
void FreeThroughLibxml2(void* block) {
    static const xmlFreeFunc free =
        *reinterpret_cast<xmlFreeFunc*>(::platform::Xml2Library().Symbol("xmlFree"));
    free(block);
}

}  // namespace

extern "C" {
xmlFreeFunc xmlFree = FreeThroughLibxml2;
}
