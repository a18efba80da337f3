// libFuzzer target of the pool records (64 and the older 38): every input
// is opened as a workfile held in memory and each pool entry of its
// directory is read, with its equation part. The identifier, group and
// member counts and the texts they lead to come from the input, so the
// reader must refuse every count its record cannot hold and never read
// outside the record; a pool read is then shown as its identifier screen
// and committed back, which must end with a pool or an error.
#include <cstddef>
#include <cstdint>

#include "core/text/current_error.h"
#include "estimation/pool/pool.h"
#include "estimation/pool/pool_record.h"
#include "fuzz/fuzz_startup.h"
#include "workfile/file/object_factory.h"
#include "workfile/pages/page_creation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool started = [] {
        StartData();
        StartWorkfile();
        StartExpr();
        RegisterRecordHooks();
        RegisterPoolRecords();
        SilenceErrorDisplay();
        // The page a pool read names itself into.
        CreateUndatedPage(nullptr, 12, nullptr, nullptr);
        ClearError();
        return true;
    }();
    (void)started;
    ReadWantedEntries(
        data, size, [](int type) { return type == kPoolRecord || type == kPoolRecordLegacy; },
        [](nobject* read) {
            ClearError();
            auto* pool = dynamic_cast<Pool*>(read);
            if (!pool) return;
            pool->CommitDefinitionScreen(pool->DefinitionScreenText());
            (void)pool->IdentifierList();
        });
    return 0;
}
