// Writes the seed of the estimation record fuzz target into a folder: a
// workfile of estimated objects (an equation by least squares, one with an
// AR term and its roots, a VAR, a VEC, a system by SUR) beside a VAR and a
// system never estimated. Each object is read back and its output view
// built, and an object that does not come back with its output fails the
// run, so the usual build keeps the seed readable.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/files/record_layout.h"
#include "core/files/work_io_file.h"
#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/series/series.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_record.h"
#include "estimation/equation/dispatch/equation_dispatch.h"
#include "estimation/equation/views/output_table.h"
#include "estimation/system/system.h"
#include "estimation/system/system_record.h"
#include "estimation/var/var.h"
#include "estimation/var/var_record.h"
#include "expr/expr_startup.h"
#include "output/table/table.h"
#include "workfile/file/object_factory.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"

namespace {

constexpr int kRows = 60;

// Three series that move together, from a fixed linear congruential
// stream: enough for a VAR, a cointegrating relation and a regression.
void AddSeries() {
    const char* names[3] = {"Y1", "Y2", "Y3"};
    series* made[3];
    for (int j = 0; j < 3; ++j) {
        made[j] = new series(names[j], 1, 1, kSeriesStored);
        ActivePageOf(GetCurrentWorkfile())->AddObject(made[j]);
    }
    uint32_t state = 12345;
    auto draw = [&state] {
        state = state * 1103515245u + 12345u;
        return static_cast<double>((state >> 8) & 0xffff) / 65536.0 - 0.5;
    };
    double level = 0;
    for (int t = 0; t < kRows; ++t) {
        level += draw();
        made[0]->SetValue(t, level + 0.3 * draw());
        made[1]->SetValue(t, 0.5 * level + 0.4 * draw());
        made[2]->SetValue(t, std::sin(0.7 * t) + draw());
    }
}

int Fail(const std::string& path, const char* what) {
    std::fprintf(stderr, "write_estimation_workfile: %s: %s (error %d)\n", path.c_str(), what, ErrorCode());
    return 1;
}

// The output view of an object read back: null for an object never
// estimated or of another kind.
std::unique_ptr<Table> OutputOf(nobject* read) {
    if (auto* eq = dynamic_cast<Equation*>(read)) {
        int row = 0;
        return std::unique_ptr<Table>(eq->estimated ? MakeOutputTable(*eq, nullptr, row) : nullptr);
    }
    if (auto* var = dynamic_cast<VAR*>(read)) return std::unique_ptr<Table>(var->estimated ? var->MakeOutputTable() : nullptr);
    if (auto* system = dynamic_cast<System*>(read))
        return std::unique_ptr<Table>(system->IsEstimated() ? system->MakeOutputTable() : nullptr);
    return nullptr;
}

int CheckReadBack(const std::string& path, int estimatedCount) {
    ClearError();
    workIOFile file;
    if (!file.OpenForRead(path)) return Fail(path, "not a workfile");
    int shown = 0;
    for (int index = file.FirstIndex(); index <= file.LastIndex(); ++index) {
        const unsigned char* entry = file.GetDirectoryEntry(index);
        if (!entry || GetRecordHeader(entry + EntryField::kRecord).type == 0) continue;
        std::unique_ptr<nobject> read(ReadDirectoryObject(&file, index));
        if (!read || ErrorPending()) return Fail(path, "an entry does not read");
        if (OutputOf(read.get())) ++shown;
        if (ErrorPending()) return Fail(path, "an output view fails");
    }
    if (shown != estimatedCount) return Fail(path, "not every estimated object shows its output");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: write_estimation_workfile FOLDER\n");
        return 2;
    }
    const std::string path = std::string(argv[1]) + "/estimations.wf1";
    StartData();
    StartWorkfile();
    StartExpr();
    RegisterRecordHooks();
    RegisterEquationRecords();
    RegisterEquationEntries();
    RegisterVarRecords();
    RegisterSystemRecords();
    CreateUndatedPage(nullptr, kRows, nullptr, nullptr);
    AddSeries();
    if (ErrorPending()) return Fail(path, "the page");

    const std::string sample = "1 60";
    Equation plain, arma;
    plain.SetSpecAndEstimate(kMethodLS, "Y1 C Y2 Y3", nullptr, nullptr, &sample);
    arma.SetSpecAndEstimate(kMethodLS, "Y1 C Y2 AR(1)", nullptr, nullptr, &sample);
    if (ErrorPending()) return Fail(path, "the equations do not estimate");
    VAR var, vec, bare;
    OptionList none;
    var.EstimateByProc(0, "1 2 y1 y2 y3 @ c", &none);
    vec.EstimateByProc(1, "1 1 y1 y2", &none);
    if (ErrorPending()) return Fail(path, "the VARs do not estimate");
    System system(1, nullptr), empty(1, nullptr);
    system.AppendLineChars("y1 = c(1) + c(2)*y2(-1)");
    system.AppendLineChars("y2 = c(3) + c(4)*y1(-1) + c(5)*y3");
    system.EstimateByProc(kSystemSUR, &none);
    if (ErrorPending()) return Fail(path, "the system does not estimate");

    workIOFile file;
    if (!file.CreateForWrite(path, 8, false)) return Fail(path, "cannot create");
    struct Named {
        nobject* stored;
        const char* name;
    } objects[] = {{&plain, "EQ1"}, {&arma, "EQ2"}, {&var, "VV"},     {&vec, "VE"},
                   {&bare, "V0"},   {&system, "S1"}, {&empty, "S0"}};
    for (const Named& item : objects) {
        item.stored->SetName(item.name, 0);
        WriteWithEntry(&file, item.stored);
        item.stored->SetName("", 0);
    }
    file.SetLastPage(true);
    if (!file.EndPage() || !file.Finish(false) || ErrorPending()) return Fail(path, "cannot write");
    return CheckReadBack(path, 5);
}
