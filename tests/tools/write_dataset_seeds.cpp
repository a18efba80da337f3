// Writes the seeds of the dataset reader fuzz targets into a folder, one
// sub-folder a family, as a user's commands write them: a dated page with
// numbers, missing values, texts, a date series and a value map saved by
// WFSAVE as a Stata (stata/), SPSS (spss/), SAS transport (sas/) and Excel
// 2007 (xlsx/) file, and WRITE's BIFF2 worksheets of it, with dates as
// texts and as serial numbers (xls/). Each file written is opened again by
// WFOPEN, and one that does not open fails the run, so the usual build
// keeps the seeds readable.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "command/command_processor.h"
#include "command/command_startup.h"
#include "core/startup.h"
#include "core/text/current_error.h"
#include "core/text/error_display.h"
#include "data/data_startup.h"
#include "expr/expr_startup.h"
#include "import/import_startup.h"
#include "matrix/matrix_startup.h"
#include "numerics/distributions_startup.h"
#include "workfile/workfile_startup.h"

namespace {

bool Run(const std::string& line) {
    ClearError();
    ExecuteCommandText(line.c_str(), false);
    if (!ErrorPending()) return true;
    std::fprintf(stderr, "write_dataset_seeds: %s: %s\n", line.c_str(), GetErrorMessage().c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_dataset_seeds FOLDER\n");
        return 2;
    }
    StartCore();
    StartDistributions();
    StartMatrix();
    StartData();
    StartWorkfile();
    StartExpr();
    StartCommand();
    StartImport();
    ErrorDisplay quiet;
    quiet.ShowMessageDialog = [](void*, const char*, const char*) {};
    quiet.ShowOutOfMemoryMessage = [](void*, const char*) {};
    RegisterErrorDisplay(quiet);

    // Paths in commands are taken from the program's folder: this one is
    // made whole first.
    char* whole = ::realpath(argv[1], nullptr);
    if (!whole) {
        std::fprintf(stderr, "write_dataset_seeds: no folder %s\n", argv[1]);
        return 2;
    }
    const std::string folder = whole;
    std::free(whole);
    for (const char* family : {"stata", "spss", "sas", "xls", "xlsx"}) ::mkdir((folder + "/" + family).c_str(), 0755);
    const std::string written[] = {folder + "/stata/seed.dta", folder + "/spss/seed.sav", folder + "/sas/seed.xpt",
                                   folder + "/xlsx/seed.xlsx", folder + "/xls/seed.xls", folder + "/xls/dated.xls"};
    // The page and its saves as a program, since element assignments and
    // object procedures are statements of programs.
    const std::string program = folder + "/seeds.prg";
    {
        std::ofstream out(program);
        out << "wfcreate(wf=seeds) q 2000q1 2001q4\n"
               "series x = @trend * 1.5 - 2\n"
               "x(3) = na\n"
               "series big = 1e20 / (@trend + 1)\n"
               "alpha name = \"row \" + @str(@trend)\n"
               "name(2) = \"\"\n"
               "name(4) = \"a longer text, with a comma and \"\"quotes\"\"\"\n"
               "series day = @date\n"
               "day.setformat mm/dd/yyyy\n"
               "valmap grades\n"
               "grades.append 1 low 2 high\n"
               "series g = 1 + (@trend > 3)\n"
               "g.map grades\n";
        for (int k = 0; k < 4; ++k) out << "wfsave \"" << written[k] << "\"\n";
        out << "write \"" << written[4] << "\" x big name g\n";
        out << "write(dates=first) \"" << written[5] << "\" x big day\n";
    }
    const bool ran = Run("RUN \"" + program + "\"");
    std::remove(program.c_str());
    if (!ran) return 1;
    // Each seed opens again as a page.
    for (const std::string& path : written)
        if (!Run("WFOPEN \"" + path + "\"") || !Run("WFCLOSE")) return 1;
    return 0;
}
