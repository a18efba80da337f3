// libFuzzer target of the records of estimated objects: equations (19, 75
// and 102 with their estimates 17), VARs (36, with their VEC parts) and
// systems (37 and 108). Every input is opened as a workfile held in memory
// and each such entry of its directory is read; the sizes those records
// state (coefficient counts, equation and rank counts, note and sample
// line counts) come from the input, so the readers must refuse every size
// the stored results do not hold. An object read is then shown as its
// output view and that view written out as text, which is where a size
// trusted over its matrix reads outside it.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/objects/text_object.h"
#include "core/text/current_error.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_record.h"
#include "estimation/equation/dispatch/equation_dispatch.h"
#include "estimation/equation/views/output_table.h"
#include "estimation/system/system.h"
#include "estimation/system/system_record.h"
#include "estimation/var/var.h"
#include "estimation/var/var_record.h"
#include "fuzz/fuzz_startup.h"
#include "output/table/table.h"
#include "workfile/pages/page_creation.h"

namespace {

bool Wanted(int type) {
    return type == kRecordEquation || type == kRecordEquationArch || type == kRecordEquationExtended ||
           type == kRecordVar || type == 37 || type == 108;
}

void Show(nobject* read) {
    ClearError();
    std::unique_ptr<Table> table;
    if (auto* eq = dynamic_cast<Equation*>(read)) {
        int row = 0;
        table.reset(MakeOutputTable(*eq, nullptr, row));
    } else if (auto* var = dynamic_cast<VAR*>(read)) {
        table.reset(var->MakeOutputTable());
    } else if (auto* system = dynamic_cast<System*>(read)) {
        table.reset(system->MakeOutputTable());
    }
    ClearError();
    if (table) std::unique_ptr<TextObject> text(table->ToText(-1, -1, -1, -1, 0));
    ClearError();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool started = [] {
        StartData();
        StartWorkfile();
        StartExpr();
        RegisterRecordHooks();
        RegisterEquationRecords();
    RegisterEquationEntries();
        RegisterVarRecords();
        RegisterSystemRecords();
        SilenceErrorDisplay();
        // The page of the seed's series, whose names the views may look up.
        CreateUndatedPage(nullptr, 60, nullptr, nullptr);
        ClearError();
        return true;
    }();
    (void)started;
    ReadWantedEntries(data, size, Wanted, Show);
    return 0;
}
