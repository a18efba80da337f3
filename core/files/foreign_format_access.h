// The hook through which the file types of the open and save commands ask
// the dataset library, which sits in a layer above the core, about foreign
// dataset formats. Without it no foreign format is known.
#pragma once

struct ForeignFormatAccess {
    // Nonzero when the library recognises the name's format; *format the
    // format code (else -1).
    int (*FormatFromFilename)(int* format, const char* path) = nullptr;
    // The format's attributes: false for an unknown code. fileBased: the
    // format is a file on disk; extensions: its extensions without dots,
    // separated by ";" (the first is the default); noExtension: the open
    // commands other than 827 add no extension; name: its type keyword.
    bool (*FormatAttributes)(int format, bool* fileBased, const char** extensions, bool* noExtension,
                             const char** name) = nullptr;
    // The format whose type keyword equals the word without regard to case;
    // -1 for none.
    int (*FindFormat)(const char* keyword) = nullptr;
};
void RegisterForeignFormatAccess(const ForeignFormatAccess& access);
const ForeignFormatAccess& GetForeignFormatAccess();
