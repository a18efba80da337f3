// Hooks through which the file utilities ask the database library and the
// dataset library (both above the core) about file names and formats.
// Without them no name is a database and no format is known to the dataset
// library.
#pragma once

// What the dataset library says of one of its formats.
struct DatasetFormatAttributes {
    int flags = 0;                     // bit 0: the format is file-based
    int noExtensionForOtherCommands = 0;  // set: commands other than 827 add no extension
    char extension[16] = {0};          // its own first extension, without "."
    char extensionList[128] = {0};     // its extensions separated by ";"
};

struct ForeignFormatAccess {
    // The database format of a file name: 0 none, 1 the native format, any
    // other value a foreign database format. May raise an error, which the
    // callers clear.
    int (*DatabaseFormatOf)(const char* name) = nullptr;
    // Whether a database format is file-based.
    int (*IsNotServerFormat)(int format) = nullptr;
    // Whether the database registry knows the name (an alias or a
    // registered database).
    int (*RegistryKnowsDatabase)(const char* name) = nullptr;
    // Whether a database endpoint can be made on a native database file.
    int (*CanOpenNativeDatabase)(const char* path) = nullptr;
    // The dataset library's format whose name equals the keyword (without
    // regard to case), or -1.
    int (*FindDatasetFormat)(const char* keyword) = nullptr;
    // Whether the dataset library recognises the file's format from its
    // name; the format identifier into *format.
    int (*DsFormatFromFilename)(int* format, const char* name) = nullptr;
    // The attributes of a format; 0 when it has none.
    int (*DsGetFormatAttr)(int format, DatasetFormatAttributes* attributes) = nullptr;
};
void RegisterForeignFormatAccess(const ForeignFormatAccess& access);
const ForeignFormatAccess& GetForeignFormatAccess();
