// Start-up of the workfile library.
#include "workfile/workfile_startup.h"

#include "workfile/file/object_factory.h"
#include "workfile/pages/page_hooks.h"
#include "workfile/pages/workfile.h"

void StartWorkfile() {
    RegisterPageHooks();
    RegisterRecordHooks();
}
