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

#include "core/files/record_types.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "expr/expr_startup.h"
#include "fuzz/fuzz_startup.h"
#include "model/model.h"
#include "workfile/file/object_factory.h"
#include "workfile/file/record_layout.h"
#include "workfile/file/work_io_file.h"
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
    ClearError();
    workIOFile file;
    if (file.OpenForReadFromBytes("fuzz.wf1", std::vector<unsigned char>(data, data + size))) {
        // A damaged directory may claim many entries: a few are enough to reach the records.
        const int last = file.FirstIndex() + 16 < file.LastIndex() ? file.FirstIndex() + 16 : file.LastIndex();
        for (int index = file.FirstIndex(); index <= last; ++index) {
            ClearError();
            const unsigned char* entry = file.GetDirectoryEntry(index);
            const int type = entry ? GetRecordHeader(entry + EntryField::kRecord).type : 0;
            // Entries of other types belong to the workfile reader's own target.
            if (type != kRecordModel) continue;
            std::unique_ptr<nobject> read(ReadDirectoryObject(&file, index));
            // Reading names the model into the page, and deleting it takes
            // it out again: the next input finds the page as it was.
            ClearError();
            if (auto* model = dynamic_cast<Model*>(read.get())) model->CompileSource();
        }
    }
    ClearError();
    return 0;
}
