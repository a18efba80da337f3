// libFuzzer target of the graph records: every input is opened as a
// workfile held in memory and each directory entry of a graph is read,
// so that the records of graphs (79) and of the attribute sets (78), texts
// (20), fills (68), layers (80 to 84) and series (48) they refer to, and the graphs of
// older files (79 and 78 before 800550, 46 with 47, 22 with 24 and 21, the
// labels 72), are read from
// whatever bytes the input holds. The reader must end with a graph or an
// error, never read outside the record it was given, recurse without
// bound or allocate beyond what the record's own size allows.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/files/work_io_file.h"
#include "core/objects/nobject.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "fuzz/fuzz_startup.h"
#include "graph/graph.h"
#include "graph/graph_records.h"
#include "graph/legacy_records.h"
#include "workfile/file/object_factory.h"
#include "workfile/workfile_startup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool started = [] {
        StartData();
        StartWorkfile();
        StartGraph();
        SilenceErrorDisplay();
        return true;
    }();
    (void)started;
    // The current graph record and the older layouts read for files of
    // earlier versions.
    const auto graphRecord = [](int type) {
        return type == kRecordGraph || type == kRecordGraphLayout3 || type == kRecordGraphLayout4 ||
               type == kRecordGraphLayout4b || type == kRecordGraphLayout4c;
    };
    ReadWantedEntries(data, size, graphRecord, [](nobject* read) {
        if (read) read->SetName("", 0);
    });
    return 0;
}
