// The foreign-data services the numeric objects and file utilities call:
// the dataset library's formats, and the reading and writing of a matrix
// object's columns in foreign files. The import layer registers them at
// start-up; until then no format is known and reading or writing a matrix
// through a foreign file reports that the format is not available.
#pragma once

class nvMatrix;

struct ForeignFormatAttributes {
    unsigned flags = 0;           // bit 0: a file-based format
    unsigned otherCommands = 0;   // the flag used for commands other than 827
    const char* extension = "";
    const char* extensions = "";  // separated by ";"
};

struct ForeignDataAccess {
    // Whether the dataset library knows the file's format from its name.
    bool (*DsFormatFromFilename)(int* format, const char* fileName) = nullptr;
    bool (*DsGetFormatAttr)(int format, ForeignFormatAttributes* attributes) = nullptr;
    // The format whose name equals the keyword (without regard to case), or -1.
    int (*FindDatasetFormat)(const char* keyword) = nullptr;
    // Reads (direction 0) or writes (1) the matrix's columns; the symmetric
    // flag tells a symmetric matrix, which goes through its full form.
    void (*ImportExport)(nvMatrix& matrix, int direction, const char* options, const char* arguments,
                         bool symmetric) = nullptr;
};
void RegisterForeignDataAccess(const ForeignDataAccess& access);
const ForeignDataAccess& GetForeignDataAccess();

bool DsFormatFromFilename(int* format, const char* fileName);
bool DsGetFormatAttr(int format, ForeignFormatAttributes* attributes);
int FindDatasetFormat(const char* keyword);
// Error 1324 ("Not available for this type of object") without the import
// layer.
void MatrixImportExport(nvMatrix& matrix, int direction, const char* options, const char* arguments);

// Registers the numeric objects' own hook of the core whole (the copy of
// matrix objects into double blocks); called at start-up.
void InstallMatrixObjectServices();
