// Writes the seeds of the model record fuzz target into a folder: a
// workfile of two models (one with a user scenario, overrides, excludes,
// stored solve settings and a source of identities, add factors,
// innovation, trace and exclude keyword lines and a link; one empty), and
// copies of it stamped with the versions whose gates the reader passes
// (before keyword lines left the text, before scenarios were stored,
// with the confidence level, before the message settings and before the
// solver settings).
#include <cstdio>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "core/files/record_layout.h"
#include "core/files/work_io_file.h"
#include "core/text/current_error.h"
#include "model/model.h"
#include "workfile/file/object_factory.h"
#include "workfile/workfile_startup.h"

namespace {

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: write_model_workfile FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::string path = folder + "/models.wf1";
    StartWorkfile();
    RegisterModelRecord();
    workIOFile file;
    if (!file.CreateForWrite(path, 2, false)) return 1;
    Model full;
    full.SetText(
        "@TRACE Y\r\n"
        "y = 0.5*y(-1) + x + z(1)\r\n"
        "@IDENTITY z = y + x\r\n"
        "@ADD y y_a\r\n"
        "@INNOV y 0.5 z IDENTITY\r\n"
        "' a comment\r\n"
        ":EQ1\r\n"
        "@EXCLUDE Y 1 3\r\n");
    full.scenarios.FindOrCreate("Scenario 2", "_2", false);
    full.scenarios.At(2)->overrides = "X";
    full.scenarios.At(2)->excludes = "Y(@NONE)";
    full.scenarios.At(2)->excludeWhereActuals = 1;
    full.scenarios.active = full.scenarios.At(2);
    full.options.tailProbability = 0.95;
    full.options.detailedMessages = 1;
    full.options.terminalCondition = 2;
    full.options.tracedList = "Y";
    full.options.repetitionPage = "REPS";
    full.SetName("M1", 0);
    WriteWithEntry(&file, &full);
    full.SetName("", 0);
    Model empty;
    empty.SetName("M2", 0);
    WriteWithEntry(&file, &empty);
    empty.SetName("", 0);
    file.SetLastPage(true);
    if (!file.EndPage() || !file.Finish(false) || ErrorPending()) return 1;
    std::vector<unsigned char> bytes;
    if (!ReadAll(path, &bytes) || bytes.size() < 38) return 1;
    // The file's version, major and minor, as the reader's gates see it.
    for (int minor : {432, 433, 435, 436, 437}) {
        std::vector<unsigned char> copy = bytes;
        PutLE16(&copy[34], 8);
        PutLE16(&copy[36], minor);
        if (!WriteAll(folder + "/models-" + std::to_string(800000 + minor) + ".wf1", copy)) return 1;
    }
    return 0;
}
