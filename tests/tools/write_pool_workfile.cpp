// Writes the seeds of the pool record fuzz target into a folder: a
// workfile of two pools (one estimated over two cross-sections, with
// groups, a remembered series list and estimation identifiers; one with
// identifiers only), and copies of it stamped with the versions whose gates
// the reader passes (before the sample count, before the estimation
// identifiers and before the groups). Each file written is read back, and
// a pool that does not come back as written fails the run, so the usual
// build keeps the seeds readable.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "core/files/disk_buffer.h"
#include "core/files/record_layout.h"
#include "core/files/work_io_file.h"
#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/series/series.h"
#include "estimation/pool/pool.h"
#include "estimation/pool/pool_handler.h"
#include "estimation/pool/pool_record.h"
#include "expr/expr_startup.h"
#include "workfile/file/object_factory.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"

namespace {

constexpr int kRows = 12;

void AddSeries(const char* name, double slope, double shift) {
    auto* made = new series(name, 1, 1, kSeriesStored);
    for (int t = 0; t < kRows; ++t) made->SetValue(t, shift + slope * t + std::fmod(7.0 * t, 5) / 4);
    ActivePageOf(GetCurrentWorkfile())->AddObject(made);
}

int Fail(const std::string& path, const char* what) {
    std::fprintf(stderr, "write_pool_workfile: %s: %s (error %d)\n", path.c_str(), what, ErrorCode());
    return 1;
}

// Reads every pool of the file back. In the file as written the estimated
// pool must keep its identifiers, groups and estimates; a copy stamped
// older reads its fields under that version's gates, so it need only end
// each entry with a pool or an error.
int CheckReadBack(const std::string& path, bool asWritten) {
    ClearError();
    std::vector<unsigned char> bytes;
    if (!ReadAll(path, &bytes)) return Fail(path, "cannot read the file");
    workIOFile file;
    if (!file.OpenForReadFromBytes(path, bytes)) return Fail(path, "not a workfile");
    int pools = 0;
    for (int index = file.FirstIndex(); index <= file.LastIndex(); ++index) {
        const unsigned char* entry = file.GetDirectoryEntry(index);
        const int type = entry ? GetRecordHeader(entry + EntryField::kRecord).type : 0;
        if (type != kPoolRecord && type != kPoolRecordLegacy) continue;
        std::unique_ptr<nobject> read(ReadDirectoryObject(&file, index));
        auto* pool = dynamic_cast<Pool*>(read.get());
        ++pools;
        if (!asWritten) {
            if (!pool && !ErrorPending()) return Fail(path, "an entry gave neither a pool nor an error");
            ClearError();
            continue;
        }
        if (!pool || ErrorPending()) return Fail(path, "a pool entry does not read");
        if (!pool->estimated) continue;
        const std::vector<std::string> identifiers = pool->IdentifierList();
        if (identifiers.size() != 2 || identifiers[0] != "US") return Fail(path, "the identifiers changed");
        if (pool->Groups().size() != 2 || pool->Groups()[0].members != "US") return Fail(path, "the groups changed");
        if (!pool->estimates || pool->estimates->coefficients.size() != 2) return Fail(path, "the estimates went");
    }
    if (pools != 2) return Fail(path, "not both pools were read");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: write_pool_workfile FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::string path = folder + "/pools.wf1";
    StartData();
    StartWorkfile();
    StartExpr();
    RegisterRecordHooks();
    RegisterPoolRecords();
    CreateUndatedPage(nullptr, kRows, nullptr, nullptr);
    AddSeries("XUS", 1.0, 0.0);
    AddSeries("XJP", -0.5, 3.0);
    AddSeries("YUS", 2.0, 1.0);
    AddSeries("YJP", 0.7, -2.0);
    if (ErrorPending()) return Fail(path, "the page");

    Pool estimated("us jp");
    estimated.SetGroup("G1", "US");
    estimated.SetGroup("ASIA", "JP");
    EstimatePoolCommand(estimated, false, OptionList(), "Y? C X?");
    if (ErrorPending() || !estimated.estimated) return Fail(path, "the pool does not estimate");
    estimated.seriesListText = "y? x? ";
    Pool bare("de fr it");

    workIOFile file;
    if (!file.CreateForWrite(path, 2, false)) return Fail(path, "cannot create");
    estimated.SetName("P1", 0);
    WriteWithEntry(&file, &estimated);
    estimated.SetName("", 0);
    bare.SetName("P2", 0);
    WriteWithEntry(&file, &bare);
    bare.SetName("", 0);
    file.SetLastPage(true);
    if (!file.EndPage() || !file.Finish(false) || ErrorPending()) return Fail(path, "cannot write");
    if (CheckReadBack(path, true)) return 1;

    std::vector<unsigned char> bytes;
    if (!ReadAll(path, &bytes) || bytes.size() < 38) return Fail(path, "cannot read the file");
    // The file's version, major and minor, as the reader's gates see it.
    for (int minor : {19, 434, 457}) {
        std::vector<unsigned char> copy = bytes;
        PutLE16(&copy[34], 8);
        PutLE16(&copy[36], minor);
        const std::string stamped = folder + "/pools-" + std::to_string(800000 + minor) + ".wf1";
        if (!WriteAll(stamped, copy)) return Fail(stamped, "cannot write");
        if (CheckReadBack(stamped, false)) return 1;
    }
    return 0;
}
