// The foreign-file library's registration: READ and WRITE for the matrix
// objects and pools, and the dataset library's formats for the open and save
// commands' file types, both answered from the library's one format table.
#include "import/import_startup.h"

#include <string>

#include "command/commands/dataset_access.h"
#include "core/files/foreign_format_access.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "estimation/pool/pool_foreign_access.h"
#include "import/dataset_read.h"
#include "import/dataset_spec.h"
#include "import/dataset_write.h"
#include "import/dset/dset.h"
#include "import/import_export.h"
#include "matrix/objects/foreign_data_access.h"

namespace {

// The library's status and warning texts go to the status bar; the queue
// is pumped so that a user break stops the library (answer 1).
int ShowLibraryStatus(const char* text) {
    if (text) ShowStatusText(text);
    PumpMessages();
    return ErrorCode() == kErrorUserBreak ? 1 : 0;
}
int ShowLibraryWarning(const char* text) {
    if (text) ShowStatusText((std::string("WARNING: ") + text).c_str());
    PumpMessages();
    return ErrorCode() == kErrorUserBreak ? 1 : 0;
}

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
    DsSetStatusMessageHandler(ShowLibraryStatus);
    DsSetWarningMessageHandler(ShowLibraryWarning);
    ForeignDataAccess access;
    access.ImportExport = ForeignImportExport;
    RegisterForeignDataAccess(access);
    PoolForeignAccess pools;
    pools.ImportExport = ForeignPoolImportExport;
    RegisterPoolForeignAccess(pools);
    ForeignFormatAccess formats;
    formats.FormatFromFilename = DsFormatFromFilename;
    formats.FormatAttributes = FormatAttributes;
    formats.FindFormat = FindDatasetFormat;
    RegisterForeignFormatAccess(formats);
    DatasetAccess datasets;
    datasets.ReadDatasetIntoWorkbook = ReadDatasetIntoWorkbook;
    datasets.WriteWorkfileToDataset = WriteWorkfileToDataset;
    RegisterDatasetAccess(datasets);
}
