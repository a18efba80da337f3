// libFuzzer target of the workfile reader: every input is opened as a
// workfile file held in memory and loaded page by page into a workbook (or,
// when it begins like one, read as a predecessor Macintosh workfile).
// Whatever the bytes, the reader must end with an error or a workbook,
// never read or write outside its buffers, hang or allocate beyond what
// the input's own lengths allow.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/files/work_io_file.h"
#include "core/text/current_error.h"
#include "core/text/error_display.h"
#include "data/data_startup.h"
#include "fuzz/fuzz_startup.h"
#include "workfile/file/page_io.h"
#include "workfile/file/predecessor_files.h"
#include "workfile/pages/workbook.h"
#include "workfile/workfile_startup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool started = [] {
        StartData();
        StartWorkfile();
        // Errors that loading shows on its way (a group's member list that
        // no longer parses) are not printed.
        SilenceErrorDisplay();
        return true;
    }();
    (void)started;
    ClearError();
    // Inputs that begin like a predecessor Macintosh workfile go to its
    // reader, through a file of this process (the reader reads files).
    static const std::string macPath = "/tmp/ostrel-fuzz-" + std::to_string(::getpid()) + ".mac";
    if (size >= 17 && std::memcmp(data, "Brenholt workfile", 17) == 0) {
        if (FILE* out = std::fopen(macPath.c_str(), "wb")) {
            std::fwrite(data, 1, size, out);
            std::fclose(out);
            workbook* book = OpenPredecessorFile(macPath, 5);
            ClearError();
            if (book) {
                UnregisterWorkbook(book);
                SetCurrentWorkfile(nullptr);
                delete book;
            }
            std::remove(macPath.c_str());
        }
        ClearError();
        return 0;
    }
    workIOFile file;
    if (file.OpenForReadFromBytes("fuzz.wf1", std::vector<unsigned char>(data, data + size))) {
        auto* book = new workbook();
        SetCurrentWorkfile(book);
        LoadWorkbookPages(book, &file);
        ClearError();
        SetCurrentWorkfile(nullptr);
        delete book;
    }
    ClearError();
    return 0;
}
