// libFuzzer target of the state-space records (49, and 42 of older files
// with its version 3 translation) and the likelihood record (44): every
// input is opened as a workfile held in memory and each such entry of its
// directory is read. Counts of the records (16-bit signal, state and
// observation counts, option and message counts, the estimates' blocks)
// come from the input, so the readers must refuse every count the record
// cannot hold and never read outside it; a state-space object read is
// then scanned, which must end any text with its lists or an error.
#include <cstddef>
#include <cstdint>

#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "estimation/statespace/logl_object.h"
#include "estimation/statespace/ss_record.h"
#include "estimation/statespace/state_space.h"
#include "expr/expr_startup.h"
#include "fuzz/fuzz_startup.h"
#include "workfile/pages/page_creation.h"
#include "workfile/workfile_startup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool started = [] {
        StartData();
        StartWorkfile();
        StartExpr();
        RegisterStateSpaceRecords();
        RegisterLoglObjects();
        SilenceErrorDisplay();
        CreateUndatedPage(nullptr, 12, nullptr, nullptr);
        ClearError();
        return true;
    }();
    (void)started;
    ReadWantedEntries(data, size, [](int type) { return type == 42 || type == 44 || type == 49; }, [](nobject* read) {
        ClearError();
        if (auto* ss = dynamic_cast<StateSpace*>(read)) ss->ParseSpecification();
    });
    return 0;
}
