// libFuzzer target of the model record (35): every input is opened as a
// workfile held in memory, each model entry of its directory is read and
// the model read is compiled against a small page of its own. The record's
// text length, tracking flag and scenario counts and the strings they
// lead to come from the input, so the reader must refuse every count its
// record cannot hold, never read outside the record, and the compiler
// must end any text (keyword lines of older files included) with a
// model or an error.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/files/record_layout.h"
#include "core/files/record_types.h"
#include "core/files/work_io_file.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "expr/expr_startup.h"
#include "fuzz/fuzz_startup.h"
#include "model/model.h"
#include "workfile/file/object_factory.h"
#include "workfile/pages/page_creation.h"
#include "workfile/workfile_startup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool started = [] {
        StartData();
        StartWorkfile();
        StartExpr();
        RegisterModelRecord();
        SilenceErrorDisplay();
        // The page that compilation looks its variables up in: a few
        // observations, so a compiled model stays cheap to make.
        CreateUndatedPage(nullptr, 12, nullptr, nullptr);
        ClearError();
        return true;
    }();
    (void)started;
    ReadWantedEntries(data, size, [](int type) { return type == kRecordModel; }, [](nobject* read) {
        // Reading names the model into the page, and deleting it takes it
        // out again: the next input finds the page as it was.
        ClearError();
        if (auto* model = dynamic_cast<Model*>(read)) model->CompileSource();
    });
    return 0;
}
