// What the fuzz targets start before their first input: the layers they
// read with, and an error display that prints nothing, since a run only
// looks for faults and the errors of damaged inputs are expected.
#pragma once

#include "command/command_startup.h"
#include "core/files/work_io_file.h"
#include "core/startup.h"
#include "core/text/error_display.h"
#include "data/data_startup.h"
#include "expr/expr_startup.h"
#include "matrix/matrix_startup.h"
#include "numerics/distributions_startup.h"
#include "workfile/file/object_factory.h"
#include "workfile/workfile_startup.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

inline void SilenceErrorDisplay() {
    ErrorDisplay quiet;
    quiet.ShowMessageDialog = [](void*, const char*, const char*) {};
    quiet.ShowOutOfMemoryMessage = [](void*, const char*) {};
    RegisterErrorDisplay(quiet);
}

// Every layer up to the command language, for the targets that read
// programs and commands (the workfile target starts only what loading needs).
inline void StartCommandLayersQuietly() {
    StartCore();
    StartDistributions();
    StartMatrix();
    StartData();
    StartWorkfile();
    StartExpr();
    StartCommand();
    SilenceErrorDisplay();
}

// Reads the objects of an input taken as a workfile: the entries whose
// record type `wanted` accepts, each handed to `use` as it was read. A
// damaged directory may claim many entries: a few are enough to reach the
// records. Entries of other types belong to the workfile reader's own
// target.
template <class Wanted, class Use>
void ReadWantedEntries(const uint8_t* data, size_t size, Wanted wanted, Use use) {
    ClearError();
    workIOFile file;
    if (file.OpenForReadFromBytes("fuzz.wf1", std::vector<unsigned char>(data, data + size))) {
        const int last = file.FirstIndex() + 16 < file.LastIndex() ? file.FirstIndex() + 16 : file.LastIndex();
        for (int index = file.FirstIndex(); index <= last; ++index) {
            ClearError();
            const unsigned char* entry = file.GetDirectoryEntry(index);
            const int type = entry ? GetRecordHeader(entry + EntryField::kRecord).type : 0;
            if (!wanted(type)) continue;
            std::unique_ptr<nobject> read(ReadDirectoryObject(&file, index));
            use(read.get());
        }
    }
    ClearError();
}
