// The foreign-file library's registration: READ and WRITE for the matrix
// objects, and the dataset library's formats for the open and save
// commands' file types, both answered from the library's one format table.
#include "import/import_startup.h"

#include "core/files/foreign_format_access.h"
#include "import/dataset_spec.h"
#include "import/dset/dset.h"
#include "import/import_export.h"
#include "matrix/objects/foreign_data_access.h"

namespace {

bool FormatAttributes(int format, bool* fileBased, const char** extensions, bool* noExtension, const char** name) {
    const DsFormatAttr* attr = DsGetFormatAttr(format);
    if (!attr) return false;
    *fileBased = (attr->flags & kDsFileOnDisk) != 0;
    *extensions = attr->extensions;
    *noExtension = (attr->flags & kDsNoDefaultExtension) != 0;
    *name = attr->name;
    return true;
}

}  // namespace

void StartImport() {
    DsInitialize();
    ForeignDataAccess access;
    access.ImportExport = ForeignImportExport;
    RegisterForeignDataAccess(access);
    ForeignFormatAccess formats;
    formats.FormatFromFilename = DsFormatFromFilename;
    formats.FormatAttributes = FormatAttributes;
    formats.FindFormat = FindDatasetFormat;
    RegisterForeignFormatAccess(formats);
}
